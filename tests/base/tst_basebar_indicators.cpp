// Status bar indicators: the information module's entries, radio and
// climate values, titles, clock, mute, Bluetooth levels, notices, the
// steering-remote battery and the tyre warning.

#include "pktest.h"

#include "barfixture.h"
#include "tests/dialog/formcheck.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "dialog/commessage/commessage.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "services/audiocontrol.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxrollingtext.h"

#include <QPixmapCache>
#include <QRegularExpression>
#include <QSignalSpy>

using barfixture::child;
using barfixture::HostBar;
using barfixture::timersOf;

namespace {

// The bars built in these tests share this geometry, 136 wide and 768 tall, so a difference
// between two results cannot come from the bar's size.
const QRect kBarRect(0, 0, 136, 768);

// Emits the module's change signal by hand instead of going through setSysState(). The tests check
// the bar right after this returns, so they count on the bar's handler running inside the emit.
void entry(const char *key, const QVariant &value)
{
    emit InfoModuleStandin::infoModule()->entryChangedSig(QLatin1String(key), value);
}

// Hidden is tested first, since a hidden button still has a down state that would be reported
// otherwise. isHidden() looks at the button's own state, so the answer does not depend on the bar
// being on screen.
QString pressedShown(KxIconButton *button)
{
    if (button->isHidden())
        return QStringLiteral("hidden");
    return QLatin1String(button->isDown() ? "pressed" : "released");
}

} // namespace

