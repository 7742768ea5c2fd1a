// The controller's key dispatch: what each MCU key does in the state that
// matters to it.

#include "pktest.h"

#include "keystate.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

// Checks what the controller's handleMcuKey does with one key and value in a given state. Signals
// connected once in initTestCase and a record listener set in init both append to m_effects, so
// signals and activity starts appear there in the order they happen. A data row names a state in
// words, applyState sets it, the key goes straight to the handler, and the list is compared with
// the row's. init resets the world and empties the list before each row. Only
// keyPathThroughTheFilter enters by way of the filter.
class tst_KeyDispatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dispatch_data();
    void dispatch();
    void handlerKeysStayOffTheSource_data();
    void handlerKeysStayOffTheSource();
    void setupAutoTestKey_data();
    void setupAutoTestKey();
    void subwooferTestKey_data();
    void subwooferTestKey();
    void keysThatSetState();
    void keyPathThroughTheFilter();

private:
    // Sets the state a row names; false for a word it does not know.
    bool applyState(const QStringList &state);
    static QString down(bool pressed) { return pressed ? QStringLiteral("down") : QStringLiteral("up"); }
    // No prefix is added, so 0x1100250 reads "1100250" in the rows. The source, dtv and ipod
    // effects print their keys in decimal instead.
    static QString hex(int key) { return QString::number(key, 16); }

    BaseControl *m_control = nullptr;
    // Filled by the lambdas of initTestCase and the listener of init; the tests compare it as a
    // whole, so an extra or misplaced effect fails the row.
    QStringList m_effects;
};

void tst_KeyDispatch::initTestCase()
{
    // The connections below are made once for the whole run. Made in init, they would pile up and
    // record one signal several times.
    m_control = BaseControl::getInstance();

    // Everything a key can do, in the order it happens.
    QVERIFY(connect(m_control, &BaseControl::baseKeyEvent, this,
                    [this](int key, bool pressed) { m_effects << "base " + hex(key) + ' ' + down(pressed); }));
    QVERIFY(connect(m_control, &BaseControl::androidautoKeyDispatch, this,
                    [this](int key, bool pressed) { m_effects << "aa " + hex(key) + ' ' + down(pressed); }));
    QVERIFY(connect(m_control, &BaseControl::carplayKeyDispatch, this,
                    [this](int key, bool pressed) { m_effects << "cp " + hex(key) + ' ' + down(pressed); }));
    QVERIFY(connect(m_control, &BaseControl::mcyKeyToCurSource, this,
                    [this](int key, int val) { m_effects << QStringLiteral("source %1 %2").arg(key).arg(val); }));
    QVERIFY(connect(m_control, &BaseControl::dtvKeyDispatch, this,
                    [this](int key, int val) { m_effects << QStringLiteral("dtv %1 %2").arg(key).arg(val); }));
    QVERIFY(connect(m_control, &BaseControl::ipodKeyDispatch, this,
                    [this](int key, int val) { m_effects << QStringLiteral("ipod %1 %2").arg(key).arg(val); }));
    QVERIFY(connect(m_control, &BaseControl::promtMessageSgl, this,
                    [this](const QString &text) { m_effects << "prompt " + text; }));
}

void tst_KeyDispatch::init()
{
    // The reset comes first, because the flags, the module lookup and the empty effect list below
    // all build on a fresh world.
    pk::resetWorld();
    // The filter remembers keys between calls, so a key left from an earlier test could otherwise
    // affect the one keyPathThroughTheFilter sends.
    BaseControl::resetKeyFilter();
    m_control->mFakePowerOff = false;
    m_control->mTFTStandby = false;
    // If this fails, Qt Test skips the test function, so no row runs against a controller that
    // lacks its information module by accident.
    QVERIFY(m_control->checkspInfo());
    m_effects.clear();
    // Only activity starts become effects; audio and settings calls stay in the record for
    // subwooferTestKey to query. A true second argument adds " flag", which no row expects, so
    // such a start fails the comparison.
    standin::Record::setListener([this](const standin::Call &call) {
        if (call.source == QLatin1String("activity") && call.name == QLatin1String("startActivity")) {
            const bool flag = call.args.value(1).toBool();
            m_effects << "start " + call.args.value(0).toString() + (flag ? " flag" : "");
        }
    });
}

