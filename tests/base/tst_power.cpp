// Power, standby and ACC: fake power-off by the power key and by the MCU,
// the machine-state word, ACC off and the power-off timer, display standby
// and the standby view after reverse gear.
//
// Each case is read as one ordered trace of what left the controller: MCU
// commands, keys, signals, audio, display, Bluetooth and store writes.

#include "pktest.h"

#include "controllerfixture.h"
#include "recordingrunner.h"

#include "base/TFTStandby/tftstandby.h"
#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/screensaver/screensaver.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "settings/comstridconst.h"
#include "settings/datasavecontrol.h"
#include "settings/resumestridconst.h"
#include "settings/setupstridconst.h"

#include <QTimer>

namespace {

// The controller's signals, written into the stand-in record as they come,
// so that they take their place among the outward calls.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    explicit SignalLog(BaseControl *bc)
    {
        connect(bc, SIGNAL(mcuKeyPressed(int,int)), this, SLOT(key(int,int)));
        connect(bc, SIGNAL(VechileStatusChanged(uint,int)), this, SLOT(status(uint,int)));
        connect(bc, SIGNAL(mcyKeyToCurSource(int,int)), this, SLOT(handOn(int,int)));
        connect(bc, SIGNAL(promtMessageSgl(QString)), this, SLOT(prompt(QString)));
        connect(bc, SIGNAL(baseKeyEvent(int,bool)), this, SLOT(baseKey(int,bool)));
    }

private slots:
    void key(int key, int val) { add(QStringLiteral("key %1 %2").arg(key).arg(val)); }
    void status(uint item, int value) { add(QStringLiteral("status %1 %2").arg(item).arg(value)); }
    // Keys 63 and 62 reach the source through the key dispatch; only the
    // machine-state word's own hand-on is this concern's.
    void handOn(int key, int)
    {
        if (key == 0xFF0000)
            add(QStringLiteral("hand on"));
    }
    void prompt(const QString &text) { add(QStringLiteral("prompt ") + text); }
    // The framework keys: the mute key pressed and released toggles mute.
    void baseKey(int key, bool pressed)
    {
        add(QStringLiteral("base %1 %2").arg(key, 0, 16).arg(pressed ? QStringLiteral("down") : QStringLiteral("up")));
    }

private:
    // The whole text is stored as the call's name, with no arguments, which is why shortForm() can
    // return the name unchanged.
    static void add(const QString &what) { standin::Record::add(QStringLiteral("signal"), what); }
};

// Turns a recorded call into the short word used in the tables. An empty result means the call is
// of no interest here, and trace() leaves it out; a newly relevant call must be given a word
// first, or no table can see it.
QString shortForm(const standin::Call &c)
{
    const QVariantList &a = c.args;
    if (c.source == QLatin1String("signal"))
        return c.name;
    if (c.source == QLatin1String("mcu") && c.name == QLatin1String("SendDataToMcu"))
        return QStringLiteral("mcu %1 %2 %3").arg(a.value(0).toUInt()).arg(a.value(1).toUInt()).arg(a.value(2).toUInt());
    if (c.source == QLatin1String("audio") && c.name == QLatin1String("setMute"))
        return QStringLiteral("setMute ") + a.value(0).toString();
    // Every call from the display source takes this form, whatever its name, with its first
    // argument as the on or off value.
    if (c.source == QLatin1String("display"))
        return QStringLiteral("cvbs off ") + a.value(0).toString();
    if (c.source == QLatin1String("info") && c.name == QLatin1String("signalBtDisConnectAll"))
        return QStringLiteral("bt drop");
    if (c.source == QLatin1String("info") && c.name == QLatin1String("signalBtStartAutoConnection"))
        return QStringLiteral("bt connect");
    // Of the setting writes, only the attach type and those in the main volume group get a word.
    // Others, such as a saved dimmer value, fall through to the empty result.
    if (c.source == QLatin1String("settings") && c.name == QLatin1String("saveSettingData")) {
        if (a.value(0).toString() == SetupStrIdConst::setupAndroidAutoAttachType)
            return QStringLiteral("attach ") + a.value(1).toString();
        if (a.value(2).toString() == ComStrIdConst::mainVolumeGroup)
            return QStringLiteral("volumes");
    }
    if (c.source == QLatin1String("settings") && c.name == QLatin1String("saveSrcResume"))
        return QStringLiteral("resume ") + a.value(2).toString();
    if (c.source == QLatin1String("module") && c.name == QLatin1String("onPowerOff"))
        return QStringLiteral("onPowerOff");
    if (c.source == QLatin1String("wifi") && c.name == QLatin1String("disable"))
        return QStringLiteral("wifi off");
    return QString();
}

