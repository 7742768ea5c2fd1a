// The volume overlay: its form, the bar it draws, its icons, the slider's
// thinning and the mute button.

#include "pktest.h"
#include "textfit.h"

#include "base/basecontrol/basecontrol.h"
#include "base/volumeview/comvolumewidget.h"
#include "tests/dialog/formcheck.h"
#include "util/clock.h"

#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "settings/comstridconst.h"
#include "settings/datasavecontrol.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

const QRect FullScreen(0, 0, 1366, 768);

// Returns only the arguments of the matching calls, in call order, so one comparison checks both
// how many calls there were and what they carried.
QVector<QVariantList> callsOf(const char *source, const char *name)
{
    QVector<QVariantList> args;
    for (const standin::Call &call : standin::Record::of(QLatin1String(source), QLatin1String(name)))
        args << call.args;
    return args;
}

// Counts the presses that reach it.
class TouchTarget : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class tst_ComVolumeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formTable_data();
    void formTable();
    void formTree();
    void newOverlayFed();
    void feedRedraws_data();
    void feedRedraws();
    void builtMuted();
    void streamIcons_data();
    void streamIcons();
    void sliderThinning_data();
    void sliderThinning();
    void muteButton_data();
    void muteButton();
    void touchesPassThrough();
    void textsFit_data();
    void textsFit();
    void panelInTheMiddle_data();
    void panelInTheMiddle();

private:
    // Keeps the new overlay in m_overlay, where the helpers below look for it and cleanup()
    // deletes it. A second call in one test would lose the first overlay unless a parent owns it.
    ComVolumeWidget *make(QWidget *parent = nullptr) { return m_overlay = new ComVolumeWidget(FullScreen, parent); }
    // Number of segments shown, or -1 if they do not form one run from the left.
    int lit() const;
    // The helpers find the children by the object names set in the form and use the result
    // unchecked, so renaming a child there crashes the tests instead of failing them.
    QString number() const { return m_overlay->findChild<QLabel *>(QStringLiteral("Volume"))->text(); }
    QString icon() const { return m_overlay->findChild<KxDisLabel *>(QStringLiteral("logo"))->icon(); }
    // Looks by type alone, which is enough while the overlay has a single QTimer beneath it; with
    // a second one the wrong timer might be returned.
    QTimer *hideTimer() const { return m_overlay->findChild<QTimer *>(); }

    // A QPointer, because the overlay can be deleted during a test: it then turns null, which
    // touchesPassThrough() checks, and the delete in cleanup() does nothing.
    QPointer<ComVolumeWidget> m_overlay;
};

void tst_ComVolumeWidget::initTestCase()
{
    BaseControl::getInstance();
}

void tst_ComVolumeWidget::init()
{
    pk::resetWorld();
    ComVolumeWidget::srcName.clear();
    ComVolumeWidget::setIsMute(false);
    // Starts from a fixed time, so the slider's time gap depends only on what a test adds with
    // advance().
    panekit::Clock::setCurrentMSecsSinceEpoch(1000000);
}

