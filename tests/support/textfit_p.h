#ifndef TEXTFIT_P_H
#define TEXTFIT_P_H

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// The text-fit walker's pieces that the look check shares.
namespace pk {
namespace textfit {

// A text and the room it is laid out in.
struct Text
{
    QString text;
    QRect room;
    bool wrap = false;
    bool rich = false;
    int alignment = Qt::AlignCenter;
    int iconWidth = 0;
};

// A label's text in the given format is drawn as rich text.
bool isRich(const QString &text, Qt::TextFormat format);

// The text a widget shows and its room; false when it shows none the
// walker measures (rolling texts, widgets without a text).
bool textOf(const QWidget *widget, Text *out);
QString plain(const Text &t);

// A transparent image to draw a widget's texts on, at the widget's own
// resolution.
QImage canvasFor(const QWidget *widget, const QSize &size);

// The bounds of the pixels in area of a 32-bit image more opaque than
// above; null when there are none.
QRect alphaBounds(const QImage &image, const QRect &area, int above);

// The ink of a plain text drawn in its room with the widget's font, in the
// widget's coordinates, unclipped; null for a text without ink.
QRect inkOf(const QWidget *widget, const Text &t);

// "Class 'a/b/c'": the class and the path of object names below root.
QString describe(const QWidget *root, const QWidget *widget);

// False for a widget hidden under root; else polishes it and applies its
// layout, so that a tree never shown is measured as it would be shown.
bool prepare(QWidget *root, QWidget *widget);

// The line for the widget's own text that does not fit, or an empty string.
QString cutOf(const QWidget *root, const QWidget *widget);

} // namespace textfit
} // namespace pk

#endif