QStringList trace()
{
    QStringList out;
    for (const standin::Call &call : standin::Record::all()) {
        // Calls without a word are skipped before the comparison, so volume writes with only such
        // calls between them still merge. Two groups with a listed call between them stay two
        // entries.
        const QString s = shortForm(call);
        // A volume restore writes each stream: one entry for all.
        if (!s.isEmpty() && !(s == QLatin1String("volumes") && !out.isEmpty() && out.last() == s))
            out << s;
    }
    return out;
}

bool standbyShown()
{
    // The null test comes first so that merely asking does not create the view through
    // getInstance(). isHidden() reads the widget's own state and does not depend on whether its
    // parents are visible.
    return !TFTStandby::instanceIsNull() && !TFTStandby::getInstance()->isHidden();
}

void sendBaseEvent(int idx)
{
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and its effects are complete when this function returns.
    kxappframework::SysEvent event(kxappframework::BaseType, idx, QVariant(), -1);
    QCoreApplication::sendEvent(BaseControl::getInstance(), &event);
}

} // namespace

class TestPower : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fakePowerOff_data();
    void fakePowerOff();
    void machineState_data();
    void machineState();
    void accOffResume_data();
    void accOffResume();
    void powerOffTimer();
    void displayStandby();
    void exitRules_data();
    void exitRules();
    void standbyKey_data();
    void standbyKey();
    void staleStandbyFlag_data();
    void staleStandbyFlag();
    void reverseBringsStandbyBack_data();
    void reverseBringsStandbyBack();
    void nothingCoversTheReverseView_data();
    void nothingCoversTheReverseView();
    void suspend();
};

void TestPower::initTestCase()
{
    // init() resets the world before it asks for the controller. Were the controller first created
    // there, whatever its construction recorded would come after the reset and stay in the first
    // trace.
    BaseControl::getInstance();
}

void TestPower::init()
{
    pk::resetWorld();
    BaseControl::resetKeyFilter();
    kxappframework::UIManager::screenWindow()->show();
    BaseControl *bc = BaseControl::getInstance();
    bc->mFakePowerOff = false;
    bc->mTFTStandby = false;
    bc->mBtCallState = 1;
    bc->mCpCallActive = false;
    bc->mCameraRaised = false;
}

