// Source switching: the source cycle, the SOURCE key, media-source changes,
// the returns to the current source and the media-key hand-over.

#include "pktest.h"
#include "sourcesfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/screensaver/screensaver.h"

#include "appframework/modulemanager.h"
#include "services/audiocontrol.h"

#include <QSignalSpy>
#include <QTimer>

using kxappframework::ModuleManager;
using sources::outcome;
using sources::setWorld;

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

} // namespace

// Qt Test takes each slot ending in _data as the table for the slot of the same name, and runs
// init() and cleanup() around each row, not once per function. The controller outlives the rows,
// so a field a test changes on it stays changed unless init() puts it back.
class TestSources : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchSrc_data();
    void switchSrc();
    void findNextEnableAudioSrcId_data();
    void findNextEnableAudioSrcId();
    void sourceKey_data();
    void sourceKey();
    void sourceKeyLiftsLoudnessMuteAndHidesSaver();
    void mediaSourceChange_data();
    void mediaSourceChange();
    void mediaSourceChangeToCarPlayInSplitScreen();
    void returnToNormalSource_data();
    void returnToNormalSource();
    void returnToAudioSource_data();
    void returnToAudioSource();
    void mediaKeys_data();
    void mediaKeys();
    void smallSlots();
    void connectionsFire();
};

void TestSources::init()
{
    pk::resetWorld();
    ModuleManager::self()->addModule(QStringLiteral("carplay"));
    ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    BaseControl *bc = ctrl();
    bc->checkspInfo();
    bc->dialogTimeSlot();
    // switchSrc() and connectionsFire() write the cycle position straight into the shared
    // controller, so it is set back to the first entry here.
    bc->mSrcCycleIndex = 0;
    // Objects handed to deleteLater() wait for an event loop to get round to them; asking for
    // DeferredDelete by name destroys them now, before the test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The record is emptied last, since outcome() and the counts in the tests must not pick up
    // calls made by the set-up steps above.
    standin::Record::clear();
}

void TestSources::cleanup()
{
    ctrl()->dialogTimeSlot();
    PK_VERIFY_NO_LEAKS();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

void TestSources::switchSrc_data()
{
    // entry is the position in the source cycle: by the rows below 0 is USB, 1 Bluetooth music, 2
    // aux-in and 3 the phone projection. effect is the full list outcome() must return, and prompt
    // is the text of the first promtMessageSgl, empty when none is expected.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("world");
    QTest::addColumn<QStringList>("effect");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("USB present") << 0 << "usb" << QStringList{"start usb"} << "";
    QTest::newRow("USB missing") << 0 << "" << QStringList{} << "No Device";
    QTest::newRow("USB already in front") << 0 << "usb front=10 audio=10" << QStringList{} << "";
    // The world differs from the row above by the home screen alone: being in front skips the
    // start only while home is not covering the source.
    QTest::newRow("USB in front but the home screen shows") << 0 << "usb front=10 audio=10 home"
                                                            << QStringList{"start usb"} << "";
    QTest::newRow("Bluetooth music linked") << 1 << "btmusic a2dp" << QStringList{"start btMusicMode"} << "";
    QTest::newRow("Bluetooth music without A2DP") << 1 << "btmusic" << QStringList{}
                                                  << "Bluetooth music is not connected yet";
    QTest::newRow("aux-in") << 2 << "" << QStringList{"start auxin2"} << "";
    QTest::newRow("aux-in in front") << 2 << "front=12 audio=12" << QStringList{} << "";
    // With both phones linked entry 3 picks Android Auto; CarPlay gets its turn when it is alone,
    // and then as event 7 without a start.
    QTest::newRow("both projections: Android Auto") << 3 << "aa cp" << QStringList{"start AndroidAuto"} << "";
    QTest::newRow("CarPlay: show request") << 3 << "cp" << QStringList{"event carplay 7"} << "";
    QTest::newRow("CarPlay in front") << 3 << "cp front=53 audio=53" << QStringList{} << "";
    QTest::newRow("no phone") << 3 << "" << QStringList{} << "No Device";
    // Position 4 is past the last entry: nothing starts and no prompt appears, although the USB
    // stick is there. The timer stop and the one tip signal are still expected.
    QTest::newRow("entry out of range") << 4 << "usb" << QStringList{} << "";
}

void TestSources::switchSrc()
{
    QFETCH(int, entry);
    QFETCH(QString, world);
    QFETCH(QStringList, effect);
    QFETCH(QString, prompt);

    setWorld(world);
    BaseControl *bc = ctrl();
    QSignalSpy prompts(bc, SIGNAL(promtMessageSgl(QString)));
    QSignalSpy tips(bc, SIGNAL(tittleShowAudiorcForUswer(int,bool)));
    // A spy on a misspelt signal is merely invalid and stays empty, which would let the rows
    // without a prompt pass for the wrong reason. The names must match the spelling in the
    // controller.
    QVERIFY(prompts.isValid() && tips.isValid());
    // Started here so that the isActive() check below proves switchSrc() itself stops it.
    bc->mSwitchSrcTimer->start();
    bc->mSrcCycleIndex = entry;
    bc->switchSrc();

    QCOMPARE(outcome(), effect);
    QCOMPARE(prompts.isEmpty() ? QString() : prompts.first().first().toString(), prompt);
    QVERIFY(!bc->mSwitchSrcTimer->isActive());
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips.first(), (QList<QVariant>{-1, false}));
}