void tst_ComVolumeWidget::cleanup()
{
    // Has to come before the leak check, or the overlay itself would count as left over.
    delete m_overlay;
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

int tst_ComVolumeWidget::lit() const
{
    int n = 0;
    for (int k = 1; k <= 40; ++k) {
        auto *segment = m_overlay->findChild<KxMaskBackground *>(QStringLiteral("volume%1").arg(k));
        // Asks isHidden() and not isVisible(): most tests never show the overlay, and then
        // isVisible() is false for every child, whatever the bar looks like.
        if (!segment->isHidden()) {
            // Lit segments run from the left without a gap.
            if (n != k - 1)
                return -1;
            ++n;
        }
    }
    return n;
}

void tst_ComVolumeWidget::formTable_data()
{
    formcheck::addFormColumns();
    const QVariantMap segment{{"minimumSize", QSize(5, 9)},
                              {"maximumSize", QSize(9, 9)},
                              {"painterColor", QColor(255, 255, 255, 255)}};
    auto segmentAt = [&segment](int x) {
        QVariantMap props = segment;
        props.insert("geometry", QRect(x, 1, 5, 9));
        return props;
    };
    QTest::newRow("background") << "background" << "KxMaskBackground" << "ComVolumeForm"
                                << QVariantMap{{"geometry", QRect(0, 0, 1366, 760)},
                                               {"painterColor", QColor(0, 0, 0, 0)}}
                                << "";
    // The panel stands in the middle of the overlay, not at the form's (573, 268).
    QTest::newRow("dialog") << "dialog" << "KxMaskBackground" << "background"
                            << QVariantMap{{"geometry", QRect(573, 271, 220, 225)},
                                           {"minimumSize", QSize(220, 225)},
                                           {"maximumSize", QSize(220, 225)},
                                           {"painterColor", QColor(190, 190, 190, 230)},
                                           {"roundX", 10},
                                           {"roundY", 10}}
                            << "";
    QTest::newRow("logo") << "logo" << "KxDisLabel" << "dialog"
                          << QVariantMap{{"geometry", QRect(1, 66, 219, 73)},
                                         {"displayMode", 1},
                                         {"icon", ":/image/07_icon_volume.png"}}
                          << "";
    // 34 pt, not 36: two digits at 36 pt are wider than the label.
    QTest::newRow("Volume") << "Volume" << "QLabel" << "dialog"
                            << QVariantMap{{"geometry", QRect(86, -3, 51, 55)},
                                           {"pointSize", 34},
                                           {"alignment", int(Qt::AlignHCenter | Qt::AlignVCenter)}}
                            << "";
    QTest::newRow("volume_bg") << "volume_bg" << "KxMaskBackground" << "dialog"
                               << QVariantMap{{"geometry", QRect(10, 196, 200, 11)},
                                              {"minimumSize", QSize(200, 11)},
                                              {"maximumSize", QSize(200, 11)},
                                              {"painterColor", QColor(38, 38, 38, 255)}}
                               << "";
    QTest::newRow("volume1 at 1") << "volume1" << "KxMaskBackground" << "volume_bg" << segmentAt(1) << "";
    QTest::newRow("volume2 at 5") << "volume2" << "KxMaskBackground" << "volume_bg" << segmentAt(5) << "";
    QTest::newRow("volume20 at 95") << "volume20" << "KxMaskBackground" << "volume_bg" << segmentAt(95) << "";
    QTest::newRow("volume39 at 190") << "volume39" << "KxMaskBackground" << "volume_bg" << segmentAt(190) << "";
    QTest::newRow("volume40 at 194") << "volume40" << "KxMaskBackground" << "volume_bg" << segmentAt(194) << "";
}

void tst_ComVolumeWidget::formTable()
{
    // Built muted-free and with no feed, so the form's own values show.
    make();
    // The row for the background names its parent as ComVolumeForm, so the overlay gets that name
    // before the comparison.
    m_overlay->setObjectName(QStringLiteral("ComVolumeForm"));
    const QString diff = formcheck::compareRow(m_overlay);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void tst_ComVolumeWidget::formTree()
{
    make();
    QCOMPARE(m_overlay->geometry(), FullScreen);
    QCOMPARE(m_overlay->windowTitle(), QStringLiteral("Form"));
    QVERIFY(m_overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Lists direct child widgets only. Other QObject children, such as the hide timer, are
    // skipped, and sorting makes the result independent of the order of creation.
    auto names = [](QWidget *parent) {
        QStringList list;
        for (QObject *child : parent->children()) {
            if (child->isWidgetType())
                list << child->objectName();
        }
        list.sort();
        return list;
    };
    QCOMPARE(names(m_overlay), QStringList({"background"}));
    auto *dialog = m_overlay->findChild<QWidget *>(QStringLiteral("dialog"));
    QCOMPARE(names(dialog), QStringList({"Volume", "logo", "volume_bg"}));
    auto *track = m_overlay->findChild<QWidget *>(QStringLiteral("volume_bg"));
    QStringList segments;
    for (int k = 1; k <= 40; ++k)
        segments << QStringLiteral("volume%1").arg(k);
    // Sorted as text, with volume10 before volume2, to match the order that names() returns.
    segments.sort();
    QCOMPARE(names(track), segments);

    // One continuous bar: the last segment starts where the one before ends.
    const QRect s39 = m_overlay->findChild<QWidget *>(QStringLiteral("volume39"))->geometry();
    const QRect s40 = m_overlay->findChild<QWidget *>(QStringLiteral("volume40"))->geometry();
    // QRect::right() is left + width - 1, here 190 + 5 - 1 = 194. The two segments therefore share
    // the pixel column 194 and leave no gap.
    QCOMPARE(s39.right(), 194);
    QCOMPARE(s40.left(), 194);

    // Constructed: all 40 drawn, the form's number, the plain icon, the timer on.
    QCOMPARE(lit(), 40);
    // Until the first feed the number and the bar do not agree: the label still shows the form's
    // 20 while all 40 segments are lit.
    QCOMPARE(number(), QStringLiteral("20"));
    QCOMPARE(icon(), QStringLiteral(":/image/07_icon_volume.png"));
    QVERIFY(hideTimer()->isActive());
    QCOMPARE(hideTimer()->interval(), 3000);
    QVERIFY(!m_overlay->isVisible());
}

void tst_ComVolumeWidget::newOverlayFed()
{
    make();
    m_overlay->volumeChanged(QStringLiteral("media"), 25, false);
    QCOMPARE(lit(), 25);
    QCOMPARE(number(), QStringLiteral("25"));
    QCOMPARE(ComVolumeWidget::srcName, QStringLiteral("media"));
    // Stream icons come only from updateVolIcon.
    QCOMPARE(icon(), QStringLiteral(":/image/07_icon_volume.png"));

    // The value is the same as before and only the mute flag changes, yet the icon must follow:
    // skipping a repeated value must not skip the mute state.
    m_overlay->volumeChanged(QStringLiteral("media"), 25, true);
    QVERIFY(ComVolumeWidget::isMute());
    QCOMPARE(icon(), QStringLiteral(":/image/07_icon_mute.png"));
    m_overlay->volumeChanged(QStringLiteral("media"), 0, true);
    QCOMPARE(lit(), 0);
    QCOMPARE(number(), QStringLiteral("0"));
}

void tst_ComVolumeWidget::feedRedraws_data()
{
    QTest::addColumn<int>("first");     // -1: no first feed
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("redrawn");
    QTest::addColumn<int>("lit");

    // A repeated value leaves the label alone, but 40 is drawn even when repeated. A new overlay
    // has 40 segments lit beside the number 20, so a first feed of 40 must still write the label.
    QTest::newRow("a value twice") << 12 << 12 << false << 12;
    QTest::newRow("40 twice") << 40 << 40 << true << 40;
    QTest::newRow("40 after construction") << -1 << 40 << true << 40;
    // A negative value is ignored altogether: the bar keeps the 40 segments from construction and
    // the label is not written.
    QTest::newRow("negative") << -1 << -3 << false << 40;
    // A value above 40 reaches the label as 60, while the bar keeps the 12 segments of the feed
    // before.
    QTest::newRow("above 40 draws no bar") << 12 << 60 << true << 12;
}

void tst_ComVolumeWidget::feedRedraws()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, redrawn);
    QFETCH(int, lit);

    make();
    if (first >= 0)
        m_overlay->volumeChanged(QStringLiteral("media"), first, false);
    auto *label = m_overlay->findChild<QLabel *>(QStringLiteral("Volume"));
    // A marker that no feed would write, so a label that was rewritten with the same number can be
    // told from one that was left alone. The timer is stopped for the same reason: if it runs
    // afterwards, the second feed started it.
    label->setText(QStringLiteral("untouched"));
    hideTimer()->stop();

    m_overlay->volumeChanged(QStringLiteral("media"), second, false);

    QCOMPARE(number(), redrawn ? QString::number(second) : QStringLiteral("untouched"));
    // The fetched column hides the member function of the same name, hence this->.
    QCOMPARE(this->lit(), lit);
    // Every change restarts the time-out.
    QVERIFY(hideTimer()->isActive());
}

void tst_ComVolumeWidget::builtMuted()
{
    // Must be set before make(), since the constructor reads the flag to choose the icon and the
    // segment colour.
    ComVolumeWidget::setIsMute(true);
    make();
    QCOMPARE(icon(), QStringLiteral(":/image/07_icon_mute.png"));
    auto *segment = m_overlay->findChild<KxMaskBackground *>(QStringLiteral("volume7"));
    QCOMPARE(segment->painterColor(), QColor(136, 136, 136, 255));

    // The grey look is fixed at construction: an unmute changes the icon only.
    m_overlay->volumeChanged(QStringLiteral("media"), 7, false);
    QCOMPARE(icon(), QStringLiteral(":/image/07_icon_volume.png"));
    QCOMPARE(segment->painterColor(), QColor(136, 136, 136, 255));
    QCOMPARE(lit(), 7);
}

void tst_ComVolumeWidget::streamIcons_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("icon");

    // A stream with its own icon shows the off variant both when muted and at volume 0. Ringtone
    // and unknown names share the plain volume icon and its mute form.
    QTest::newRow("phone") << "phone" << 10 << false << ":/image/07_icon_phone.png";
    QTest::newRow("phone at 0") << "phone" << 0 << false << ":/image/off_icon_phone.png";
    QTest::newRow("voice muted") << "voice" << 10 << true << ":/image/off_icon_mic.png";
    QTest::newRow("other") << "other" << 10 << false << ":/image/07_icon_navi.png";
    QTest::newRow("media muted") << "media" << 10 << true << ":/image/off_icon_music.png";
    QTest::newRow("ringtone") << "ringtone" << 10 << false << ":/image/07_icon_volume.png";
    QTest::newRow("unknown muted") << "alarm" << 10 << true << ":/image/07_icon_mute.png";
}