void TestPower::cleanup()
{
    BaseControl *bc = BaseControl::getInstance();
    bc->mFakePowerOff = false;
    bc->mTFTStandby = false;
    bc->mCameraRaised = false;
    bc->mPrivate->showReverseView(false, false);
    if (!TFTStandby::instanceIsNull())
        TFTStandby::getInstance()->hideTFTStandby();
    if (!ScreenSaver::instanceIsNull())
        ScreenSaver::getInstance()->hideScreenSaver();
    if (bc->mPowerOffTimerId != 0)
        bc->killTimer(bc->mPowerOffTimerId);
    bc->mPowerOffTimerId = 0;
    kxappframework::UIManager::screenWindow()->hide();
    // No test ever runs a program for real.
    QCOMPARE(panekit::ProgramRunner::instance(), static_cast<panekit::ProgramRunner *>(&RecordingRunner::global()));
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestPower::fakePowerOff_data()
{
    QTest::addColumn<QString>("action");   // "power N", "key122 N", "checkExit"
    QTest::addColumn<QString>("setup");    // words: fake, standby, call, muted, sound, aa, reversing
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("fakeAfter");
    QTest::addColumn<bool>("viewAfter");
    QTest::addColumn<bool>("muteMarkAfter");  // AppData::getIsMuteForFakePowerOff
    QTest::addColumn<int>("lastSource");      // AppData::getLastAudioSourceAfterFakepower

    // The current audio source is 10 and the last one remembered 0.
    QTest::newRow("power 0 enters") << "power 0" << "sound"
        << QStringList{"key 63 0", "setMute true", "mcu 12 177 1", "cvbs off true", "bt drop"}
        << true << true << true << 10;
    QTest::newRow("power 1 enters quietly") << "power 1" << "sound"
        << QStringList{"setMute true", "cvbs off true", "bt drop"} << true << true << false << 0;
    QTest::newRow("power 0 before the sound is up") << "power 0" << ""
        << QStringList{"key 63 0", "mcu 12 177 1", "cvbs off true", "bt drop"} << true << true << false << 10;
    QTest::newRow("power 0 already muted") << "power 0" << "sound muted"
        << QStringList{"key 63 0", "mcu 12 177 1", "cvbs off true", "bt drop"} << true << true << false << 10;
    QTest::newRow("power 0 with android auto keeps bluetooth") << "power 0" << "sound aa"
        << QStringList{"key 63 0", "setMute true", "mcu 12 177 1", "cvbs off true"} << true << true << true << 10;
    QTest::newRow("power 0 during a call is refused") << "power 0" << "sound call"
        << QStringList{"prompt Can't power off during a phone call."} << false << false << false << 0;
    QTest::newRow("power 0 leaves") << "power 0" << "fake sound muted"
        << QStringList{"base 110024f down", "base 110024f up", "mcu 12 177 0", "key 62 0", "cvbs off false", "bt connect"} << false << false << true << 0;
    QTest::newRow("power 1 leaves during a call") << "power 1" << "fake sound call"
        << QStringList{"base 110024f down", "base 110024f up", "mcu 12 177 0", "cvbs off false", "bt connect"} << false << false << false << 0;
    QTest::newRow("power 0 leaves with android auto") << "power 0" << "fake sound aa"
        << QStringList{"base 110024f down", "base 110024f up", "mcu 12 177 0", "key 62 0", "cvbs off false"} << false << false << true << 0;
    QTest::newRow("key122 1 enters") << "key122 1" << "sound"
        << QStringList{"key 63 0", "setMute true", "cvbs off true", "bt drop"} << true << true << false << 10;
    QTest::newRow("key122 1 again only drops bluetooth") << "key122 1" << "fake sound"
        << QStringList{"bt drop"} << true << true << true << 0;
    QTest::newRow("key122 1 while reversing") << "key122 1" << "sound reversing"
        << QStringList() << false << false << false << 0;
    QTest::newRow("key122 0 leaves") << "key122 0" << "fake sound muted"
        << QStringList{"base 110024f down", "base 110024f up", "key 62 0", "cvbs off false", "bt connect"} << false << false << true << 0;
    QTest::newRow("key122 0 outside fake power-off ends display standby") << "key122 0" << "standby sound muted"
        << QStringList{"base 110024f down", "base 110024f up", "key 62 0", "cvbs off false", "bt connect"} << false << false << false << 0;
    QTest::newRow("checkExit leaves") << "checkExit" << "fake sound"
        << QStringList{"base 110024f down", "base 110024f up", "mcu 12 177 0", "key 62 0", "cvbs off false", "bt connect"} << false << false << true << 0;
    QTest::newRow("checkExit outside does nothing") << "checkExit" << "sound"
        << QStringList() << false << false << false << 0;
    QTest::newRow("power 0 leaves before the sound is up") << "power 0" << "fake"
        << QStringList{"mcu 12 177 0", "key 62 0", "cvbs off false", "bt connect"} << false << false << true << 0;
}

void TestPower::fakePowerOff()
{
    QFETCH(QString, action);
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    QFETCH(bool, fakeAfter);
    QFETCH(bool, viewAfter);
    QFETCH(bool, muteMarkAfter);
    QFETCH(int, lastSource);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool fake = words.contains(QLatin1String("fake"));
    data->setCurAudioSource(10);
    data->setLastAudioSourceAfterFakepower(0);
    data->setAudioInitOK(words.contains(QLatin1String("sound")));
    data->setIsHaveAndroidAuto(words.contains(QLatin1String("aa")));
    data->setIsReversing(words.contains(QLatin1String("reversing")));
    // Fake power-off entered with sound leaves the audio muted, so a row that starts in it starts
    // muted too, even without the word "muted".
    AudioControl::testSetMute(words.contains(QLatin1String("muted")) || fake);
    // The call state is kept both in the controller and in AppData, and the row sets both so that
    // they agree whichever one a handler reads.
    if (words.contains(QLatin1String("call"))) {
        bc->mBtCallState = 4;
        data->setPhoneCallStatus(4);
    }
    if (fake || words.contains(QLatin1String("standby"))) {
        bc->mTFTStandby = true;
        TFTStandby::getInstance()->showTFTStandby();
    }
    bc->mFakePowerOff = fake;
    data->setIsFakePowerOff(fake);
    data->setIsMuteForFakePowerOff(fake);
    // The log is attached and the record cleared only once the starting state is built, so the
    // trace begins with the action itself.
    SignalLog log(bc);
    standin::Record::clear();

    // "power 1" gives 1. "checkExit" has no second word, so it gives 0, which its branch does not
    // use.
    const int val = action.section(QLatin1Char(' '), 1).toInt();
    if (action.startsWith(QLatin1String("power")))
        bc->HandleCapacitorPowerKey(val);
    else if (action.startsWith(QLatin1String("key122")))
        bc->HandleMcuFakerPowerInfo(val);
    else
        bc->checkExitFakePowerOff();

    QCOMPARE(trace(), expected);
    QCOMPARE(bc->mFakePowerOff, fakeAfter);
    QCOMPARE(data->getIsFakePowerOff(), fakeAfter);
    // One column serves two checks, because the standby flag and the visible view have to change
    // together.
    QCOMPARE(bc->mTFTStandby, viewAfter);
    QCOMPARE(standbyShown(), viewAfter);
    QCOMPARE(data->getIsMuteForFakePowerOff(), muteMarkAfter);
    QCOMPARE(data->getLastAudioSourceAfterFakepower(), lastSource);
}

void TestPower::machineState_data()
{
    // The high byte of the word is the item and the low byte its state: 0x0201 is item 2 with
    // state 1. "hand on" closes every trace except those of the rows that are not ready.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("setup");     // words: ready, sound, aa, carplay, dimmer3, reversing
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("0x0001 parking") << 0x0001 << "" << QStringList{"status 0 1", "hand on"};
    QTest::newRow("0x0000 parking off") << 0x0000 << "" << QStringList{"status 0 0", "hand on"};
    QTest::newRow("0x0101 reverse") << 0x0101 << "" << QStringList{"status 2 1", "hand on"};
    // The top bit of the state is not part of the gear: 0x80 & 0x7F is 0, so this means no
    // reverse. The row starts out reversing so that the change to 0 can be seen.
    QTest::newRow("0x0180 is no reverse") << 0x0180 << "reversing" << QStringList{"status 2 0", "hand on"};
    // The status numbers are not the item numbers: item 2 reports status 1, while item 1 reports
    // status 2 in the reverse rows.
    QTest::newRow("0x0201 dimmer 0") << 0x0201 << ""
        << QStringList{"status 1 1", "mcu 12 161 10", "hand on"};
    QTest::newRow("0x0201 dimmer 3 records only") << 0x0201 << "dimmer3" << QStringList{"hand on"};
    QTest::newRow("0x0300 nothing") << 0x0300 << "" << QStringList{"hand on"};
    QTest::newRow("0x0401 acc on") << 0x0401 << "" << QStringList{"hand on"};
    // The current source is 10, which has no name to resume, so "none" is stored. The volumes are
    // saved before the status goes out.
    QTest::newRow("0x0400 acc off") << 0x0400 << ""
        << QStringList{"volumes", "status 3 1", "resume none", "onPowerOff", "hand on"};
    // Restored defaults: the volumes, then the display and radio settings to the MCU.
    const QStringList settingsPush{"mcu 12 185 0", "mcu 12 161 20", "mcu 12 194 0", "mcu 12 64 11"};
    // operator+ binds tighter than the stream operator, so the three lists are joined into one
    // before they reach the column.
    QTest::newRow("0x0500 restore defaults") << 0x0500 << "" << QStringList{"volumes"} + settingsPush + QStringList{"hand on"};
    QTest::newRow("0x0600 restore audio defaults") << 0x0600 << "" << QStringList{"volumes"} + settingsPush + QStringList{"hand on"};
    // Until the application is ready for the machine state, items 8 and 18 are dropped completely:
    // the word is not even handed on.
    QTest::newRow("0x0800 not ready") << 0x0800 << "sound" << QStringList();
    QTest::newRow("0x0801 not ready") << 0x0801 << "sound" << QStringList();
    QTest::newRow("0x0800 ready") << 0x0800 << "ready sound"
        << QStringList{"cvbs off true", "bt drop", "attach 2", "key 63 0", "setMute true", "hand on"};
    // With Android Auto present, Bluetooth stays connected and the attach type is stored as 1
    // instead of 2. The missing setMute comes from the audio not being up in this row.
    QTest::newRow("0x0800 ready, android auto") << 0x0800 << "ready aa"
        << QStringList{"cvbs off true", "attach 1", "key 63 0", "hand on"};
    // CarPlay is the playing source here, and key 63 is not sent; Bluetooth is still dropped.
    QTest::newRow("0x0800 ready, carplay playing") << 0x0800 << "ready carplay"
        << QStringList{"cvbs off true", "bt drop", "attach 2", "hand on"};
    QTest::newRow("0x0801 ready") << 0x0801 << "ready sound"
        << QStringList{"cvbs off false", "bt connect", "key 62 0", "setMute false", "hand on"};
    // Item 18 takes the same way as item 8. Without sound there is no setMute at the end.
    QTest::newRow("0x1201 ready") << 0x1201 << "ready"
        << QStringList{"cvbs off false", "bt connect", "key 62 0", "hand on"};
    QTest::newRow("0x0801 ready, carplay") << 0x0801 << "ready carplay"
        << QStringList{"cvbs off false", "hand on"};
    // Only the Bluetooth reconnection depends on the auto-connect setting; key 62 is sent all the
    // same. In the CarPlay row above both are missing.
    QTest::newRow("0x0801 ready, auto connect off") << 0x0801 << "ready noauto"
        << QStringList{"cvbs off false", "key 62 0", "hand on"};
}

void TestPower::machineState()
{
    QFETCH(int, value);
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    data->setIsReadyReceiveMachineState(words.contains(QLatin1String("ready")));
    data->setAudioInitOK(words.contains(QLatin1String("sound")));
    data->setIsHaveAndroidAuto(words.contains(QLatin1String("aa")));
    data->setIsHaveCarplay(words.contains(QLatin1String("carplay")));
    // Source 53 goes with CarPlay and 10 with everything else, so a "carplay" row has it both
    // present and playing.
    data->setCurAudioSource(words.contains(QLatin1String("carplay")) ? 53 : 10);
    data->setIsReversing(words.contains(QLatin1String("reversing")));
    // The dimmer is written in every row, as 3 or 0, so the result does not depend on a stored
    // default.
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmer, words.contains(QLatin1String("dimmer3")) ? 3 : 0);
    if (words.contains(QLatin1String("noauto")))
        DataSaveControl::saveSettingData(SetupStrIdConst::AutoConnectMode, false);
    SignalLog log(bc);
    standin::Record::clear();

    bc->handleMachineMiscState(0xFF0000, value);

    // Joined into one text, a failure prints both traces in full; comparing the lists would report
    // only the first entry that differs.
    QCOMPARE(trace().join(QLatin1String(" | ")), expected.join(QLatin1String(" | ")));
    // For 0x1201 this gives item 18 and state 1, which is why 18 appears in the last check and not
    // 12.
    const int item = value >> 8;
    const int state = value & 0xFF;
    if (item == 0)
        QCOMPARE(data->getIsParking(), state != 0);
    if (item == 1)
        QCOMPARE(data->getIsReversing(), (state & 0x7F) != 0);
    // Both rows of item 2 carry state 1, so the illumination has to be on even where the dimmer
    // setting keeps everything else quiet.
    if (item == 2)
        QVERIFY(data->getIlluminationStatus());
    // Only ready rows are checked, as the word is dropped in the others. The stored value is the
    // reverse of the state: 0x0800 makes it true, 0x0801 and 0x1201 false.
    if ((item == 8 || item == 18) && words.contains(QLatin1String("ready")))
        QCOMPARE(data->getAccState(), state == 0);
}

