#include "dialog/comdialogkit/comdialogkit.h"

#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QLayout>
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
    const qint64 held = panekit::Clock::currentMSecsSinceEpoch() - pressTime;
    if (held < LongPressFirstMSecs)
        return ReleaseTap;
    return held <= LongPressLastMSecs ? ReleaseLongPress : ReleaseIgnored;
}

void ComDialogKit::placeDialog(QWidget *dialog, const QRect &rect, QWidget *text, int fullPointSize)
{
    AppData *data = AppData::GetInstance();
    const bool split = data->splitScreenMode() && data->checkIsSupportSplitScreen(data->curSource());
    dialog->setGeometry(split ? kxappframework::UIManager::getSupportedMainAreaRect(1) : rect);
    QFont font = text->font();
    font.setPointSize(split ? fullPointSize / 2 : fullPointSize);
    text->setFont(font);
}

void ComDialogKit::resizeSpacer(QLayout *layout, QSpacerItem *spacer, const QSize &size)
{
    spacer->changeSize(size.width(), size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->invalidate();
}

void ComDialogKit::fitPointSize(QWidget *widget, const QString &text, int pointSize)
{
    QFont font = widget->font();
    font.setPointSize(pointSize);
    const QRect room = widget->rect();
    while (font.pointSize() > MinFitPointSize) {
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    widget->setFont(font);
}
