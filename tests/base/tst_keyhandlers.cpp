// The key handlers: what each key, button and beep does in the state that
// matters to it, the voice key's pairing with a CarPlay call, and the host's
// long-press ticks.

#include "pktest.h"

#include "keystate.h"

#include "base/basecontrol/basecontrol.h"
#include "base/TFTStandby/tftstandby.h"
#include "base/screensaver/screensaver.h"
#include "dialog/comdialog/comdialog.h"
#include "util/clock.h"

#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "services/meventfilter.h"

#include <QLabel>
#include <QTimer>

// Each test puts the shared BaseControl into a state, drives one of its handlers and compares what
// came out as text. The signals connected in initTestCase() and the calls caught by the listener
// from init() append to the same m_effects list, so signals, MCU messages, started activities and
// call commands stand there in the order they happened. A new kind of effect needs an entry in one
// of those two places before a row can expect it; without one it passes unnoticed.
class tst_KeyHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyToEffect_data();
    void keyToEffect();
    void favouriteHangUpWhileReversing();
    void beepConnections();
    void voiceKeyAroundCarPlayCall();
    void clockKeyTogglesTheSaver();
    void displayStepSharedWithBrightness();
    void longPress_data();
    void longPress();

private:
    // Runs one entry of the table: "key K" (through the key dispatch),
    // "doMute", "favourite", "cigleft", "cigright", "next", "prev", "beep",
    // "navibeep"; false for an entry it does not know.
    bool run(const QString &entry, int val);
    static QString down(bool pressed) { return pressed ? QStringLiteral("down") : QStringLiteral("up"); }
    // Lower case and without a prefix, so 0x110024F is written "110024f", the form the expected
    // effects use. Keys reported by mcuKeyPressed are written in decimal instead.
    static QString hex(int key) { return QString::number(key, 16); }

    // The singleton lives on from row to row with its state, so init() and cleanup() put the
    // fields the tests touch back by hand.
    BaseControl *m_control = nullptr;
    // Compared exactly, order included. Tests clear it after a setup step whose own effects are
    // not their concern.
    QStringList m_effects;
};

// The connections are made once here and not in init(): the control outlives each row, and
// connecting a lambda again would record each signal twice.
void tst_KeyHandlers::initTestCase()
{
    m_control = BaseControl::getInstance();

    QVERIFY(connect(m_control, &BaseControl::baseKeyEvent, this,
                    [this](int key, bool pressed) { m_effects << "base " + hex(key) + ' ' + down(pressed); }));
    QVERIFY(connect(m_control, &BaseControl::androidautoKeyDispatch, this,
                    [this](int key, bool pressed) { m_effects << "aa " + hex(key) + ' ' + down(pressed); }));
    QVERIFY(connect(m_control, &BaseControl::carplayKeyDispatch, this,
                    [this](int key, bool pressed) { m_effects << "cp " + hex(key) + ' ' + down(pressed); }));
    // Key and value are both decimal here, as in "key 62 0", while the three dispatch signals
    // above print the key in hex.
    QVERIFY(connect(m_control, &BaseControl::mcuKeyPressed, this,
                    [this](int key, int val) { m_effects << QStringLiteral("key %1 %2").arg(key).arg(val); }));
    QVERIFY(connect(m_control, &BaseControl::promtMessageSgl, this,
                    [this](const QString &text) { m_effects << "prompt " + text; }));
    QVERIFY(connect(m_control, &BaseControl::sourceChangedSig, this,
                    [this](const QString &id) { m_effects << "sourceChanged " + id; }));
    // The bool goes through arg() as a number, so a false state reads "infoPage 0".
    QVERIFY(connect(m_control, &BaseControl::showInfoPageSig, this,
                    [this](bool state) { m_effects << QStringLiteral("infoPage %1").arg(state); }));
}

