// The clock screen saver: its types, its one clock timer, its ways to close,
// "Screen OFF", and its layout on both screens. Local time zone UTC.

#include "pktest.h"

#include "connectionprobe.h"

#include "base/basecontrol/basecontrol.h"
#include "base/screensaver/screensaver.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"

#include <QLabel>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTimer>

using kxappframework::UIManager;

namespace {

// Looks a child up by object name on the current saver. A wrong name or type gives null.
// getInstance() builds a new saver when none exists, so calling this after a hide would search a
// fresh hidden object and not the one just closed.
template <typename T>
T *part(const char *name)
{
    return ScreenSaver::getInstance()->findChild<T *>(QLatin1String(name));
}

// Sends a full click straight to one widget at its own centre, whatever may lie above it. The
// release still needs a live widget even if the press has already closed the saver, which holds
// because hiding only schedules the deletion.
void tap(QWidget *w)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

} // namespace

// The class carries Q_OBJECT inside a source file, so the moc output has to be included at the
// end, after the class definition. The functions ending in _data feed their rows to the test of
// the same name, which runs once per row.
class TestScreenSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void show_data();
    void show();
    void oneTimerAcrossShows();
    void hideLeavesNothing();
    void minuteSignal();
    void screenOff();
    void tapsClose_data();
    void tapsClose();
    void languageChange();
    void layout_data();
    void layout();
};

void TestScreenSaver::initTestCase()
{
    // The dates below are written without an offset and so are read as local time. With UTC as the
    // local zone, 07:05 turned into seconds and back is still 07:05 on any machine.
    qputenv("TZ", "UTC");
    // The host supplies the buttons' images.
    for (const char *path : {":/images/BACK-N.png", ":/images/BACK-P.png", ":/images/monitoroff_N.png",
                             ":/images/monitoroff_P.png"}) {
        QPixmap face(126, 61);
        face.fill(Qt::darkGray);
        QPixmapCache::insert(QLatin1String(path), face);
    }
    // Builds the controller before the first test. hideLeavesNothing later counts the receivers on
    // this same object.
    BaseControl::getInstance();
}

void TestScreenSaver::init()
{
    pk::resetWorld();
    // In Qt a child widget is visible only while its ancestors are shown too, so the visibility
    // checks on the saver need the window up first.
    UIManager::screenWindow()->show();
    // Friday 3 July 2026, 07:05:00.
    kxappframework::MainAppProtocolComm::setCurrentTime(
        QDateTime::fromString(QStringLiteral("2026-07-03T07:05:00"), Qt::ISODate).toTime_t());
}

