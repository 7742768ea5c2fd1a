#ifndef COMMESSAGE_H
#define COMMESSAGE_H

#include "panekit_export.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class Ui_ComMessageForm;

// The kit's notice strip: a dark bar with one line of white text in its
// middle. No buttons, no signals; its owner shows, hides and deletes it.
// A text too long for the strip wraps onto a second line where the strip is
// high enough, else it takes the largest font size that fits.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitTip();

    Ui_ComMessageForm *m_form;
    QFont m_tipFont;
    bool m_wordWrap = false;
};

#endif
