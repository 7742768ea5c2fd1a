#ifndef COMKEYBOARD_H
#define COMKEYBOARD_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class ComTitle;
class KxDisLabel;
class LKeyBoardButton;
class MKeyBoardButton;
class SKeyBoardButton;

// Full-screen text entry laid out for a 1024 x 600 screen: a title row with
// "Return", a one-line display and 27 character keys shared by four boards
// (upper case, lower case, symbols, digits). OK hands the text on
// (sendInputString), Return drops it (sendReturnCmd); both bring back the
// lower-case board. The background is the controller's cached "homeBg".
class PANEKIT_EXPORT ComKeyboard : public QWidget
{
    Q_OBJECT

public:
    enum { CharKeyCount = 27 };

    ComKeyboard(QRect rect, QWidget *parent = nullptr);
    ~ComKeyboard() override;

    void setTitle(QString title);
    void initWidget();

    void setUpperEnTypeBoard();
    void setLowerEnTypeBoard();
    void setSymTypeBoard();
    void setNumTypeBoard();

signals:
    void sendInputString(QString str);
    void sendReturnCmd();

public slots:
    void onInputButtonClicked(QString id);
    void onMiddleLeftButtonClicked(QString id);
    void onDeleteButtonClicked(QString id);
    void onBottomLeftButtonClicked(QString id);
    void onSpaceButtonClicked(QString id);
    void onJoinButtonClicked(QString id);
    void onReturnClicked(QString id);

private:
    void setBoard(int mode, const char *const *texts, bool capsKey, const char *modeText, const char *switchText);
    void showText();

    int m_mode = 1;
    QString m_text;
    SKeyBoardButton *m_modeKey = nullptr;
    MKeyBoardButton *m_deleteKey = nullptr;
    MKeyBoardButton *m_switchKey = nullptr;
    LKeyBoardButton *m_spaceKey = nullptr;
    MKeyBoardButton *m_okKey = nullptr;
    SKeyBoardButton *m_charKeys[CharKeyCount] = {};
    KxDisLabel *m_display = nullptr;
    ComTitle *m_title = nullptr;
};

#endif
