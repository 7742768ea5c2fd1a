// Split screen: the sides chosen, the broadcast to every widget, the exit,
// the no-projection prompt and the start-up clean-up.

#include "pktest.h"
#include "sourcesfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"
#include "dialog/comdialog/comdialog.h"
#include "util/clock.h"
#include "util/paths.h"

#include "appframework/eventtypes.h"
#include "appframework/modulemanager.h"
#include "appframework/sysevent.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

using kxappframework::ModuleManager;
using sources::outcome;
using sources::setWorld;

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// Counts the split-screen events a widget receives.
class SplitCounter : public QObject
{
public:
    int count = 0;

protected:
    // Returning false lets the event go on to the widget, so counting changes nothing. One counter
    // may sit on many widgets, and count is then the sum.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == kxappframework::SplitScreenType)
            ++count;
        return false;
    }
};

// A null receiver means all objects, and the type limits the flush to split-screen events; other
// posted events stay queued.
void deliverPosted()
{
    QCoreApplication::sendPostedEvents(nullptr, kxappframework::SplitScreenType);
}

// Creates the parent folders and an empty file. A failing QVERIFY marks the test as failed but
// returns from this helper alone, so the caller carries on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestSplitScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void turnOnSides_data();
    void turnOnSides();
    void turnOff_data();
    void turnOff();
    void offWhileOffKeepsTheSource();
    void broadcastOnceForTwoTurnOffs();
    void turnOnCancelsThePendingBroadcast();
    void broadcastCap();
    void timersApartPerObject();
    void noProjectionPrompts();
    void startUpCleanUp_data();
    void startUpCleanUp();
    void cleanUpStaysInsideItsFolder();
    void connectionsFire();

private:
    // One folder serves the whole run, so a state folder left by one row is still there for the
    // next.
    QTemporaryDir m_root;
};

void TestSplitScreen::init()
{
    pk::resetWorld();
    // A fixed start time; turnOnSides() measures how far the code under test moves this clock.
    panekit::Clock::setCurrentMSecsSinceEpoch(1000000);
    QVERIFY(m_root.isValid());
    // Paths are resolved below the temporary folder, which matters because resetAASplitScreen()
    // deletes a whole directory tree.
    panekit::Paths::setRoot(m_root.path());
    ModuleManager::self()->addModule(QStringLiteral("carplay"));
    ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    BaseControl *bc = ctrl();
    bc->checkspInfo();
    for (MAppControl *app : {&bc->mAppControl, MAppControl::getInstance()}) {
        // A turn-off leaves its timer running into the next test, where its late broadcast would
        // be counted. The pointer may still be null if the object has not made its timer yet.
        if (app->mSplitRefreshTimer)
            app->mSplitRefreshTimer->stop();
    }
    deliverPosted();
    standin::Record::clear();
}

void TestSplitScreen::cleanup()
{
    ctrl()->dialogTimeSlot();
    deliverPosted();
    PK_VERIFY_NO_LEAKS();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

void TestSplitScreen::turnOnSides_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("effect");

    // Left and right are source ids. Android Auto already fills the right side and cannot also be
    // the left, so the camera, 11, goes there.
    QTest::newRow("Android Auto playing, no CarPlay") << "aa audio=52 front=52" << 11 << 52
        << QStringList{"start AndroidAuto", "event androidauto 6", "start camera"};
    QTest::newRow("USB with CarPlay") << "cp usb audio=10 front=10" << 10 << 53
        << QStringList{"start carplay", "event carplay 7", "start usb"};
    QTest::newRow("nothing playing: home") << "cp audio=65535 front=10" << 67 << 53
        << QStringList{"start carplay", "event carplay 7", "start home"};
    // The camera in front beats the audio source: 11 goes to the left and not 10.
    QTest::newRow("camera in front") << "cp audio=10 front=11" << 11 << 53
        << QStringList{"start carplay", "event carplay 7", "start camera"};
    QTest::newRow("audio 58 counts as none") << "aa audio=58 front=0" << 67 << 52
        << QStringList{"start AndroidAuto", "event androidauto 6", "start home"};
    // SiriusXM and DTV have no activity: the left side starts nothing.
    QTest::newRow("SiriusXM on the left") << "cp audio=8 front=8" << 8 << 53
        << QStringList{"start carplay", "event carplay 7"};
    QTest::newRow("DTV on the left") << "aa audio=6 front=6" << 6 << 52
        << QStringList{"start AndroidAuto", "event androidauto 6"};
}

void TestSplitScreen::turnOnSides()
{
    QFETCH(QString, world);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QStringList, effect);

    setWorld(world);
    const qint64 before = panekit::Clock::currentMSecsSinceEpoch();
    // By the checks in this test and in turnOff(), code 45 turns split screen on and 46 turns it
    // off. sendEvent() runs the handler before it returns, so the results can be read at once.
    kxappframework::SysEvent on(kxappframework::CBKType, 45);
    QCoreApplication::sendEvent(ctrl(), &on);
    AppData *data = AppData::GetInstance();
    QVERIFY(data->splitScreenMode());
    QCOMPARE(data->splitScreenLeftSrcId(), left);
    QCOMPARE(data->splitScreenRightSrcId(), right);
    QCOMPARE(outcome(), effect);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupSplitLastMode).toInt(), 1);
    // The clock stands still unless the code moves it, so the turn-on must account for exactly 20
    // ms: 1000000 would become 1000020.
    QCOMPARE(panekit::Clock::currentMSecsSinceEpoch() - before, qint64(20));
}