void TestPower::accOffResume_data()
{
    // An invalid "stored" value means that nothing is in the store yet. The name is written only
    // when it differs from what is stored, so the rows pair each outcome with and without a
    // matching entry.
    QTest::addColumn<int>("source");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("written");   // empty: nothing written

    QTest::newRow("usb stores none") << 10 << QVariant() << "none";
    QTest::newRow("radio stored already") << 0 << QVariant(QStringLiteral("radio")) << "";
    QTest::newRow("radio over none") << 0 << QVariant(QStringLiteral("none")) << "radio";
    QTest::newRow("aux in") << 5 << QVariant() << "auxin";
    // Source 53, like 10, resumes as "none"; since that is stored already, no write is expected.
    QTest::newRow("none stored already") << 53 << QVariant(QStringLiteral("none")) << "";
}

void TestPower::accOffResume()
{
    QFETCH(int, source);
    QFETCH(QVariant, stored);
    QFETCH(QString, written);

    AppData::GetInstance()->setCurAudioSource(source);
    if (stored.isValid())
        DataSaveControl::saveSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName, stored);
    // Preparing the stored value uses the same call that is counted below, so the record is
    // cleared in between.
    standin::Record::clear();

    BaseControl::getInstance()->handleAccOff();

    const QVector<standin::Call> saves = standin::Record::of(QStringLiteral("settings"), QStringLiteral("saveSrcResume"));
    QCOMPARE(saves.size(), written.isEmpty() ? 0 : 1);
    if (!written.isEmpty())
        QCOMPARE(saves.first().args.value(2).toString(), written);
    // The power-off timer is armed in every row, also where nothing had to be written.
    QVERIFY(BaseControl::getInstance()->mPowerOffTimerId != 0);
}

