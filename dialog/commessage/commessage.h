#ifndef COMMESSAGE_H
#define COMMESSAGE_H

#include "panekit_export.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class Ui_ComMessageForm;

// The kit's notice strip: a dark bar with one line of white text in its
// middle. No buttons, no signals; its owner shows, hides and deletes it.
class PANEKIT_EXPORT ComMessage : public QWidget
{
    Q_OBJECT

public:
    // An empty tip keeps the form's icon place and its text.
    ComMessage(const QRect &rect, const QString &tip, QWidget *parent = nullptr);
    ~ComMessage() override;

    // Replaces the text (and drops the icon place); the owner shows the strip.
    void setTip(const QString &tip);
    void setBackgroundColor(const QColor &color);
    void setWordWarp(bool on);

private:
    Ui_ComMessageForm *m_form;
};

#endif