void TestSplitScreen::turnOff_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<int>("cur");
    QTest::addColumn<int>("audio");
    QTest::addColumn<QStringList>("effect");

    // keepleft makes the left side the one that stays: 10 becomes both the current and the audio
    // source, and the projection that goes is told, CarPlay by event 39, Android Auto by 40.
    QTest::newRow("left kept, CarPlay told") << "cp split keepleft left=10 right=53 audio=53 front=53" << 10 << 10
        << QStringList{"event carplay 39", "start exitsplitscreen true"};
    QTest::newRow("left kept, Android Auto told") << "aa split keepleft left=10 right=52 audio=52" << 10 << 10
        << QStringList{"event androidauto 40", "start exitsplitscreen true"};
    // The right side stays, so 52 replaces 10 as the audio source and no projection needs an
    // event.
    QTest::newRow("right kept: Android Auto current") << "aa split left=10 right=52 audio=10" << 52 << 52
        << QStringList{"start exitsplitscreen true"};
    // 67 becomes the current source but is no audio source, so the audio stays at 53.
    QTest::newRow("left home kept: not an audio source") << "cp split keepleft left=67 right=53 audio=53" << 67 << 53
        << QStringList{"event carplay 39", "start exitsplitscreen true"};
}

void TestSplitScreen::turnOff()
{
    QFETCH(QString, world);
    QFETCH(int, cur);
    QFETCH(int, audio);
    QFETCH(QStringList, effect);

    setWorld(world);
    kxappframework::SysEvent off(kxappframework::CBKType, 46);
    QCoreApplication::sendEvent(ctrl(), &off);
    AppData *data = AppData::GetInstance();
    QVERIFY(!data->splitScreenMode());
    QCOMPARE(data->curSource(), cur);
    QCOMPARE(data->curAudioSource(), audio);
    QCOMPARE(data->splitScreenLeftSrcId(), 65535);
    QCOMPARE(data->splitScreenRightSrcId(), 65535);
    QCOMPARE(outcome(), effect);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupSplitLastMode).toInt(), 0);
    // The turn-off does not broadcast at once; it starts this timer, and the widgets hear of it
    // when the timer fires.
    QVERIFY(ctrl()->mAppControl.mSplitRefreshTimer->isActive());
}

void TestSplitScreen::offWhileOffKeepsTheSource()
{
    // A projection unplugged outside split screen: both sides are "none".
    setWorld(QStringLiteral("front=10 audio=10"));
    emit InfoModuleStandin::infoModule()->refreshSplitStateAfterCpAaExitSig();
    AppData *data = AppData::GetInstance();
    // Both sides hold 65535 here; copying the kept side unchecked would overwrite 10 with that.
    QCOMPARE(data->curSource(), 10);
    QCOMPARE(data->curAudioSource(), 10);
    QCOMPARE(outcome(), QStringList{"start exitsplitscreen true"});
}

void TestSplitScreen::broadcastOnceForTwoTurnOffs()
{
    QWidget widget;
    SplitCounter counter;
    widget.installEventFilter(&counter);
    MAppControl &app = ctrl()->mAppControl;
    app.splitScreenMode(0);
    // The second turn-off comes while the first is waiting and shares its timer, so both end in a
    // single broadcast.
    app.splitScreenMode(0);
    deliverPosted();
    QCOMPARE(counter.count, 0);   // nothing before the timer
    QVERIFY(pk::fireTimer(app.mSplitRefreshTimer));
    deliverPosted();
    QCOMPARE(counter.count, 1);
    QVERIFY(!app.mSplitRefreshTimer->isActive());
}

void TestSplitScreen::turnOnCancelsThePendingBroadcast()
{
    setWorld(QStringLiteral("cp audio=10 usb"));
    QWidget widget;
    SplitCounter counter;
    widget.installEventFilter(&counter);
    MAppControl &app = ctrl()->mAppControl;
    app.splitScreenMode(0);
    app.splitScreenMode(1);
    // The turn-on has to stop the timer that the turn-off started, or the widgets would get a
    // second event later.
    QVERIFY(!app.mSplitRefreshTimer->isActive());
    deliverPosted();
    QCOMPARE(counter.count, 1);   // the turn-on's own, at once
}