// The order matters: the world and the control are reset first, and then the list is cleared and
// the listener set, so that nothing the reset itself causes counts as an effect of the row.
void tst_KeyHandlers::init()
{
    pk::resetWorld();
    kxappframework::UIManager::screenWindow()->show();
    // The filter remembers earlier keys. Without this, a key from the row before could decide
    // whether the menu long press gets through, or leave a voice key paired with a call.
    BaseControl::resetKeyFilter();
    m_control->mFakePowerOff = false;
    m_control->mTFTStandby = false;
    // Step 0 makes the next display key press the half step, which the first value of each display
    // row counts on.
    m_control->mDispKeyStep = 0;
    QVERIFY(m_control->checkspInfo());
    m_effects.clear();
    // Turns three kinds of recorded call into effects and ignores the rest. An MCU message keeps
    // its first three arguments as unsigned decimals: "mcu 12 161 5" is a SendDataToMcu call with
    // 12, 161 and 5. The lambda holds this, so cleanup() takes it away again.
    standin::Record::setListener([this](const standin::Call &call) {
        if (call.source == QLatin1String("activity") && call.name == QLatin1String("startActivity"))
            m_effects << "start " + call.args.value(0).toString();
        else if (call.source == QLatin1String("info")
                 && (call.name.startsWith(QLatin1String("AcceptCall")) || call.name.startsWith(QLatin1String("Reject"))))
            m_effects << "info " + call.name;
        else if (call.source == QLatin1String("mcu") && call.name == QLatin1String("SendDataToMcu"))
            m_effects << QStringLiteral("mcu %1 %2 %3")
                             .arg(call.args.value(0).toUInt())
                             .arg(call.args.value(1).toUInt())
                             .arg(call.args.value(2).toUInt());
    });
}

