// Status bar: the form, construction over the information module's states,
// the state flags and refresh, the constructor's connections and the bar's
// place at both screen sizes.

#include "pktest.h"

#include "barfixture.h"
#include "connectionprobe.h"
#include "tests/dialog/formcheck.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "base/screensaver/screensaver.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "services/audiocontrol.h"
#include "util/clock.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxrollingtext.h"

#include <QDir>
#include <QSignalSpy>

using barfixture::child;
using barfixture::HostBar;
using kxappframework::UIManager;

namespace {

// The form's design size. A bar of this size keeps the geometry of formTable_data as it stands;
// another rectangle scales it, as scalingKeepsShares checks with 102x600.
const QRect kBarRect(0, 0, 136, 768);

// Names of the bar's child widgets from the bottom of the stack to the top. Qt keeps sibling
// widgets in stacking order in children(): raise() moves one to the end, lower() to the front.
// Timers and other plain objects are children too and are left out.
QStringList stackingOrder(QWidget *bar)
{
    QStringList names;
    for (QObject *o : bar->children()) {
        if (o->isWidgetType())
            names << o->objectName();
    }
    return names;
}

// The carplay module's object: counts the bar's hello.
class CarplayObject : public QObject
{
    Q_OBJECT
public:
    // Signal deliveries so far; two connections would add 2 for one emission, which is how
    // signalSlotsConnectGreetsCarplay sees a doubled link.
    int hellos = 0;
public slots:
    void btnClickedSigToCp() { ++hellos; }
};

} // namespace

// QtTest runs the private slots in the order of their declaration, with init() and cleanup()
// around each data row. A slot named like a test plus "_data" supplies that test's rows. New tests
// that build a bar belong after the first one, which depends on being the first to do so.
class TestBaseBar : public QObject
{
    Q_OBJECT

private slots:
    // BaseBar's mute flag and last split click time are static and outlive the bar that set them.
    // They are put back here, or one row's mute or tap could change what the next row sees.
    void init()
    {
        pk::resetWorld();
        BaseBar::s_gBasebarMute = false;
        BaseBar::m_lastSplitClickTime = 0;
    }
    void cleanup()
    {
        // By now the test function has returned and the bars on its stack are destroyed, so what
        // these checks still find was left behind by the test.
        PK_VERIFY_NO_CONNECT_WARNINGS();
        PK_VERIFY_NO_LEAKS();
    }

    // Runs first: the process-wide first-bar flag is still set.
    void onlyTheFirstBarWritesTheTimeMode()
    {
        // The saved value stays true through the whole test. After the first bar has copied it,
        // AppData is set to false by hand: had the second bar copied the setting as well, the mode
        // would be true again.
        DataSaveControl::saveSettingData(SetupStrIdConst::setupTimeMode, true);
        BaseBar first(kBarRect);
        QCOMPARE(AppData::GetInstance()->timeMode(), true);
        AppData::GetInstance()->setTimeMode(false);
        BaseBar second(kBarRect);
        QCOMPARE(AppData::GetInstance()->timeMode(), false);
    }