void tst_ComVolumeWidget::streamIcons()
{
    QFETCH(QString, stream);
    QFETCH(int, value);
    QFETCH(bool, muted);
    QFETCH(QString, icon);

    make();
    // The order matters: the feed stores the value and the mute flag, and updateVolIcon() then
    // picks the stream's icon from them. The feed alone would leave the plain icon.
    m_overlay->volumeChanged(stream, value, muted);
    m_overlay->updateVolIcon(stream);
    QCOMPARE(this->icon(), icon);
    // Every icon is in the library's bundle, at the logo's size.
    QCOMPARE(QPixmap(icon).size(), QSize(219, 73));
}

void tst_ComVolumeWidget::sliderThinning_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QVariantList>("written");

    // A value soon after the last one is dropped if the step is small: 12 to 14 or 17 within 100
    // ms is not forwarded, but 12 to 20 is. After 201 ms even the step of 2 goes through.
    QTest::newRow("12, 14 100 ms apart") << 12 << 14 << 100 << QVariantList({12});
    QTest::newRow("12, 14 201 ms apart") << 12 << 14 << 201 << QVariantList({12, 14});
    QTest::newRow("12, 20 100 ms apart") << 12 << 20 << 100 << QVariantList({12, 20});
    QTest::newRow("12, 17 100 ms apart") << 12 << 17 << 100 << QVariantList({12});
    // Dragging to 0 quickly must get through, or the sound would stay on at the old level.
    QTest::newRow("12, 0 100 ms apart") << 12 << 0 << 100 << QVariantList({12, 0});
}