void TestPower::powerOffTimer()
{
    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setIsHaveCarplay(true);

    // A value of true arms no timer and adds nothing to the trace, as the list compared below has
    // entries for the two later calls only.
    bc->KeyPowerProcess(true);
    QCOMPARE(bc->mPowerOffTimerId, 0);

    bc->KeyPowerProcess(false);
    const int first = bc->mPowerOffTimerId;
    bc->KeyPowerProcess(false);
    const int second = bc->mPowerOffTimerId;
    // Re-armed: only the second timer is left.
    QVERIFY(second != 0);
    // Qt may give a released timer id out again, so the second timer can carry the first one's
    // number. Only if the ids differ must the first be gone.
    QVERIFY(!fixture::timerRegistered(bc, first) || first == second);
    QVERIFY(fixture::timerRegistered(bc, second));
    // Re-arming repeats the whole preparation: each call with false announces the power-off and
    // turns Wi-Fi off again.
    QCOMPARE(trace(), QStringList({"onPowerOff", "wifi off", "onPowerOff", "wifi off"}));

    pk::fireTimer(bc, second);

    const QVector<RecordingRunner::Run> runs = RecordingRunner::global().runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().program, QStringLiteral("/sbin/poweroff"));
    QCOMPARE(runs.first().arguments, QStringList({"-f"}));
    // The timer fires once: its id is back to 0 and it is no longer registered, so a second
    // power-off cannot follow.
    QCOMPARE(bc->mPowerOffTimerId, 0);
    QVERIFY(!fixture::timerRegistered(bc, second));
}