// Runs after failed rows too, so a row that stopped halfway does not hand its state to the next
// one.
void tst_KeyHandlers::cleanup()
{
    // Goes first, so that the closing steps below add nothing to m_effects.
    standin::Record::setListener({});
    m_control->mFakePowerOff = false;
    m_control->mTFTStandby = false;
    m_control->mLongPressKey = 0;
    m_control->mLongPressCount = 0;
    // longPress() points this at a QTimer on its own stack, which is gone by now.
    m_control->mLongPressTimer = nullptr;
    InfoModuleStandin::install();
    m_control->checkspInfo();
    m_control->hideModuleDialog();
    // getInstance() creates a saver when there is none, as clockKeyTogglesTheSaver() relies on, so
    // ask first and do not build one just to hide it.
    if (!ScreenSaver::instanceIsNull())
        ScreenSaver::getInstance()->hideScreenSaver();
    kxappframework::UIManager::screenWindow()->hide();
    // The two checks come last, once the dialog, the saver and the window have been put away.
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

// A "key" entry takes its number from the fifth character on, so "key 159" calls handleMcuKey(159,
// val); val is unused by the other entries. This goes straight to the dispatch, past the repeat
// filter, which is why a row can press the same key several times without moving the clock. The
// dialog text is added after the call, so a handler that both emits a prompt and shows it gives
// "prompt X" and then "dialog X".
bool tst_KeyHandlers::run(const QString &entry, int val)
{
    if (entry.startsWith(QLatin1String("key ")))
        m_control->handleMcuKey(entry.mid(4).toInt(), val);
    else if (entry == QLatin1String("doMute"))
        m_control->doMute();
    else if (entry == QLatin1String("favourite"))
        m_control->handleFavouriteBtnClick();
    else if (entry == QLatin1String("cigleft"))
        m_control->handleCigLightLeftBtnClick();
    else if (entry == QLatin1String("cigright"))
        m_control->handleCigLightRightBtnClick();
    else if (entry == QLatin1String("next"))
        m_control->ToNextPreset(QStringLiteral("ID_next"));
    else if (entry == QLatin1String("prev"))
        m_control->ToPrevPreset(QStringLiteral("ID_prev"));
    else if (entry == QLatin1String("beep"))
        m_control->mcuBeepSlot();
    else if (entry == QLatin1String("navibeep"))
        m_control->NaviBeep();
    else
        return false;
    // A prompt on the module dialog shows as its text.
    if (m_control->mModuleDialog && m_control->mModuleDialog->isVisible())
        m_effects << "dialog " + m_control->mModuleDialog->findChild<QLabel *>(QStringLiteral("message"))->text();
    return true;
}

// Each row gives an entry for run(), its value, how often to run it, the state for applyKeyState()
// and the full list of effects. An empty list is a claim as well: nothing that is recorded may
// happen.
void tst_KeyHandlers::keyToEffect_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("val");
    QTest::addColumn<int>("times");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("effects");

    using L = QStringList;
    // A prompt shows on the module dialog.
    auto prompted = [](const QString &text) { return L{"prompt " + text, "dialog " + text}; };
    // These two texts are expected without a "prompt" effect in front: the handlers show them on
    // the dialog without emitting promtMessageSgl, unlike the texts wrapped in prompted().
    const QString noProjection = QStringLiteral("dialog Apple CarPlay/Android Auto is not connected");
    const QString searchDevice =
        QStringLiteral("dialog A USB or Bluetooth connection is required.\nSwitch to Connected Device view?");

    // The display key: half, dark, full, of a level of at least 6.
    QTest::newRow("display from 10") << "key 15" << 1 << 3 << L{"set:setupBrightNess=10"}
                                     << L{"mcu 12 161 5", "mcu 12 161 0", "mcu 12 161 10"};
    // The level 3 is raised to 6 first, and half of 6 is the 3 that is sent.
    QTest::newRow("display from 3") << "key 15" << 1 << 1 << L{"set:setupBrightNess=3"} << L{"mcu 12 161 3"};
    // The steps go round: 20 gives 10, 0 and 20, and the fourth press sends the half level 10
    // again.
    QTest::newRow("display, fourth press") << "key 15" << 1 << 4 << L{"set:setupBrightNess=20"}
                                           << L{"mcu 12 161 10", "mcu 12 161 0", "mcu 12 161 20", "mcu 12 161 10"};

    // Mute: a call can be unmuted, not muted.
    const L toggle{"base 110024f down", "base 110024f up"};
    QTest::newRow("mute") << "key 1" << 1 << 1 << L{} << toggle;
    QTest::newRow("mute in a call, unmuted") << "key 1" << 1 << 1 << L{"call=4"} << L{};
    // The counterpart of the row above: with the sound already muted in a call, the key goes
    // through, as it would unmute.
    QTest::newRow("mute in a call, muted") << "key 1" << 1 << 1 << L{"call=4", "muted"} << toggle;
    QTest::newRow("mute in a CarPlay call, unmuted") << "key 1" << 1 << 1 << L{"cpCall=4"} << L{};
    // State 2, a ringing call, does not hold the key back, whereas state 4 above does.
    QTest::newRow("mute while a call rings") << "key 1" << 1 << 1 << L{"call=2"} << toggle;
    QTest::newRow("mute in screenshot mode") << "key 1" << 1 << 1 << L{"screenshot"} << L{};
    // In fake power-off the mute key is the power key: the unit wakes.
    QTest::newRow("mute in fake power-off") << "key 1" << 1 << 1 << L{"fakeOff"} << L{"mcu 12 177 0", "key 62 0"};
    // The same state through doMute() gives nothing, so waking the unit belongs to the dispatch of
    // key 1 and not to doMute().
    QTest::newRow("doMute in fake power-off") << "doMute" << 0 << 1 << L{"fakeOff"} << L{};

    // The voice key.
    QTest::newRow("voice, Android Auto") << "key 199" << 1 << 1 << L{"info=AndroidAuto", "aa"}
                                         << L{"mcu 12 4 0", "base 110024c down"};
    // The system state alone is not enough: without "aa" the key falls through to the question
    // about connecting a device.
    QTest::newRow("voice, Android Auto state without the phone")
        << "key 199" << 1 << 1 << L{"info=AndroidAuto"} << L{searchDevice};
    // A value of 128 counts as a release, just as 0 does in voiceKeyAroundCarPlayCall(); 1 is the
    // press.
    QTest::newRow("voice, CarPlay") << "key 199" << 128 << 1 << L{"info=carplay"} << L{"mcu 12 4 0", "cp 110024c up"};
    // During a CarPlay call the key is sent as 110023c instead of 110024c, and the "mcu 12 4 0"
    // that goes before the assistant key is left out.
    QTest::newRow("voice, CarPlay call") << "key 199" << 1 << 1
                                         << L{"info=carplay", "info=cpPhoneCallState", "cpCall=2"}
                                         << L{"cp 110023c down"};
    // The call state flag is set but no call is active, so this is the assistant key. Both
    // conditions are needed for the call key.
    QTest::newRow("voice, CarPlay call state idle")
        << "key 199" << 1 << 1 << L{"info=carplay", "info=cpPhoneCallState"} << L{"mcu 12 4 0", "cp 110024c down"};
    // CarPlay is present as well, and the Bluetooth call still wins: the key does nothing.
    QTest::newRow("voice, Bluetooth call") << "key 199" << 1 << 1 << L{"info=btPhoneCallState", "info=carplay"}
                                           << L{};
    QTest::newRow("voice, no projection") << "key 199" << 1 << 1 << L{} << L{searchDevice};
    QTest::newRow("voice, module camera") << "key 199" << 1 << 1 << L{"vexCamera=1"} << L{};

    // Favourite items; while reversing only the hang-up acts.
    QTest::newRow("favourite 0 hangs up") << "favourite" << 0 << 1
                                          << L{"set:setupFavouriteItem=0", "call=2"} << L{"info RejectCall"};
    QTest::newRow("favourite 0 hangs up while reversing")
        << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=0", "call=4", "reversing"} << L{"info RejectCall"};
    QTest::newRow("favourite 0 without a call") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=0"} << L{};
    QTest::newRow("favourite 1") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=1"} << L{"start home"};
    QTest::newRow("favourite 2") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=2"} << L{"mcu 12 4 1", "key 86 0"};
    // With both phones present Android Auto is taken, so its check comes before the one for
    // CarPlay.
    QTest::newRow("favourite 3, Android Auto") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=3", "aa", "cp"}
                                               << L{"start AndroidAuto"};
    QTest::newRow("favourite 3, CarPlay") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=3", "cp"}
                                          << L{"start carplay"};
    QTest::newRow("favourite 3, none") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=3"} << L{noProjection};
    // Items 4 and 5 open the projection first and then send it the key. Android Auto gets a press
    // and a release, CarPlay in the row below a press alone.
    QTest::newRow("favourite 4, Android Auto")
        << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=4", "aa"}
        << L{"start AndroidAuto", "aa 1100239 down", "aa 1100239 up"};
    QTest::newRow("favourite 4, CarPlay") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=4", "cp"}
                                          << L{"start carplay", "cp 1100283 down"};
    QTest::newRow("favourite 4, none") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=4"} << L{"start btphone"};
    QTest::newRow("favourite 5, Android Auto")
        << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=5", "aa"}
        << L{"start AndroidAuto", "aa 110023a down", "aa 110023a up"};
    QTest::newRow("favourite 5, CarPlay") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=5", "cp"}
                                          << L{"start carplay", "cp 1100292 down"};
    QTest::newRow("favourite 5, A2DP") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=5", "a2dp"}
                                       << L{"start btMusicMode"};
    QTest::newRow("favourite 5, none") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=5"}
                                       << L{"dialog Bluetooth music is not connected!"};
    QTest::newRow("favourite 6") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=6"} << L{"start dab"};
    QTest::newRow("favourite 7") << "favourite" << 0 << 1 << L{"set:setupFavouriteItem=7", "aa"} << L{};
    // Item 0 is left out because it acts while reversing, as tested above. "aa" and "a2dp" are set
    // so that items 3 to 5 would have something to open if the reversing check were lost.
    for (int item = 1; item <= 7; ++item) {
        QTest::newRow(qPrintable(QStringLiteral("favourite %1, reversing").arg(item)))
            << "favourite" << 0 << 1
            << L{QStringLiteral("set:setupFavouriteItem=%1").arg(item), "reversing", "aa", "a2dp"} << L{};
    }

    // Presets: radio steps on the radio, tracks elsewhere.
    QTest::newRow("next preset, radio") << "next" << 0 << 1 << L{"audio=0"} << L{"mcu 12 69 0"};
    QTest::newRow("previous preset, radio") << "prev" << 0 << 1 << L{"audio=0"} << L{"mcu 12 70 0"};
    QTest::newRow("next preset, USB") << "next" << 0 << 1 << L{"audio=10"} << L{"key 165 0"};
    QTest::newRow("previous preset, USB") << "prev" << 0 << 1 << L{"audio=10"} << L{"key 164 0"};

    // The beep.
    QTest::newRow("beep") << "beep" << 0 << 1 << L{} << L{"mcu 12 128 1"};
    QTest::newRow("beep in setup") << "beep" << 0 << 1 << L{"cur=21"} << L{"mcu 12 128 1"};
    QTest::newRow("beep off") << "beep" << 0 << 1 << L{"set:setupSysBeep=false"} << L{};
    QTest::newRow("navi beep") << "navibeep" << 0 << 1 << L{} << L{"mcu 12 128 1"};
    QTest::newRow("navi beep off") << "navibeep" << 0 << 1 << L{"set:setupSysBeep=false"} << L{};

    // Clock key.
    QTest::newRow("clock in standby") << "key 70" << 1 << 1 << L{"standby"} << L{"mcu 12 4 0"};
    QTest::newRow("clock in standby, reversing") << "key 70" << 1 << 1 << L{"standby", "reversing"} << L{};
    QTest::newRow("clock in standby, module camera") << "key 70" << 1 << 1 << L{"standby", "vexCamera=2"} << L{};

    // Home, menu and menu long.
    QTest::newRow("home") << "key 123" << 1 << 1 << L{} << L{"start home"};
    // Nothing is started when home already shows; the handler just announces the source again.
    QTest::newRow("home on the home screen") << "key 123" << 1 << 1 << L{"home"} << L{"sourceChanged home"};
    QTest::newRow("menu") << "key 31" << 1 << 1 << L{"canStart"} << L{"infoPage 0", "start home"};
    // Key 31 needs "canStart", whereas the long press, key 159, opens home below without it. Both
    // are held back while reversing.
    QTest::newRow("menu before sources can start") << "key 31" << 1 << 1 << L{} << L{};
    QTest::newRow("menu while reversing") << "key 31" << 1 << 1 << L{"canStart", "reversing"} << L{};
    QTest::newRow("menu in a Bluetooth call") << "key 31" << 1 << 1 << L{"canStart", "info=btPhoneCallState"} << L{};
    QTest::newRow("menu, module camera") << "key 31" << 1 << 1 << L{"canStart", "vexCamera=1"} << L{};
    QTest::newRow("menu long") << "key 159" << 1 << 1 << L{} << L{"infoPage 0", "start home"};
    QTest::newRow("menu long while reversing") << "key 159" << 1 << 1 << L{"reversing"} << L{};

    // Media, radio and USB keys.
    QTest::newRow("media") << "key 114" << 1 << 1 << L{"canStart", "usb"} << L{"start usb"};
    QTest::newRow("media, no device") << "key 114" << 1 << 1 << L{"canStart"} << prompted("No Media Device Inserted");
    QTest::newRow("media in a call") << "key 114" << 1 << 1 << L{"canStart", "usb", "call=4"} << L{};
    QTest::newRow("radio from USB") << "key 93" << 1 << 1 << L{"canStart", "front=10"} << L{"start radio"};
    QTest::newRow("radio in front") << "key 124" << 1 << 1 << L{"canStart", "front=0"} << L{};
    // The radio is in front, but the home screen covers it, so the key has to bring it back.
    // Without "home", in the row above, there is nothing to do.
    QTest::newRow("radio in front, home showing") << "key 125" << 1 << 1 << L{"canStart", "front=0", "home"}
                                                  << L{"start radio"};
    QTest::newRow("radio audio, setup in front") << "key 93" << 1 << 1 << L{"canStart", "audio=0", "cur=21"}
                                                 << L{"start radio"};
    QTest::newRow("radio key on SiriusXM") << "key 93" << 1 << 1 << L{"canStart", "front=8"} << L{};
    QTest::newRow("radio in a call") << "key 93" << 1 << 1 << L{"canStart", "call=3"} << prompted("Source Unavailable");
    // The call would give "Source Unavailable", so the empty list shows that reversing is checked
    // before the call.
    QTest::newRow("radio while reversing") << "key 93" << 1 << 1 << L{"canStart", "reversing", "call=3"} << L{};
    QTest::newRow("radio, module camera") << "key 93" << 1 << 1 << L{"canStart", "vexCamera=1"} << L{};
    QTest::newRow("usb") << "key 87" << 0 << 1 << L{"canStart", "usb"} << L{"start usb"};
    QTest::newRow("usb, no device") << "key 87" << 0 << 1 << L{"canStart"} << prompted("No Device");
    // With USB already in front, a release is ignored and a press starts it again. When USB is not
    // in front, the release is enough, as the first usb row shows.
    QTest::newRow("usb in front, release") << "key 87" << 0 << 1 << L{"canStart", "usb", "front=10"} << L{};
    QTest::newRow("usb in front, press") << "key 87" << 1 << 1 << L{"canStart", "usb", "front=10"} << L{"start usb"};
    // No device is set here, and still the answer is "Source Unavailable" and not "No Device": the
    // call is checked first.
    QTest::newRow("usb in a call") << "key 87" << 1 << 1 << L{"canStart", "call=2"} << prompted("Source Unavailable");

    // Cigarette-light buttons (the MCU keys and the host's buttons).
    QTest::newRow("left 0") << "key 138" << 1 << 1 << L{"set:setupCigaretteLightLeft=0"} << L{"start home"};
    // The SOURCE key it sends opens the home screen.
    QTest::newRow("left 1") << "cigleft" << 0 << 1 << L{"set:setupCigaretteLightLeft=1"} << L{"start home", "key 6 0"};
    QTest::newRow("left 2") << "cigleft" << 0 << 1 << L{"set:setupCigaretteLightLeft=2"} << L{};
    QTest::newRow("left 0, reversing") << "cigleft" << 0 << 1 << L{"set:setupCigaretteLightLeft=0", "reversing"}
                                       << L{};
    // Right 0 is the phone button: it answers a ringing CarPlay call.
    QTest::newRow("right 0") << "cigright" << 0 << 1 << L{"set:setupCigaretteLightRight=0", "cpCall=2"}
                             << L{"cp 1100234 down", "cp 1100234 up"};
    // One click is a full press and release of the voice key. Each half is handled first and
    // reported as "key 199" afterwards, which gives six effects in this order.
    QTest::newRow("right 1") << "key 139" << 1 << 1 << L{"set:setupCigaretteLightRight=1", "info=carplay"}
                             << L{"mcu 12 4 0", "cp 110024c down", "key 199 1", "mcu 12 4 0", "cp 110024c up", "key 199 0"};
    QTest::newRow("right 2, CarPlay") << "cigright" << 0 << 1 << L{"set:setupCigaretteLightRight=2", "cp"}
                                      << L{"start carplay"};
    QTest::newRow("right 2, none") << "cigright" << 0 << 1 << L{"set:setupCigaretteLightRight=2"} << L{noProjection};
    QTest::newRow("right 1, reversing") << "cigright" << 0 << 1 << L{"set:setupCigaretteLightRight=1", "reversing"}
                                        << L{};
}

