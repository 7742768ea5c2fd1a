// The controller's volume side: the stored stream volumes, the media volume
// steps, the settings-module events, and the overlay's feed.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"

#include "appdata/appdata.h"
#include "base/volumeview/comvolumewidget.h"

#include "appframework/modulemanager.h"
#include "appframework/moduleobject.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "settings/comstridconst.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QLabel>
#include <QTimer>

using kxappframework::ModuleManager;

namespace {

// The fallback of -1 lies outside the volumes used here, so a stream with nothing stored can be
// told from one stored as 0. The last row of restoreVolumeData() relies on this for phone.
int storedVolume(const QString &stream)
{
    return DataSaveControl::readSettingData(stream, QVariant(-1), ComStrIdConst::mainVolumeGroup).toInt();
}

// The getter answers through its second argument. volume starts at 0, so a call that leaves it
// alone also reads as 0.
int mediaVolume()
{
    unsigned char volume = 0;
    AudioControl::getInstance()->getVolumeByStreamType("media", volume);
    return volume;
}

// Argument lists are kept whole and in recorded order, so a comparison also fails on an extra
// event, a lost argument or a swapped pair.
QVector<QVariantList> setupEvents()
{
    QVector<QVariantList> events;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("module"), QStringLiteral("event")))
        events << call.args;
    return events;
}

// A widget waiting for its deferred delete still counts here, because it stays in the object tree
// until that event is delivered.
QList<ComVolumeWidget *> overlays()
{
    return kxappframework::UIManager::getUIHerarchy(0)->findChildren<ComVolumeWidget *>();
}

// In these tests the third value of a command is the volume that was passed in: 12 and then 13 in
// overlayLifetime(), 9 in noOverlayOverTheCamera().
QVector<QVariantList> mcuCommands()
{
    QVector<QVariantList> commands;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu")))
        commands << call.args;
    return commands;
}

} // namespace

class tst_Volume : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restoreVolumeData_data();
    void restoreVolumeData();
    void reduceVolumeOpt_data();
    void reduceVolumeOpt();
    void volumeStepsWithoutAudioService();
    void volumeStepsAfterAFailedRead();
    void setupModuleEvents();
    void overlayLifetime();
    void noOverlayOverTheCamera_data();
    void noOverlayOverTheCamera();
    void releasedWithTheController();
};

void tst_Volume::init()
{
    pk::resetWorld();
    // These two belong to the class and outlive any single overlay, so without the reset one
    // test's stream name and mute state would reach the next.
    ComVolumeWidget::srcName.clear();
    ComVolumeWidget::setIsMute(false);
}

void tst_Volume::cleanup()
{
    // Plain deletion, not deleteLater(), so that no overlay is still alive when the leak check
    // below runs.
    qDeleteAll(overlays());
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void tst_Volume::restoreVolumeData_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("storedMedia");   // -1: nothing stored
    QTest::addColumn<int>("cap");           // -1: not stored (its default, 0)
    QTest::addColumn<int>("media");
    QTest::addColumn<int>("phone");         // nothing stored for it: its default, 20, then capped

    // The stored 30 is cut to the cap, 20. Phone starts from its default of 20, which the cap
    // leaves alone.
    QTest::newRow("acc off, 30 under cap 20") << 0 << 30 << 20 << 20 << 20;
    // A cap of 0 means no limit, not silence: 30 stays 30. The next row gets the same result with
    // no cap stored.
    QTest::newRow("acc off, cap 0 keeps 30") << 0 << 30 << 0 << 30 << 20;
    QTest::newRow("acc off, no cap stored") << 0 << 30 << -1 << 30 << 20;
    // The cap works per stream: media at 12 is under 18 and stays, while phone's default of 20
    // drops to 18.
    QTest::newRow("acc off, below the cap") << 0 << 12 << 18 << 12 << 18;
    // Mode 1 drops the stored 30 in favour of media's default, 15.
    QTest::newRow("defaults") << 1 << 30 << 20 << 15 << 20;
    // Phone at -1 shows that mode 2 does not even write a default for a stream that had none
    // stored.
    QTest::newRow("other mode changes nothing") << 2 << 30 << 20 << 30 << -1;
}