void tst_KeyDispatch::cleanup()
{
    // The listener captures this object, so it is removed before the restoring steps below and
    // cannot add effects after the test.
    standin::Record::setListener({});
    m_control->mFakePowerOff = false;
    m_control->mTFTStandby = false;
    // A row without the information module leaves the controller without it.
    InfoModuleStandin::install();
    // Must follow the install above, since this call makes the controller look for the module
    // again. The result is not checked here because init verifies it before the next row.
    m_control->checkspInfo();
    PK_VERIFY_NO_LEAKS();
}

bool tst_KeyDispatch::applyState(const QStringList &state)
{
    return applyKeyState(m_control, state);
}

// Neighbouring rows mostly differ in one state word or in the value, which pins down the guard
// that decides the outcome. When adding a guard, add such a pair.
void tst_KeyDispatch::dispatch_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("val");
    QTest::addColumn<QStringList>("state");
    // The exact effects in order; an empty list means that none of the watched signals and no
    // activity start may occur.
    QTest::addColumn<QStringList>("effects");

    using L = QStringList;

    // Volume keys become the framework's value keys, pressed and released.
    QTest::newRow("16 volume down") << 16 << 1 << L{} << L{"base 1100250 down", "base 1100250 up"};
    QTest::newRow("80 volume down") << 80 << 1 << L{} << L{"base 1100250 down", "base 1100250 up"};
    QTest::newRow("17 volume up") << 17 << 1 << L{} << L{"base 1100251 down", "base 1100251 up"};
    // Sent with value 0, yet the result is still a full press and release: this key acts whatever
    // the value, unlike the source keys.
    QTest::newRow("81 volume up") << 81 << 0 << L{} << L{"base 1100251 down", "base 1100251 up"};

    // The source-start guard and the source in front, on the setup key.
    QTest::newRow("24 starts setup") << 24 << 1 << L{"canStart"} << L{"start setup"};
    // Without "canStart" the same press that starts setup in the row above has no effect, not even
    // a prompt.
    QTest::newRow("24 before sources can start") << 24 << 1 << L{} << L{};
    QTest::newRow("24 while reversing") << 24 << 1 << L{"canStart", "reversing"} << L{};
    QTest::newRow("24 during a call") << 24 << 1 << L{"canStart", "call=3"} << L{};
    // With setup already in front a release is ignored, while the press in the next row starts it
    // again.
    QTest::newRow("24 setup in front, release") << 24 << 0 << L{"canStart", "front=21"} << L{};
    QTest::newRow("24 setup in front, press") << 24 << 1 << L{"canStart", "front=21"} << L{"start setup"};
    // Home showing cancels the "in front" state, so even a release starts setup.
    QTest::newRow("24 setup in front, home showing") << 24 << 0 << L{"canStart", "front=21", "home"} << L{"start setup"};
    // Being the audio source is not enough to count as in front; compare with the ignored release
    // under "front=21".
    QTest::newRow("24 setup only the audio source") << 24 << 0 << L{"canStart", "audio=21"} << L{"start setup"};

    // Source keys and their prompts.
    QTest::newRow("84 card") << 84 << 1 << L{"canStart", "sd"} << L{"start card"};
    QTest::newRow("84 no card") << 84 << 1 << L{"canStart"} << L{"prompt No Device"};
    QTest::newRow("84 card in front, release") << 84 << 0 << L{"canStart", "sd", "front=7"} << L{};
    QTest::newRow("84 card in front, press") << 84 << 1 << L{"canStart", "sd", "front=7"} << L{"start card"};
    // A missing card normally brings the prompt of the "84 no card" row. Its absence here shows
    // that the call guard is applied before the device check.
    QTest::newRow("84 no card during a call") << 84 << 1 << L{"canStart", "call=2"} << L{};
    QTest::newRow("88 disc") << 88 << 1 << L{"canStart", "disc"} << L{"start disc"};
    QTest::newRow("88 no disc") << 88 << 1 << L{"canStart"} << L{"prompt No Disc"};
    QTest::newRow("88 disc in front, release") << 88 << 0 << L{"canStart", "disc", "front=1"} << L{};
    QTest::newRow("90 iPod") << 90 << 1 << L{"canStart", "ipod"} << L{"start ipod"};
    QTest::newRow("90 no iPod") << 90 << 1 << L{"canStart"} << L{"prompt No Device"};
    QTest::newRow("119 AV in") << 119 << 1 << L{"canStart"} << L{"start auxin"};
    QTest::newRow("119 AV in while reversing") << 119 << 1 << L{"canStart", "reversing"} << L{};
    QTest::newRow("221 BT music") << 221 << 1 << L{"canStart", "info=btMusicMode", "a2dp"} << L{"start btMusicMode"};
    QTest::newRow("221 BT music without A2DP")
        << 221 << 1 << L{"canStart", "info=btMusicMode"} << L{"prompt BT Audio is not connected yet"};
    // Together with the row above, this shows that both the mode and A2DP are needed; each row
    // leaves out one of them.
    QTest::newRow("221 BT music mode off") << 221 << 1 << L{"canStart", "a2dp"} << L{"prompt BT Audio is not connected yet"};
    QTest::newRow("221 without the information module")
        << 221 << 1 << L{"canStart", "a2dp", "info=btMusicMode", "noInfo"} << L{"prompt BT Audio is not connected yet"};
    // Neither the mode nor A2DP is set, yet no prompt appears: a release with BT music in front
    // ends before the connection is looked at.
    QTest::newRow("221 BT music in front, release") << 221 << 0 << L{"canStart", "front=56"} << L{};

    // The DAB key toggles between DAB and the radio.
    QTest::newRow("195 from the radio") << 195 << 1 << L{"canStart", "front=0"} << L{"start dab"};
    QTest::newRow("195 from DAB") << 195 << 1 << L{"canStart", "front=27"} << L{"start radio"};
    // Home showing makes DAB count as not in front, so the key starts DAB again and does not
    // toggle to the radio.
    QTest::newRow("195 from DAB, home showing") << 195 << 1 << L{"canStart", "front=27", "home"} << L{"start dab"};
    QTest::newRow("195 before sources can start") << 195 << 1 << L{} << L{};

    // The projection voice key.
    QTest::newRow("66 Android Auto press") << 66 << 1 << L{"info=AndroidAuto"} << L{"aa 110022e down"};
    QTest::newRow("66 Android Auto before CarPlay")
        << 66 << 0 << L{"info=AndroidAuto", "info=carplay"} << L{"aa 110022e up"};
    // Both 0 and 128 act as a release for this key, 1 as a press; another value such as 2 is
    // dropped, as the next row shows.
    QTest::newRow("66 CarPlay release 128") << 66 << 128 << L{"info=carplay"} << L{"cp 110022e up"};
    QTest::newRow("66 CarPlay other value") << 66 << 2 << L{"info=carplay"} << L{};
    QTest::newRow("66 no projection") << 66 << 1 << L{} << L{};

    // Guards before the table.
    QTest::newRow("any key during an update") << 84 << 1 << L{"updating", "canStart", "sd"} << L{};
    QTest::newRow("other key during an update") << 33 << 1 << L{"updating", "audio=6"} << L{};
    // Audio source 6 would receive this key when awake, as the next row shows; in standby the key
    // is used up and nothing is handed on.
    QTest::newRow("54 in standby only wakes") << 54 << 1 << L{"standby", "audio=6"} << L{};
    QTest::newRow("54 awake goes to the source") << 54 << 1 << L{"audio=6"} << L{"source 54 1", "dtv 54 1"};
    QTest::newRow("17 in standby still acts") << 17 << 1 << L{"standby"} << L{"base 1100251 down", "base 1100251 up"};
    // A source is set on purpose: if the key were handed over, "source 200 1" and "dtv 200 1"
    // would appear.
    QTest::newRow("unnamed keys do nothing: 200") << 200 << 1 << L{"audio=6"} << L{};
    QTest::newRow("unnamed keys do nothing: 89") << 89 << 0 << L{"audio=6"} << L{};

    // Hand-over to the current source.
    QTest::newRow("33 to DTV") << 33 << 1 << L{"audio=6"} << L{"source 33 1", "dtv 33 1"};
    QTest::newRow("33 to iPod") << 33 << 0 << L{"audio=9"} << L{"source 33 0", "ipod 33 0"};
    QTest::newRow("33 to the radio") << 33 << 1 << L{"audio=0"} << L{"source 33 1"};
    QTest::newRow("33 during a call") << 33 << 1 << L{"audio=6", "call=3"} << L{};
    QTest::newRow("165 during a call") << 165 << 0 << L{"audio=53", "call=4"} << L{};
    // This key reaches CarPlay untranslated and follows the value: 1 is down, 128 is up, and 2
    // sends no CarPlay key, although the general signal still goes out.
    QTest::newRow("7 to CarPlay, press") << 7 << 1 << L{"audio=53"} << L{"source 7 1", "cp 7 down"};
    QTest::newRow("7 to CarPlay, 128") << 7 << 128 << L{"audio=53"} << L{"source 7 128", "cp 7 up"};
    QTest::newRow("7 to CarPlay, other value") << 7 << 2 << L{"audio=53"} << L{"source 7 2"};
    QTest::newRow("3 to CarPlay, press") << 3 << 1 << L{"audio=53"} << L{"source 3 1"};
    // A translated key acts on value 0 only and then sends a whole press and release. Its press
    // and even value 128 reach just the general signal, unlike key 7, where 128 counts as a
    // release.
    QTest::newRow("3 to CarPlay, release")
        << 3 << 0 << L{"audio=53"} << L{"source 3 0", "cp 1100268 down", "cp 1100268 up"};
    QTest::newRow("3 to CarPlay, 128") << 3 << 128 << L{"audio=53"} << L{"source 3 128"};
    QTest::newRow("165 to CarPlay, release")
        << 165 << 0 << L{"audio=53"} << L{"source 165 0", "cp 1100268 down", "cp 1100268 up"};
    QTest::newRow("4 to Android Auto, release")
        << 4 << 0 << L{"audio=52"} << L{"source 4 0", "aa 1100269 down", "aa 1100269 up"};
    QTest::newRow("63 to Android Auto, release")
        << 63 << 0 << L{"audio=52"} << L{"source 63 0", "aa 1100231 down", "aa 1100231 up"};
    QTest::newRow("62 to Android Auto, press") << 62 << 1 << L{"audio=52"} << L{"source 62 1"};

    // Next and previous answer and end calls.
    QTest::newRow("3 answers a CarPlay call")
        << 3 << 1 << L{"info=cpPhoneCallState", "cpCall=2", "audio=53"} << L{"cp 1100234 down", "cp 1100234 up"};
    // Audio source 6 is current, yet the key goes to CarPlay, so the call state decides here and
    // not the source.
    QTest::newRow("4 ends a CarPlay call")
        << 4 << 1 << L{"info=cpPhoneCallState", "cpCall=4", "audio=6"} << L{"cp 1100243 down", "cp 1100243 up"};
    // Without a "cpCall" word the key falls through to the normal hand-over to the current source.
    QTest::newRow("3 with an idle CarPlay call state")
        << 3 << 1 << L{"info=cpPhoneCallState", "audio=6"} << L{"source 3 1", "dtv 3 1"};
    // The empty list shows only that nothing is handed on or started; what the key does to the
    // call itself is not checked here.
    QTest::newRow("3 during a Bluetooth call") << 3 << 1 << L{"call=2", "audio=6"} << L{};
    QTest::newRow("4 during a Bluetooth call") << 4 << 0 << L{"call=4", "audio=6"} << L{};
}

