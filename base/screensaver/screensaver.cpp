/*
 * Shows a clock over the UI and tears it down again when it is touched. showScreenSaver() starts a
 * repeating timer whose ticks rebuild the time and date from the controller's clock, while the
 * controller's Sync_time_Sig can put a time text on the label in between. Touching the background,
 * a label or either button ends in hideScreenSaver(), which stops the timer, clears the shared
 * instance pointer and leaves the deletion to the event loop. Callers should therefore fetch the
 * saver through getInstance() for each opening and not keep the pointer.
 */
#include "base/screensaver/screensaver.h"

#include "base/basecontrol/basecontrol.h"
#include "ui_screensaver.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

#include <QDateTime>
#include <QEvent>
#include <QTimer>

ScreenSaver *ScreenSaver::s_ScreenSaver = nullptr;

namespace {

constexpr int TwentyFourHourPixelSize = 140;
constexpr int TwelveHourPixelSize = 120;
const QSize FormScreen(1366, 768);

bool twentyFourHours()
{
    // Without an AppData instance the clock falls back to the 12-hour form.
    const AppData *data = AppData::GetInstance();
    return data && data->timeMode();
}

QStringList monthNames()
{
    // The empty first entry lets QDate's month numbers, which start at 1, index the list directly:
    // 3 gives March.
    return {QString(),
            QObject::tr("January"),
            QObject::tr("February"),
            QObject::tr("March"),
            QObject::tr("April"),
            QObject::tr("May"),
            QObject::tr("June"),
            QObject::tr("July"),
            QObject::tr("August"),
            QObject::tr("September"),
            QObject::tr("October"),
            QObject::tr("November"),
            QObject::tr("December")};
}

QStringList weekdayNames()
{
    // QDate counts Monday as 1 and Sunday as 7, so index 0 is a filler here too.
    return {QString(),
            QObject::tr("Monday"),
            QObject::tr("Tuesday"),
            QObject::tr("Wednesday"),
            QObject::tr("Thursday"),
            QObject::tr("Friday"),
            QObject::tr("Saturday"),
            QObject::tr("Sunday")};
}

} // namespace

ScreenSaver *ScreenSaver::getInstance()
{
    if (!s_ScreenSaver)
        s_ScreenSaver = new ScreenSaver(kxappframework::UIManager::getUIHerarchy(0));
    return s_ScreenSaver;
}

bool ScreenSaver::instanceIsNull()
{
    return s_ScreenSaver == nullptr;
}

ScreenSaver::ScreenSaver(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ScreenSaver)
{
    ui->setupUi(this);
    fitToScreen(kxappframework::UIManager::getDeskTopRect());
    switchFont();

    connect(ui->ssbkg, SIGNAL(released(int)), this, SLOT(hideScreenSaver()));
    connect(ui->dateLabel, SIGNAL(released(int)), this, SLOT(hideScreenSaver()));
    connect(ui->timeLabel, SIGNAL(released(int)), this, SLOT(hideScreenSaver()));
    connect(ui->back, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    connect(ui->monitoroff, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));

    // Both connections need the controller, so constructing the saver also requires BaseControl to
    // be available.
    BaseControl *control = BaseControl::getInstance();
    connect(this, SIGNAL(screenOffSig()), control, SLOT(enterTFTStandby()));
    connect(control, SIGNAL(Sync_time_Sig(QString)), this, SLOT(Sync_time_Slot(QString)));

    // An explicitly hidden child stays hidden when its parent is shown, so the saver appears only
    // through showScreenSaver().
    hide();
    qCDebug(lcViews) << "=============>>>>ScreenSaver::ScreenSaver";
}

ScreenSaver::~ScreenSaver()
{
    // Frees only the generated struct of pointers; the widgets it points to are children and go
    // with QWidget's destructor.
    delete ui;
    // Deleted some other way than by hiding (with its parent, say): the next
    // getInstance() must not hand out a dead saver.
    if (s_ScreenSaver == this)
        s_ScreenSaver = nullptr;
}