void tst_Volume::restoreVolumeData()
{
    QFETCH(int, mode);
    QFETCH(int, storedMedia);
    QFETCH(int, cap);
    QFETCH(int, media);
    QFETCH(int, phone);

    DataSaveControl::saveSettingData(QStringLiteral("media"), storedMedia, ComStrIdConst::mainVolumeGroup);
    // A negative cap skips the write, so the controller meets an absent setting and not a stored
    // -1.
    if (cap >= 0)
        DataSaveControl::saveSettingData(SetupStrIdConst::setupprogvolume, cap);
    // Forgets what the preparation recorded, so that the audio count at the end covers
    // RestoreVolumeData() alone.
    standin::Record::clear();

    BaseControl::getInstance()->RestoreVolumeData(mode);

    QCOMPARE(storedVolume(QStringLiteral("media")), media);
    QCOMPARE(storedVolume(QStringLiteral("phone")), phone);
    // Mode 1 writes the whole group, so the loop goes through the keys of the default table and
    // not just the two streams that have columns.
    if (mode == 1) {
        const QVariantHash defaults = DataDefault::getGroupDefaultData(ComStrIdConst::mainVolumeGroup);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            QCOMPARE(storedVolume(it.key()), it.value().toInt());
    }
    // The audio service is not told.
    QCOMPARE(standin::Record::count(QStringLiteral("audio")), 0);
}

void tst_Volume::reduceVolumeOpt_data()
{
    QTest::addColumn<int>("media");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("expected");

    // 25 * 50 / 100 is 12.5, and the fraction is dropped.
    QTest::newRow("half of 25") << 25 << 50 << 12;
    QTest::newRow("all of 40") << 40 << 100 << 40;
    QTest::newRow("none") << 40 << 0 << 0;
    QTest::newRow("-50 clamps to 0") << 40 << -50 << 0;
    // Clamped to 100 percent, the volume stays at 40; unclamped it would rise to 60.
    QTest::newRow("150 clamps to 100") << 40 << 150 << 40;
}

void tst_Volume::reduceVolumeOpt()
{
    QFETCH(int, media);
    QFETCH(int, percent);
    QFETCH(int, expected);

    AudioControl::testSetVolume(QStringLiteral("media"), media);
    BaseControl *bc = BaseControl::getInstance();
    bc->reduceVolumeOpt(percent);
    QCOMPARE(mediaVolume(), expected);

    // The reduction may have recorded a call of its own; clearing here leaves just the recovery
    // step's calls to count.
    standin::Record::clear();
    bc->recoveryVolumeOpt();
    // The recovery step sends the volume as it stands after the reduction: starting from 25 at 50
    // percent it sends 12, not 25.
    const QVector<standin::Call> set =
        standin::Record::of(QStringLiteral("audio"), QStringLiteral("setVolumeByStreamType"));
    QCOMPARE(set.size(), 1);
    QCOMPARE(set.first().args, QVariantList({QStringLiteral("media"), expected, true}));
}

void tst_Volume::volumeStepsWithoutAudioService()
{
    AudioControl::testSetAvailable(false);
    BaseControl *bc = BaseControl::getInstance();
    bc->reduceVolumeOpt(50);
    bc->recoveryVolumeOpt();
    bc->reduceVolume();
    bc->recoveryVolume();
    // The whole record is checked, not just the audio channel, so none of the four steps may fall
    // back on another service.
    QVERIFY(standin::Record::all().isEmpty());
}

// A volume the service could not give is not a volume of 0: nothing is set.
void tst_Volume::volumeStepsAfterAFailedRead()
{
    AudioControl::testSetVolume(QStringLiteral("media"), 25);
    AudioControl::testSetVolumeReadFails(true);
    BaseControl *bc = BaseControl::getInstance();
    bc->reduceVolumeOpt(50);
    bc->recoveryVolumeOpt();
    QCOMPARE(standin::Record::count(QStringLiteral("audio"), QStringLiteral("getVolumeByStreamType")), 2);
    QCOMPARE(standin::Record::count(QStringLiteral("audio"), QStringLiteral("setVolumeByStreamType")), 0);
    AudioControl::testSetVolumeReadFails(false);
    QCOMPARE(mediaVolume(), 25);
}