void tst_KeyDispatch::dispatch()
{
    QFETCH(int, key);
    QFETCH(int, val);
    QFETCH(QStringList, state);
    QFETCH(QStringList, effects);

    // An unknown state word fails the row here, with the words in the message, so a typing error
    // cannot pass as an untested state.
    QVERIFY2(applyState(state), qPrintable(state.join(QLatin1Char(' '))));
    // Called directly, so the filter's repeat window does not matter to rows that send the same
    // key one after another.
    m_control->handleMcuKey(key, val);
    QCOMPARE(m_effects, effects);
}

void tst_KeyDispatch::handlerKeysStayOffTheSource_data()
{
    QTest::addColumn<int>("key");

    // Keys with a handler of their own are never handed on as themselves,
    // whatever their handler does.
    const int keys[] = {1, 5, 6, 15, 22, 31, 70, 78, 86, 87, 91, 93, 114, 122, 123, 124,
                        125, 129, 138, 139, 159, 189, 190, 194, 198, 199, 220};
    for (int key : keys)
        QTest::newRow(qPrintable(QString::number(key))) << key;
}

void tst_KeyDispatch::handlerKeysStayOffTheSource()
{
    QFETCH(int, key);

    // With source 6 current, a key that was wrongly handed on would show up as "source 5 1" or
    // "dtv 5 1".
    QVERIFY(applyState({QStringLiteral("canStart"), QStringLiteral("audio=6")}));
    m_control->handleMcuKey(key, 1);
    // The spaces on both sides match the key and not the value: for key 1, "source 1 1" matches,
    // while "source 31 1" does not, because its last 1 has no space after it.
    const QString self = QStringLiteral(" %1 ").arg(key);
    for (const QString &effect : qAsConst(m_effects)) {
        QVERIFY2(!(effect.startsWith(QLatin1String("source")) || effect.startsWith(QLatin1String("dtv")))
                     || !effect.contains(self),
                 qPrintable(effect));
    }
}