void tst_ComVolumeWidget::sliderThinning()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, gapMs);
    QFETCH(QVariantList, written);

    make();
    // The feed names the stream that the slider acts on; the forwarded calls and the saved value
    // are both expected under "media".
    m_overlay->volumeChanged(QStringLiteral("media"), 30, false);
    // Long past any earlier forward.
    panekit::Clock::advance(10000);
    standin::Record::clear();

    QVERIFY(QMetaObject::invokeMethod(m_overlay, "volSliderValueChanged", Q_ARG(int, 1), Q_ARG(int, first)));
    panekit::Clock::advance(gapMs);
    QVERIFY(QMetaObject::invokeMethod(m_overlay, "volSliderValueChanged", Q_ARG(int, 1), Q_ARG(int, second)));

    QVariantList audio;
    for (const QVariantList &args : callsOf("audio", "setVolumeByStreamType")) {
        QCOMPARE(args.value(0).toString(), QStringLiteral("media"));
        QCOMPARE(args.value(2).toBool(), true);
        audio << args.value(1).toInt();
    }
    QCOMPARE(audio, written);
    // The saved value is the last one forwarded, not the last slider position: for 12 and 14 at
    // 100 ms apart, 12 is stored.
    QCOMPARE(DataSaveControl::readSettingData(QStringLiteral("media"), QVariant(), ComStrIdConst::mainVolumeGroup),
             written.last());
}