void tst_Volume::setupModuleEvents()
{
    QObject *setup = ModuleManager::self()->addModule(QStringLiteral("setupmodule"))->getModuleObj();
    BaseControl *bc = BaseControl::getInstance();

    // The rotary's request is posted, not sent.
    bc->volumeChangedByRotary(QStringLiteral("media"), 23);
    QVERIFY(setupEvents().isEmpty());
    // Delivers the events posted to this one object, without running an event loop.
    QCoreApplication::sendPostedEvents(setup);
    QCOMPARE(setupEvents(), QVector<QVariantList>({{QStringLiteral("setupmodule"), QStringLiteral("UserType"), 25,
                                                     QStringLiteral("media"), QString(), 23}}));

    standin::Record::clear();
    // With false the request goes to the activity side as exitOverlay and the settings module
    // hears nothing; with true, below, the module gets event 26.
    bc->exitListSlot(false);
    QVERIFY(setupEvents().isEmpty());
    QCOMPARE(standin::Record::count(QStringLiteral("activity"), QStringLiteral("exitOverlay")), 1);

    bc->exitListSlot(true);
    bc->refreshAudioStreamType();
    // No posted events are delivered between the two calls and this check, so both must have been
    // sent directly, unlike the rotary's request.
    QCOMPARE(setupEvents(),
             QVector<QVariantList>({{QStringLiteral("setupmodule"), QStringLiteral("UserType"), 26, false, QString(),
                                     QVariant()},
                                    {QStringLiteral("setupmodule"), QStringLiteral("UserType"), 27, QVariant(),
                                     QString(), QVariant()}}));
}

void tst_Volume::overlayLifetime()
{
    InfoModule *info = InfoModuleStandin::infoModule();
    emit info->volumeChanged(QStringLiteral("media"), 12, false);
    emit info->volumeChanged(QStringLiteral("media"), 13, false);

    QCOMPARE(overlays().size(), 1);
    QPointer<ComVolumeWidget> first = overlays().first();
    QVERIFY(!first->isHidden());
    QCOMPARE(first->geometry(), kxappframework::UIManager::getMainAreaRect());
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("Volume"))->text(), QStringLiteral("13"));
    QCOMPARE(mcuCommands(), QVector<QVariantList>({{12u, 14u, 12u}, {12u, 14u, 13u}}));

    QVERIFY(pk::fireTimer(first->findChild<QTimer *>()));
    QVERIFY(first->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(overlays().isEmpty());

    emit info->volumeChanged(QStringLiteral("phone"), 20, true);
    QCOMPARE(overlays().size(), 1);
    QPointer<ComVolumeWidget> second = overlays().first();
    QVERIFY(!second->isHidden());
    QVERIFY(AppData::GetInstance()->muteState());

    // A change in the same turn of the event loop as the time-out: the hidden
    // overlay is on its way out, and a new one shows the change.
    QVERIFY(pk::fireTimer(second->findChild<QTimer *>()));
    emit info->volumeChanged(QStringLiteral("media"), 21, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QCOMPARE(overlays().size(), 1);
    QVERIFY(!overlays().first()->isHidden());
    QCOMPARE(overlays().first()->findChild<QLabel *>(QStringLiteral("Volume"))->text(), QStringLiteral("21"));
}

void tst_Volume::noOverlayOverTheCamera_data()
{
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<int>("vexCamera");

    // Each row sets one condition and leaves the other off, so either must be enough to keep the
    // overlay away.
    QTest::newRow("reversing") << true << 0;
    QTest::newRow("module camera chosen") << false << 2;
}

void tst_Volume::noOverlayOverTheCamera()
{
    QFETCH(bool, reversing);
    QFETCH(int, vexCamera);

    AppData *data = AppData::GetInstance();
    data->setIsReversing(reversing);
    data->setVEXCameraType(short(vexCamera));

    BaseControl::getInstance()->volumeChanged(QStringLiteral("media"), 9, true);

    // Just the widget is held back: the mute state is still stored and the MCU still gets volume
    // 9.
    QVERIFY(overlays().isEmpty());
    QVERIFY(data->muteState());
    QCOMPARE(mcuCommands(), QVector<QVariantList>({{12u, 14u, 9u}}));
}

void tst_Volume::releasedWithTheController()
{
    BaseControl *bc = BaseControl::getInstance();
    bc->volumeChanged(QStringLiteral("media"), 9, false);
    // value(0) gives a null pointer for an empty list, so the check below fails cleanly where
    // first() would not be allowed.
    QPointer<ComVolumeWidget> overlay = overlays().value(0);
    QVERIFY(overlay);
    // Goes through the controller's private part to drop the overlay while the controller itself
    // lives on.
    bc->mPrivate->releaseVolumeOverlay();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!overlay);
}

PK_TEST_MAIN(tst_Volume)
#include "tst_volume.moc"