void tst_KeyDispatch::setupAutoTestKey_data()
{
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<int>("param");

    QTest::newRow("from another source") << QStringList{"cur=0"} << QStringList{"start setup"} << 252;
    // No start is made, so the start parameter must still be 0 and not the 252 that a start leaves
    // behind.
    QTest::newRow("setup in front") << QStringList{"cur=21"} << QStringList{} << 0;
    QTest::newRow("setup in front, home showing") << QStringList{"cur=21", "home"} << QStringList{"start setup"} << 252;
}

void tst_KeyDispatch::setupAutoTestKey()
{
    QFETCH(QStringList, state);
    QFETCH(QStringList, effects);
    QFETCH(int, param);

    QVERIFY(applyState(state));
    m_control->handleMcuKey(144, 1);
    QCOMPARE(m_effects, effects);
    QCOMPARE(AppData::GetInstance()->getStartActivityParam(), param);
}

void tst_KeyDispatch::subwooferTestKey_data()
{
    // An invalid QVariant leaves the setting unsaved, which lets a row test the default gain.
    QTest::addColumn<QVariant>("gain");
    QTest::addColumn<bool>("audioService");
    QTest::addColumn<QList<int>>("vals");
    QTest::addColumn<QStringList>("audioCalls");
    QTest::addColumn<bool>("subwooferOn");
    QTest::addColumn<int>("parkingSaves");
    QTest::addColumn<bool>("parking");

    const QString getFilter = QStringLiteral("audio getFilter(5)");
    const QString on = QStringLiteral("audio setSubWooferStatus(true)");
    const QString off = QStringLiteral("audio setSubWooferStatus(false)");

    // The second press repeats none of the audio calls but does save the parking setting again,
    // hence two saves.
    QTest::newRow("on twice: filter set once") << QVariant(6) << true << QList<int>{1, 1}
                                               << QStringList{getFilter, "audio setFilter(5, 6, 0, 0)", on} << true << 2
                                               << true;
    // An out-of-range gain is replaced by 0 and not limited to the nearest bound: 20 gives
    // setFilter(5, 0, 0, 0).
    QTest::newRow("gain out of range counts as 0")
        << QVariant(20) << true << QList<int>{1} << QStringList{getFilter, "audio setFilter(5, 0, 0, 0)", on} << true << 1
        << true;
    QTest::newRow("lowest gain kept") << QVariant(-12) << true << QList<int>{1}
                                      << QStringList{getFilter, "audio setFilter(5, -12, 0, 0)", on} << true << 1 << true;
    QTest::newRow("default gain") << QVariant() << true << QList<int>{1}
                                  << QStringList{getFilter, "audio setFilter(5, 0, 0, 0)", on} << true << 1 << true;
    QTest::newRow("on, then off") << QVariant(3) << true << QList<int>{1, 0}
                                  << QStringList{getFilter, "audio setFilter(5, 3, 0, 0)", on, off} << false << 2 << false;
    // Nothing is sent to the audio service when the subwoofer is already off, but the parking
    // setting is still saved once.
    QTest::newRow("off while off") << QVariant(3) << true << QList<int>{0} << QStringList{} << false << 1 << false;
    // The settings are written even when the audio service is absent; only the audio calls are
    // missing.
    QTest::newRow("no audio service") << QVariant(3) << false << QList<int>{1} << QStringList{} << true << 1 << true;
}

