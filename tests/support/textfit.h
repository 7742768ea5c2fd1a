#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QList>
#include <QSize>
#include <QStringList>

class QWidget;

// Texts that do not fit their widgets.
namespace pk {

// One line for every text shown under root (root included) that is wider or
// taller than the room its widget gives it, measured with the widget's own
// font and word wrap taken into account: labels, buttons and the widget
// set's texts (the "text", "displayText" and "iconText" properties, drawn
// word-wrapped in the widget's rectangle). Each line names the widget (its
// class and the path of object names below root), the text and both sizes.
// Hidden widgets and texts that scroll are left out. Layouts under root are
// activated first, so a tree never shown is measured as it would be shown.
QStringList textCuts(QWidget *root);

// The unit's two screens, 1366x768 and 1024x600, and a row name for one.
QList<QSize> unitScreens();
QString screenName(const QSize &size);

} // namespace pk

#define PK_VERIFY_TEXTS_FIT(root) \
    do { \
        const QStringList cuts_ = pk::textCuts(root); \
        QVERIFY2(cuts_.isEmpty(), qPrintable(cuts_.join(QLatin1Char('\n')))); \
    } while (0)

#endif