// The state is applied once and the entry then run as often as the row says, so later presses see
// what earlier ones left behind, as the display rows need.
void tst_KeyHandlers::keyToEffect()
{
    QFETCH(QString, entry);
    QFETCH(int, val);
    QFETCH(int, times);
    QFETCH(QStringList, state);
    QFETCH(QStringList, effects);

    QVERIFY2(applyKeyState(m_control, state), qPrintable(state.join(QLatin1Char(' '))));
    for (int i = 0; i < times; ++i)
        QVERIFY2(run(entry, val), qPrintable(entry));
    // Joined into one string, so that a failure prints both sequences in full and not just the
    // first entry that differs.
    QCOMPARE(m_effects.join(QLatin1String(" | ")), effects.join(QLatin1String(" | ")));
}

void tst_KeyHandlers::favouriteHangUpWhileReversing()
{
    // Item 0 reaches the hang-up key even while reversing; the key's own
    // handler belongs to the phone calls, so the dispatch log shows it.
    QVERIFY(applyKeyState(m_control, {"set:setupFavouriteItem=0", "reversing"}));
    // The dispatch message is a debug message of this category and has to be switched on to be
    // seen. ignoreMessage() is the real check: the test fails if the message does not come.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.keys.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, "handleMcuKey 190 1");
    m_control->handleFavouriteBtnClick();
    // Drops the rule again so that the tests after this one run under the default logging.
    QLoggingCategory::setFilterRules(QString());
}