void ScreenSaver::fitToScreen(const QRect &screen)
{
    // On a screen of the form's own size, or when no usable size is reported, the form's layout is
    // kept as drawn.
    if (screen.size() == FormScreen || screen.isEmpty())
        return;
    setGeometry(screen);
    ui->ssbkg->setGeometry(0, 0, screen.width(), screen.height());

    // On a 1920x1080 screen dy is 1080 - 768 = 312, so the bottom row moves down by 312 pixels; on
    // a lower screen dy is negative and it moves up.
    const int dy = screen.height() - FormScreen.height();
    ui->monitoroff->move(ui->monitoroff->x(), ui->monitoroff->y() + dy);
    ui->label->move(ui->label->x(), ui->label->y() + dy);

    // Time above date, the pair centred as the form centres it.
    const QRect time = ui->timeLabel->geometry();
    const QRect date = ui->dateLabel->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the time starting
    // at 200 and the date ending at row 499, the pair is 300 high, and on a 1080 screen top
    // becomes 390.
    const int top = (screen.height() - (date.bottom() + 1 - time.top())) / 2;
    ui->timeLabel->move((screen.width() - time.width()) / 2, top);
    // Adding the old distance between the two tops keeps the gap between time and date as drawn.
    ui->dateLabel->move((screen.width() - date.width()) / 2, top + date.top() - time.top());
}

void ScreenSaver::switchFont()
{
}

void ScreenSaver::showScreenSaver(int type)
{
    qCDebug(lcViews) << "showScreenSaver";
    const bool blank = type == 1;
    ui->dateLabel->setVisible(!blank);
    ui->timeLabel->setVisible(!blank);
    // A second call while the saver is showing reuses the running timer, so the tick is not
    // connected twice.
    if (!mClockTimer) {
        mClockTimer = new QTimer(this);
        mClockTimer->setObjectName(QStringLiteral("clockTimer"));
        mClockTimer->setInterval(ClockRefreshMs);
        connect(mClockTimer, SIGNAL(timeout()), this, SLOT(showTimerSlot()));
        mClockTimer->start();
    }
    // Fills the labels at once; otherwise they would hold old text until the first timeout,
    // ClockRefreshMs later.
    showTimerSlot();
    show();
    raise();
}

void ScreenSaver::showTimerSlot()
{
    const QStringList months = monthNames();
    const QStringList weekdays = weekdayNames();
    // One reading serves both labels, so time and date cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::fromTime_t(BaseControl::getInstance()->getCurrentTime());
    const QDate date = now.date();
    // value() gives an empty string for an index outside the list, so an invalid date, whose
    // numbers are 0, is harmless here. The names are translated anew on each tick and so follow a
    // language change.
    const QString dateText = weekdays.value(date.dayOfWeek()) + QStringLiteral(", ") + date.toString(QStringLiteral("dd"))
                             + QLatin1Char(' ') + months.value(date.month()) + QLatin1Char(' ')
                             + date.toString(QStringLiteral("yyyy"));

    QFont font = ui->timeLabel->font();
    // The size is chosen on each tick, so a changed time mode takes effect while the saver is
    // open; the longer text with AM or PM gets the smaller digits.
    font.setPixelSize(twentyFourHours() ? TwentyFourHourPixelSize : TwelveHourPixelSize);
    ui->timeLabel->setFont(font);
    ui->timeLabel->setText(now.toString(twentyFourHours() ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm AP")));
    ui->dateLabel->setText(dateText);
}

void ScreenSaver::hideScreenSaver()
{
    hide();
    if (mClockTimer) {
        mClockTimer->stop();
        disconnect(mClockTimer, SIGNAL(timeout()), this, SLOT(showTimerSlot()));
        mClockTimer->deleteLater();
        mClockTimer = nullptr;
    }
    // The object lives on until the event loop deletes it, so it is cut off from time updates now.
    disconnect(BaseControl::getInstance(), SIGNAL(Sync_time_Sig(QString)), this, SLOT(Sync_time_Slot(QString)));
    if (s_ScreenSaver) {
        // Deferred because this slot can run inside a signal of one of the saver's own child
        // widgets, and deleting at once would destroy the sender during its emission. Clearing the
        // pointer straight away lets getInstance() build a new saver before the old one is gone.
        s_ScreenSaver->deleteLater();
        s_ScreenSaver = nullptr;
    }
}

void ScreenSaver::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_back")) {
        hideScreenSaver();
    } else if (id == QLatin1String("ID_monitoroff")) {
        hideScreenSaver();
        // Still valid after hiding, since the deletion is only scheduled.
        emit screenOffSig();
    }
}

void ScreenSaver::Sync_time_Slot(QString currentTime)
{
    // Holds until the next clock tick writes its own text over it.
    ui->timeLabel->setText(currentTime);
}

void ScreenSaver::Sync_date_Slot(QString nowdate)
{
    ui->dateLabel->setText(nowdate);
}

void ScreenSaver::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        switchFont();
    }
}
