#ifndef COMDIALOG_H
#define COMDIALOG_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class KxIconButton;
class KxMaskBackground;
class QLabel;
class Ui_ComDialogForm;
class Ui_ComPairDialogForm;

// The kit's message dialog: a dimming mask over a rectangle with a grey
// panel in its middle holding one message and up to two buttons (Cancel on
// the left, OK on the right). The second constructor makes the Bluetooth
// pairing variant: title, passkey and advice, no buttons.
//
// It never shows, closes or deletes itself; its owner does. Made while the
// car is reversing, it stays hidden and emits nothing for its whole life.
class PANEKIT_EXPORT ComDialog : public QWidget
{
    Q_OBJECT

public:
    enum BtnId : int {
        BtnOk = 0,
        BtnCancel = 1
    };
    Q_ENUM(BtnId)

    // btnNum: 0 no buttons, 1 OK only, 3 Cancel only, any other value both.
    ComDialog(const QRect &rect, const QString &msg, int btnNum, QWidget *parent = nullptr);
    // The pairing dialog; msg is the passkey.
    ComDialog(const QRect &rect, const QString &msg, QWidget *parent = nullptr);
    ~ComDialog() override;

    void setMessage(const QString &msg);
    void setbtnNum(int btnNum);
    void setBtnDisplay(ComDialog::BtnId id, const QString &text);
    void setButtonDisable(ComDialog::BtnId id, bool disable);
    void setButtonShow(ComDialog::BtnId id, bool show);
    // Always left-aligned and vertically centred, whatever the argument.
    void setAlign(Qt::Alignment align);
    void setOpaquePaintEventEnabled(bool on);
    // Kept for the interface; they change nothing in this kit.
    void setMessage_bt(const QString &msg);
    void setMessageKeyVisible(bool visible);
    void setPasswordLockTime(int seconds, const QString &text);

signals:
    void btnClicked(ComDialog::BtnId id);
    void dialogClicked(bool inDialog);
    void dialogLongClicked();

private slots:
    void okClickedSlot();
    void cancelClickedSlot();
    void dialogClickedSlot();
    void backgroundClickedSlot();
    void backgroundReleasedSlot();
    void dialogTimeSlot();

private:
    void timeTouches(KxMaskBackground *panel, KxMaskBackground *background);
    KxIconButton *button(ComDialog::BtnId id) const;
    QLabel *messageLabel() const;

    Ui_ComDialogForm *m_form = nullptr;
    Ui_ComPairDialogForm *m_pairForm = nullptr;
    qint64 m_pressTime = 0;
};

#endif