// Tests build their own bar on the stack, but the information module, AppData, the audio service
// and the two BaseBar statics live for the whole process. A test therefore sets that shared state
// before the step that reads it, often before the bar is constructed, and leaves the reset to
// init().
class TestBaseBarIndicators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The clock rows are computed in UTC. With another local zone, 14:05 would appear on the
        // bar as a different hour.
        qputenv("TZ", "UTC");
    }
    void init()
    {
        pk::resetWorld();
        // These statics outlive the bar that wrote them. Without this, the mute and the level 12
        // left by volumeChangedSetsTheShared() could show the mute icon on the next test's bar.
        BaseBar::s_gBasebarMute = false;
        BaseBar::s_gBasebarVolVal = 0;
    }
    // By now the test's local bar has been destroyed, so the leak check does not meet objects that
    // are still in use.
    void cleanup()
    {
        PK_VERIFY_NO_CONNECT_WARNINGS();
        PK_VERIFY_NO_LEAKS();
    }

    // start and flags are sets of BarState bits, before and after the entry. sysStates names the
    // module states that are still on when the entry arrives.
    void phoneEntries_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QStringList>("sysStates");
        QTest::addColumn<int>("flags");

        // 0x48 is 0x40 with 0x8. The entry sets 0x20 and clears 0x40, which gives 0x28.
        QTest::newRow("carplay clears Android Auto") << 0x48 << "carplay" << true << QStringList() << 0x28;
        // The two projections are not treated alike: here 0x40 is added to 0x28 and 0x20 stays
        // set, giving 0x68.
        QTest::newRow("AndroidAuto keeps CarPlay") << 0x28 << "AndroidAuto" << true << QStringList() << 0x68;
        QTest::newRow("autolink") << 0x8 << "autolink" << true << QStringList() << 0x88;
        // An entry that goes off clears its own bit: 0xA without 0x2 is 0x8.
        QTest::newRow("iosmirror off") << 0xA << "iosmirror" << false << QStringList() << 0x8;
        QTest::newRow("airplay") << 0x8 << "airplay" << true << QStringList() << 0x208;
        // btphone and btMusicMode share bit 0x100. One of them going off clears it if the other is
        // not on in the module, so 0x108 stays here and becomes 0x8 in the next row.
        QTest::newRow("btphone off, music still on") << 0x108 << "btphone" << false << QStringList{"btMusicMode"} << 0x108;
        QTest::newRow("btphone off") << 0x108 << "btphone" << false << QStringList() << 0x8;
        QTest::newRow("btMusicMode off, phone still on") << 0x108 << "btMusicMode" << false << QStringList{"btphone"} << 0x108;
        QTest::newRow("other key refreshes only") << 0x28 << "airCircle" << true << QStringList() << 0x28;
    }

    void phoneEntries()
    {
        QFETCH(int, start);
        QFETCH(QString, key);
        QFETCH(bool, value);
        QFETCH(QStringList, sysStates);
        QFETCH(int, flags);
        BaseBar bar(kBarRect);
        // The stored states must be in place before the entry is sent, because the result for one
        // Bluetooth key depends on whether the other is still on.
        for (const QString &s : sysStates)
            InfoModuleStandin::infoModule()->setSysState(s, true);
        // A new bar already has bit 0x8 set. Clearing the ten bits 0x1 to 0x200 (together 0x3FF)
        // and then writing them one by one leaves exactly the start value.
        bar.setState(BaseBar::BarState(0x3FF), false);
        for (int bit = 1; bit <= 0x200; bit <<= 1)
            bar.setState(BaseBar::BarState(bit), start & bit);
        entry(qPrintable(key), value);
        QCOMPARE(bar.state(), flags);
        // The Bluetooth icon follows bit 0x100 alone: 0x108 shows bt-on.png and 0x8 shows
        // bt-off.png.
        QCOMPARE(child<KxDisLabel>(&bar, "btLab")->icon(),
                 QString(flags & 0x100 ? ":/basebar_images/bt-on.png" : ":/basebar_images/bt-off.png"));
    }

    void disabledActivityIsDropped()
    {
        BaseBar bar(kBarRect);
        bar.setDisActivity(QStringLiteral("carplay"));
        entry("carplay", true);
        // 0x8 is the state of a new bar. Had the entry been accepted, 0x20 would have been added
        // and the state would be 0x28.
        QCOMPARE(bar.state(), 0x8);
    }

    void volumeEntryThenRefresh()
    {
        // The audio flag and the service's availability are both set before the bar exists, so
        // that its refresh can take the mute from the audio service.
        AppData::GetInstance()->setAudioInitOK(true);
        AudioControl::testSetAvailable(true);
        AudioControl::testSetMute(false);
        BaseBar bar(kBarRect);
        QSignalSpy mute(&bar, SIGNAL(SendAdditionalMuteState(bool)));
        // The entry handler refreshes at once, and the audio service says
        // it is not muted: the icon is gone again.
        entry("volume", true);
        // The signal still goes out once with the entry's value, true, although the refresh has
        // already hidden the icon again.
        QCOMPARE(mute.count(), 1);
        QCOMPARE(mute.at(0).at(0).toBool(), true);
        QVERIFY(child<QWidget>(&bar, "muteBtn")->isHidden());
        QCOMPARE(AppData::GetInstance()->muteState(), false);

        // Now the service agrees with the entry, so the same refresh leaves the icon up and the
        // shared mute state on.
        AudioControl::testSetMute(true);
        entry("volume", true);
        QVERIFY(!child<QWidget>(&bar, "muteBtn")->isHidden());
        QCOMPARE(AppData::GetInstance()->muteState(), true);
    }

    void volumeChangedSetsTheShared()
    {
        BaseBar bar(kBarRect);
        QSignalSpy mute(&bar, SIGNAL(SendAdditionalMuteState(bool)));
        // The level is the low byte of the value: 0x10C is 268, and its low byte 0x0C is 12.
        emit InfoModuleStandin::infoModule()->volumeChanged(QStringLiteral("media"), 0x10C, true);
        QCOMPARE(int(BaseBar::s_gBasebarVolVal), 12);
        QVERIFY(BaseBar::s_gBasebarMute);
        QVERIFY(!child<QWidget>(&bar, "muteBtn")->isHidden());
        QCOMPARE(mute.count(), 1);
        // A bar built now keeps the icon the first one learnt.
        AppData::GetInstance()->setMuteState(true);
        BaseBar next(kBarRect);
        // No volume signal has been sent since this bar was built, so the icon can come only from
        // state it read while being constructed.
        QVERIFY(!child<QWidget>(&next, "muteBtn")->isHidden());
    }

    // The expected text gives the three buttons in the order TA, TP, ST, as pressedShown() words
    // them.
    void radioState_data()
    {
        QTest::addColumn<uint>("state");
        QTest::addColumn<int>("homeBar");
        QTest::addColumn<int>("dabOrFm");
        QTest::addColumn<QString>("expected"); // TA TP ST

        QTest::newRow("0xE on the main bar") << 0xEu << 0 << 0 << "pressed pressed hidden";
        // The value is the same as in the row above and only the bar's place differs: TP stays
        // hidden on this bar, while TA is unaffected.
        QTest::newRow("0xE on a module view's bar") << 0xEu << 0xFFFF << 0 << "pressed hidden hidden";
        QTest::newRow("0xA on FM") << 0xAu << 0 << 0 << "pressed hidden hidden";
        // With the same 0xA, the source decides how TA looks: pressed on FM, released on DAB.
        QTest::newRow("0xA on DAB") << 0xAu << 0 << 1 << "released hidden hidden";
        // The one value here with bit 0x1 set, and the one that shows ST.
        QTest::newRow("0x5") << 0x5u << 0 << 0 << "hidden released pressed";
        QTest::newRow("0") << 0u << 0 << 0 << "hidden hidden hidden";
    }

    void radioState()
    {
        QFETCH(uint, state);
        QFETCH(int, homeBar);
        QFETCH(int, dabOrFm);
        QFETCH(QString, expected);
        AppData::GetInstance()->setDabOrFmSrc(dabOrFm);
        HostBar bar(kBarRect, nullptr, homeBar);
        entry("radioState", state);
        // The three buttons are joined into one string, so a failure shows the whole group at
        // once.
        const QString actual = QStringList{pressedShown(child<KxIconButton>(&bar, "TABtn")),
                                           pressedShown(child<KxIconButton>(&bar, "TPBtn")),
                                           pressedShown(child<KxIconButton>(&bar, "STBtn"))}
                                   .join(' ');
        QCOMPARE(actual, expected);
    }

    // Values are tenths of a degree, printed with one decimal: 225 is 22.5 and -50 is -5.0. Only
    // the exact values 1270 and 1275 turn into LO and HI, so 1271, which lies between them, is
    // printed as a number.
    void temperatures_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("text");
        QTest::newRow("1270") << 1270 << "LO";
        QTest::newRow("1275") << 1275 << "HI";
        QTest::newRow("1271") << 1271 << QString::fromUtf8("127.1°C");
        QTest::newRow("-50") << -50 << QString::fromUtf8("-5.0°C");
        QTest::newRow("225") << 225 << QString::fromUtf8("22.5°C");
    }

    void temperatures()
    {
        QFETCH(int, tenths);
        QFETCH(QString, text);
        HostBar bar(kBarRect);
        entry("airLeftTemperature", tenths);
        entry("airRightTemperature", tenths);
        // The left value is a label and the right one a button with its own text, so both are
        // checked for the same wording.
        QCOMPARE(child<QLabel>(&bar, "LTemperature")->text(), text);
        QCOMPARE(child<KxIconButton>(&bar, "right_temperature_btn")->displayText(), text);
    }

    void climateAndCharger()
    {
        HostBar bar(kBarRect);
        entry("airWingSpeed", 5);
        entry("airBlowerDirection", 2);
        entry("wirelesscharge", 1);
        QCOMPARE(child<KxMultipleButton>(&bar, "wind")->currentValue(), 5);
        QCOMPARE(child<KxMultipleButton>(&bar, "Blower")->currentValue(), 2);
        // The value 1 must leave the charger button hidden, unlike the two climate values, which
        // are passed straight on to their buttons.
        QVERIFY(child<QWidget>(&bar, "Qi_btn")->isHidden());
    }

    // The expected titles have the form context|text that the translator gives. A title set
    // without translation, or under another context, would not match.
    void titles_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("title");
        QTest::newRow("radio") << 0 << "BaseBar|Radio";
        QTest::newRow("AV in") << 5 << "BaseBar|AV In";
        // This source shows a logo in titleBkg in place of text, so its title is empty.
        QTest::newRow("SiriusXM") << 8 << "";
        QTest::newRow("USB") << 10 << "BaseBar|USB";
        QTest::newRow("aux-in") << 12 << "BaseBar|Aux-In";
        QTest::newRow("Android Auto") << 52 << "BaseBar|Android Auto";
        QTest::newRow("CarPlay") << 53 << "BaseBar|Apple CarPlay";
        QTest::newRow("BT music") << 56 << "BaseBar|BT Music";
        QTest::newRow("other") << 21 << "BaseBar|Sources";
    }

    void titles()
    {
        QFETCH(int, source);
        QFETCH(QString, title);
        QPixmap logo(200, 50);
        logo.fill(Qt::red);
        // The cache entry gives the bar a logo of a known size. The picture is 200 by 50 and must
        // come out as 122 by 30, which shows that it was scaled.
        QPixmapCache::insert(QStringLiteral(":/images/SiriusXM_LOGO2.png"), logo);
        AppData::GetInstance()->setCurAudioSource(source);
        BaseBar bar(kBarRect);
        formcheck::ContextTranslator translator;
        // Installed after the bar is built and removed right after the call, so a title with the
        // context prefix must have been set by setTitleLab().
        QCoreApplication::installTranslator(&translator);
        bar.setTitleLab();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(child<KxRollingText>(&bar, "titleLab")->text(), title);
        auto *titleBkg = child<QLabel>(&bar, "titleBkg");
        QCOMPARE(titleBkg->isHidden(), source != 8);
        if (source == 8)
            QCOMPARE(titleBkg->pixmap(Qt::ReturnByValue).size(), QSize(122, 30));
        // The pixmap cache belongs to the process, so the red test logo would otherwise outlast
        // this row.
        QPixmapCache::clear();
    }

    void currentTitle()
    {
        BaseBar bar(kBarRect);
        auto *title = child<KxRollingText>(&bar, "titleLab");
        bar.setCurrentTitle(QStringLiteral("FM 1"), 30);
        QCOMPARE(title->text(), QStringLiteral("FM 1"));
        QCOMPARE(title->font().pointSize(), 30);
        // An empty title is ignored as a whole: the size 12 is not applied either, and "FM 1"
        // stays at 30 points.
        bar.setCurrentTitle(QString(), 12);
        QCOMPARE(title->text(), QStringLiteral("FM 1"));
        QCOMPARE(title->font().pointSize(), 30);
    }

    void clock_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<bool>("twentyFour");
        QTest::addColumn<QString>("text");
        const uint afternoon = QDateTime(QDate(2026, 7, 3), QTime(14, 5), Qt::UTC).toTime_t();
        // 3600 seconds is one o'clock on the first day of 1970, a clock that has not been set, so
        // the label keeps its placeholder.
        QTest::newRow("1970 keeps the placeholder") << 3600u << false << "11:55 PM";
        QTest::newRow("12-hour") << afternoon << false << "02:05 PM";
        QTest::newRow("24-hour") << afternoon << true << "14:05";
    }

    void clock()
    {
        QFETCH(uint, seconds);
        QFETCH(bool, twentyFour);
        QFETCH(QString, text);
        kxappframework::MainAppProtocolComm::setCurrentTime(seconds);
        AppData::GetInstance()->setTimeMode(twentyFour);
        BaseBar bar(kBarRect);
        // The first bar of the process writes the stored mode; set it again.
        AppData::GetInstance()->setTimeMode(twentyFour);
        bar.showTimer();
        QCOMPARE(child<KxDisLabel>(&bar, "timerLab")->text(), text);
        // The signal's text is shown as it comes. In the 24-hour row too, the label changes from
        // 14:05 to 12:05 PM.
        emit BaseControl::getInstance()->Sync_time_Sig(QStringLiteral("12:05 PM"));
        QCOMPARE(child<KxDisLabel>(&bar, "timerLab")->text(), QStringLiteral("12:05 PM"));
    }

    void bluetoothLevels()
    {
        // The states are stored before the bar is built and no entry is sent, so the levels 4 and
        // 2 must be read during construction.
        InfoModuleStandin::infoModule()->setSysState("btphone", true);
        InfoModuleStandin::infoModule()->setSysState("btSignal", 4);
        InfoModuleStandin::infoModule()->setSysState("btBattery", 2);
        HostBar bar(kBarRect);
        auto *signal = child<KxMultipleButton>(&bar, "gsmsignal");
        auto *battery = child<KxMultipleButton>(&bar, "gsmbattery");
        QCOMPARE(signal->currentValue(), 4);
        QCOMPARE(battery->currentValue(), 2);
        QVERIFY(!signal->isEnabled());
        QVERIFY(!signal->isHidden());
        // Levels out of range are dropped, not clamped: after 6 and -1 the bar still shows 4 and
        // 2.
        bar.setBtSignal(6);
        bar.setBattery(-1);
        QCOMPARE(signal->currentValue(), 4);
        QCOMPARE(battery->currentValue(), 2);
        // Losing the phone sets the signal back to 0 and hides both levels, so an old value is not
        // left on the bar.
        entry("btphone", false);
        QCOMPARE(signal->currentValue(), 0);
        QVERIFY(signal->isHidden());
        QVERIFY(battery->isHidden());
    }

    void stateButtons()
    {
        HostBar bar(kBarRect);
        auto *disp = child<KxIconButton>(&bar, "dispButton");
        bar.DispStateSlot(1);
        QCOMPARE(disp->pressImage(), QStringLiteral(":/basebar_images/screen1-N.png"));
        bar.DispStateSlot(3);
        QCOMPARE(disp->normalImage(), QStringLiteral(":/basebar_images/screen1-N.png"));
        bar.DispStateSlot(0);
        QCOMPARE(disp->pressImage(), QStringLiteral(":/basebar_images/screen0-P.png"));

        auto *selector = child<KxMultipleButton>(&bar, "closescreenmult");
        // The rows sit on the edges of three bands: up to 7 shows 0, 8 to 14 shows 1, and 15 and
        // above shows 2. The values -3 and 21 check that the outer bands have no end.
        const struct { int value; int shown; } rows[] = {{-3, 0}, {0, 0}, {7, 0}, {8, 1}, {14, 1}, {15, 2}, {20, 2}, {21, 2}};
        for (const auto &row : rows) {
            QMetaObject::invokeMethod(&bar, "brightnessChangeSlot", Q_ARG(int, row.value));
            QVERIFY2(selector->currentValue() == row.shown, qPrintable(QString::number(row.value)));
        }

        QMetaObject::invokeMethod(&bar, "changeAAState", Q_ARG(bool, true));
        QVERIFY(!child<QWidget>(&bar, "CP_AABtn_test")->isHidden());
        QMetaObject::invokeMethod(&bar, "DvrTopBarSlot", Q_ARG(bool, true));
        QVERIFY(!child<QWidget>(&bar, "openDVRBtn")->isHidden());
        // The USB tip is taken from AppData during a refresh, so the flag has to be set before
        // refreshComBar() runs.
        AppData::GetInstance()->setIsHaveUSB(true);
        bar.refreshComBar();
        QVERIFY(!child<QWidget>(&bar, "usbtip")->isHidden());
    }

    void audioSourceTips_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("USB") << 0 << true << "QObject|USB";
        QTest::newRow("SmartLink") << 3 << true << "QObject|SmartLink";
        QTest::newRow("hide") << 1 << false << "";
        QTest::newRow("out of range") << 4 << true << "";
    }

    void audioSourceTips()
    {
        QFETCH(int, source);
        QFETCH(bool, show);
        QFETCH(QString, prompt);
        HostBar bar(kBarRect);
        auto *tips = child<QLabel>(&bar, "srcTips");
        // The label starts with text and visible, so that an empty text or a hidden label
        // afterwards is the work of the call.
        tips->setText(QStringLiteral("old"));
        tips->show();
        QSignalSpy prompts(BaseControl::getInstance(), SIGNAL(promtMessageSgl(QString)));
        formcheck::ContextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        bar.showAudioSrcTips(source, show);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(prompts.isEmpty() ? QString() : prompts.at(0).at(0).toString(), prompt);
        QVERIFY(tips->text().isEmpty());
        // The label is hidden for source 1 with show false. Source 4 is past the last one, 3: its
        // text is cleared, no prompt is sent and the label stays as it was.
        QCOMPARE(tips->isHidden(), !show && source <= 3);
    }

    void activeTracks()
    {
        BaseBar bar(kBarRect);
        QMap<QString, int> streams{{"kept", 1}};
        // Without a ready audio service the caller's map is left untouched, so "kept" survives.
        bar.getActiveTracksStreamType(streams);
        QCOMPARE(streams.keys(), QStringList{"kept"});
        AppData::GetInstance()->setAudioInitOK(true);
        AudioControl::testSetAvailable(true);
        // With the service up but no track playing, the old contents are replaced by "media"
        // alone.
        bar.getActiveTracksStreamType(streams);
        QCOMPARE(streams.keys(), QStringList{"media"});
        AudioControl::testAddActiveTrack(AudioControl::AudioTagNavi, QStringLiteral("t1"), QStringLiteral("navi"));
        AudioControl::testAddActiveTrack(AudioControl::AudioTagMain, QStringLiteral("t2"), QStringLiteral("bt"));
        bar.getActiveTracksStreamType(streams);
        // Active tracks take the place of the "media" fallback. QMap sorts its keys, so "bt" comes
        // before "navi" although it was added second.
        QCOMPARE(streams.keys(), (QStringList{"bt", "navi"}));
    }

    void noticeTwiceKeepsOneStrip()
    {
        BaseBar bar(kBarRect);
        QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
        const int first = bar.notifyADAS(QStringLiteral("one"), 3000);
        const int second = bar.notifyADAS(QStringLiteral("two"), 5000);
        QCOMPARE(layer->findChildren<ComMessage *>().size(), 1);
        auto *strip = layer->findChild<ComMessage *>();
        QCOMPARE(strip->geometry(), QRect(100, 150, 824, 240));
        // The second notice replaces the first one's timer. If the 3000 ms timer were still
        // running, it would take the second notice down early.
        QVERIFY(timersOf(&bar, 3000).isEmpty());
        QCOMPARE(timersOf(&bar, 5000), QList<int>{second});
        // The first id is not compared, because Qt may hand out a freed timer id again and the two
        // could be equal.
        Q_UNUSED(first)
        pk::fireTimer(&bar, second);
        QVERIFY(strip->isHidden());
        QVERIFY(timersOf(&bar, 5000).isEmpty());
    }

    // Qt refuses a negative time: the strip would stay up for good.
    void negativeNoticeTime()
    {
        BaseBar bar(kBarRect);
        // Registered before the call that logs it. Qt Test also fails the test if the message does
        // not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("notice time -1 ms is negative")));
        const int id = bar.notifyADAS(QStringLiteral("one"), -1);
        QVERIFY(id > 0);
        // The fallback is a 3000 ms timer, which is then fired to show that it does take the strip
        // down.
        QCOMPARE(timersOf(&bar, 3000), QList<int>{id});
        auto *strip = kxappframework::UIManager::getUIHerarchy(0)->findChild<ComMessage *>();
        QVERIFY(!strip->isHidden());
        pk::fireTimer(&bar, id);
        QVERIFY(strip->isHidden());
    }

    void batteryBlink()
    {
        HostBar bar(kBarRect);
        auto *battery = child<KxBackgroundImage>(&bar, "SWCBatStatus");
        // The low status arrives twice, once by calling the slot and once through the module's
        // signal. There must still be a single 1200 ms timer, or the picture would be toggled
        // twice per period.
        QMetaObject::invokeMethod(&bar, "vexSWCBatteryStatus", Q_ARG(int, 2), Q_ARG(int, 1));
        emit InfoModuleStandin::infoModule()->vexSWCBatteryStatus(2, 1);
        const QList<int> timers = timersOf(&bar, 1200);
        QCOMPARE(timers.size(), 1);
        QVERIFY(!battery->isHidden());
        QCOMPARE(battery->pixmapPath(), QStringLiteral(":/vexv2_images/nopower.png"));
        pk::fireTimer(&bar, timers.first());
        QVERIFY(battery->pixmapPath().isEmpty());
        // The timers are read again instead of reusing the first id, since a restarted timer may
        // have a new one.
        const QList<int> restarted = timersOf(&bar, 1200);
        QCOMPARE(restarted.size(), 1);
        pk::fireTimer(&bar, restarted.first());
        QCOMPARE(battery->pixmapPath(), QStringLiteral(":/vexv2_images/nopower.png"));
        // A status of 1 ends the blinking. The label must be hidden too, or it would stay in
        // whichever phase the last tick left it.
        emit InfoModuleStandin::infoModule()->vexSWCBatteryStatus(1, 1);
        QVERIFY(timersOf(&bar, 1200).isEmpty());
        QVERIFY(battery->isHidden());
    }

    void batteryLowAtConstruction()
    {
        // Stored before the bar exists and followed by no battery signal, so the constructor has
        // to show the picture and start the blink timer by itself.
        AppData::GetInstance()->setSwcBatteryStatus(0x20);
        HostBar bar(kBarRect);
        QVERIFY(!child<QWidget>(&bar, "SWCBatStatus")->isHidden());
        QCOMPARE(timersOf(&bar, 1200).size(), 1);
    }

    void tyreWarningWithinOnePoll()
    {
        BaseBar bar(kBarRect);
        // The timer is found by type alone, so the 2000 ms check that follows confirms it is the
        // expected poll.
        auto *poll = bar.findChild<QTimer *>();
        QCOMPARE(poll->interval(), 2000);
        auto *warning = child<QWidget>(&bar, "tmpswarning");
        AppData::GetInstance()->setVEXTmpsShowHide(1);
        // Firing the poll by hand replaces a two-second wait. The warning follows the AppData flag
        // at the tick, in both directions.
        QVERIFY(pk::fireTimer(poll));
        QVERIFY(!warning->isHidden());
        AppData::GetInstance()->setVEXTmpsShowHide(0);
        QVERIFY(pk::fireTimer(poll));
        QVERIFY(warning->isHidden());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its generated moc code has to be
// included below, after the definition.
PK_TEST_MAIN(TestBaseBarIndicators)
#include "tst_basebar_indicators.moc"