void TestSources::findNextEnableAudioSrcId_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("world");
    QTest::addColumn<int>("to");

    // Traced forward: 3 has no phone, the index wraps to 0 with no USB stick, 1 has no Bluetooth
    // music, and 2 is taken because aux-in needs no device.
    QTest::newRow("3 with nothing linked ends at aux-in") << 3 << "" << 2;
    // A2DP is down, yet entry 1 is kept because source 56 is already current; the next row, with
    // an empty world, moves on to 2.
    QTest::newRow("1 with Bluetooth music in front and A2DP down") << 1 << "front=56 audio=56" << 1;
    QTest::newRow("1 without Bluetooth music") << 1 << "" << 2;
    QTest::newRow("3 with a phone") << 3 << "cp" << 3;
    QTest::newRow("0 with a stick") << 0 << "usb" << 0;
    // An index outside 0 to 3 comes back as it was, neither clamped nor wrapped.
    QTest::newRow("out of range stays") << 7 << "" << 7;
}

void TestSources::findNextEnableAudioSrcId()
{
    QFETCH(int, from);
    QFETCH(QString, world);
    QFETCH(int, to);
    setWorld(world);
    int idx = from;
    ctrl()->findNextEnableAudioSrcId(idx);
    QCOMPARE(idx, to);
}

void TestSources::sourceKey_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<int>("val");
    QTest::addColumn<QStringList>("effect");
    // cameraType and resourceSignals are what is expected after the key: the VEXCameraType() left
    // over, and how often phoneScreenResourceStateGetChanged was emitted.
    QTest::addColumn<int>("cameraType");
    QTest::addColumn<int>("resourceSignals");

    QTest::newRow("reversing: nothing") << "reversing front=11 call=1" << 1 << QStringList{} << 0 << 0;
    QTest::newRow("call, camera in front, Android Auto")
        << "front=11 call=4 camera=2 aa" << 1
        << QStringList{"stop camera", "start AndroidAuto", "event androidauto 6"} << 0 << 0;
    // Same branch as the row above, but with no projection to bring back the controller emits the
    // resource signal once instead of starting something.
    QTest::newRow("call, camera in front, no projection")
        << "front=11 call=2 camera=1" << 1 << QStringList{"stop camera"} << 0 << 1;
    QTest::newRow("camera, value 4 leaves any camera") << "front=11 call=1 camera=3 usb audio=10" << 4
                                                      << QStringList{"start usb"} << 0 << 0;
    // Against the row above: value 1 does nothing here and camera type 3 stays, while value 4
    // clears it to 0 and returns to the source.
    QTest::newRow("camera with a module camera chosen: nothing") << "front=11 call=1 camera=3" << 1
                                                                << QStringList{} << 3 << 0;
    QTest::newRow("camera, none chosen") << "front=11 call=1 usb audio=10" << 1 << QStringList{"start usb"} << 0 << 0;
    QTest::newRow("module camera over CarPlay") << "front=53 call=1 camera=2 cp last=53" << 1
                                               << QStringList{"start carplay", "event carplay 7"} << 0 << 0;
    QTest::newRow("module camera elsewhere: nothing") << "front=10 call=1 camera=2" << 1 << QStringList{} << 2 << 0;
    QTest::newRow("otherwise home") << "front=10 audio=10 call=1" << 1 << QStringList{"start home"} << 0 << 0;
    QTest::newRow("home already") << "front=10 call=1 home" << 1 << QStringList{} << 0 << 0;
    QTest::newRow("Bluetooth call: no home") << "front=10 call=1 btcall" << 1 << QStringList{} << 0 << 0;
}

