#ifndef COMPASSWORD_H
#define COMPASSWORD_H

#include "panekit_export.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class KxDisLabel;
class QTimer;
class Ui_PassWordForm;

// Full-screen entry of a four-digit PIN. 200 ms after the fourth digit it
// reports the PIN once as a number (leading zeros lost); judging it is the
// owner's. A release on the grey background asks the owner to close it.
class PANEKIT_EXPORT ComPassWord : public QWidget
{
    Q_OBJECT

public:
    // The flag selects nothing yet.
    ComPassWord(QRect rect, bool flag, QWidget *parent = nullptr);
    ~ComPassWord() override;

    void setMessage(QString msg);
    // Empties the entry and cancels a report still pending.
    void clearInput();
    // Fills the first count marks; a count above the marks changes nothing.
    void updateDispaly(int count);

signals:
    void inputFinished(int data);
    void exit();

private slots:
    void clickNumBtn();
    void clickDeleteBtn();
    void delaySendFinished();
    void btnClicked(QString id);

private:
    Ui_PassWordForm *m_form;
    QList<KxDisLabel *> m_marks;
    QTimer *m_delayTimer = nullptr;
    int m_count = 0;
    int m_value = 0;
};

#endif