// Emits the two signals themselves instead of calling the slot as the table does, so a lost
// connection shows. The exact comparison also catches a doubled one, which would send the message
// twice.
void tst_KeyHandlers::beepConnections()
{
    emit MEventFilter::GetInstance()->mcuPlayBeepSig();
    QCOMPARE(m_effects, QStringList({"mcu 12 128 1"}));
    m_effects.clear();
    emit m_control->mcuBeepSig();
    QCOMPARE(m_effects, QStringList({"mcu 12 128 1"}));
}

// A release has to go where its press went. The call is switched on and off between the two halves
// to see whether the control remembers the press or looks at the state anew.
void tst_KeyHandlers::voiceKeyAroundCarPlayCall()
{
    QVERIFY(applyKeyState(m_control, {"info=carplay", "info=cpPhoneCallState", "cpCall=4"}));
    m_control->handleMcuKey(199, 1);
    QCOMPARE(m_effects, QStringList({"cp 110023c down"}));

    // The call ends while the key is held: its release still goes to the call.
    InfoModuleStandin::infoModule()->setSysState(QStringLiteral("cpPhoneCallState"), false);
    m_effects.clear();
    m_control->handleMcuKey(199, 0);
    QCOMPARE(m_effects, QStringList({"cp 110023c up"}));

    // Paired once: the next press is the voice assistant again.
    m_effects.clear();
    m_control->handleMcuKey(199, 1);
    m_control->handleMcuKey(199, 0);
    QCOMPARE(m_effects, QStringList({"mcu 12 4 0", "cp 110024c down", "mcu 12 4 0", "cp 110024c up"}));

    // A filter reset forgets the pairing.
    InfoModuleStandin::infoModule()->setSysState(QStringLiteral("cpPhoneCallState"), true);
    // The press goes to the call and the release would follow it, as in the first part of this
    // test. With the reset in between, the release is judged by the present state and becomes
    // 110024c.
    m_control->handleMcuKey(199, 1);
    InfoModuleStandin::infoModule()->setSysState(QStringLiteral("cpPhoneCallState"), false);
    BaseControl::resetKeyFilter();
    m_effects.clear();
    m_control->handleMcuKey(199, 0);
    QCOMPARE(m_effects, QStringList({"mcu 12 4 0", "cp 110024c up"}));
}