void TestSources::sourceKey()
{
    QFETCH(QString, world);
    QFETCH(int, val);
    QFETCH(QStringList, effect);
    QFETCH(int, cameraType);
    QFETCH(int, resourceSignals);

    setWorld(world);
    BaseControl *bc = ctrl();
    // Raised beforehand, since the last check would otherwise hold even if the key never cleared
    // the flag.
    bc->mCameraRaised = true;
    QSignalSpy resource(bc, SIGNAL(phoneScreenResourceStateGetChanged()));
    QVERIFY(resource.isValid());
    bc->handleMcuKey(6, val);
    QCOMPARE(outcome(), effect);
    QCOMPARE(int(AppData::GetInstance()->VEXCameraType()), cameraType);
    QCOMPARE(resource.size(), resourceSignals);
    if (effect.contains(QStringLiteral("start usb")) || effect.contains(QStringLiteral("start carplay")))
        QVERIFY(!bc->mCameraRaised);
}

void TestSources::sourceKeyLiftsLoudnessMuteAndHidesSaver()
{
    // In this world the key has nothing to switch, as in the row "home already", so the lifted
    // mute and the hidden saver are seen alone.
    setWorld(QStringLiteral("front=10 call=1 home"));
    AppData::GetInstance()->setIsMuteForLoudness(true);
    AudioControl::testSetMute(true);
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->show();
    ctrl()->handleSourceKey(1);
    QVERIFY(!AppData::GetInstance()->isMuteForLoudness());
    const QVector<standin::Call> mutes = standin::Record::of(QStringLiteral("audio"), QStringLiteral("setMute"));
    QCOMPARE(mutes.size(), 1);
    QCOMPARE(mutes.first().args, (QVariantList{false, false}));
    // The key may hide the saver or destroy it. The old pointer is therefore not used again, and
    // instanceIsNull() is asked before getInstance().
    QVERIFY(ScreenSaver::instanceIsNull() || !ScreenSaver::getInstance()->isVisible());
    QVERIFY(outcome().isEmpty());
}

void TestSources::mediaSourceChange_data()
{
    QTest::addColumn<int>("cur");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pauseKeys");
    QTest::addColumn<QString>("radioText");
    QTest::addColumn<bool>("unmuted");   // the mute key pressed and released

    // The title is stored as the default radio text when the change leaves source 0, so here it is
    // not, although it is set. Going from 56 to 10 gives one key 63 instead.
    QTest::newRow("56 to 10 muted: key 63, no radio text") << 56 << 10 << true << "ABC" << 1 << "" << true;
    QTest::newRow("0 to 10 with a title") << 0 << 10 << false << "ABC" << 0 << "ABC" << false;
    QTest::newRow("0 to 10 without a title") << 0 << 10 << false << "" << 0 << "" << false;
    QTest::newRow("0 to 10 muted") << 0 << 10 << true << "" << 0 << "" << true;
    QTest::newRow("56 to 56") << 56 << 56 << true << "" << 0 << "" << false;
}