void tst_KeyDispatch::subwooferTestKey()
{
    QFETCH(QVariant, gain);
    QFETCH(bool, audioService);
    QFETCH(QList<int>, vals);
    QFETCH(QStringList, audioCalls);
    QFETCH(bool, subwooferOn);
    QFETCH(int, parkingSaves);
    QFETCH(bool, parking);

    if (gain.isValid())
        DataSaveControl::saveSettingData(SetupStrIdConst::setupSubwooferGain, gain);
    AudioControl::testSetAvailable(audioService);
    // Drops what the setup above recorded, so the calls examined below come from the keys alone.
    standin::Record::clear();

    for (int val : qAsConst(vals))
        m_control->handleMcuKey(120, val);

    QStringList calls;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("audio")))
        calls << call.toString();
    QCOMPARE(calls, audioCalls);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupSubwooferState).toBool(), subwooferOn);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupParking).toBool(), parking);
    int saves = 0;
    // Counts writes, which the final value cannot show: two presses leave the same value but must
    // save it twice. Saves of other settings are skipped by their first argument.
    for (const standin::Call &call : standin::Record::of(QStringLiteral("settings"), QStringLiteral("saveSettingData")))
        saves += call.args.value(0).toString() == SetupStrIdConst::setupParking ? 1 : 0;
    QCOMPARE(saves, parkingSaves);
    QVERIFY(m_effects.isEmpty());
}

void tst_KeyDispatch::keysThatSetState()
{
    AppData *data = AppData::GetInstance();

    // The value is stored as it comes, so each key here uses a number that a plain on or off could
    // not produce.
    m_control->handleMcuKey(68, 3);
    QCOMPARE(data->getStartPasswordParam(), 3);
    m_control->handleMcuKey(194, 2);
    QCOMPARE(data->get_turnlightState(), 2);
    QVERIFY(m_effects.isEmpty());
}

void tst_KeyDispatch::keyPathThroughTheFilter()
{
    // The host's door leads to the dispatch: the constructor's connection.
    QVERIFY(applyState({QStringLiteral("canStart"), QStringLiteral("sd")}));
    // The list is checked right after this call without an event loop, so the whole path from
    // filter to activity start has to run synchronously.
    m_control->sendMcuKeyPressedSignal(84, 1);
    QCOMPARE(m_effects, QStringList{QStringLiteral("start card")});
}

PK_TEST_MAIN(tst_KeyDispatch)
#include "tst_keydispatch.moc"