void TestPower::displayStandby()
{
    BaseControl *bc = BaseControl::getInstance();
    ScreenSaver::getInstance()->showScreenSaver();

    bc->enterTFTStandby();
    QVERIFY(bc->mTFTStandby);
    QVERIFY(standbyShown());
    QCOMPARE(TFTStandby::getInstance()->parentWidget(), kxappframework::UIManager::getUIHerarchy(0));

    // The same method also leaves standby: with the flag already set, the second call clears it,
    // removes the view and sends the 0 command.
    bc->enterTFTStandby();
    QVERIFY(!bc->mTFTStandby);
    QVERIFY(TFTStandby::instanceIsNull());
    QVERIFY(ScreenSaver::instanceIsNull());
    QCOMPARE(trace(), QStringList({"mcu 12 4 1", "mcu 12 4 0"}));

    // The saver's Screen OFF asks for standby after it has gone.
    ScreenSaver::getInstance()->showScreenSaver();
    standin::Record::clear();
    // The slot is called directly with the button's id, without a click. The saver deletes its
    // instance on the way, so it has to be fetched anew before each use.
    ScreenSaver::getInstance()->btnClickedSlot(QStringLiteral("ID_monitoroff"));
    QVERIFY(ScreenSaver::instanceIsNull());
    QVERIFY(standbyShown());
    QCOMPARE(trace(), QStringList({"mcu 12 4 1"}));

    // checkAndExitTFTStandby turns it off again, and only then.
    standin::Record::clear();
    bc->checkAndExitTFTStandby();
    bc->checkAndExitTFTStandby();
    QCOMPARE(trace(), QStringList({"mcu 12 4 0"}));
}

void TestPower::exitRules_data()
{
    QTest::addColumn<QString>("setup");     // words: fake, factory, reversing
    QTest::addColumn<bool>("viewStays");
    QTest::addColumn<QStringList>("expected");

    // A tap on the standby view: it tries to close, then the controller leaves standby.
    QTest::newRow("tap") << "" << false << QStringList{"mcu 12 4 0"};
    // The factory flag holds back only the view. The controller still leaves standby and sends its
    // command.
    QTest::newRow("tap, factory reset flag") << "factory" << true << QStringList{"mcu 12 4 0"};
    // In fake power-off a tap changes nothing. Reversing, in the next row, lets the view close
    // while the controller stays in standby and sends no command; the factory flag overrules even
    // that.
    QTest::newRow("tap in fake power-off") << "fake" << true << QStringList();
    QTest::newRow("tap in fake power-off while reversing") << "fake reversing" << false << QStringList();
    QTest::newRow("tap in fake power-off while reversing, factory flag") << "fake reversing factory" << true
                                                                          << QStringList();
}

