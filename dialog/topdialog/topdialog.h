#ifndef TOPDIALOG_H
#define TOPDIALOG_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class KxIconButton;
class KxMaskBackground;
class QLabel;
class QSpacerItem;

// The kit's non-invasive prompt: a translucent strip along the top of a
// rectangle with one line of text and up to two small buttons (OK, then
// Cancel). The rest of the rectangle is an invisible catcher, so the screen
// below stays seen while a touch outside the strip is still noticed.
// Touches count on the press; buttons answer on release.
class PANEKIT_EXPORT TopDialog : public QWidget
{
    Q_OBJECT

public:
    // A bit mask; other bits are ignored.
    enum BtnFlag : int {
        BtnOk = 1,
        BtnCancel = 2
    };
    Q_ENUM(BtnFlag)

    TopDialog(const QRect &rect, const QString &msg, TopDialog::BtnFlag flags, QWidget *parent = nullptr);
    ~TopDialog() override;

    void setMessage(const QString &msg);
    void setBtnShow(TopDialog::BtnFlag flags);
    // OK when its bit is set, else Cancel when its bit is set: one button only.
    void setButtonDisable(TopDialog::BtnFlag flags, bool disable);

signals:
    void btnClicked(TopDialog::BtnFlag flags);
    void dialogClicked(bool inDialog);

private slots:
    void okClickedSlot();
    void cancelClickedSlot();
    void dialogClickedSlot();
    void backgroundClickedSlot();

private:
    void showButton(KxIconButton *button, QSpacerItem *spacerBefore, bool show);

    KxIconButton *m_okButton;
    KxIconButton *m_cancelButton;
    QLabel *m_label;
    KxMaskBackground *m_strip;
    KxMaskBackground *m_catcher;
    QSpacerItem *m_leftSpacer;
    QSpacerItem *m_okSpacer;
    QSpacerItem *m_cancelSpacer;
    QSpacerItem *m_rightSpacer;
};

#endif