void TestSplitScreen::broadcastCap()
{
    setWorld(QStringLiteral("cp audio=10 usb"));
    std::vector<std::unique_ptr<QWidget>> widgets;
    // allWidgets() also counts widgets that already exist, so the loop fills up to at least 1010
    // in total, ten above the limit of 1000.
    while (QApplication::allWidgets().size() < 1010)
        widgets.emplace_back(new QWidget);
    SplitCounter counter;
    for (QWidget *widget : QApplication::allWidgets())
        widget->installEventFilter(&counter);
    ctrl()->mAppControl.splitScreenMode(1);
    deliverPosted();
    QCOMPARE(counter.count, 1000);
}

void TestSplitScreen::timersApartPerObject()
{
    MAppControl &embedded = ctrl()->mAppControl;
    MAppControl *bar = MAppControl::getInstance();
    QVERIFY(bar != &embedded);
    embedded.splitScreenMode(0);
    bar->splitScreenMode(0);
    QVERIFY(embedded.mSplitRefreshTimer && bar->mSplitRefreshTimer);
    QVERIFY(embedded.mSplitRefreshTimer != bar->mSplitRefreshTimer);
    // As child of its own MAppControl, each timer is deleted with that object and not with the
    // other one.
    QCOMPARE(embedded.mSplitRefreshTimer->parent(), &embedded);
    QCOMPARE(bar->mSplitRefreshTimer->parent(), bar);
}

void TestSplitScreen::noProjectionPrompts()
{
    setWorld(QStringLiteral("audio=10 usb"));
    ctrl()->mAppControl.splitScreenMode(1);
    AppData *data = AppData::GetInstance();
    QVERIFY(!data->splitScreenMode());
    QVERIFY(outcome().isEmpty());
    // A refused turn-on must leave no trace: nothing started and no mode saved, so the next start
    // does not take it for a split-screen session.
    QVERIFY(standin::Record::of(QStringLiteral("settings"), QStringLiteral("saveSettingData")).isEmpty());
    ComDialog *prompt = ctrl()->mModuleDialog;
    QVERIFY(prompt);
    QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("message"))->text(),
             QStringLiteral("Connect to Apple CarPlay or Android Auto to support split screen operation."));
    QCOMPARE(ctrl()->mDialogTimer->interval(), 5000);
}

void TestSplitScreen::startUpCleanUp_data()
{
    QTest::addColumn<bool>("aaLast");
    QTest::addColumn<bool>("splitLast");
    QTest::addColumn<bool>("removed");
    // Both settings are needed; either one alone leaves the folder in place.
    QTest::newRow("both set: removed") << true << true << true;
    QTest::newRow("Android Auto only") << true << false << false;
    QTest::newRow("split only") << false << true << false;
}

void TestSplitScreen::startUpCleanUp()
{
    QFETCH(bool, aaLast);
    QFETCH(bool, splitLast);
    QFETCH(bool, removed);

    const QString state = panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/aa_server"));
    // A file two levels down makes sure the removal is recursive, since a folder with content
    // cannot be removed by a plain rmdir.
    touch(state + QStringLiteral("/session/keys"));
    DataSaveControl::saveSettingData(SetupStrIdConst::setupAALastConnected, aaLast);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupSplitLastMode, splitLast ? 1 : 0);
    ctrl()->resetAASplitScreen();
    QCOMPARE(!QFileInfo::exists(state), removed);
    // The rows that keep the folder would otherwise hand it to the next test through the shared
    // root.
    QDir(state).removeRecursively();
}

void TestSplitScreen::cleanUpStaysInsideItsFolder()
{
    DataSaveControl::saveSettingData(SetupStrIdConst::setupAALastConnected, true);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupSplitLastMode, 1);
    QTemporaryDir outside;
    const QString keep = outside.path() + QStringLiteral("/keep");
    touch(keep + QStringLiteral("/file"));
    const QString state = panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/aa_server"));
    // Only the parent is created, because the link itself must take the place of the state folder.
    QDir().mkpath(QFileInfo(state).absolutePath());

    // A link at the path goes itself; its target stays.
    QVERIFY(QFile::link(keep, state));
    ctrl()->resetAASplitScreen();
    // exists() follows a link and is false for a broken one, so isSymLink() is needed to show that
    // the link itself is gone.
    QVERIFY(!QFileInfo(state).isSymLink() && !QFileInfo::exists(state));
    QVERIFY(QFile::exists(keep + QStringLiteral("/file")));

    // A link inside the folder goes; what it points at stays.
    QDir().mkpath(state);
    QVERIFY(QFile::link(keep, state + QStringLiteral("/link")));
    ctrl()->resetAASplitScreen();
    QVERIFY(!QFileInfo::exists(state));
    QVERIFY(QFile::exists(keep + QStringLiteral("/file")));
}

void TestSplitScreen::connectionsFire()
{
    // The information module's exit signal reaches the embedded object.
    setWorld(QStringLiteral("split left=10 right=53"));
    emit InfoModuleStandin::infoModule()->refreshSplitStateAfterCpAaExitSig();
    // Split screen going off proves the signal is connected, since no slot is called directly.
    QVERIFY(!AppData::GetInstance()->splitScreenMode());
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

PK_TEST_MAIN(TestSplitScreen)
#include "tst_splitscreen.moc"