void tst_ComVolumeWidget::muteButton_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("mutedBefore");
    QTest::addColumn<int>("sourceKey");     // 0: nothing sent

    // Key 63 goes with muting and 62 with unmuting. At volume 0 the button must change nothing, so
    // the row expects no key at all.
    QTest::newRow("mute") << 10 << false << 63;
    QTest::newRow("unmute") << 10 << true << 62;
    QTest::newRow("stream at volume 0") << 0 << false << 0;
}

void tst_ComVolumeWidget::muteButton()
{
    QFETCH(int, volume);
    QFETCH(bool, mutedBefore);
    QFETCH(int, sourceKey);

    AudioControl::testSetVolume(QStringLiteral("phone"), volume);
    make();
    // The last argument also sets the static mute flag, which gives the button its starting state.
    // The record is cleared afterwards, so this feed does not show up among the button's calls.
    m_overlay->volumeChanged(QStringLiteral("phone"), volume, mutedBefore);
    hideTimer()->stop();
    standin::Record::clear();
    QSignalSpy keys(BaseControl::getInstance(), SIGNAL(mcyKeyToCurSource(int,int)));
    QVERIFY(keys.isValid());

    QVERIFY(QMetaObject::invokeMethod(m_overlay, "dispBtnRelease", Q_ARG(int, 0)));

    // The time-out restarts even when the press has no other effect, so the check stands before
    // the branch for volume 0.
    QVERIFY(hideTimer()->isActive());
    if (sourceKey == 0) {
        QCOMPARE(keys.size(), 0);
        QCOMPARE(standin::Record::count(QStringLiteral("audio"), QStringLiteral("setMute")), 0);
        QCOMPARE(standin::Record::count(QStringLiteral("settings")), 0);
        QCOMPARE(standin::Record::count(QStringLiteral("info")), 0);
        QCOMPARE(ComVolumeWidget::isMute(), mutedBefore);
        return;
    }
    const bool muted = !mutedBefore;
    QCOMPARE(ComVolumeWidget::isMute(), muted);
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first(), QVariantList({sourceKey, 0}));
    QCOMPARE(callsOf("audio", "setMute"), QVector<QVariantList>({{muted, false}}));
    QCOMPARE(DataSaveControl::readSettingData(ComStrIdConst::systemMute), QVariant(muted));
    // The button ends with the stream's own icon, on or off, and not with the general mute icon
    // that a feed sets.
    QCOMPARE(icon(), muted ? QStringLiteral(":/image/off_icon_phone.png") : QStringLiteral(":/image/07_icon_phone.png"));
    QCOMPARE(callsOf("info", "activityEnable"), QVector<QVariantList>({{QStringLiteral("volume"), muted}}));
    QCOMPARE(callsOf("info", "baseBarVolUpdateSlot"), QVector<QVariantList>({{volume, muted}}));

    // Other ids do nothing.
    standin::Record::clear();
    QVERIFY(QMetaObject::invokeMethod(m_overlay, "dispBtnRelease", Q_ARG(int, 1)));
    QVERIFY(standin::Record::all().isEmpty());
}

