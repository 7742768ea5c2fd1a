#ifndef VKEYBOARD_H
#define VKEYBOARD_H

#include "panekit_export.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QWidget>

class KxIconButton;
class Ui_vKeyboard;

// The host's on-screen QWERTY keyboard. Taps on its keys become key-press
// events posted to the keyboard itself, which ignores them, so that they
// travel up its parent chain to the host's text entry. A long press on a
// top-row letter types its digit, one on Backspace clears. The caps-lock
// state lives in the data store. The host gives it its place: the keys
// are laid out to it, keeping their shares of the form's panel.
class PANEKIT_EXPORT vKeyboard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 1150;
    static constexpr int FormHeight = 294;

    explicit vKeyboard(QWidget *parent = nullptr);
    ~vKeyboard() override;

    // The visible text of the Search (OK) key; its id stays "ID_search".
    void setOKBtnText(QString text);
    // The letter keys read upper case (true) or lower case.
    void initCapsLockState(bool upper);

signals:
    void restartAutoExitTimer();
    void hideKeyboardSig();

public slots:
    void dealwithKeysClicked(QString id);
    void dealwithKeysLongClicked(QString id);
    void showKeyboard();
    void hideKeyboard();
    void kxdislabelRelease(int id);

protected:
    // Wires the keys and labels among root's direct children and, inside
    // each other direct child, among that child's direct children: two
    // levels, no deeper. The constructor runs it on the keyboard itself.
    void connectKeys(QWidget *root);
    void resizeEvent(QResizeEvent *event) override;

private:
    struct FormPlace
    {
        QPointer<QWidget> widget;
        QRect rect;
    };

    void wire(QWidget *child);
    void postKey(int key, const QString &text);

    Ui_vKeyboard *m_form;
    KxIconButton *m_capsLockKey = nullptr;
    QList<KxIconButton *> m_letterKeys;
    // The panel and its keys as the form places them.
    QVector<FormPlace> m_formPlaces;
    // The texts shown on the Search (OK) and Space keys.
    QString m_okText;
    QString m_spaceText;
};

#endif