void TestPower::exitRules()
{
    QFETCH(QString, setup);
    QFETCH(bool, viewStays);
    QFETCH(QStringList, expected);

    BaseControl *bc = BaseControl::getInstance();
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Standby is entered while the fake flag is still false, as init() left it, and the flag is
    // set afterwards. This gives the flag combination without running the real fake power-off,
    // which would leave more in the record.
    bc->enterTFTStandby();
    bc->mFakePowerOff = words.contains(QLatin1String("fake"));
    AppData::GetInstance()->setIsReversing(words.contains(QLatin1String("reversing")));
    TFTStandby *view = TFTStandby::getInstance();
    view->setFactorReset(words.contains(QLatin1String("factory")));
    QSignalSpy exit(view, SIGNAL(exitTFTStandbySignal()));
    QVERIFY(exit.isValid());
    // Drops the command sent on entering standby, so the trace holds only what the tap caused.
    standin::Record::clear();

    QWidget *label = view->findChild<QWidget *>(QStringLiteral("dispLabel"));
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));

    // The view announces the tap exactly once in every row, also where it stays open; what follows
    // is decided elsewhere.
    QCOMPARE(exit.size(), 1);
    QCOMPARE(standbyShown(), viewStays);
    QCOMPARE(trace(), expected);
    // The controller leaves standby except in fake power-off.
    QCOMPARE(bc->mTFTStandby, bc->mFakePowerOff);
    // The view is touched again only if it stayed, because one that closed may already be deleted.
    // Its flag has to go back to false, or cleanup() could not hide it.
    if (viewStays)
        view->setFactorReset(false);
    bc->mFakePowerOff = false;
}

void TestPower::standbyKey_data()
{
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<int>("camera");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("key 86") << false << 0 << QStringList{"mcu 12 4 1"};
    QTest::newRow("key 86 while reversing") << true << 0 << QStringList();
    // Camera type 2 blocks the key just as reverse gear does, even though the car is not
    // reversing.
    QTest::newRow("key 86 with the module's camera") << false << 2 << QStringList();
}

void TestPower::standbyKey()
{
    QFETCH(bool, reversing);
    QFETCH(int, camera);
    QFETCH(QStringList, expected);

    AppData::GetInstance()->setIsReversing(reversing);
    AppData::GetInstance()->setVEXCameraType(short(camera));
    BaseControl::getInstance()->handleTFTStandbyKey();
    QCOMPARE(trace(), expected);
}