void tst_KeyHandlers::clockKeyTogglesTheSaver()
{
    // Holds only if earlier rows left no saver behind, which cleanup() takes care of.
    QVERIFY(ScreenSaver::instanceIsNull());
    m_control->handleMcuKey(70, 1);
    QVERIFY(!ScreenSaver::instanceIsNull());
    QVERIFY(ScreenSaver::getInstance()->isVisible());

    // The second press does away with the saver object itself and does not just hide it.
    m_control->handleMcuKey(70, 1);
    QVERIFY(ScreenSaver::instanceIsNull());

    // In standby the key leaves standby: the standby page and a visible
    // saver close.
    m_control->handleMcuKey(70, 1);
    // Flag and page are set by hand, so the saver opened just before stays up and the key has
    // three things to undo at once.
    m_control->mTFTStandby = true;
    TFTStandby::getInstance()->showTFTStandby();
    m_effects.clear();
    m_control->handleMcuKey(70, 1);
    QVERIFY(!m_control->mTFTStandby);
    QVERIFY(TFTStandby::instanceIsNull());
    QVERIFY(ScreenSaver::instanceIsNull());
    QCOMPARE(m_effects, QStringList({"mcu 12 4 0"}));

    // The menu key only closes a visible saver.
    QVERIFY(applyKeyState(m_control, {"canStart"}));
    // "canStart" is set, so without a visible saver this key would open home, as in the "menu"
    // row. The empty list shows that closing the saver used the key up.
    ScreenSaver::getInstance()->showScreenSaver(0);
    m_effects.clear();
    m_control->handleMcuKey(31, 1);
    QVERIFY(ScreenSaver::instanceIsNull());
    QCOMPARE(m_effects, QStringList());
}

