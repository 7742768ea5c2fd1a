#ifndef COMPROGRESSBARDIALOG_H
#define COMPROGRESSBARDIALOG_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class Ui_ComProgressBarForm;

// Full-screen progress of a download or a copy: a message, a bar, an
// information line and Cancel over a mask. It shows what its owner sets and
// reports Cancel; on Cancel it closes itself, so an owner drops its pointer
// when cancelBtnClick() arrives. Both texts are plain text: the information
// line carries the download agent's speed text, which is not ours to render.
class PANEKIT_EXPORT ComProgressBarDialog : public QWidget
{
    Q_OBJECT

public:
    ComProgressBarDialog(const QRect &rect, QWidget *parent = nullptr);
    ~ComProgressBarDialog() override;

    void setMessage(const QString &msg);
    void setInfoLabel(const QString &info);
    // Outside the bar's range (ends included) the value is ignored.
    void setValue(int value);

signals:
    void cancelBtnClick();

private slots:
    void btnClickedSlot(QString id);

private:
    Ui_ComProgressBarForm *m_form;
};

#endif
