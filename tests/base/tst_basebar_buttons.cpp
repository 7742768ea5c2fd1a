// Status bar buttons: the click dispatcher, long presses and volume repeats,
// the brightness selector, the split-screen guard and the small slots.

#include "pktest.h"

#include "barfixture.h"
#include "connectionprobe.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "dialog/commessage/commessage.h"
#include "util/clock.h"

#include "appdata/appdata.h"
#include "appframework/modulemanager.h"
#include "appframework/moduleobject.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "services/audiocontrol.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxdislabel.h"

#include <QSignalSpy>

using barfixture::child;
using barfixture::HostBar;
using barfixture::timersOf;

namespace {

const QRect kBarRect(0, 0, 136, 768);
// A fixed time lets the split guard test compare stored click times exactly instead of within a
// tolerance.
const qint64 kNow = 1800000000000LL;

// What one click led to, in a fixed order of kinds.
struct Outcome
{
    // Build this after the bar and its state are set up: the spies start listening here, so
    // signals sent during construction or by setState are not counted. The two controller spies
    // listen to the shared BaseControl instance, so they catch its keys whichever widget led to
    // them.
    explicit Outcome(BaseBar *bar)
        : clicked(bar, SIGNAL(btnClickedSig(QString)))
        , keys(BaseControl::getInstance(), SIGNAL(mcuKeyPressed(int,int)))
        , voice(BaseControl::getInstance(), SIGNAL(baseKeyEvent(int,bool)))
    {
        // The outward record is shared by the whole program, so entries left over from building
        // the bar have to be dropped before the click under test.
        standin::Record::clear();
    }

    // Entries are grouped by kind: bar signals, then outward calls, then keys, then voice events.
    // Order in time is kept only within one signal kind, so expected lists must follow this
    // grouping. The spies are not emptied, so a second call reports the same signals again.
    QStringList take()
    {
        QStringList out;
        for (const QList<QVariant> &args : qAsConst(clicked))
            out << QStringLiteral("sig %1").arg(args.at(0).toString());
        out << barfixture::outward();
        for (const QList<QVariant> &args : qAsConst(keys))
            out << QStringLiteral("key %1,%2").arg(args.at(0).toInt()).arg(args.at(1).toInt());
        // The code is written in hexadecimal and the flag as 1 or 0, so 0x110024c with true reads
        // "voice 0x110024c,1".
        for (const QList<QVariant> &args : qAsConst(voice))
            out << QStringLiteral("voice 0x%1,%2").arg(args.at(0).toInt(), 0, 16).arg(args.at(1).toBool());
        return out;
    }

    QSignalSpy clicked;
    QSignalSpy keys;
    QSignalSpy voice;
};

// Connects the button to the bar's slots itself and then emits the long press. Call it once per
// button: a second call would connect the slots again and each signal would arrive twice. A failed
// QVERIFY leaves only this helper, and the calling test goes on.
void longPress(BaseBar *bar, const char *name)
{
    auto *button = child<KxIconButton>(bar, name);
    QVERIFY(QObject::connect(button, SIGNAL(btnLongPress(QString)), bar, SLOT(btnLongClicked(QString))));
    QVERIFY(QObject::connect(button, SIGNAL(btnReleased(QString)), bar, SLOT(btnReleased(QString))));
    // The id sent is the button's own, which can differ from the object name used to find it; the
    // home button is found as "homeBtn" but answers to "btnHome".
    emit button->btnLongPress(button->buttonID());
}

} // namespace