void TestPower::staleStandbyFlag_data()
{
    QTest::addColumn<QString>("hider");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("command");   // the MCU command that goes with the dark screen

    // These keys hide the standby view and leave the controller's flag set.
    for (const char *hider : {"camera key", "turn light", "voice key"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, then the power key").arg(hider)))
            << hider << "power key" << "mcu 12 177 1";
        QTest::newRow(qPrintable(QStringLiteral("%1, then key 122").arg(hider))) << hider << "key 122" << "";
        QTest::newRow(qPrintable(QStringLiteral("%1, then Screen OFF").arg(hider)))
            << hider << "Screen OFF" << "mcu 12 4 1";
    }
}

void TestPower::staleStandbyFlag()
{
    QFETCH(QString, hider);
    QFETCH(QString, then);
    QFETCH(QString, command);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    data->setSrcCanbeStarted(true);
    bc->enterTFTStandby();
    if (hider == QLatin1String("camera key")) {
        bc->handleCameraKey(0);
    } else if (hider == QLatin1String("turn light")) {
        bc->handleTurnlight(1);
    } else {
        data->setIsHaveAndroidAuto(true);
        bc->mInfoModule.clear();
        QVERIFY(bc->checkspInfo());
        InfoModuleStandin::infoModule()->setSysState(QStringLiteral("AndroidAuto"), true);
        bc->handleOpenSoundKey(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(bc->mTFTStandby);
    QVERIFY(!standbyShown());

    standin::Record::clear();
    if (then == QLatin1String("power key"))
        bc->HandleCapacitorPowerKey(0);
    else if (then == QLatin1String("key 122"))
        bc->HandleMcuFakerPowerInfo(1);
    else
        bc->enterTFTStandby();

    QVERIFY(bc->mTFTStandby);
    QVERIFY(standbyShown());
    const QStringList mcu = trace().filter(QRegularExpression(QStringLiteral("^mcu 12 (4|177) ")));
    QCOMPARE(mcu, command.isEmpty() ? QStringList() : QStringList(command));
}

void TestPower::reverseBringsStandbyBack_data()
{
    QTest::addColumn<QString>("setup");   // words: fake, turnlight, vexcamera
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("atRelease");

    QTest::newRow("fake power-off") << "fake" << true << QStringList();
    QTest::newRow("display standby") << "" << true << QStringList{"mcu 12 4 1"};
    // A camera that stays is not covered; fake power-off keeps its dark screen.
    QTest::newRow("display standby, a turn light keeps the camera") << "turnlight" << false << QStringList();
    QTest::newRow("display standby, the module camera keeps it") << "vexcamera" << false << QStringList();
    QTest::newRow("fake power-off, a turn light keeps the camera") << "fake turnlight" << true << QStringList();
    QTest::newRow("fake power-off, the module camera keeps it") << "fake vexcamera" << true << QStringList();
}

void TestPower::reverseBringsStandbyBack()
{
    QFETCH(QString, setup);
    QFETCH(bool, shown);
    QFETCH(QStringList, atRelease);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool fake = words.contains(QLatin1String("fake"));
    data->setAudioInitOK(true);
    if (fake)
        bc->HandleCapacitorPowerKey(0);
    else
        bc->enterTFTStandby();
    QVERIFY(standbyShown());
    if (words.contains(QLatin1String("vexcamera"))) {
        // The module's camera was in front when the gear went in.
        data->setCurSource(11);
        data->setVex2CameraState(2);
    }

    sendBaseEvent(2);
    QVERIFY(!standbyShown());
    QCOMPARE(bc->mFakePowerOff, fake);
    QVERIFY(bc->mTFTStandby);

    data->setCurSource(11);
    if (words.contains(QLatin1String("turnlight")))
        data->set_turnlightState(1);
    standin::Record::clear();
    sendBaseEvent(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(standbyShown(), shown);
    QCOMPARE(trace(), atRelease);
    QVERIFY(bc->mTFTStandby);
    if (!shown)
        return;
    // The view that came back still answers a tap as before.
    bc->mFakePowerOff = false;
    TFTStandby::getInstance()->hideTFTStandby();
    bc->exitTFTStandby();
    QVERIFY(!bc->mTFTStandby);
}

void TestPower::nothingCoversTheReverseView_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("fake");

    QTest::newRow("power key 22") << "key 22" << true;
    QTest::newRow("the mute key's long press") << "long mute" << true;
    QTest::newRow("Screen OFF") << "screen off" << false;
}

// While the camera picture is up, the power and standby paths set their
// flags but leave the standby view down; reverse released puts it up.
void TestPower::nothingCoversTheReverseView()
{
    QFETCH(QString, action);
    QFETCH(bool, fake);

    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setAudioInitOK(true);
    sendBaseEvent(2);
    QVERIFY(bc->mPrivate->showReverseView(true, false));

    if (action == QLatin1String("key 22")) {
        bc->handleMcuKey(22, 0);
    } else if (action == QLatin1String("long mute")) {
        bc->mLongPressKey = 0x110024F;
        bc->mLongPressCount = 8;
        bc->longPressTimerSlot();
        bc->mLongPressKey = 0;
    } else {
        bc->enterTFTStandby();
    }
    QCOMPARE(bc->mFakePowerOff, fake);
    QVERIFY(bc->mTFTStandby);
    QVERIFY(!standbyShown());

    sendBaseEvent(3);
    QVERIFY(standbyShown());
}

void TestPower::suspend()
{
    BaseControl *bc = BaseControl::getInstance();
    bc->showModuleDialog(QStringLiteral("hello"), 0);
    QVERIFY(bc->mModuleDialog && bc->mDialogTimer);
    // QPointer turns null when its object is destroyed, which lets the test tell "the controller
    // let go" from "the object is deleted".
    QPointer<QWidget> dialog = bc->mModuleDialog;
    QPointer<QTimer> timer = bc->mDialogTimer;

    bc->suspendBeginSlot();

    QVERIFY(!bc->mModuleDialog);
    QVERIFY(!bc->mDialogTimer);
    // The timer must be stopped at once, not only when it is deleted. This is read before the
    // pending deletions run, while the object still exists.
    QVERIFY(!timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QVERIFY(!timer);

    // The controller passes this request on to the touch-key side, where exactly one call is
    // expected.
    bc->restartAutoStandbyTimer();
    QCOMPARE(standin::Record::count(QStringLiteral("touchkey"), QStringLiteral("restartAutoStandbyTimer")), 1);
}

// The include after this line must stay below both Q_OBJECT classes declared in this source file,
// as it holds the meta-object code for SignalLog as well as for the test.
PK_TEST_MAIN(TestPower)
#include "tst_power.moc"