void TestScreenSaver::cleanup()
{
    // Asks before fetching, because getInstance() on an empty slot would build a new saver merely
    // to hide it.
    if (!ScreenSaver::instanceIsNull())
        ScreenSaver::getInstance()->hideScreenSaver();
    UIManager::screenWindow()->hide();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestScreenSaver::show_data()
{
    // A negative value picks the overload without an argument; 0, 1 and 2 are passed on as they
    // are.
    QTest::addColumn<int>("type");            // -1: no argument
    QTest::addColumn<bool>("twentyFourHours");
    QTest::addColumn<bool>("clockShown");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("pixelSize");

    QTest::newRow("no argument") << -1 << true << true << "07:05" << 140;
    // The 12-hour text grows from five to eight characters and is expected in a smaller font, 120
    // pixels against 140.
    QTest::newRow("type 0, 12-hour") << 0 << false << true << "07:05 AM" << 120;
    // Type 1 hides both labels, yet their texts are still expected to be filled in.
    QTest::newRow("type 1 blank") << 1 << true << false << "07:05" << 140;
    QTest::newRow("type 2") << 2 << true << true << "07:05" << 140;
}

void TestScreenSaver::show()
{
    QFETCH(int, type);
    QFETCH(bool, twentyFourHours);
    QFETCH(bool, clockShown);
    QFETCH(QString, time);
    QFETCH(int, pixelSize);

    AppData::GetInstance()->setTimeMode(twentyFourHours);
    // Has to come before the next line, since fetching the instance is what creates it.
    QVERIFY(ScreenSaver::instanceIsNull());
    ScreenSaver *saver = ScreenSaver::getInstance();
    QVERIFY(!saver->isVisible());
    QCOMPARE(saver->parentWidget(), UIManager::getUIHerarchy(0));

    if (type < 0)
        saver->showScreenSaver();
    else
        saver->showScreenSaver(type);

    QVERIFY(saver->isVisible());
    KxDisLabel *timeLabel = part<KxDisLabel>("timeLabel");
    KxDisLabel *dateLabel = part<KxDisLabel>("dateLabel");
    QCOMPARE(timeLabel->isVisible(), clockShown);
    QCOMPARE(dateLabel->isVisible(), clockShown);
    QCOMPARE(timeLabel->text(), time);
    QCOMPARE(timeLabel->font().pixelSize(), pixelSize);
    QCOMPARE(dateLabel->text(), QStringLiteral("Friday, 03 July 2026"));
    // The blank page still keeps its clock running.
    QTimer *timer = saver->findChild<QTimer *>(QStringLiteral("clockTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
}

void TestScreenSaver::oneTimerAcrossShows()
{
    // The 24-hour mode is set here because the texts below, such as 21:40, carry no AM or PM.
    AppData::GetInstance()->setTimeMode(true);
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->showScreenSaver(1);
    QTimer *timer = saver->findChild<QTimer *>(QStringLiteral("clockTimer"));
    QVERIFY(timer);
    // Starting a running QTimer again stops it and registers it anew with the event dispatcher
    // under a new id. Comparing ids therefore tells a timer left running from one that was
    // restarted, which the object pointer alone could not show.
    const int id = timer->timerId();

    // The next show applies the new type and refreshes at once, on the same
    // running timer.
    kxappframework::MainAppProtocolComm::setCurrentTime(
        QDateTime::fromString(QStringLiteral("2026-07-04T21:40:00"), Qt::ISODate).toTime_t());
    // Goes from the blank type 1 to type 0 without a hide in between, so the labels must reappear
    // and show 21:40 before any tick has run.
    saver->showScreenSaver(0);
    QCOMPARE(saver->findChildren<QTimer *>(QStringLiteral("clockTimer")).size(), 1);
    QCOMPARE(timer->timerId(), id);
    QVERIFY(part<KxDisLabel>("timeLabel")->isVisible());
    QCOMPARE(part<KxDisLabel>("timeLabel")->text(), QStringLiteral("21:40"));
    QCOMPARE(part<KxDisLabel>("dateLabel")->text(), QStringLiteral("Saturday, 04 July 2026"));

    // Its ticks refresh the page.
    kxappframework::MainAppProtocolComm::setCurrentTime(
        QDateTime::fromString(QStringLiteral("2026-07-04T21:41:00"), Qt::ISODate).toTime_t());
    // Fires the tick by hand, so the test need not wait out the 3000 ms interval.
    QVERIFY(pk::fireTimer(timer));
    QCOMPARE(part<KxDisLabel>("timeLabel")->text(), QStringLiteral("21:41"));
}

void TestScreenSaver::hideLeavesNothing()
{
    BaseControl *bc = BaseControl::getInstance();
    // Other objects may listen to this signal too, so the test compares against a starting count:
    // one more after the saver is built, and the same as before once it is hidden.
    const int before = probe::receivers(bc, "Sync_time_Sig(QString)");
    ScreenSaver *saver = ScreenSaver::getInstance();
    QCOMPARE(probe::receivers(bc, "Sync_time_Sig(QString)"), before + 1);
    saver->showScreenSaver();
    // QPointer turns null when its object dies, which lets the test see the deletion of both timer
    // and saver without touching freed memory.
    QPointer<QTimer> timer = saver->findChild<QTimer *>(QStringLiteral("clockTimer"));
    QPointer<ScreenSaver> alive = saver;

    saver->hideScreenSaver();

    QVERIFY(ScreenSaver::instanceIsNull());
    // The plain pointer may still be used here, because the object lives on until the deferred
    // delete is processed below. After that only the QPointers may be asked.
    QVERIFY(!saver->isVisible());
    QVERIFY(!timer->isActive());
    QCOMPARE(probe::receivers(bc, "Sync_time_Sig(QString)"), before);
    // No event loop is running inside the test, so the deferred deletes are delivered explicitly.
    // Until this call both objects still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!timer);
    QVERIFY(!alive);
    // The next one is new and hidden.
    QVERIFY(!ScreenSaver::getInstance()->isVisible());
}

void TestScreenSaver::minuteSignal()
{
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->showScreenSaver();
    // The text is taken over as sent: the clock stands at 07:05, yet the label must read 12:34 PM.
    emit BaseControl::getInstance()->Sync_time_Sig(QStringLiteral("12:34 PM"));
    QCOMPARE(part<KxDisLabel>("timeLabel")->text(), QStringLiteral("12:34 PM"));
    saver->Sync_date_Slot(QStringLiteral("someday"));
    QCOMPARE(part<KxDisLabel>("dateLabel")->text(), QStringLiteral("someday"));
}

void TestScreenSaver::screenOff()
{
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->showScreenSaver();
    bool hiddenFirst = false;
    QObject context;
    // The lambda samples the state at the moment of the signal, not after the tap has returned.
    // That proves the order: the saver must be hidden and its instance slot empty before
    // screenOffSig goes out. The context object is declared after the flag the lambda writes, so
    // it is destroyed first and takes the connection with it.
    connect(saver, &ScreenSaver::screenOffSig, &context,
            [&] { hiddenFirst = ScreenSaver::instanceIsNull() && !saver->isVisible(); });
    QSignalSpy off(saver, SIGNAL(screenOffSig()));
    QVERIFY(off.isValid());

    tap(part<KxIconButton>("monitoroff"));

    QCOMPARE(off.size(), 1);
    QVERIFY(hiddenFirst);
}

void TestScreenSaver::tapsClose_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("background") << "ssbkg";
    QTest::newRow("time") << "timeLabel";
    QTest::newRow("date") << "dateLabel";
    QTest::newRow("Back") << "back";
}

void TestScreenSaver::tapsClose()
{
    QFETCH(QString, target);
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->showScreenSaver();
    QSignalSpy off(saver, SIGNAL(screenOffSig()));
    // A misspelt signal would leave the spy empty, and the later check for zero signals would pass
    // for the wrong reason.
    QVERIFY(off.isValid());

    tap(saver->findChild<QWidget *>(target));

    QVERIFY(ScreenSaver::instanceIsNull());
    QVERIFY(!saver->isVisible());
    QCOMPARE(off.size(), 0);
    // Closing by a tap must not send anything to the MCU either; only the monitoroff button
    // announces "Screen OFF".
    QCOMPARE(standin::Record::of(QStringLiteral("mcu")).size(), 0);
}

void TestScreenSaver::languageChange()
{
    ScreenSaver *saver = ScreenSaver::getInstance();
    QLabel *caption = part<QLabel>("label");
    // Puts in a wrong text first, so the right caption afterwards can only come from handling the
    // language event.
    caption->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(saver, &change);
    QCOMPARE(caption->text(), QStringLiteral("Screen OFF"));
}

// The smaller screen moves the form's parts by simple rules. The time label is centred: (1366 -
// 700) / 2 = 333 and (1024 - 700) / 2 = 162. The date, wider than either screen, starts at (1024 -
// 2048) / 2 = -512 and sits directly below the time, 186 + 168 = 354. The button keeps its
// distance from the bottom edge, 768 - 670 = 600 - 502 = 98.
void TestScreenSaver::layout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("saver");
    QTest::addColumn<QRect>("monitoroff");
    QTest::addColumn<QRect>("caption");
    QTest::addColumn<QRect>("time");
    QTest::addColumn<QRect>("date");

    QTest::newRow("1366x768 keeps the form")
        << QSize(1366, 768) << QRect(0, 0, 1368, 768) << QRect(10, 670, 126, 82) << QRect(140, 690, 211, 51)
        << QRect(333, 270, 700, 168) << QRect(-341, 438, 2048, 60);
    QTest::newRow("1024x600 fits the screen")
        << QSize(1024, 600) << QRect(0, 0, 1024, 600) << QRect(10, 502, 126, 82) << QRect(140, 522, 211, 51)
        << QRect(162, 186, 700, 168) << QRect(-512, 354, 2048, 60);
}

void TestScreenSaver::layout()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, saver);
    QFETCH(QRect, monitoroff);
    QFETCH(QRect, caption);
    QFETCH(QRect, time);
    QFETCH(QRect, date);

    // The size is set before the saver is built, and the geometry is read without showing it, so
    // the layout must already be done by construction.
    QVERIFY(UIManager::setScreenSize(screen));
    ScreenSaver *s = ScreenSaver::getInstance();
    QCOMPARE(s->geometry(), saver);
    QCOMPARE(part<QWidget>("monitoroff")->geometry(), monitoroff);
    QCOMPARE(part<QWidget>("label")->geometry(), caption);
    QCOMPARE(part<QWidget>("timeLabel")->geometry(), time);
    QCOMPARE(part<QWidget>("dateLabel")->geometry(), date);
    QCOMPARE(part<QWidget>("ssbkg")->size(), saver.size());
    // Every button lies on the screen.
    const QRect visible(QPoint(0, 0), screen);
    // Measured against the screen and not the saver, whose form is 1368 wide on a 1366 screen and
    // so reaches past the edge.
    QVERIFY(visible.contains(part<QWidget>("monitoroff")->geometry()));
    QVERIFY(visible.contains(part<QWidget>("back")->geometry()));
}

PK_TEST_MAIN(TestScreenSaver)
#include "tst_screensaver.moc"