// Most slots are invoked by name through the meta-object system, so renaming a slot in the bar
// still compiles here and shows up only as a failed QVERIFY at run time.
class TestBaseBarButtons : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as before each plain test, so rows do not
    // inherit state from one another.
    void init()
    {
        pk::resetWorld();
        panekit::Clock::setCurrentMSecsSinceEpoch(kNow);
        // Statics outlive the bars. After the "3999 ms" row this time stays at kNow; without the
        // reset, the first tap of the next row would come 0 ms later and be refused.
        BaseBar::m_lastSplitClickTime = 0;
        BaseBar::s_gBasebarMute = false;
    }
    // Runs after the test function has returned, so bars on the stack, and those owned by a parent
    // on the stack, are already destroyed when leaks are checked.
    void cleanup()
    {
        PK_VERIFY_NO_CONNECT_WARNINGS();
        PK_VERIFY_NO_LEAKS();
    }

    void dispatcher_data()
    {
        // The state bits to set on the bar before the click; the expected column is written in the
        // order Outcome::take() uses.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("callStatus");
        QTest::addColumn<QStringList>("expected");

        const QString carplayEvent = QStringLiteral("module event(carplay, UserType, 7, true, , )");
        // 0x228 is 0x200 + 0x20 + 0x8. The CarPlay row below differs only by lacking 0x200, so
        // that bit alone turns the click into a signal and keeps the module from being started.
        QTest::newRow("AirPlay over CarPlay") << 0x228 << "carplay" << 1 << QStringList{"sig airplay"};
        QTest::newRow("CarPlay") << 0x28 << "carplay" << 1
                                 << QStringList{"activity startActivity(carplay, false)", carplayEvent};
        // Unlike CarPlay, only the event is expected here; no activity is started by the bar
        // itself.
        QTest::newRow("Android Auto asks the module") << 0x48 << "AndroidAuto" << 1
                                                      << QStringList{"module event(androidauto, UserType, 6, true, , )"};
        // 0x8A is 0x80 + 0x8 + 0x2, so both link bits are set and only the autolink signal may
        // appear. The next row drops 0x80 and leaves 0xA, which gives iosmirror.
        QTest::newRow("autolink before iosmirror") << 0x8A << "AndroidAuto" << 1 << QStringList{"sig autolink"};
        QTest::newRow("iosmirror") << 0xA << "AndroidAuto" << 1 << QStringList{"sig iosmirror"};
        QTest::newRow("phone link without a link") << 0x8 << "AndroidAuto" << 1 << QStringList();
        QTest::newRow("home") << 0x8 << "btnHome" << 1 << QStringList{"sig home"};
        // The display key steps the brightness through the controller.
        QTest::newRow("display") << 0x8 << "ID_disp" << 1 << QStringList{"mcu SendDataToMcu(12, 161, 10)", "key 15,0"};
        // The camera key raises the camera through the controller.
        QTest::newRow("camera") << 0x8 << "ID_camera" << 1
                                << QStringList{"mcu SendDataToMcu(12, 4, 0)", "activity startActivity(camera, false)", "key 78,0"};
        QTest::newRow("device while idle") << 0x8 << "devicebtn" << 1 << QStringList{"activity startActivity(device, true)"};
        // Same flags and id as the row above; only the call status changes from 1 to 4, and that
        // must suppress the start.
        QTest::newRow("device during a call") << 0x8 << "devicebtn" << 4 << QStringList();
        QTest::newRow("setup") << 0x8 << "setup" << 1 << QStringList{"activity startActivity(setup, false)"};
        QTest::newRow("Bluetooth") << 0x8 << "ID_btBtn" << 1 << QStringList{"sig btphone"};
        QTest::newRow("AVM") << 0x8 << "ID_AVM" << 1 << QStringList{"activity startActivity(avm, false)"};
        // One click must give a complete pair, pressed then released.
        QTest::newRow("voice key") << 0x8 << "ID_siriBtn" << 1 << QStringList{"voice 0x110024c,1", "voice 0x110024c,0"};
        QTest::newRow("information") << 0x8 << "ID_ToINFO" << 1 << QStringList{"sig home"};
        QTest::newRow("unknown id") << 0x8 << "nothing" << 1 << QStringList();
    }

    void dispatcher()
    {
        QFETCH(int, flags);
        QFETCH(QString, id);
        QFETCH(int, callStatus);
        QFETCH(QStringList, expected);
        // Both modules are registered for every row, so a row that expects no module event proves
        // that the flags or the id decided it, not an absent module.
        kxappframework::ModuleManager::self()->addModule(QStringLiteral("carplay"));
        kxappframework::ModuleManager::self()->addModule(QStringLiteral("androidauto"));
        AppData::GetInstance()->setSrcCanbeStarted(true);
        AppData::GetInstance()->setPhoneCallStatus(callStatus);
        HostBar bar(kBarRect);
        // The bar is taken out of its initial state and then each bit from 0x1 to 0x200 is set or
        // cleared explicitly. A new state bit above 0x200 would need a higher loop limit.
        bar.setState(BaseBar::StateInitial, false);
        for (int bit = 1; bit <= 0x200; bit <<= 1)
            bar.setState(BaseBar::BarState(bit), flags & bit);
        // Confirms that no setState call changed another bit on the way; otherwise the click would
        // be judged against the wrong state.
        QCOMPARE(bar.state(), flags);
        Outcome outcome(&bar);
        QVERIFY(QMetaObject::invokeMethod(&bar, "btnClicked", Q_ARG(QString, id)));
        // Joined into one string so that a failure prints both complete lists. An empty list
        // becomes an empty string, which means nothing at all may happen.
        QCOMPARE(outcome.take().join(QLatin1String(" | ")), expected.join(QLatin1String(" | ")));
    }

    // A host form may give the phone buttons other ids: the bar reads them
    // from the buttons.
    void phoneButtonIdsReadFromTheButtons()
    {
        kxappframework::ModuleManager::self()->addModule(QStringLiteral("carplay"));
        BaseBar bar(kBarRect);
        // The id is changed after the bar is built, so an id remembered during construction would
        // not match the click.
        child<KxIconButton>(&bar, "CP_AABtn")->setButtonID(QStringLiteral("cp2"));
        Outcome outcome(&bar);
        QVERIFY(QMetaObject::invokeMethod(&bar, "btnClicked", Q_ARG(QString, QStringLiteral("cp2"))));
        QVERIFY(QMetaObject::invokeMethod(&bar, "btnClicked", Q_ARG(QString, QStringLiteral("carplay"))));
        QCOMPARE(outcome.take().first(), QStringLiteral("activity startActivity(carplay, false)"));
        // One CarPlay click leaves two outward entries, so two in total means only one of the two
        // clicks was acted on; both would have left four.
        QCOMPARE(outcome.take().size(), 2);
    }

    void volumeRowOpensTheOverlay_data()
    {
        QTest::addColumn<bool>("audioUp");
        QTest::newRow("audio ready") << true;
        QTest::newRow("audio not ready") << false;
    }

    void volumeRowOpensTheOverlay()
    {
        QFETCH(bool, audioUp);
        AppData::GetInstance()->setAudioInitOK(audioUp);
        AudioControl::testSetAvailable(true);
        AudioControl::testSetCurStreamType(AudioControl::AudioTagMain, QStringLiteral("media"));
        AudioControl::testSetVolume(QStringLiteral("media"), 17);
        // Only the main track group's stream counts.
        for (AudioControl::AudioTag group : {AudioControl::AudioTagMix, AudioControl::AudioTagNavi, AudioControl::AudioTagPhone})
            AudioControl::testSetCurStreamType(group, QStringLiteral("phone"));
        // The volume differs from the main group's 17, so a bar that read the wrong group would
        // send 3 and fail the check below.
        AudioControl::testSetVolume(QStringLiteral("phone"), 3);
        BaseBar bar(kBarRect);
        standin::Record::clear();
        QVERIFY(QMetaObject::invokeMethod(&bar, "btnClicked", Q_ARG(QString, QStringLiteral("volume"))));
        // The controller sends the volume to the MCU (12, 14, volume).
        QCOMPARE(barfixture::outward().contains(QStringLiteral("mcu SendDataToMcu(12, 14, 17)")), audioUp);
    }

    void volumeRepeatEndsWithTheRelease()
    {
        HostBar bar(kBarRect);
        QSignalSpy keys(BaseControl::getInstance(), SIGNAL(mcuKeyPressed(int,int)));
        longPress(&bar, "VOLUp");
        // The repeat timer is recognised by its interval of 250 ms, so changing the interval in
        // the bar means changing it in these tests too.
        const QList<int> timers = timersOf(&bar, 250);
        QCOMPARE(timers.size(), 1);
        // The long press only starts the timer; the first key is sent when the timer first fires.
        QVERIFY(keys.isEmpty());
        // The timer is fired by hand, so two firings give exactly two keys without waiting for
        // real time.
        pk::fireTimer(&bar, timers.first());
        pk::fireTimer(&bar, timers.first());
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0), (QVariantList{17, 0}));
        emit child<KxIconButton>(&bar, "VOLUp")->btnReleased(QStringLiteral("VOLUp"));
        QVERIFY(timersOf(&bar, 250).isEmpty());

        longPress(&bar, "VOLDown");
        pk::fireTimer(&bar, timersOf(&bar, 250).first());
        QCOMPARE(keys.last(), (QVariantList{16, 0}));
    }

    // A second long press before the release would leave the first repeat
    // running for ever; a repeat whose release can never come ends as well.
    void volumeRepeatNeverLeaks_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("second long press, then release") << "again";
        QTest::newRow("button hidden while held") << "hide button";
        QTest::newRow("button deleted while held") << "delete button";
        QTest::newRow("bar hidden while held") << "hide bar";
    }

    void volumeRepeatNeverLeaks()
    {
        QFETCH(QString, what);
        QWidget parent;
        // Owned by the parent widget, which deletes it at the end of the test.
        auto *bar = new HostBar(kBarRect, &parent);
        // The widgets must be shown first, because hiding one that was never visible sends no hide
        // event.
        parent.show();
        QSignalSpy keys(BaseControl::getInstance(), SIGNAL(mcuKeyPressed(int,int)));
        longPress(bar, "VOLUp");
        // value(0) gives 0 when no timer is found, where first() on an empty list would abort the
        // run.
        const int first = timersOf(bar, 250).value(0);
        auto *button = child<KxIconButton>(bar, "VOLUp");
        if (what == QLatin1String("again")) {
            // Emitted directly, since calling longPress() again would duplicate the connections
            // and blur what a second press does.
            emit button->btnLongPress(QStringLiteral("VOLUp"));
            QCOMPARE(timersOf(bar, 250).size(), 1);
            emit button->btnReleased(QStringLiteral("VOLUp"));
            QVERIFY(timersOf(bar, 250).isEmpty());
            return;
        }
        if (what == QLatin1String("hide button"))
            button->hide();
        else if (what == QLatin1String("delete button"))
            delete button;
        else
            bar->hide();
        // The bar may stop the timer at once or notice the lost button at the next firing. Both
        // are accepted: a timer still running is fired once and must then end without sending a
        // key.
        if (timersOf(bar, 250).contains(first))
            pk::fireTimer(bar, first);
        QVERIFY(timersOf(bar, 250).isEmpty());
        QVERIFY(keys.isEmpty());
    }

    void closeScreenLongPress_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("muted") << true << QStringList();
        // Not muted: the mute key reaches the controller, which mutes.
        QTest::newRow("not muted") << false << QStringList{"key 1,0", "voice 0x110024f,1", "voice 0x110024f,0"};
    }

    void closeScreenLongPress()
    {
        QFETCH(bool, muted);
        QFETCH(QStringList, expected);
        AudioControl::testSetAvailable(true);
        AudioControl::testSetMute(muted);
        HostBar bar(kBarRect);
        Outcome outcome(&bar);
        longPress(&bar, "closescreen");
        // The flag holds the mute state found at the moment of the press. In the second row it
        // stays false although the press itself sends the mute key.
        QCOMPARE(BaseBar::s_gBasebarMute, muted);
        QCOMPARE(outcome.take().join(QLatin1String(" | ")), expected.join(QLatin1String(" | ")));
    }

    void altLongPressAndHomeLongPress()
    {
        HostBar bar(kBarRect);
        Outcome outcome(&bar);
        longPress(&bar, "altBtn");
        // Emitted without the helper, so this relies on the connection the home button already has
        // once the bar is built.
        emit child<KxIconButton>(&bar, "homeBtn")->btnLongPress(QStringLiteral("btnHome"));
        // Because take() groups by kind, this list does not tell which of the two presses produced
        // which entry.
        QCOMPARE(outcome.take(), (QStringList{"key 222,0", "voice 0x110024c,1", "voice 0x110024c,0"}));
    }

    void brightness_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("dimmer");
        QTest::addColumn<bool>("lightsOn");
        QTest::addColumn<int>("level");      // -1: nothing at all
        QTest::addColumn<QString>("second"); // the second key saved, if any

        // Values 0, 1 and 2 stand for levels 5, 10 and 20. Dimmer 1 also saves the day key; dimmer
        // 0 picks day or night by whether the lights are on.
        QTest::newRow("level 0, dimmer day") << 0 << 0 << 1 << false << 5 << "day";
        QTest::newRow("level 1, follow lights off") << 0 << 1 << 0 << false << 10 << "day";
        QTest::newRow("level 2, follow lights on") << 0 << 2 << 0 << true << 20 << "night";
        // A value outside 0 to 2 is not ignored: level 0 is still signalled, sent and saved under
        // the main key. Dimmer 2 touches neither the day nor the night key.
        QTest::newRow("other value, other dimmer") << 0 << 5 << 2 << true << 0 << "";
        // Value 2 would give level 20 under id 0, so the id alone makes this click do nothing.
        QTest::newRow("id 1") << 1 << 2 << 0 << true << -1 << "";
    }

    void brightness()
    {
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(int, dimmer);
        QFETCH(bool, lightsOn);
        QFETCH(int, level);
        QFETCH(QString, second);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmer, dimmer);
        // 99 is none of the levels the selector can give, so a key that still reads 99 was not
        // written.
        DataSaveControl::saveSettingData(SetupStrIdConst::setupDayBrightNess, 99);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupNightBrightNess, 99);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBrightNess, 99);
        AppData::GetInstance()->setIsIlluminationOn(lightsOn);
        HostBar bar(kBarRect);
        QSignalSpy changed(&bar, SIGNAL(sigBasebarBrightnessChanged(int)));
        standin::Record::clear();
        emit child<KxMultipleButton>(&bar, "closescreenmult")->clicked(id, value);

        auto stored = [](const QString &key) { return DataSaveControl::readSettingData(key).toInt(); };
        if (level < 0) {
            QVERIFY(changed.isEmpty());
            QVERIFY(barfixture::outward().isEmpty());
            QCOMPARE(stored(SetupStrIdConst::setupBrightNess), 99);
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), level);
        // Compares the whole list, so a second message to the MCU would fail as well.
        QCOMPARE(barfixture::outward(), QStringList{QStringLiteral("mcu SendDataToMcu(12, 161, %1)").arg(level)});
        QCOMPARE(stored(SetupStrIdConst::setupBrightNess), level);
        QCOMPARE(stored(SetupStrIdConst::setupDayBrightNess), second == QLatin1String("day") ? level : 99);
        QCOMPARE(stored(SetupStrIdConst::setupNightBrightNess), second == QLatin1String("night") ? level : 99);
    }

    // The guard spans every bar; a clock set back lets the tap through.
    void splitGuard_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<bool>("secondAccepted");
        // The limit is exact: at 3999 ms the second tap is refused, at 4000 ms it is accepted.
        QTest::newRow("3999 ms") << qint64(3999) << false;
        QTest::newRow("4000 ms") << qint64(4000) << true;
        QTest::newRow("clock set back") << qint64(-60000) << true;
    }

    void splitGuard()
    {
        QFETCH(qint64, gap);
        QFETCH(bool, secondAccepted);
        QWidget parent;
        auto *main = new BaseBar(kBarRect, &parent);
        // The second tap goes to a different bar, so it can be refused only if the click time is
        // shared between bars.
        auto *moduleBar = new BaseBar(kBarRect, &parent, 0xFFFF);
        AppData *data = AppData::GetInstance();
        emit child<KxIconButton>(main, "splitscreenBtn")->btnReleased(QStringLiteral("ID_splitscreen"));
        QVERIFY(data->keepLeftSource());
        QCOMPARE(BaseBar::m_lastSplitClickTime, kNow);

        // An accepted tap sets this flag, so it has to be cleared before the second tap can show
        // its own effect.
        data->setKeepLeftSource(false);
        panekit::Clock::advance(gap);
        emit child<KxIconButton>(moduleBar, "splitscreenBtn")->btnReleased(QStringLiteral("ID_splitscreen"));
        QCOMPARE(data->keepLeftSource(), secondAccepted);
        // A refused tap leaves the time at kNow, so repeated tapping does not prolong the wait.
        // With the clock set back, the stored time moves back too, to kNow - 60000.
        QCOMPARE(BaseBar::m_lastSplitClickTime, secondAccepted ? kNow + gap : kNow);
    }

    void splitButtonImageFollowsTheMode()
    {
        // The mode is set before the bar is built, so the first image checked is the one chosen
        // during construction.
        AppData::GetInstance()->setSplitScreenMode(true);
        BaseBar bar(kBarRect);
        auto *split = child<KxIconButton>(&bar, "splitscreenBtn");
        QCOMPARE(split->normalImage(), QStringLiteral(":/basebar_images/full-N.png"));
        AppData::GetInstance()->setSplitScreenMode(false);
        // The later mode change is followed by an explicit refresh before the image is checked
        // again.
        bar.refreshSplitScreenBtn(false);
        QCOMPARE(split->pressImage(), QStringLiteral(":/basebar_images/split-P.png"));
    }

    void bluetoothLabel_data()
    {
        QTest::addColumn<bool>("hasModule");
        QTest::addColumn<bool>("autolink");
        QTest::addColumn<QStringList>("expected");
        // The phone key now reaches the call logic: no link, Bluetooth on, so the
        // phone view starts.
        QTest::newRow("autolink off") << true << false << QStringList{"activity startActivity(btphone, false)", "key 91,0"};
        QTest::newRow("autolink on") << true << true << QStringList();
        QTest::newRow("no information module") << false << false << QStringList();
    }

    void bluetoothLabel()
    {
        QFETCH(bool, hasModule);
        QFETCH(bool, autolink);
        QFETCH(QStringList, expected);
        // The information module is arranged before the bar exists, so the bar meets the right
        // variant from construction on. The autolink column has no effect in the row without a
        // module.
        if (!hasModule)
            InfoModuleStandin::installWithoutInfoModule();
        else
            InfoModuleStandin::infoModule()->setSysState(QStringLiteral("autolink"), autolink);
        BaseBar bar(kBarRect);
        Outcome outcome(&bar);
        emit child<KxDisLabel>(&bar, "btLab")->released(0);
        QCOMPARE(outcome.take(), expected);
    }

    void hostSlots()
    {
        BaseBar bar(kBarRect);
        Outcome outcome(&bar);
        QVERIFY(QMetaObject::invokeMethod(&bar, "clickTpmsSlot", Q_ARG(QString, QStringLiteral("x"))));
        QVERIFY(QMetaObject::invokeMethod(&bar, "tousb"));
        QVERIFY(QMetaObject::invokeMethod(&bar, "maskClicked", Q_ARG(QPoint, QPoint(1, 1))));
        QVERIFY(QMetaObject::invokeMethod(&bar, "btnClickeAndActionBySelf", Q_ARG(QString, QStringLiteral("other"))));
        // Only the first two calls may leave a trace; the mask click and the unknown id must add
        // nothing.
        QCOMPARE(outcome.take(), (QStringList{"activity startActivity(tpms, false)", "activity startActivity(usb, true)"}));
    }

    void lowBatteryNotice_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("notice");
        QTest::newRow("low") << 0x25 << true;
        QTest::newRow("normal") << 0x10 << false;
    }

    void lowBatteryNotice()
    {
        QFETCH(int, status);
        QFETCH(bool, notice);
        HostBar bar(kBarRect);
        // Set after the bar is built, so the status at construction cannot decide whether the
        // notice appears.
        AppData::GetInstance()->setSwcBatteryStatus(status);
        emit child<KxBackgroundImage>(&bar, "SWCBatStatus")->releaseSig();
        // The notice is looked up in a layer of the UI manager, not among the bar's children.
        QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
        auto *strip = layer->findChild<ComMessage *>();
        QCOMPARE(strip != nullptr, notice);
        if (notice) {
            // isHidden() is used because isVisible() would also be false when the layer around the
            // strip is not shown.
            QVERIFY(!strip->isHidden());
            QStringList texts;
            for (QLabel *label : strip->findChildren<QLabel *>())
                texts << label->text();
            QVERIFY2(texts.contains(QStringLiteral("Battery of steering wheel remote is low. Replace battery (CR2032).")),
                     qPrintable(texts.join('|')));
            // An open notice comes with exactly one 3000 ms timer on the bar.
            QCOMPARE(timersOf(&bar, 3000).size(), 1);
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the class's meta-object code would be missing at link time.
PK_TEST_MAIN(TestBaseBarButtons)
#include "tst_basebar_buttons.moc"