void TestSources::mediaSourceChange()
{
    QFETCH(int, cur);
    QFETCH(int, to);
    QFETCH(bool, muted);
    QFETCH(QString, title);
    QFETCH(int, pauseKeys);
    QFETCH(QString, radioText);
    QFETCH(bool, unmuted);

    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();
    data->setTitle(title);
    data->setDefaultRadioText(QString());
    AudioControl::testSetMute(muted);
    // The prompt is opened first so that its closing can be seen; it has to go in every row, even
    // 56 to 56.
    bc->showModuleDialog(QStringLiteral("a prompt"));
    QVERIFY(bc->mModuleDialog);
    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    QVERIFY(keys.isValid());
    QSignalSpy frameworkKeys(bc, SIGNAL(baseKeyEvent(int,bool)));
    QVERIFY(frameworkKeys.isValid());

    emit InfoModuleStandin::infoModule()->changeMediaSrcSig(cur, to);

    const QList<QList<QVariant>> muteToggle{{0x110024F, true}, {0x110024F, false}};
    QCOMPARE(QList<QList<QVariant>>(frameworkKeys), unmuted ? muteToggle : QList<QList<QVariant>>());

    QVERIFY(!bc->mModuleDialog);
    // Other keys may travel on the same signal, so only the pair 63 and 0 is counted; each match
    // adds true as 1.
    int pauses = 0;
    for (const QList<QVariant> &key : keys)
        pauses += key == QList<QVariant>{63, 0};
    QCOMPARE(pauses, pauseKeys);
    QCOMPARE(data->getDefaultRadioText(), radioText);
    QVERIFY(standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendCurSrcToMcu")).isEmpty());
}

void TestSources::mediaSourceChangeToCarPlayInSplitScreen()
{
    setWorld(QStringLiteral("cp split left=10 audio=10"));
    AppData *data = AppData::GetInstance();
    ctrl()->changeMediaSrcSlot(10, 53);

    QCOMPARE(data->curAudioSource(), 53);
    // The left side showed 10, which lost the audio to CarPlay; it falls back to 67, the home
    // screen, hence the start of home after the CarPlay event.
    QCOMPARE(data->splitScreenLeftSrcId(), 67);
    QCOMPARE(outcome(), (QStringList{"event carplay 7", "start home"}));
    const QVector<standin::Call> notified = standin::Record::of(QStringLiteral("activity"), QStringLiteral("notifySourceChange"));
    QCOMPARE(notified.size(), 1);
    QCOMPARE(notified.first().args, (QVariantList{53, 65535, 65535}));
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendCurSrcToMcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().args, (QVariantList{53, 0}));
}

void TestSources::returnToNormalSource_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<QStringList>("effect");

    QTest::newRow("last CarPlay, present") << "last=53 cp" << QStringList{"start carplay", "event carplay 7"};
    // USB is present and is the audio source, but the return follows the last source 53; with
    // CarPlay gone it goes to radio and not to USB.
    QTest::newRow("last CarPlay, unplugged") << "last=53 audio=10 usb" << QStringList{"start radio"};
    QTest::newRow("last Android Auto") << "last=52 aa" << QStringList{"start AndroidAuto", "event androidauto 6"};
    QTest::newRow("USB without a stick") << "audio=10" << QStringList{"start radio"};
    QTest::newRow("card without a card") << "audio=7" << QStringList{"start radio"};
    QTest::newRow("iPod without an iPod") << "audio=9" << QStringList{"start radio"};
    QTest::newRow("USB with its stick") << "audio=10 usb" << QStringList{"start usb"};
    QTest::newRow("no audio source") << "audio=65535" << QStringList{"start radio"};
}

void TestSources::returnToNormalSource()
{
    QFETCH(QString, world);
    QFETCH(QStringList, effect);
    setWorld(world);
    ctrl()->mCameraRaised = true;
    ctrl()->gotoCurrentNormalSource();
    QCOMPARE(outcome(), effect);
    QVERIFY(!ctrl()->mCameraRaised);
}

void TestSources::returnToAudioSource_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<QStringList>("effect");

    QTest::newRow("CarPlay") << "audio=53 cp" << QStringList{"start carplay", "event carplay 7"};
    // Unlike gotoCurrentNormalSource(), this return starts CarPlay even when it is not linked, and
    // leaves out event 7, which needs it.
    QTest::newRow("CarPlay gone: started, no request") << "audio=53" << QStringList{"start carplay"};
    QTest::newRow("Android Auto") << "audio=52 aa" << QStringList{"start AndroidAuto", "event androidauto 6"};
    QTest::newRow("none: radio") << "audio=65535" << QStringList{"start radio"};
}

