/*
 * Gathers the steps that dialogs run while they are built and touched: connecting, guarding,
 * placing, timing and fitting text. The functions are static and keep nothing between calls, so
 * the caller stores the press time and the wrap choice. The fitting functions measure against the
 * present size of widgets, so geometry has to be set before they run.
 */
#include "dialog/comdialogkit/comdialogkit.h"

#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLayout>
#include <QScrollBar>
#include <QSpacerItem>
#include <QWidget>

namespace {

// The span of a long press, both ends included.
const qint64 LongPressFirstMSecs = 2001;
const qint64 LongPressLastMSecs = 6999;
// Below this a label is no longer legible on the unit.
const int MinFitPointSize = 12;

} // namespace

void ComDialogKit::answerOnRelease(KxIconButton *button, QObject *receiver, const char *slot)
{
    // String connections let a slot take fewer arguments than the signal, which is why ComDialog
    // can pass okClickedSlot() without the QString. A misspelt slot still compiles and only gives
    // a warning at run time.
    QObject::connect(button, SIGNAL(btnReleased(QString)), receiver, slot);
}

void ComDialogKit::connectMask(KxMaskBackground *mask, QObject *receiver, const char *pressSlot, const char *releaseSlot)
{
    if (pressSlot)
        QObject::connect(mask, SIGNAL(pressMask(QPoint)), receiver, pressSlot);
    if (releaseSlot)
        QObject::connect(mask, SIGNAL(releaseMask(QPoint)), receiver, releaseSlot);
}

bool ComDialogKit::guardReverse(QWidget *dialog, QWidget *background, const char *className, int line)
{
    if (!AppData::GetInstance()->getIsReversing())
        return false;
    qCDebug(lcDialogs) << "zzzzzzzzzzzzzz" << className << line;
    dialog->hide();
    background->hide();
    return true;
}

qint64 ComDialogKit::pressTime()
{
    return panekit::Clock::currentMSecsSinceEpoch();
}

ComDialogKit::ReleaseKind ComDialogKit::releaseKind(qint64 pressTime)
{
    // 2000 ms is still a tap, 2001 and 6999 are long presses, 7000 is ignored. With pressTime 0
    // the difference is the whole time since the epoch, so a release without a press is ignored
    // too.
    const qint64 held = panekit::Clock::currentMSecsSinceEpoch() - pressTime;
    if (held < LongPressFirstMSecs)
        return ReleaseTap;
    return held <= LongPressLastMSecs ? ReleaseLongPress : ReleaseIgnored;
}

void ComDialogKit::placeDialog(QWidget *dialog, const QRect &rect, QWidget *text, int fullPointSize)
{
    AppData *data = AppData::GetInstance();
    // Both conditions must hold; otherwise rect and the full size apply. A full size of 30 becomes
    // 15 in split screen, and an odd size rounds down.
    const bool split = data->splitScreenMode() && data->checkIsSupportSplitScreen(data->curSource());
    dialog->setGeometry(split ? kxappframework::UIManager::getSupportedMainAreaRect(1) : rect);
    QFont font = text->font();
    font.setPointSize(split ? fullPointSize / 2 : fullPointSize);
    text->setFont(font);
}

namespace {

// What layout and the layouts inside it that lead to target take of the
// width: margins, and in rows the other widgets shown with their spacing.
// -1 when target is not in layout.
int layoutOverhead(const QLayout *layout, const QWidget *target)
{
    // Stays -1 until target is found: 0 when it is a direct item of this layout, or the overhead
    // of the nested layout that holds it.
    int inner = -1;
    int others = 0;
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget()) {
            if (w == target)
                inner = 0;
            else if (!w->isHidden() && !w->isWindow())
                others += qMax(w->minimumWidth(), w->minimumSizeHint().width());
            // Target is counted as well, so shown - 1 is the number of gaps. Hidden widgets add
            // neither width nor a gap.
            shown += w->isHidden() ? 0 : 1;
        } else if (QLayout *sub = item->layout()) {
            const int inSub = layoutOverhead(sub, target);
            if (inSub >= 0)
                inner = inSub;
            ++shown;
        }
    }
    if (inner < 0)
        return -1;
    const QMargins m = layout->contentsMargins();
    int overhead = inner + m.left() + m.right();
    const auto *box = qobject_cast<const QBoxLayout *>(layout);
    // Only a row shares its width; in a column the neighbours lie above and below and just the
    // margins count. A row with margins of 10, spacing 6 and one neighbour 80 wide takes 20 + 80 +
    // 6 = 106.
    if (box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft))
        overhead += others + qMax(0, shown - 1) * qMax(0, box->spacing());
    return overhead;
}

} // namespace

int ComDialogKit::textRoom(const QWidget *text, const QWidget *top)
{
    // Climbs from text to top and subtracts the overhead of each layout on the way: 1024 less 106
    // leaves 918. A widget that its parent's layout does not hold yields -1, which qMax turns into
    // no cost.
    int room = top->width();
    for (const QWidget *w = text; w && w != top; w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (parent && parent->layout())
            room -= qMax(0, layoutOverhead(parent->layout(), w));
    }
    return qMax(room, 1);
}

QFont ComDialogKit::fitText(const QString &text, QFont font, const QSize &room, bool *wrap, int minimum)
{
    const QRect box(QPoint(0, 0), room);
    auto fits = [&text, &box](const QFont &f, bool wrapped) {
        const QRect needed = QFontMetrics(f).boundingRect(box, wrapped ? int(Qt::TextWordWrap) : 0, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    if (fits(font, *wrap))
        return font;
    // Wrapping is tried at the full size only. If that fails too, *wrap stays false and the text
    // shrinks on one line.
    if (!*wrap && fits(font, true)) {
        *wrap = true;
        return font;
    }
    // pixelSize() is -1 for a font set in points, so the size is read and written in the font's
    // own unit.
    const bool pixels = font.pixelSize() > 0;
    int size = pixels ? font.pixelSize() : font.pointSize();
    // The minimum is returned even if the text is still too large there, and a font already at or
    // below it comes back unchanged.
    while (size > minimum && !fits(font, *wrap)) {
        --size;
        if (pixels)
            font.setPixelSize(size);
        else
            font.setPointSize(size);
    }
    return font;
}

void ComDialogKit::resizeSpacer(QLayout *layout, QSpacerItem *spacer, const QSize &size)
{
    spacer->changeSize(size.width(), size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    // A layout does not notice changeSize() by itself; without this it would keep using the old
    // spacer size.
    layout->invalidate();
}

void ComDialogKit::fitPointSize(QWidget *widget, const QString &text, int pointSize)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    const QRect room = widget->rect();
    // Stops at 12 without measuring, so a very long label may still overflow at that size.
    while (font.pointSize() > MinFitPointSize) {
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    widget->setFont(font);
}

void ComDialogKit::mirrorScrollBar(QScrollBar *source, QScrollBar *custom)
{
    // Nothing is copied at the call itself: custom takes over source's range and value with their
    // next change. The two-way value connections do not loop, because a scroll bar emits
    // valueChanged only when its value differs. The range goes one way, from source to custom.
    QObject::connect(source, SIGNAL(rangeChanged(int,int)), custom, SLOT(setRange(int,int)));
    QObject::connect(source, SIGNAL(valueChanged(int)), custom, SLOT(setValue(int)));
    QObject::connect(source, SIGNAL(sliderMoved(int)), custom, SLOT(setValue(int)));
    QObject::connect(custom, SIGNAL(valueChanged(int)), source, SLOT(setValue(int)));
    QObject::connect(custom, SIGNAL(sliderMoved(int)), source, SLOT(setValue(int)));
}
