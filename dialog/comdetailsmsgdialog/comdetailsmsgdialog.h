#ifndef COMDETAILSMSGDIALOG_H
#define COMDETAILSMSGDIALOG_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class KxIconButton;
class QScrollBar;
class Ui_ComDetailMsgForm;

// Full-screen question with a scrollable, read-only detail text and OK and
// Cancel. It reports the button and leaves closing to its owner. The text's
// own scroll bar is invisible; a custom bar with up and down buttons mirrors
// it and shows only while the text is longer than its box.
class PANEKIT_EXPORT ComDetailsMsgDialog : public QWidget
{
    Q_OBJECT

public:
    enum BtnId { ID_OK = 0, ID_CANCEL = 1 };
    Q_ENUM(BtnId)

    ComDetailsMsgDialog(const QRect &rect, QWidget *parent = nullptr);
    ~ComDetailsMsgDialog() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void setMessage(const QString &msg);
    // Plain text: line breaks kept, no markup.
    void setDetailMessage(const QString &msg);

signals:
    void btnClicked(ComDetailsMsgDialog::BtnId id);

private slots:
    void btnClickedSlot(QString id);
    void textRangeChanged(int min, int max);

private:
    void setScrollPartsVisible(bool visible);

    Ui_ComDetailMsgForm *m_form;
    QScrollBar *m_customScrollBar;
    KxIconButton *m_btnDown;
    KxIconButton *m_btnUp;
};

Q_DECLARE_METATYPE(ComDetailsMsgDialog::BtnId)

#endif