void TestSources::returnToAudioSource()
{
    QFETCH(QString, world);
    QFETCH(QStringList, effect);
    setWorld(world);
    ctrl()->gotoCurrentAudioSource();
    QCOMPARE(outcome(), effect);
}

void TestSources::mediaKeys_data()
{
    QTest::addColumn<int>("audio");
    // The signal is kept as its SIGNAL() text, so one test body can spy on a different signal in
    // each row.
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("first");
    QTest::addColumn<int>("count");

    QTest::newRow("radio") << 0 << QByteArray(SIGNAL(radioKeyDispatch(int,int))) << QVariantList{2, 1} << 1;
    QTest::newRow("SiriusXM") << 8 << QByteArray(SIGNAL(SiriusXMDispatch(int,int))) << QVariantList{2, 1} << 1;
    QTest::newRow("USB") << 10 << QByteArray(SIGNAL(usbsdKeyDispatch(int,int))) << QVariantList{2, 1} << 1;
    QTest::newRow("Bluetooth music") << 56 << QByteArray(SIGNAL(btmusicKeyDispatch(int,int))) << QVariantList{2, 1} << 1;
    // The projections take a framework key code with a pressed flag, so one key gives two
    // emissions; first holds the press, and the release shows in the count.
    QTest::newRow("Android Auto: pressed and released")
        << 52 << QByteArray(SIGNAL(androidautoKeyDispatch(int,bool))) << QVariantList{0x1100252, true} << 2;
    QTest::newRow("CarPlay: pressed and released")
        << 53 << QByteArray(SIGNAL(carplayKeyDispatch(int,bool))) << QVariantList{0x1100252, true} << 2;
}

void TestSources::mediaKeys()
{
    QFETCH(int, audio);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, first);
    QFETCH(int, count);

    AppData::GetInstance()->setCurAudioSource(audio);
    BaseControl *bc = ctrl();
    QSignalSpy spy(bc, signal.constData());
    QVERIFY(spy.isValid());
    bc->deleInfoMedia(2, 1);
    QCOMPARE(spy.size(), count);
    QCOMPARE(QVariantList(spy.first()), first);

    // An audio source without a dispatch hears nothing.
    AppData::GetInstance()->setCurAudioSource(12);
    bc->deleInfoMedia(2, 1);
    // The spy still watches the row's own signal, so an unchanged count means source 12 did not
    // reach that one.
    QCOMPARE(spy.size(), count);
}

void TestSources::smallSlots()
{
    BaseControl *bc = ctrl();
    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    setWorld(QStringLiteral("call=1"));
    bc->runDiscSrcSlot();
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first(), (QList<QVariant>{88, 0}));
    setWorld(QStringLiteral("reversing"));
    bc->runDiscSrcSlot();
    QCOMPARE(keys.size(), 1);

    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->show();
    bc->currentSrcChange(10);
    QVERIFY(ScreenSaver::instanceIsNull() || !ScreenSaver::getInstance()->isVisible());
    bc->tiggerAudioSrcSwitch(true);
}

void TestSources::connectionsFire()
{
    BaseControl *bc = ctrl();
    // The cycle timer's tick runs the cycle step and stops the timer.
    QSignalSpy tips(bc, SIGNAL(tittleShowAudiorcForUswer(int,bool)));
    bc->mSrcCycleIndex = 2;
    bc->mSwitchSrcTimer->start();
    QVERIFY(pk::fireTimer(bc->mSwitchSrcTimer));
    QCOMPARE(tips.size(), 1);
    QCOMPARE(outcome(), QStringList{"start auxin2"});
    QVERIFY(!bc->mSwitchSrcTimer->isActive());

    // The embedded MAppControl's dabTAEnd reaches the controller.
    emit bc->mAppControl.dabTAEnd();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

// TestSources has Q_OBJECT in a .cpp file, so its moc output must be included after the class;
// without it the link fails.
PK_TEST_MAIN(TestSources)
#include "tst_sources.moc"
