#ifndef COMCONFIRMDIALOG_H
#define COMCONFIRMDIALOG_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class Ui_ComConfirmDialogForm;

// The kit's large confirmation dialog: a dimming mask with a picture panel
// holding a message in big white type and two text buttons, OK ("RESET")
// on the left and Cancel ("CANCEL") on the right. A release on the mask
// counts at once, however long the touch was held. Made while the car is
// reversing, it stays hidden and emits nothing for its whole life. A
// message too long for one line wraps across the panel's whole width.
class PANEKIT_EXPORT ComConfirmDialog : public QWidget
{
    Q_OBJECT

public:
    enum BtnId : int {
        BtnOk = 0,
        BtnCancel = 1
    };
    Q_ENUM(BtnId)

    // btnNum: 0 no buttons, 1 OK only, any other value both.
    ComConfirmDialog(const QRect &rect, const QString &msg, int btnNum, QWidget *parent = nullptr);
    ~ComConfirmDialog() override;

    void setMessage(const QString &msg);
    void setMessagePixelSize(int px);
    // Only hides buttons: 0 both, 1 Cancel; it never shows one again.
    void setBtnNum(int btnNum);
    void setBtnDisplay(ComConfirmDialog::BtnId id, const QString &text);
    // The panel's picture, fitted to the panel; an empty path is ignored.
    void setDialogBkg(const QString &path);
    void setMessageBkg(const QString &path);
    // Kept for the interface; it changes nothing in this kit.
    void setTextAlignment(Qt::Alignment align);

signals:
    void btnClicked(ComConfirmDialog::BtnId id);
    void dialogClicked(bool inDialog);

private slots:
    void okClickedSlot();
    void cancelClickedSlot();
    void backgroundClickedSlot();
    void backgroundReleaseSlot();
    void cancelBtnclickedSlot();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitMessage();

    Ui_ComConfirmDialogForm *m_form;
};

#endif