// Key 15 moves mDispKeyStep round from 0 over 1 and 2 and back to 0. Other ways of changing the
// backlight have to set it to 0 again, or the key would go on from a step that no longer fits the
// screen.
void tst_KeyHandlers::displayStepSharedWithBrightness()
{
    QVERIFY(applyKeyState(m_control, {"set:setupBrightNess=12"}));
    m_control->handleMcuKey(15, 1);
    m_control->handleMcuKey(15, 1);
    // Half and dark have been sent, so an undisturbed third press would send the full 12.
    QCOMPARE(m_control->mDispKeyStep, 2);
    // A brightness set meanwhile starts the display key's steps again: the
    // next press is the half step, not the full level.
    m_control->setBrightness(12);
    // Setting the brightness may send a message of its own, and only the key's message is wanted.
    // Half of 12 is the 6 expected next.
    m_effects.clear();
    m_control->handleMcuKey(15, 1);
    QCOMPARE(m_effects, QStringList({"mcu 12 161 6"}));
    // This press is the dark one and moves the step to 2 again, so that setBacklightType() has
    // something to reset.
    m_control->handleMcuKey(15, 1);
    m_control->setBacklightType(0);
    m_effects.clear();
    m_control->handleMcuKey(15, 1);
    QCOMPARE(m_effects, QStringList({"mcu 12 161 6"}));

    // An unknown step sends nothing and stays.
    m_control->mDispKeyStep = 5;
    m_effects.clear();
    m_control->handleMcuKey(15, 1);
    QCOMPARE(m_effects, QStringList());
    QCOMPARE(m_control->mDispKeyStep, 5);
}

