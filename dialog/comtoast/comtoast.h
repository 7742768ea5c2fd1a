#ifndef COMTOAST_H
#define COMTOAST_H

#include "panekit_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QTimer;
class Ui_ComToastForm;

// The kit's self-removing notice: one message over a dim, deleted msec
// milliseconds after construction. The owner shows it and forgets it.
class PANEKIT_EXPORT ComToast : public QWidget
{
    Q_OBJECT

public:
    // A negative msec counts as 0 (gone at the next pass of the event loop).
    ComToast(QRect rect, const QString &msg, int msec, const QString &image, QWidget *parent = nullptr);
    ~ComToast() override;

    void setMessage(QString msg);
    // Kept for callers; the picture place shows the form's text.
    void setImage(QString image);

private slots:
    void showsTimeout();

private:
    Ui_ComToastForm *m_form;
    QTimer *m_timer;
};

#endif
