#ifndef LOOKCHECK_H
#define LOOKCHECK_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen shows wrongly: texts cut, texts over other texts or
// controls, texts too faint to read and controls off the screen.
//
// Run on a tree under root and the pixels it drew (a shot: root's top-left
// is the image's (0,0)), for every widget shown:
//  - cut: each text that does not fit its widget (textfit.h), and a button's
//    text whose ink leaves the face the button draws (the opaque part of its
//    picture; 2 px inside its rectangle for a flat face);
//  - overlap: a text's ink over another text's ink or a control's face on
//    the same layer, neither widget the other's ancestor;
//  - contrast: the WCAG 2 contrast ratio of a text against the ground drawn
//    under it, at least 3:1 for text from 24 px (18.7 px bold) and 4.5:1
//    below; disabled texts are left out;
//  - offscreen: an enabled button or touch widget less than 90 % on the
//    screen, or not wholly inside an ancestor's rectangle.
// The texts are those a label, button or widget of the set shows, the value
// a bar draws and the rows a list or table draws; layers are the children of
// the stand-in screen. What a widget painted later draws over a text or a
// control (a dialog above, the panel a tip's text stands on, the hole a
// camera picture clears) hides it there: only what still shows counts in
// overlaps and contrast, and a text wholly covered is left out.
//
// Contrast is measured in the pixels: the text is drawn again alone, with
// its widget's font and layout, into a coverage mask; the text's colour is
// the median luminance of the pixels under the fully covered ink, the
// ground the median of those within 3 px around the ink and at least 1 px
// away from it. A ratio below the goal is measured again with the mask
// moved up to 2 px each way (a layout a pixel off the widget's own), and
// the best ratio counts.
namespace pk {

enum class LookKind { Cut, Overlap, Contrast, OffScreen };

struct LookFinding
{
    LookKind kind = LookKind::Cut;
    QString widget; // "Class 'path'" (textfit.h), or with " row N" for a row
    QString other;  // an overlap's other party
    QString view;   // the class of the view or dialog holding the widget
    QString detail;
    QString line() const; // "overlap: <widget> over <other>: <detail>"
};

// A case where what the check reports is what the unit is to show.
struct LookExemption
{
    LookKind kind;
    const char *widget; // wildcard over LookFinding::widget
    const char *other;  // wildcard over LookFinding::other; nullptr: any
    const char *where;  // wildcard over the shot's name or the view's class; nullptr: anywhere
    const char *reason;
};

// The project's exemptions, each with its reason (lookexemptions.cpp).
QList<LookExemption> lookExemptions();
bool isExempt(const LookFinding &finding, const QString &shotName, const QList<LookExemption> &exemptions);

// Every finding under root not exempt. shot: what root drew, at least
// root's size.
QList<LookFinding> lookFindings(QWidget *root, const QImage &shot, const QString &shotName = QString(),
                                const QList<LookExemption> &exemptions = lookExemptions());
// The same on root's own drawing over a black screen, as a shot draws it.
QList<LookFinding> lookFindings(QWidget *root);

QStringList lookLines(const QList<LookFinding> &findings);
QString lookKindName(LookKind kind);

} // namespace pk

#define PK_VERIFY_LOOK(root) \
    do { \
        const QStringList faults_ = pk::lookLines(pk::lookFindings(root)); \
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n')))); \
    } while (0)

#endif