// The count and timer columns describe the state after the last tick. timerRunning is not compared
// in rows without a timer, where it is just filled in.
void tst_KeyHandlers::longPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("withTimer");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<int>("count");

    using L = QStringList;
    const QString repeat = QStringLiteral("base 1100251 down");
    // One tick short of the limit: nothing is sent yet, and the count stands at 8.
    QTest::newRow("mute, 8 ticks") << 0x110024F << 8 << true << L{} << true << 8;
    // Mute on the ninth tick: the capacitor power key, into fake power-off.
    QTest::newRow("mute, 9 ticks") << 0x110024F << 9 << true << L{"key 63 0", "mcu 12 177 1"} << false << 0;
    QTest::newRow("menu, 8 ticks") << 0x110022D << 8 << true << L{} << true << 8;
    // The menu long press goes through the key filter to the menu-long handler.
    const L menuLong{"infoPage 0", "start home", "key 159 0"};
    QTest::newRow("menu, 9 ticks") << 0x110022D << 9 << true << menuLong << false << 0;
    // The ninth tick stops the timer and clears the count, so the other nine turns bring no tick
    // at all.
    QTest::newRow("menu, 18 ticks: the timer stopped") << 0x110022D << 18 << true << menuLong << false << 0;
    // With no timer to stop, the count just starts again from 0 and the long press fires twice, on
    // ticks 9 and 18.
    QTest::newRow("menu, 18 ticks without a timer") << 0x110022D << 18 << false << menuLong + menuLong << false << 0;
    QTest::newRow("volume up, 2 ticks") << 0x1100251 << 2 << true << L{} << true << 2;
    // Volume repeats on each tick from the third on, so five ticks give three repeats, and the
    // count keeps growing.
    QTest::newRow("volume up, 5 ticks") << 0x1100251 << 5 << true << L{repeat, repeat, repeat} << true << 5;
    QTest::newRow("volume down, 3 ticks without a timer")
        << 0x1100250 << 3 << false << L{"base 1100250 down"} << false << 3;
    // A key without a long press is not even counted: after 12 ticks the count is 0 and the timer
    // still runs.
    QTest::newRow("another key") << 0x1100252 << 12 << true << L{} << true << 0;
}

// Plays the host's part: it sets the held key directly and delivers the ticks one by one, without
// waiting for real time.
void tst_KeyHandlers::longPress()
{
    QFETCH(int, key);
    QFETCH(int, ticks);
    QFETCH(bool, withTimer);
    QFETCH(QStringList, effects);
    QFETCH(bool, timerRunning);
    QFETCH(int, count);

    // The host's timer, as the demo host makes it.
    QTimer timer;
    timer.setInterval(250);
    QVERIFY(connect(&timer, SIGNAL(timeout()), m_control, SLOT(longPressTimerSlot())));
    timer.start();
    // The control may stop the timer through this pointer. Left null, it has to manage without,
    // which the rows "without a timer" test.
    if (withTimer)
        m_control->mLongPressTimer = &timer;
    m_control->mLongPressKey = key;

    // Ticks come while the timer runs; the null-timer rows tick by hand.
    // Each tick is the timer's 250 ms on the clock, as on the unit: the key
    // filter sees the long-press keys that far apart, whatever the machine.
    panekit::Clock::setCurrentMSecsSinceEpoch(1700000000000);
    // The clock moves before each tick. The two menu long presses of an 18-tick row are then 9
    // times 250 ms, or 2250 ms, apart for the key filter.
    for (int i = 0; i < ticks; ++i) {
        panekit::Clock::advance(timer.interval());
        if (!withTimer)
            m_control->longPressTimerSlot();
        else if (timer.isActive())
            QVERIFY(pk::fireTimer(&timer));
    }

    QCOMPARE(m_effects.join(QLatin1String(" | ")), effects.join(QLatin1String(" | ")));
    // Without the pointer the control cannot stop this timer, so its state would say nothing.
    if (withTimer)
        QCOMPARE(timer.isActive(), timerRunning);
    QCOMPARE(int(m_control->mLongPressCount), count);
}

PK_TEST_MAIN(tst_KeyHandlers)
#include "tst_keyhandlers.moc"
