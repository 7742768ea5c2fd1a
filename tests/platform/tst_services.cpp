/*
 * Checks the platform services that the tests control: audio, platform, USB, display, mounted
 * devices, WiFi, vendor data, touch keys and the first-frame monitor. The pattern is the same in
 * most tests: a static test function prepares an answer, the ordinary service call is made, and
 * the returned value or the entry in standin::Record is compared. Both pk::resetWorld() and
 * standin::resetAll() bring the services back to their start values. Signals get their own tests,
 * because a wrong signature shows only when something tries to connect.
 */
#include "pktest.h"

#include "gnss/cgnss_ctrl.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "services/displaycontrol.h"
#include "services/filedeviceparser.h"
#include "services/firstframemonitor.h"
#include "services/meventfilter.h"
#include "services/platformcontrol.h"
#include "services/touchkeyservice.h"
#include "services/usbcontrol.h"
#include "services/vendordatacontrol.h"
#include "services/wificontrol.h"

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void volumesByStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("after");   // -1: the stream is unknown
        QTest::newRow("media to 30") << QByteArray("media") << 30 << true << 30;
        QTest::newRow("phone to 0") << QByteArray("phone") << 0 << true << 0;
        QTest::newRow("ringtone to 40") << QByteArray("ringtone") << 40 << true << 40;
        // The limit is 40: the row above is accepted, while 41 is refused and the volume keeps its
        // start value of 15 instead of being cut to 40.
        QTest::newRow("41 refused") << QByteArray("media") << 41 << false << 15;
        QTest::newRow("unknown stream") << QByteArray("radio") << 10 << false << -1;
        QTest::newRow("null stream") << QByteArray() << 10 << false << -1;
    }

    void volumesByStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, volume);
        QFETCH(bool, accepted);
        QFETCH(int, after);
        AudioControl *audio = AudioControl::getInstance();
        QVERIFY(audio);
        // constData of a null QByteArray gives a pointer to an empty string, so nullptr has to be
        // chosen by hand for the null row.
        const char *name = stream.isNull() ? nullptr : stream.constData();
        QCOMPARE(audio->setVolumeByStreamType(name, static_cast<unsigned char>(volume), true), accepted);
        // The value 99 is outside the accepted range. It must still be there after an unknown
        // stream, which shows that a failed read leaves the output alone.
        unsigned char read = 99;
        QCOMPARE(audio->getVolumeByStreamType(name, read), after >= 0);
        QCOMPARE(int(read), after >= 0 ? after : 99);
        const QVector<standin::Call> sets = standin::Record::of("audio", "setVolumeByStreamType");
        // A refused volume is recorded too, so a test can see an attempt that had no effect.
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.first().args, QVariantList({QString::fromUtf8(stream), volume, true}));
    }

    // Goes through the audio answers in order: volume, mute, current stream, active tracks, then
    // filters. Later checks build on earlier settings, such as the stream switched to "phone".
    void audioAnswersAreSettable()
    {
        AudioControl *audio = AudioControl::getInstance();
        unsigned char v = 0;
        QVERIFY(audio->getVolumeByStreamType("phone", v));
        QCOMPARE(int(v), 20);   // the settings store's default
        QVERIFY(!audio->isMute());
        audio->setMute(true, false);
        QVERIFY(audio->isMute());
        QCOMPARE(standin::Record::of("audio", "setMute").first().args, QVariantList({true, false}));

        QCOMPARE(audio->getCurStreamType(AudioControl::AudioTagMain), QString("media"));
        AudioControl::testSetCurStreamType(AudioControl::AudioTagMain, "phone");
        QCOMPARE(audio->getCurStreamType(AudioControl::AudioTagMain), QString("phone"));
        QString empty;
        // With an empty stream name the answer is "Phone", after the main tag's current stream has
        // been set to "phone" above.
        QCOMPARE(audio->getStreamTypeStr(empty), QString("Phone"));

        // The stale entry shows that the list is replaced, not appended to. Having no active
        // tracks is still a success with an empty list.
        QStringList tracks{"stale"};
        QVERIFY(audio->getActiveTracksName(AudioControl::AudioTagNavi, tracks));
        QVERIFY(tracks.isEmpty());
        AudioControl::testAddActiveTrack(AudioControl::AudioTagNavi, "navi1", "other");
        AudioControl::testAddActiveTrack(AudioControl::AudioTagNavi, "navi2", "voice");
        QVERIFY(audio->getActiveTracksName(AudioControl::AudioTagNavi, tracks));
        QCOMPARE(tracks, QStringList({"navi1", "navi2"}));
        QString stream = "stale";
        QVERIFY(audio->getTrackStreamType(AudioControl::AudioTagNavi, "navi2", stream));
        QCOMPARE(stream, QString("voice"));
        // Tracks belong to a tag: "navi2" is known under the navigation tag only. This failed
        // lookup empties the output string, unlike the volume read, which leaves its output
        // untouched.
        QVERIFY(!audio->getTrackStreamType(AudioControl::AudioTagPhone, "navi2", stream));
        QVERIFY(stream.isEmpty());

        AudioControl::AudioFilter filter;
        QVERIFY(audio->getFilter(5, filter));
        filter.gain = -6.0f;
        // The changed gain must come back through a second object, so the filter is stored per
        // index. Index 5 is accepted, while 8 and -1 are refused for reading and writing
        // respectively.
        QVERIFY(audio->setFilter(5, filter));
        AudioControl::AudioFilter back;
        QVERIFY(audio->getFilter(5, back));
        QCOMPARE(back.gain, -6.0f);
        QVERIFY(!audio->getFilter(8, back));
        QVERIFY(!audio->setFilter(-1, filter));
    }

    void platformAndDeviceAnswers()
    {
        PlatformControl *platform = PlatformControl::getInstance();
        QVERIFY(platform->getMcuVersion().isEmpty());
        // Static setters prepare what the instance answers afterwards, so the instance fetched
        // before them sees the new values.
        PlatformControl::testSetMcuVersion("MCU 1.2");
        PlatformControl::testSetCoreTemperature(112);
        PlatformControl::testSetMacName("MAC9");
        PlatformControl::testSetPackVersions("/media/usb1", "C7", "S3");
        PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeOta, "data");
        QCOMPARE(platform->getMcuVersion(), QString("MCU 1.2"));
        QCOMPARE(platform->getPlatformCoreTemperature(), 112);
        QCOMPARE(platform->getPlatformMacName(), QString("MAC9"));
        QCOMPARE(platform->getCustomerVer("/media/usb1"), QString("C7"));
        QCOMPARE(platform->getSDKVer("/media/usb1"), QString("S3"));
        // Pack versions belong to one path; another path gives an empty string rather than the
        // last version set.
        QVERIFY(platform->getSDKVer("/media/other").isEmpty());
        QCOMPARE(platform->getUserUpdateData(PlatformControl::DevTypeOta, "English"), QByteArray("data"));
        // The data was stored for the OTA type, so asking for the USB type gives nothing.
        QVERIFY(platform->getUserUpdateData(PlatformControl::DevTypeUsb, "English").isEmpty());
        platform->softWareReset();
        QCOMPARE(standin::Record::count("platform", "softWareReset"), 1);

        UsbControl::testSetHwCtrlId("/media/usb2", 2);
        QCOMPARE(UsbControl::getInstance()->getHwCtrlId("/media/usb2"), 2);
        // Three cases must stay apart: a path with a prepared id gives 2, a path without one gives
        // 0, and a null path gives -1.
        QCOMPARE(UsbControl::getInstance()->getHwCtrlId("/media/usb1"), 0);
        QCOMPARE(UsbControl::getInstance()->getHwCtrlId(QString()), -1);

        QVERIFY(DisplayControl::getInstance()->setCvbsOutDisable(true, false));
        QCOMPARE(standin::Record::of("display").first().args, QVariantList({true, false}));

        QSharedPointer<FileDeviceParser> files = FileDeviceParser::getInstance();
        QVERIFY(files->getMountDeviceByType(AppMediaUsb).isEmpty());
        FileDeviceParser::testSetMountedDevices(AppMediaUsb, {"/media/usb1", "/media/usb2"});
        // Connected before the unmount so that its signal is caught. The spy can be valid only if
        // the signature matches and AppMediaType is known to the meta-type system.
        QSignalSpy unmounted(files.data(), SIGNAL(deviceUnMounted(AppMediaType,QString)));
        QVERIFY(unmounted.isValid());
        // Takes the path off the mounted list and emits the signal before returning, so both can
        // be checked without running the event loop.
        FileDeviceParser::testUnmount(AppMediaUsb, "/media/usb1");
        QCOMPARE(files->getMountDeviceByType(AppMediaUsb), QStringList({"/media/usb2"}));
        QCOMPARE(unmounted.size(), 1);
        QCOMPARE(unmounted.first().at(0).value<AppMediaType>(), AppMediaUsb);
        QCOMPARE(unmounted.first().at(1).toString(), QString("/media/usb1"));
    }

    // A checksum request stays pending until the test answers it or automatic answers are switched
    // on. This lets a test look at the time between request and result.
    void checksumAnswersWhenTheTestSays()
    {
        PlatformControl *platform = PlatformControl::getInstance();
        QSignalSpy answered(platform, SIGNAL(ChecksumVerified(int)));
        QVERIFY(answered.isValid());
        platform->startVerifyChecksum("/media/usb1");
        QCoreApplication::processEvents();
        QCOMPARE(answered.size(), 0);
        QCOMPARE(PlatformControl::testPendingChecksums(), QStringList({"/media/usb1"}));
        // Answers a waiting request with 3 and emits the signal at once. It returns true only
        // because one was pending; the second attempt below finds none and returns false.
        QVERIFY(PlatformControl::testAnswerChecksum(3));
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.takeFirst().at(0).toInt(), 3);
        QVERIFY(PlatformControl::testPendingChecksums().isEmpty());
        QVERIFY(!PlatformControl::testAnswerChecksum(0));
        // Starts the second half with an empty spy, so the counts below concern the automatic
        // answer alone.
        answered.clear();

        PlatformControl::testSetChecksumAutoAnswer(true, 0);
        platform->startVerifyChecksum("/media/usb2");
        QCOMPARE(answered.size(), 0);   // never from inside the call
        // The automatic answer comes through the event loop, so the test must run one; wait does
        // that for at most a second.
        QVERIFY(answered.wait(1000));
        QCOMPARE(answered.first().at(0).toInt(), 0);
        QVERIFY(PlatformControl::testPendingChecksums().isEmpty());
    }

    void wifi()
    {
        WifiControl *wifi = WifiControl::getInstance();
        QCOMPARE(wifi->getWifiState("wlan0"), int(WifiControl::WifiStateDisabled));
        QVERIFY(wifi->enable("wlan0", WifiControl::WifiHotspot));
        QCOMPARE(wifi->getWifiState("wlan0"), int(WifiControl::WifiStateEnabled));
        WifiControl::testSetWifiState(WifiControl::WifiStateConnected);
        WifiControl::testSetConnectedHotspot(true);
        // Enabling again while connected must not push the state back to enabled. Disabling, in
        // contrast, also drops the hotspot connection.
        QVERIFY(wifi->enable("wlan0", WifiControl::WifiHotspot));
        QCOMPARE(wifi->getWifiState("wlan0"), int(WifiControl::WifiStateConnected));
        QVERIFY(wifi->isConnectedWiFiHotspot());
        QVERIFY(wifi->disable("wlan0"));
        QCOMPARE(wifi->getWifiState("wlan0"), int(WifiControl::WifiStateDisabled));
        QVERIFY(!wifi->isConnectedWiFiHotspot());

        WifiControl::testSetWifiName("Camper");
        QCOMPARE(wifi->getWifiname("wlan0"), QString("Camper"));
        QVERIFY(!wifi->getWifiPassword("wlan0").isEmpty());
        // A null or empty interface name is refused, and asking for a name with null gives an
        // empty string.
        QVERIFY(!wifi->enable(nullptr, WifiControl::WifiHotspot));
        QVERIFY(!wifi->disable(""));
        QVERIFY(wifi->getWifiname(nullptr).isEmpty());
        // Looks at the first of several enable calls; WifiHotspot is recorded as the number 1.
        QCOMPARE(standin::Record::of("wifi", "enable").first().args, QVariantList({"wlan0", 1}));
    }

    void vendorArea_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("nullData");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("result");
        // The explicit size 4 is needed because the text contains zero bytes, which would
        // otherwise end the array after "0".
        QTest::newRow("at a position") << QByteArray("0\0\0\0", 4) << false << 4 << 6144 << 0;
        // Offset plus length may reach 8192 but not pass it: 8190 + 2 fills the area exactly,
        // while 8190 + 3 in the next row would end at 8193 and is refused.
        QTest::newRow("to the last byte") << QByteArray("ab") << false << 2 << 8190 << 0;
        QTest::newRow("past the end") << QByteArray("abc") << false << 3 << 8190 << -1;
        QTest::newRow("offset past the end") << QByteArray("a") << false << 1 << 9000 << -1;
        QTest::newRow("negative length") << QByteArray("a") << false << -1 << 0 << -1;
        QTest::newRow("negative offset") << QByteArray("a") << false << 1 << -4 << -1;
        QTest::newRow("null data") << QByteArray() << true << 4 << 0 << -1;
    }

    void vendorArea()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, nullData);
        QFETCH(int, length);
        QFETCH(int, offset);
        QFETCH(int, result);
        QCOMPARE(VendorDataControl::saveVendorDataString(nullData ? nullptr : data.constData(), length, offset),
                 result);
        // Only an accepted write is read back and looked up in the record; the refused rows check
        // the return value alone.
        if (result == 0) {
            QCOMPARE(VendorDataControl::testData(offset, length), data);
            QCOMPARE(standin::Record::of("vendor").first().bytes, data);
        }
    }

    // Both outputs start at -1, so 6144 and 16 must have been written by the call. A position
    // prepared with offset 0 and length -1 makes the lookup return -1.
    void vendorPositions()
    {
        int offset = -1;
        int length = -1;
        QCOMPARE(VendorDataControl::getVendorPosOffset(VendorDataControl::VendorPosAutoResetWhenUpgradeEnd,
                                                       offset, length), 0);
        QCOMPARE(offset, 6144);
        QCOMPARE(length, 16);
        VendorDataControl::testSetPosition(VendorDataControl::VendorPosUserUpdateData, 0, -1);
        QCOMPARE(VendorDataControl::getVendorPosOffset(VendorDataControl::VendorPosUserUpdateData,
                                                       offset, length), -1);
        // The write below, one byte at offset 0, would be valid otherwise, so its -1 comes from
        // the forced failure.
        VendorDataControl::testSetSaveFails(true);
        QCOMPARE(VendorDataControl::saveVendorDataString("x", 1, 0), -1);
    }

    // The two singletons record differently: the touch key service notes GetInstance only when it
    // creates the instance, the frame monitor on each call. testExists looks without creating, so
    // it can be asked first.
    void lifecycleRecords()
    {
        QVERIFY(!TouchKeyService::testExists());
        TouchKeyService *touch = TouchKeyService::GetInstance();
        QCOMPARE(TouchKeyService::GetInstance(), touch);
        touch->restartAutoStandbyTimer();
        QCOMPARE(standin::Record::count("touchkey", "GetInstance"), 1);
        QCOMPARE(standin::Record::count("touchkey", "restartAutoStandbyTimer"), 1);
        // The reset drops the instance and the records together, so the count after the next
        // GetInstance is 1 again, not 2. The pointer touch must not be used from here on.
        standin::resetAll();
        QVERIFY(!TouchKeyService::testExists());
        TouchKeyService::GetInstance();
        QCOMPARE(standin::Record::count("touchkey", "GetInstance"), 1);

        FirstFrameMonitor *monitor = FirstFrameMonitor::getInstance();
        QCOMPARE(FirstFrameMonitor::getInstance(), monitor);
        monitor->sendFlushDoneSignal();
        QStringList names;
        for (const standin::Call &c : standin::Record::of("firstframe"))
            names << c.name;
        QCOMPARE(names, QStringList({"getInstance", "getInstance", "sendFlushDoneSignal"}));
    }

    // A service marked as unavailable returns a null instance, or a null shared pointer for the
    // mounted devices. One reset must make them available again and also undo values set in the
    // meantime.
    void missingServicesComeBackOnReset()
    {
        AudioControl::testSetAvailable(false);
        PlatformControl::testSetAvailable(false);
        WifiControl::testSetAvailable(false);
        UsbControl::testSetAvailable(false);
        DisplayControl::testSetAvailable(false);
        FileDeviceParser::testSetAvailable(false);
        QVERIFY(!AudioControl::getInstance());
        QVERIFY(!PlatformControl::getInstance());
        QVERIFY(!WifiControl::getInstance());
        QVERIFY(!UsbControl::getInstance());
        QVERIFY(!DisplayControl::getInstance());
        QVERIFY(FileDeviceParser::getInstance().isNull());

        // The static setters work even while no instance can be had, so these values are really in
        // place before the reset.
        AudioControl::testSetMute(true);
        AudioControl::testSetVolume("media", 3);
        WifiControl::testSetWifiState(4);
        standin::resetAll();
        QVERIFY(AudioControl::getInstance());
        QVERIFY(PlatformControl::getInstance());
        QVERIFY(WifiControl::getInstance());
        QVERIFY(UsbControl::getInstance());
        QVERIFY(DisplayControl::getInstance());
        QVERIFY(!FileDeviceParser::getInstance().isNull());
        QVERIFY(!AudioControl::getInstance()->isMute());
        unsigned char v = 0;
        AudioControl::getInstance()->getVolumeByStreamType("media", v);
        QCOMPARE(int(v), 15);
        // A state of 0 is the disabled state in which the wifi test also starts.
        QCOMPARE(WifiControl::getInstance()->getWifiState("wlan0"), 0);
    }

    // The library connects these by string: a misspelt signature would fail quietly.
    void signaturesTheLibraryConnects_data()
    {
        // The casts are needed because a value must have exactly the column's type. Qt runs this
        // function before the init of the rows, so the stored senders have to outlive a reset.
        QTest::addColumn<QObject *>("sender");
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("beep") << static_cast<QObject *>(MEventFilter::GetInstance()) << QByteArray(SIGNAL(mcuPlayBeepSig()));
        QTest::newRow("touch") << static_cast<QObject *>(MEventFilter::GetInstance()) << QByteArray(SIGNAL(screenTouchSig()));
        QTest::newRow("speed") << static_cast<QObject *>(CGNSS_CTRL::getInstance()) << QByteArray(SIGNAL(nmeaSpeedChanged(float)));
        QTest::newRow("system time") << static_cast<QObject *>(CGNSS_CTRL::getInstance()) << QByteArray(SIGNAL(updateSysTime()));
        QTest::newRow("checksum") << static_cast<QObject *>(PlatformControl::getInstance()) << QByteArray(SIGNAL(ChecksumVerified(int)));
        QTest::newRow("unmount") << static_cast<QObject *>(FileDeviceParser::getInstance().data())
                                 << QByteArray(SIGNAL(deviceUnMounted(AppMediaType,QString)));
    }

    void signaturesTheLibraryConnects()
    {
        QFETCH(QObject *, sender);
        QFETCH(QByteArray, signal);
        // QSignalSpy looks the signal up by its text and stays invalid if the sender has none like
        // it, which turns a misspelling into a test failure.
        QSignalSpy spy(sender, signal.constData());
        QVERIFY(spy.isValid());
    }

    // With a queued connection the media type is copied into an event, so it must be registered
    // with Qt. The variable starts as unknown and can become AppMediaUsb only when processEvents
    // delivers the call.
    void unmountReachesAQueuedReceiver()
    {
        QObject receiver;
        AppMediaType type = AppMediaUnknown;
        QVERIFY(connect(FileDeviceParser::getInstance().data(), &FileDeviceParser::deviceUnMounted, &receiver,
                        [&type](AppMediaType t, QString) { type = t; }, Qt::QueuedConnection));
        FileDeviceParser::testUnmount(AppMediaUsb, "/media/usb1");
        QCoreApplication::processEvents();
        QCOMPARE(type, AppMediaUsb);
    }
};

PK_TEST_MAIN(TestServices)
#include "tst_services.moc"