    // One row per widget, with the properties the form must give it in a map. Properties a row
    // leaves out are not listed as expected, so a new form property needs an entry here to be held
    // to a value.
    void formTable_data()
    {
        formcheck::addFormColumns();
        // Takes the row's extra properties by value and adds the four that the button rows share.
        // insert() replaces an existing key, so a geometry, image or id placed in the extras would
        // be overwritten by the argument.
        auto button = [](QRect geometry, const char *normal, const char *pressed, const char *id, QVariantMap more = {}) {
            more.insert("geometry", geometry);
            more.insert("normalImage", QString::fromLatin1(normal));
            more.insert("pressImage", QString::fromLatin1(pressed));
            more.insert("buttonID", QString::fromLatin1(id));
            return more;
        };
        // Mode 2, alpha 154, long press: the home, back, menu and split buttons.
        auto modeTwo = [](bool longPress) {
            // The split button is the one caller that passes false: its row expects no long press,
            // while home, back and menu do.
            return QVariantMap{{"disableMode", 2}, {"disableState", false}, {"imageAlpha", 154},
                               {"supportLongPress", longPress}, {"maximumSize", QSize(260, 82)}};
        };
        const char *warning = ":/vexv2_9_images/warning/TPMS_Warning.png";

        QTest::newRow("the form") << "ComBar" << "BaseBar" << "" << QVariantMap{{"size", QSize(136, 768)}} << "";
        QTest::newRow("homeBtn") << "homeBtn" << "KxIconButton" << "ComBar"
                                 << button({0, 661, 122, 82}, ":/basebar_images/HOME-N.png", ":/basebar_images/HOME-P.png",
                                           "btnHome", modeTwo(true))
                                 << "";
        // 18 pt, not 20: the clock's second line ("AM") was cut at the bottom.
        QTest::newRow("timerLab") << "timerLab" << "KxDisLabel" << "ComBar"
                                  << QVariantMap{{"geometry", QRect(0, 290, 120, 53)}, {"minimumSize", QSize(50, 22)},
                                                 {"pointSize", 18}, {"text", "11:55 PM"},
                                                 {"sizePolicy", QVariant::fromValue(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred))}}
                                  << "";
        QTest::newRow("btLab") << "btLab" << "KxDisLabel" << "ComBar"
                               << QVariantMap{{"geometry", QRect(50, 400, 24, 82)}, {"displayMode", 1}, {"text", ""}} << "";
        QTest::newRow("muteBtn") << "muteBtn" << "KxIconButton" << "ComBar"
                                 << button({0, 480, 122, 82}, ":/basebar_images/Mute.png", ":/basebar_images/Mute.png", "volume",
                                           {{"minimumSize", QSize(46, 82)}})
                                 << "";
        // CP_AABtn and CP_AABtn_test share one rectangle. The second is stacked above the first,
        // so where both are shown it is the one on top.
        QTest::newRow("CP_AABtn") << "CP_AABtn" << "KxIconButton" << "ComBar"
                                  << QVariantMap{{"geometry", QRect(30, 210, 75, 75)}, {"imageAlpha", 154}, {"buttonID", "carplay"}}
                                  << "";
        QTest::newRow("CP_AABtn_test") << "CP_AABtn_test" << "KxIconButton" << "ComBar"
                                       << QVariantMap{{"geometry", QRect(30, 210, 75, 75)}, {"buttonID", "AndroidAuto"}} << "";
        QTest::newRow("titleBkg") << "titleBkg" << "QLabel" << "ComBar"
                                  << QVariantMap{{"geometry", QRect(0, 340, 122, 52)}, {"pointSize", 25}, {"text", ""},
                                                 {"alignment", int(Qt::AlignCenter)},
                                                 {"palette/Active/WindowText", QColor(255, 255, 255)},
                                                 {"palette/Inactive/WindowText", QColor(255, 255, 255)},
                                                 {"palette/Disabled/WindowText", QColor(118, 116, 108)}}
                                  << "";
        QTest::newRow("dispButton") << "dispButton" << "KxIconButton" << "ComBar"
                                    << button({5, 6, 122, 98}, ":/basebar_images/power-N.png", ":/basebar_images/power-P.png",
                                              "ID_disp", {{"timerInterval2", 100000}})
                                    << "";
        // x = 2000 lies far right of the 136 px wide bar, so the button exists for lookups and
        // connections but is out of sight. formInsideTheBar leaves it out for that reason.
        QTest::newRow("back") << "back" << "KxIconButton" << "ComBar"
                              << button({2000, 6, 122, 82}, ":/images/commbar/power-N.png", ":/images/commbar/power-P.png",
                                        "btnHome", modeTwo(true))
                              << "";
        QTest::newRow("MenuBtn") << "MenuBtn" << "KxIconButton" << "ComBar"
                                 << button({0, 567, 122, 82}, ":/basebar_images/MENU-N.png", ":/basebar_images/MENU-P.png",
                                           "ID_ToINFO", modeTwo(true))
                                 << "";
        QTest::newRow("tmpswarning inside the bar") << "tmpswarning" << "KxIconButton" << "ComBar"
                                     << button({10, 411, 31, 60}, warning, warning, "tmps_waringv3", {{"minimumSize", QSize(31, 22)}})
                                     << "";
        // y = 768 is the first row below a 768 px high bar, so this button too lies outside the
        // visible area.
        QTest::newRow("carinfobtn") << "carinfobtn" << "KxIconButton" << "ComBar"
                                    << button({0, 768, 31, 22}, warning, warning, "ID_carinfo", {{"minimumSize", QSize(31, 22)}})
                                    << "";
        QTest::newRow("titleLab") << "titleLab" << "KxRollingText" << "ComBar"
                                  << QVariantMap{{"geometry", QRect(0, 340, 122, 52)}, {"pointSize", 20}, {"text", ""}} << "";
        // vexags, vexrv, titleBkg and titleLab occupy nearly the same strip from y = 340. Which of
        // them is seen depends on hiding and stacking, see agsRvSignalShowsAndRaises.
        QTest::newRow("vexags") << "vexags" << "KxIconButton" << "ComBar"
                                << button({0, 340, 122, 53}, ":/AGS/AGS_change.png", ":/AGS/AGS_change_P.png", "ID_vexags") << "";
        QTest::newRow("vexrv") << "vexrv" << "KxIconButton" << "ComBar"
                               << button({0, 340, 122, 53}, ":/AGS/RV_change.png", ":/AGS/RV_change_P.png", "ID_vexrv") << "";
        QTest::newRow("splitscreenBtn") << "splitscreenBtn" << "KxIconButton" << "ComBar"
                                        << button({5, 110, 122, 82}, ":/basebar_images/split-N.png", ":/basebar_images/split-P.png",
                                                  "ID_splitscreen", modeTwo(false))
                                        << "";
        QTest::newRow("bgMask") << "bgMask" << "KxBackgroundImage" << "ComBar"
                                << QVariantMap{{"geometry", QRect(0, 0, 136, 768)}, {"pixmap", ":/basebar_images/titlebkg.png"}} << "";
    }

    void formTable()
    {
        // A clock still in 1970 keeps the placeholder.
        kxappframework::MainAppProtocolComm::setCurrentTime(0);
        // The clock has to be set before this line, since the constructor may already write the
        // time over the form's "11:55 PM".
        BaseBar bar(kBarRect);
        // An empty text means that the row matches; otherwise the text becomes the failure message
        // and tells what differs.
        const QString diff = formcheck::compareRow(&bar);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Checks two things the property table does not cover: the order in which the widgets lie on
    // each other, and which button ids pass through the translation.
    void formStackingAndTranslation()
    {
        // The translator marks a text with its context, turning "Form" into "ComBar|Form". It is
        // installed just for the construction, so the marks show which texts the constructor had
        // translated.
        formcheck::ContextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        BaseBar bar(kBarRect);
        QCoreApplication::removeTranslator(&translator);

        // Bottom to top. bgMask has to come first: it is as large as the bar and would cover the
        // buttons if it were any higher.
        QCOMPARE(stackingOrder(&bar),
                 QString("bgMask timerLab btLab muteBtn CP_AABtn CP_AABtn_test titleBkg homeBtn dispButton back MenuBtn "
                         "tmpswarning carinfobtn titleLab vexags vexrv splitscreenBtn").split(' '));
        QCOMPARE(bar.windowTitle(), QStringLiteral("ComBar|Form"));
        const QStringList translated{"homeBtn", "back", "MenuBtn", "vexags", "vexrv"};
        for (KxIconButton *button : bar.findChildren<KxIconButton *>()) {
            const bool viaTr = button->buttonID().startsWith(QLatin1String("ComBar|"));
            // Comparing two booleans checks both directions: a listed button without the mark
            // fails, and so does an unlisted button that has it.
            QVERIFY2(viaTr == translated.contains(button->objectName()), qPrintable(button->objectName()));
        }
    }

    // What the constructor makes of the information module it finds. The states are in place
    // before the bar is built, so no change signal is involved; that path has its own row,
    // entryChangedSig, in constructorConnections.
    void constructionOverInfoStates_data()
    {
        QTest::addColumn<QString>("module");   // "none", "null", "present"
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("bgMaskHidden");
        QTest::addColumn<QString>("shown");    // the phone buttons shown, with their images

        // Without the module and with a module that has no InfoModule inside, the flags are the
        // same 0x8, but the background mask stays in the first case and is hidden in the second.
        QTest::newRow("no info module") << "none" << QStringList() << 0x8 << false << "";
        QTest::newRow("null InfoModule") << "null" << QStringList() << 0x8 << true << "";
        QTest::newRow("nothing connected") << "present" << QStringList() << 0x8 << true << "";
        // 0x68 is the initial 0x8 plus 0x20 for CarPlay plus 0x40 for Android Auto, so both
        // buttons appear at once.
        QTest::newRow("CarPlay and Android Auto") << "present" << QStringList{"carplay", "AndroidAuto"} << 0x68 << true
                                                  << "CP_AABtn=:/basebar_images/01_carplay_icon "
                                                     "CP_AABtn_test=:/basebar_images/01_android_auto";
        // 0x288 is 0x8 plus the two bits 0x80 and 0x200 of AirPlay and autolink. The same two
        // buttons serve them, with other images.
        QTest::newRow("AirPlay and autolink") << "present" << QStringList{"airplay", "autolink"} << 0x288 << true
                                              << "CP_AABtn=:/basebar_images/01_airplay CP_AABtn_test=:/basebar_images/01_autolink";
        // 0xA is 0x8 plus 0x2; mirroring uses the second button and leaves CP_AABtn hidden.
        QTest::newRow("iPhone mirroring") << "present" << QStringList{"iosmirror"} << 0xA << true
                                          << "CP_AABtn_test=:/basebar_images/01_im";
        // The phone and the music state lead to the same bit, 0x100, so either alone is enough to
        // turn the Bluetooth icon on. Neither shows a phone button.
        QTest::newRow("btphone alone") << "present" << QStringList{"btphone"} << 0x108 << true << "";
        QTest::newRow("btMusicMode alone") << "present" << QStringList{"btMusicMode"} << 0x108 << true << "";
    }

    void constructionOverInfoStates()
    {
        QFETCH(QString, module);
        QFETCH(QStringList, states);
        QFETCH(int, flags);
        QFETCH(bool, bgMaskHidden);
        QFETCH(QString, shown);
        // "present" takes neither branch and keeps the information module that the test starts
        // with. The two rows that do away with it have no states, so the loop below does not ask
        // for an object that is gone.
        if (module == QLatin1String("none"))
            InfoModuleStandin::remove();
        else if (module == QLatin1String("null"))
            InfoModuleStandin::installWithoutInfoModule();
        for (const QString &s : states)
            InfoModuleStandin::infoModule()->setSysState(s, true);

        BaseBar bar(kBarRect);
        QCOMPARE(bar.state(), flags);
        // isHidden() is used, not isVisible(): the bar itself is never shown here, and a child of
        // an unshown parent counts as invisible even when it would appear with the parent.
        QCOMPARE(child<QWidget>(&bar, "bgMask")->isHidden(), bgMaskHidden);
        QStringList phoneButtons;
        for (const char *name : {"CP_AABtn", "CP_AABtn_test"}) {
            auto *button = child<KxIconButton>(&bar, name);
            // A hidden button adds nothing to the list, so an empty expected text means that both
            // are hidden, and a button shown in error makes the comparison fail with its name and
            // image.
            if (!button->isHidden())
                phoneButtons << QStringLiteral("%1=%2").arg(QLatin1String(name), button->normalImage());
        }
        QCOMPARE(phoneButtons.join(' '), shown);
        // Derived from the expected flags instead of a column of its own: 0x108 & 0x100 is set and
        // asks for bt-on, 0x68 & 0x100 is 0 and asks for bt-off.
        QCOMPARE(child<KxDisLabel>(&bar, "btLab")->icon(),
                 QString(flags & 0x100 ? ":/basebar_images/bt-on.png" : ":/basebar_images/bt-off.png"));
        // Module buttons, the warning and the split button start hidden.
        for (const char *name : {"vexrv", "vexags", "tmpswarning", "splitscreenBtn"})
            QVERIFY2(child<QWidget>(&bar, name)->isHidden(), name);
    }

    // The suffix-less images load from the bundle.
    void suffixLessImagesLoad()
    {
        InfoModuleStandin::infoModule()->setSysState("carplay", true);
        BaseBar bar(kBarRect);
        auto *carplay = child<KxIconButton>(&bar, "CP_AABtn");
        // The name has no suffix while the bundle's file is 01_carplay_icon.png; Qt's image
        // loading tries the known suffixes by itself.
        QCOMPARE(carplay->normalImage(), QStringLiteral(":/basebar_images/01_carplay_icon"));
        // The name alone would match even if nothing had loaded. A pixmap of the button's 75x75
        // shows that the file was found.
        QCOMPARE(carplay->currentPixmap().size(), QSize(75, 75));
    }

    // Equality works both ways: an image dropped from the bundle fails the test, and so does one
    // added without being listed here.
    void barBundleHoldsExactlyItsImages()
    {
        const QStringList expected = QString("01_android_auto.png 01_carplay_icon.png HOME-N.png HOME-P.png MENU-N.png "
                                             "MENU-P.png Mute.png bt-off.png bt-on.png full-N.png full-P.png power-N.png "
                                             "power-P.png split-N.png split-P.png titlebkg.png").split(' ');
        QStringList actual = QDir(QStringLiteral(":/basebar_images")).entryList(QDir::Files);
        // Both lists go through the same sort, because entryList() may order names differently.
        // This sort is case-sensitive and puts HOME-N.png before bt-off.png.
        actual.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(actual, sorted);
    }

    // The form alone has no widget named closescreen; HostBar adds one before the constructor
    // looks its children up. The two bars therefore show the connection missing in one case and
    // made in the other.
    void screenOffLinkOnlyWithCloseScreenChild()
    {
        BaseControl *control = BaseControl::getInstance();
        BaseBar plain(kBarRect);
        QCOMPARE(probe::receivers(&plain, "screenOffSig()"), 0);
        HostBar host(kBarRect);
        QVERIFY(probe::isConnected(&host, "screenOffSig()", control, "enterTFTStandby()"));
        // A tap on the host's screen-off button puts the display in standby.
        QVERIFY(!control->mTFTStandby);
        emit child<KxIconButton>(&host, "closescreen")->btnClicked(QStringLiteral("closescreen_ID"));
        QVERIFY(control->mTFTStandby);
        // The same call switches standby off again. It is needed here because the controller is a
        // shared instance and would carry the standby beyond this bar.
        control->enterTFTStandby();
        QVERIFY(!control->mTFTStandby);
    }

    // The order of the calls matters. Android Auto set before CarPlay is gone once CarPlay is set:
    // 0x8 + 0x20 = 0x28. Set afterwards it joins, 0x28 + 0x40 = 0x68, and clearing it leaves
    // CarPlay's bit alone.
    void setStateRules()
    {
        BaseBar bar(kBarRect);
        bar.setState(BaseBar::StateAndroidAuto, true);
        bar.setState(BaseBar::StateCarPlay, true);
        QCOMPARE(bar.state(), 0x28);
        bar.setState(BaseBar::StateAndroidAuto, true);
        QCOMPARE(bar.state(), 0x68);
        bar.setState(BaseBar::StateAndroidAuto, false);
        QCOMPARE(bar.state(), 0x28);
    }

    void emptyFlagsHideTheBarAndRefreshNeverShowsIt()
    {
        // isVisible() needs a parent that is really shown, so this test has one. The bar is
        // created before show() and therefore appears with it; the parent owns the bar and deletes
        // it at the end of the test.
        QWidget parent;
        parent.resize(1366, 768);
        BaseBar *bar = new BaseBar(kBarRect, &parent);
        parent.show();
        QVERIFY(bar->isVisible());
        // A fresh bar holds the single flag 0x8. Clearing that leaves 0, and a bar with no flags
        // hides itself.
        bar->setBarState(BaseBar::StateInitial, false);
        QCOMPARE(bar->state(), 0);
        QVERIFY(bar->isHidden());
        // The flags are no longer empty after this, yet the bar stays hidden. Whoever wants it
        // back has to show it, as neither setBarState nor refreshComBar does.
        bar->setBarState(BaseBar::StateCarPlay, true);
        QVERIFY(bar->isHidden());
        bar->refreshComBar();
        QVERIFY(bar->isHidden());
    }

    // The form's title is a KxRollingText, not a QLabel: only a host's
    // QLabel title is hidden.
    void hideHomeBtnAndTitle()
    {
        BaseBar bar(kBarRect);
        bar.hideHomeBtnAndTitle();
        QVERIFY(child<QWidget>(&bar, "homeBtn")->isHidden());
        QVERIFY(!child<QWidget>(&bar, "titleLab")->isHidden());
        // The home button can be brought back on its own, without touching the title.
        bar.setHomeBtnShow(true);
        QVERIFY(!child<QWidget>(&bar, "homeBtn")->isHidden());
    }

    void agsRvSignalShowsAndRaises()
    {
        BaseBar bar(kBarRect);
        // Goes through the controller's signal, so the connection is tested along with the slot;
        // the calls further down use the slot directly.
        emit BaseControl::getInstance()->agsrvicon_able_sign(QStringLiteral("vexrv"), true);
        QVERIFY(!child<QWidget>(&bar, "vexrv")->isHidden());
        // The last child is the topmost one. Showing without raising would not do, since the title
        // widgets share the button's place and titleLab starts between other widgets of the stack.
        QCOMPARE(stackingOrder(&bar).last(), QStringLiteral("vexrv"));
        bar.showhide_btn_rv_ags_slot(QStringLiteral("vexrv"), false);
        QVERIFY(child<QWidget>(&bar, "vexrv")->isHidden());
        // Hiding also lowers the button to the very bottom, below bgMask, so the order after a
        // show and a hide is not the form's order any more.
        QCOMPARE(stackingOrder(&bar).first(), QStringLiteral("vexrv"));
        // An unknown id only refreshes.
        bar.showhide_btn_rv_ags_slot(QStringLiteral("other"), true);
        // "other" matches neither button, so the true that came with it must not show vexags.
        QVERIFY(child<QWidget>(&bar, "vexags")->isHidden());
    }

    // "keep" in the title column means that the title is left alone, an empty text that it is
    // cleared. Home, camera and auxin keep the background mask, the other sources hide it.
    void changeUIBySource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("bgMaskShown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("homeImage");
        const QString home = QStringLiteral(":/basebar_images/HOME-N.png");
        QTest::newRow("home") << "home" << true << "keep" << home;
        QTest::newRow("camera") << "camera" << true << "keep" << home;
        QTest::newRow("auxin") << "auxin" << true << "keep" << home;
        QTest::newRow("backIcon") << "backIcon" << false << "keep" << ":/basebar_images/home-N.png";
        QTest::newRow("siriusxm") << "siriusxm" << false << "" << home;
        QTest::newRow("AGS") << "AGS" << false << "" << home;
        QTest::newRow("RV Control Panel") << "RV Control Panel" << false << "" << home;
        // Stands for a source name without a special case: the mask goes, but title and home image
        // stay as they were.
        QTest::newRow("a translated title") << "Generator" << false << "keep" << home;
    }

    void changeUIBySource()
    {
        QFETCH(QString, source);
        QFETCH(bool, bgMaskShown);
        QFETCH(QString, title);
        QFETCH(QString, homeImage);
        BaseBar bar(kBarRect);
        // Known starting values make every outcome visible: the marker text tells a title left
        // alone from a cleared one, and the shown titleBkg tells whether changeUIBySource hides
        // it.
        child<KxRollingText>(&bar, "titleLab")->setText(QStringLiteral("keep"));
        child<QWidget>(&bar, "titleBkg")->show();
        bar.changeUIBySource(source);
        QCOMPARE(!child<QWidget>(&bar, "bgMask")->isHidden(), bgMaskShown);
        QCOMPARE(child<KxRollingText>(&bar, "titleLab")->text(), title);
        QCOMPARE(child<KxIconButton>(&bar, "homeBtn")->normalImage(), homeImage);
        // No column is needed, because siriusxm is the single source in the table that leaves
        // titleBkg shown.
        QCOMPARE(!child<QWidget>(&bar, "titleBkg")->isHidden(), source == QLatin1String("siriusxm"));
    }

    void signalSlotsConnectGreetsCarplay()
    {
        auto *object = new CarplayObject;
        // Registered under the name "carplay" before the connect call, because signalSlotsConnect
        // can greet just what is there when it runs.
        kxappframework::ModuleManager::self()->registerModule(
            QSharedPointer<kxappframework::Module>::create(QStringLiteral("carplay"), object));
        BaseBar bar(kBarRect);
        bar.signalSlotsConnect();
        QCOMPARE(object->hellos, 1);
        // Called again it greets again, through its one connection.
        bar.signalSlotsConnect();
        // 1 + 1 = 2. With a second connection the repeated greeting would arrive twice and the
        // count would be 3.
        QCOMPARE(object->hellos, 2);
    }

    // The host may set the buttons up again: one tap on the menu button
    // still leaves the bar once.
    void menuButtonSetUpAgain()
    {
        BaseBar bar(kBarRect);
        // The constructor has set the buttons up once already, so this is the second time. Were
        // the connections doubled, one tap would give 2 in both counts below.
        bar.initButtonSignalsAndSlot();
        QSignalSpy clicked(&bar, SIGNAL(btnClickedSig(QString)));
        QSignalSpy infoPage(BaseControl::getInstance(), SIGNAL(showInfoPageSig(bool)));
        // A misspelt signal name would give a spy that stays at 0; checking validity first tells
        // that apart from a signal that was not sent.
        QVERIFY(clicked.isValid() && infoPage.isValid());
        QVERIFY(probe::emitSignal(child<KxIconButton>(&bar, "MenuBtn"), "btnClicked(QString)", {"ID_ToINFO"}));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(infoPage.count(), 1);
    }

    // Every visible widget of the form lies inside the bar on the bar's
    // rectangle of both units; "back" is placed outside on purpose and
    // "carinfobtn" never shows its standing warning.
    void formInsideTheBar_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }

    void formInsideTheBar()
    {
        QFETCH(QSize, screen);
        // The size is set before getSystemBarRect() is asked, so that the rectangle belongs to the
        // row's screen.
        QVERIFY(UIManager::setScreenSize(screen));
        // Widgets that start hidden are brought up through states, support flags and slots,
        // because the loop below passes over hidden ones and would otherwise say nothing about
        // them.
        InfoModuleStandin::infoModule()->setSysState("carplay", true);
        InfoModuleStandin::infoModule()->setSysState("AndroidAuto", true);
        AppData::GetInstance()->setVEXTmpsShowHide(1);
        const QRect rect = UIManager::getSystemBarRect();
        QWidget parent;
        parent.resize(screen);
        BaseBar *bar = new BaseBar(rect, &parent);
        bar->setSplitScreenSupport(true);
        bar->showhide_btn_rv_ags_slot(QStringLiteral("vexrv"), true);
        bar->updatetmpsui();
        QCOMPARE(bar->geometry(), rect);
        // A child's geometry is relative to its parent, so the comparison uses the bar's size at
        // the origin and not its place on the screen.
        const QRect inside(QPoint(0, 0), rect.size());
        QStringList outside;
        // Direct children suffice and are required: the geometry of a deeper widget would be
        // relative to some other parent. Misplaced widgets are collected, so a failure names them
        // together.
        for (QWidget *w : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden() || w->objectName() == QLatin1String("back") || w->objectName() == QLatin1String("carinfobtn"))
                continue;
            if (!inside.contains(w->geometry()))
                outside << QStringLiteral("%1 at (%2,%3 %4x%5)").arg(w->objectName()).arg(w->x()).arg(w->y())
                               .arg(w->width()).arg(w->height());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
        // Makes sure that the loop has really looked at these two; had they stayed hidden, it
        // would have skipped them and passed.
        QVERIFY(!child<QWidget>(bar, "tmpswarning")->isHidden());
        QVERIFY(!child<QWidget>(bar, "homeBtn")->isHidden());
    }

    // At 102x600 the factors are 102/136 = 0.75 across and 600/768 = 0.78125 down. The home
    // button's y is 661 * 0.78125 = 516.4, so 516; its width 122 * 0.75 = 91.5 becomes 92 and its
    // height 82 * 0.78125 = 64.1 becomes 64.
    void scalingKeepsShares()
    {
        BaseBar bar(QRect(0, 0, 102, 600));
        QCOMPARE(child<QWidget>(&bar, "homeBtn")->geometry(), QRect(0, 516, 92, 64));
        QCOMPARE(child<QWidget>(&bar, "bgMask")->geometry(), QRect(0, 0, 102, 600));
        auto *clock = child<QWidget>(&bar, "timerLab");
        // The form's 18 pt times the smaller factor 0.75 is 13.5, and the bar uses 13. A larger
        // font could push the time beyond the clock's narrowed width.
        QCOMPARE(clock->font().pointSize(), 13);
        // The widest time on one line.
        QVERIFY(QFontMetrics(clock->font()).horizontalAdvance(QStringLiteral("00:00 PM")) <= clock->width());
        QCOMPARE(child<KxIconButton>(&bar, "homeBtn")->showMode(), int(KxIconButton::ShowStretched));
    }

    // One row per connection the constructor makes: fired once, its effect seen.
    void constructorConnections_data()
    {
        // The sender is a child's object name, or one of three special words: "info", "control"
        // and "tpmsTimer". The effect begins with a word that selects the check in
        // constructorConnections; what follows the first space is the value to expect.
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("effect");

        QTest::newRow("MenuBtn") << "MenuBtn" << QByteArray("btnClicked(QString)") << QVariantList{"ID_ToINFO"} << "sig home";
        QTest::newRow("CP_AABtn release") << "CP_AABtn" << QByteArray("btnReleased(QString)") << QVariantList{"carplay"}
                                          << "activity startActivity(carplay, false)";
        // The signal carries AndroidAuto but the bar announces autolink: the test body has set
        // StateAutoLink by then, and this button serves both.
        QTest::newRow("CP_AABtn_test release") << "CP_AABtn_test" << QByteArray("btnReleased(QString)")
                                               << QVariantList{"AndroidAuto"} << "sig autolink";
        QTest::newRow("siriBtn release") << "siriBtn" << QByteArray("btnReleased(QString)") << QVariantList{"ID_siriBtn"}
                                         << "voice";
        QTest::newRow("splitscreenBtn release") << "splitscreenBtn" << QByteArray("btnReleased(QString)")
                                                << QVariantList{"ID_splitscreen"} << "split";
        QTest::newRow("homeBtn click") << "homeBtn" << QByteArray("btnClicked(QString)") << QVariantList{"btnHome"} << "sig home";
        QTest::newRow("homeBtn long press") << "homeBtn" << QByteArray("btnLongPress(QString)") << QVariantList{"btnHome"}
                                            << "voice";
        // Nothing is fired for an effect that starts with "connected"; the row just asks whether
        // the slot is connected.
        QTest::newRow("homeBtn long release") << "homeBtn" << QByteArray("btnLongRelease(QString)")
                                              << QVariantList{"btnHome"} << "connected homeLongRelease()";
        QTest::newRow("back") << "back" << QByteArray("btnClicked(QString)") << QVariantList{"btnHome"} << "sig home";
        // The body sets AutoLink and clears AirPlay. When the signal then reports airplay, both
        // bits join the initial one: 0x8 + 0x80 + 0x200 = 0x288.
        QTest::newRow("entryChangedSig") << "info" << QByteArray("entryChangedSig(QString,QVariant)")
                                         << QVariantList{"airplay", true} << "flags 0x288";
        // The mute itself comes from AudioControl::testSetMute(true) in the body; this row and the
        // next check that the signal makes the bar show it.
        QTest::newRow("volumeChanged") << "info" << QByteArray("volumeChanged(QString,int,bool)")
                                       << QVariantList{"media", 12, true} << "muted";
        QTest::newRow("refreshTopbarMuteBtnSig") << "info" << QByteArray("refreshTopbarMuteBtnSig()") << QVariantList()
                                                 << "muted";
        QTest::newRow("changeAAState") << "info" << QByteArray("changeAAState(bool)") << QVariantList{false}
                                       << "hidden CP_AABtn_test";
        QTest::newRow("btLab") << "btLab" << QByteArray("released(int)") << QVariantList{0} << "mcu 91";
        QTest::newRow("vexSWCBatteryStatus") << "info" << QByteArray("vexSWCBatteryStatus(int,int)") << QVariantList{1, 1}
                                             << "hidden SWCBatStatus";
        QTest::newRow("SWCBatStatus") << "SWCBatStatus" << QByteArray("releaseSig()") << QVariantList() << "notice";
        QTest::newRow("carinfobtn") << "carinfobtn" << QByteArray("btnClicked(QString)") << QVariantList{"ID_carinfo"}
                                    << "vex";
        QTest::newRow("dispButton") << "dispButton" << QByteArray("btnClicked(QString)") << QVariantList{"ID_disp"}
                                    << "mcu 15";
        QTest::newRow("timerLab") << "timerLab" << QByteArray("released(int)") << QVariantList{0} << "saver";
        QTest::newRow("closescreen") << "closescreen" << QByteArray("btnClicked(QString)") << QVariantList{"closescreen_ID"}
                                     << "screenOff";
        QTest::newRow("closescreenmult") << "closescreenmult" << QByteArray("clicked(int,int)") << QVariantList{0, 1}
                                         << "brightness 10";
        QTest::newRow("devicebtn") << "devicebtn" << QByteArray("btnClicked(QString)") << QVariantList{"devicebtn"}
                                   << "activity startActivity(device, true)";
        QTest::newRow("setupBtn") << "setupBtn" << QByteArray("btnClicked(QString)") << QVariantList{"setup"}
                                  << "activity startActivity(setup, false)";
        QTest::newRow("btBtn") << "btBtn" << QByteArray("btnClicked(QString)") << QVariantList{"ID_btBtn"} << "sig btphone";
        QTest::newRow("avmBtn") << "avmBtn" << QByteArray("btnClicked(QString)") << QVariantList{"ID_AVM"}
                                << "activity startActivity(avm, false)";
        QTest::newRow("Sync_time_Sig") << "control" << QByteArray("Sync_time_Sig(QString)") << QVariantList{"12:05 PM"}
                                       << "clock 12:05 PM";
        // The RV and generator views are not part of the library yet.
        QTest::newRow("vexrv") << "vexrv" << QByteArray("btnClicked(QString)") << QVariantList{"ID_vexrv"}
                               << "connected btnClicked(QString)";
        QTest::newRow("vexags") << "vexags" << QByteArray("btnClicked(QString)") << QVariantList{"ID_vexags"}
                                << "connected btnClicked(QString)";
        QTest::newRow("tmpswarning") << "tmpswarning" << QByteArray("btnClicked(QString)")
                                     << QVariantList{"tmps_waringv3"} << "vex";
        QTest::newRow("agsrvicon_able_sign") << "control" << QByteArray("agsrvicon_able_sign(QString,bool)")
                                             << QVariantList{"vexags", true} << "shown vexags";
        // Fires the timer's signal by hand, so the test need not wait for the interval. The
        // warning is due because the body has called setVEXTmpsShowHide(1).
        QTest::newRow("TPMS poll") << "tpmsTimer" << QByteArray("timeout()") << QVariantList() << "shown tmpswarning";
    }

    void constructorConnections()
    {
        QFETCH(QString, sender);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        QFETCH(QString, effect);

        BaseControl *control = BaseControl::getInstance();
        InfoModule *info = InfoModuleStandin::infoModule();
        // A fixed time keeps the row independent of the machine's clock.
        panekit::Clock::setCurrentMSecsSinceEpoch(1800000000000LL);
        info->setSysState("autolink", false);
        AppData *data = AppData::GetInstance();
        // These values are set before the bar exists, so both its constructor and the slots fired
        // later find them. They serve different rows; the mute rows, for instance, need the audio
        // control available and muted.
        data->setSrcCanbeStarted(true);
        data->setAudioInitOK(true);
        data->setSwcBatteryStatus(0x20);
        data->setVEXTmpsShowHide(1);
        AudioControl::testSetAvailable(true);
        AudioControl::testSetMute(true);

        // The controller listens to some of the same signals.
        const int others = sender == QLatin1String("info") ? probe::receivers(info, signal)
                           : sender == QLatin1String("control") ? probe::receivers(control, signal)
                                                                 : 0;
        // A HostBar and not a plain BaseBar, since rows such as siriBtn, avmBtn and SWCBatStatus
        // name widgets that the form itself lacks. It comes after the count above, which must not
        // include the bar's own connections.
        HostBar bar(kBarRect);
        bar.setState(BaseBar::StateAutoLink, true);
        bar.setState(BaseBar::StateAirPlay, false);
        // The spies start after construction and the state changes, so their counts begin at 0 and
        // show what the one emission caused.
        QSignalSpy clicked(&bar, SIGNAL(btnClickedSig(QString)));
        QSignalSpy screenOff(&bar, SIGNAL(screenOffSig()));
        QSignalSpy brightness(&bar, SIGNAL(sigBasebarBrightnessChanged(int)));
        QSignalSpy voice(control, SIGNAL(baseKeyEvent(int,bool)));
        QSignalSpy keys(control, SIGNAL(mcuKeyPressed(int,int)));
        QVERIFY(clicked.isValid() && screenOff.isValid() && brightness.isValid() && voice.isValid() && keys.isValid());
        // Drops the calls recorded during construction; otherwise an "activity" row could find its
        // text without the signal having done anything.
        standin::Record::clear();

        // The casts give the branches a common type. The bar's poll timer is looked up by its
        // class, so a further QTimer below the bar could make this lookup return the wrong one.
        QObject *from = sender == QLatin1String("info") ? static_cast<QObject *>(info)
                        : sender == QLatin1String("control") ? static_cast<QObject *>(control)
                        : sender == QLatin1String("tpmsTimer") ? static_cast<QObject *>(bar.findChild<QTimer *>())
                                                               : bar.findChild<QObject *>(sender);
        QVERIFY2(from, qPrintable(sender));
        if (effect.startsWith(QLatin1String("connected "))) {
            // mid(10) cuts off "connected " with its space, so "connected homeLongRelease()"
            // leaves "homeLongRelease()". The return also skips the receiver count at the end.
            QVERIFY(probe::isConnected(from, signal, &bar, effect.mid(10).toLatin1()));
            return;
        }
        // False means that the signal is missing or the row's arguments do not fit, which is a
        // mistake in the table and is reported with the signal's signature.
        QVERIFY2(probe::emitSignal(from, signal, args), signal.constData());

        const QString kind = effect.section(' ', 0, 0);
        // Everything after the first space, further spaces included: "clock 12:05 PM" gives the
        // kind "clock" and the value "12:05 PM".
        const QString value = effect.section(' ', 1);
        if (kind == QLatin1String("sig")) {
            QCOMPARE(clicked.count(), 1);
            QCOMPARE(clicked.at(0).at(0).toString(), value);
        } else if (kind == QLatin1String("activity")) {
            // Looks for the effect as a whole, with its leading "activity", because that is the
            // form of the recorded text. Other calls may stand beside it; a failure prints the
            // list.
            QVERIFY2(barfixture::outward().contains(effect), qPrintable(barfixture::outward().join('\n')));
        } else if (kind == QLatin1String("voice")) {
            // One press sends two key events; the first must carry the code with true.
            QCOMPARE(voice.count(), 2);
            QCOMPARE(voice.at(0), (QVariantList{0x110024C, true}));
        } else if (kind == QLatin1String("split")) {
            QVERIFY(data->keepLeftSource());
        } else if (kind == QLatin1String("flags")) {
            // Base 16 accepts the "0x" of the table, so "0x288" is read as 648.
            QCOMPARE(bar.state(), value.toInt(nullptr, 16));
        } else if (kind == QLatin1String("muted")) {
            QVERIFY(!child<QWidget>(&bar, "muteBtn")->isHidden());
        } else if (kind == QLatin1String("hidden")) {
            QVERIFY(child<QWidget>(&bar, qPrintable(value))->isHidden());
        } else if (kind == QLatin1String("shown")) {
            QVERIFY(!child<QWidget>(&bar, qPrintable(value))->isHidden());
        } else if (kind == QLatin1String("mcu")) {
            QCOMPARE(keys.count(), 1);
            // The number in an "mcu" row is the first argument of mcuKeyPressed; the second is not
            // checked.
            QCOMPARE(keys.at(0).at(0).toInt(), value.toInt());
        } else if (kind == QLatin1String("notice")) {
            // The notice is recognised by the 3000 ms timer that the bar starts for it, which
            // saves the test from waiting until it runs out.
            QVERIFY(barfixture::timersOf(&bar, 3000).size() == 1);
        } else if (kind == QLatin1String("vex")) {
            QVERIFY(UIManager::screenWindow()->findChild<VEXFunViewV2 *>());
            // The view hangs below the screen window and not below the bar, so it is put away here
            // and does not end with the bar.
            VEXMainControl::getInstance()->showHideView(0, false);
        } else if (kind == QLatin1String("saver")) {
            // Asked before getInstance(), so the row fails plainly if the click has created no
            // screen saver.
            QVERIFY(!ScreenSaver::instanceIsNull());
            QVERIFY(!ScreenSaver::getInstance()->isHidden());
            ScreenSaver::getInstance()->hideScreenSaver();
        } else if (kind == QLatin1String("screenOff")) {
            QCOMPARE(screenOff.count(), 1);
        } else if (kind == QLatin1String("brightness")) {
            QCOMPARE(brightness.count(), 1);
            QCOMPARE(brightness.at(0).at(0).toInt(), value.toInt());
        } else if (kind == QLatin1String("clock")) {
            QCOMPARE(child<KxDisLabel>(&bar, "timerLab")->text(), value);
        } else {
            // A misspelt kind in the table ends here as a failure; without this branch the row
            // would pass with nothing checked.
            QFAIL(qPrintable(effect));
        }
        // The bar must add exactly one receiver to those counted before it was built: one earlier
        // listener makes 2 the right number, and 3 would mean a doubled connection. The spies do
        // not disturb this, as they listen to signals that no row fires.
        QCOMPARE(probe::receivers(from, signal), others + 1);
    }
};

// Both classes with Q_OBJECT are defined in a .cpp file, so their moc code has to be included at
// its end, after the definitions.
PK_TEST_MAIN(TestBaseBar)
#include "tst_basebar.moc"