void tst_ComVolumeWidget::touchesPassThrough()
{
    TouchTarget below;
    below.setGeometry(FullScreen);
    // The overlay is a child of the target, so a press it does not take can land on the widget
    // below.
    make(&below);
    below.show();
    m_overlay->show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));

    // Clicks on the window and not on a widget, so that Qt itself looks for the receiver; sent
    // straight to a widget, the event would bypass the transparency attribute. The point lies
    // inside the dialog, which spans x 573 to 792 and y 268 to 492.
    QTest::mouseClick(below.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(683, 380));

    QCOMPARE(below.presses, 1);
    QVERIFY(m_overlay);
    QVERIFY(m_overlay->isVisible());

    // A release the layer itself reports would close it.
    emit m_overlay->findChild<KxMaskBackground *>(QStringLiteral("background"))->releaseMask(QPoint(683, 380));
    QVERIFY(m_overlay->isHidden());
    // Hiding happens at once but the deletion is deferred, and without an event loop it has to be
    // delivered by hand before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_overlay);
}

void tst_ComVolumeWidget::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("value");
    // One row for each screen and value: 0 has a single digit, 25 and 40 have two, which is the
    // widest text the bar's range can give.
    for (const QSize &screen : pk::unitScreens()) {
        for (int value : {0, 25, 40})
            QTest::newRow(qPrintable(pk::screenName(screen) + QStringLiteral(": %1").arg(value))) << screen << value;
    }
}

void tst_ComVolumeWidget::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(int, value);
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    kxappframework::UIManager::screenWindow()->show();
    // Here the parent belongs to UIManager and lives on after the test, so the overlay is deleted
    // explicitly below, before the window is hidden.
    make(kxappframework::UIManager::getUIHerarchy(0));
    m_overlay->setGeometry(kxappframework::UIManager::getMainAreaRect());
    m_overlay->volumeChanged(QStringLiteral("media"), value, false);
    m_overlay->show();
    PK_VERIFY_TEXTS_FIT(m_overlay);
    delete m_overlay;
    kxappframework::UIManager::screenWindow()->hide();
}

void tst_ComVolumeWidget::panelInTheMiddle_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("rightDrive");
    for (const QSize &screen : pk::unitScreens()) {
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen << false;
        QTest::newRow(qPrintable(pk::screenName(screen) + " right-hand drive")) << screen << true;
    }
}

// On the main area, as the controller makes it: the panel's middle is the
// main area's middle.
void tst_ComVolumeWidget::panelInTheMiddle()
{
    QFETCH(QSize, screen);
    QFETCH(bool, rightDrive);
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    kxappframework::UIManager::setRightDrive(rightDrive);
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    const QRect main = kxappframework::UIManager::getMainAreaRect();
    m_overlay = new ComVolumeWidget(main, layer);
    auto *panel = m_overlay->findChild<QWidget *>(QStringLiteral("dialog"));
    QCOMPARE(panel->size(), QSize(220, 225));
    QCOMPARE(QRect(panel->mapTo(layer, QPoint(0, 0)), panel->size()).center(), main.center());
}

PK_TEST_MAIN(tst_ComVolumeWidget)
#include "tst_comvolumewidget.moc"
