// The demo host's script, played in-process: the touch, data and
// information-module verbs, the refusals, the record cleared per line and
// an idle wait that sleeps.

#include "pktest.h"

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vkeyboard/vkeyboard.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "dialog/comdeviceselect/setupdevicesmodel.h"

#include "appdata/appdata.h"
#include "appframework/modulemanager.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "widgets/kxiconbutton.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using kxappframework::UIManager;

namespace {

// Runs the script from memory with a new Context and returns what runScript returns; the tests
// take true as accepted and false as refused. A finger put down by one call is still down in the
// next, as holdStaysDownUntilRelease relies on, so that state does not live in the Context made
// here.
bool play(const QByteArray &script, const QString &outDir = QString())
{
    QBuffer buffer;
    // setData has no effect on an open QBuffer, so the bytes go in before open.
    buffer.setData(script);
    buffer.open(QIODevice::ReadOnly);
    host::Context ctx;
    ctx.outDir = outDir;
    return host::runScript(buffer, ctx);
}

// A button on the lowest layer, as a view puts its buttons there.
std::unique_ptr<KxIconButton> probeButton(const QRect &rect)
{
    // The layer is the button's Qt parent, yet the caller owns it: deleting a child first takes it
    // off its parent's list, so it is not deleted twice. It goes when the test function returns,
    // before cleanup looks for leaks.
    auto button = std::make_unique<KxIconButton>(UIManager::getUIHerarchy(0));
    // Scripts find the button by its object name, while its signals carry the button ID; the two
    // differ so that a test can tell them apart.
    button->setObjectName(QStringLiteral("probe"));
    button->setButtonID(QStringLiteral("ID_probe"));
    button->setGeometry(rect);
    button->show();
    return button;
}

// Counts the mouse events a widget gets, and where the last move was.
class MoveCounter : public QObject
{
public:
    int presses = 0;
    int moves = 0;
    int releases = 0;
    QPoint last;

protected:
    // Returning false lets the event go on to the watched widget, so counting does not change how
    // a gesture is handled.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: ++presses; break;
        case QEvent::MouseMove:
            ++moves;
            // The position is in the watched widget's own coordinates; it equals the script's only
            // when that widget sits at the origin.
            last = static_cast<QMouseEvent *>(event)->pos();
            break;
        case QEvent::MouseButtonRelease: ++releases; break;
        default: break;
        }
        return false;
    }
};

} // namespace

// Qt Test runs the private slots in turn, once per row where a _data function exists, with init
// and cleanup around each run. No test may count on what another left behind.
class TestHostScript : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        pk::resetWorld();
        // A child widget counts as visible only while its window is shown, so the window must be
        // up before a test places buttons on the layers.
        UIManager::screenWindow()->show();
    }
    void cleanup()
    {
        UIManager::screenWindow()->hide();
        PK_VERIFY_NO_LEAKS();
    }

    void tapByNameAndPoint_data();
    void tapByNameAndPoint();
    void coveredWidgetRefused();
    void longpressHoldsTheEventLoop();
    void holdStaysDownUntilRelease();
    void swipeDragsInSteps();
    void dataAndInfo();
    void muteAndTyreWarning();
    void phoneChooserFromTheScript();
    void chooserHighlightSupplied();
    void keyboardInTheMainArea_data();
    void keyboardInTheMainArea();
    void refusals_data();
    void refusals();
    void shotRefusesLinksAndNul();
    void recordClearedPerLine();
    void idleWaitSleeps();
    void sinceCountsFromTheMark();
};

void TestHostScript::tapByNameAndPoint_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("by name") << QByteArray("tap probe\n");
    // The probe covers x 200 to 299 and y 100 to 159, so 250,130 is about its middle.
    QTest::newRow("by point") << QByteArray("tap 250 130\n");
}

void TestHostScript::tapByNameAndPoint()
{
    QFETCH(QByteArray, line);
    auto button = probeButton(QRect(200, 100, 100, 60));
    QSignalSpy clicked(button.get(), SIGNAL(btnClicked(QString)));
    // String-based signal names are checked only at run time; a misspelt one would leave a spy
    // that counts nothing.
    QVERIFY(clicked.isValid());
    QVERIFY(play(line));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toString(), QStringLiteral("ID_probe"));

    // A point beside it touches nothing of it.
    QVERIFY(play("tap 10 10\n"));
    // The tap at 10,10 is accepted by the script although it misses the button, so only the
    // unchanged count shows that nothing reached it.
    QCOMPARE(clicked.count(), 1);
}

void TestHostScript::coveredWidgetRefused()
{
    auto button = probeButton(QRect(200, 100, 100, 60));
    QWidget cover(UIManager::getUIHerarchy(1));
    cover.setObjectName(QStringLiteral("cover"));
    // The cover spans x 150 to 449 and y 50 to 249 one layer up, so no part of the button is left
    // free to touch.
    cover.setGeometry(150, 50, 300, 200);
    cover.show();
    QSignalSpy clicked(button.get(), SIGNAL(btnClicked(QString)));
    // A tap by name is refused when another widget lies over the target, and no click is
    // delivered.
    QVERIFY(!play("tap probe\n"));
    QCOMPARE(clicked.count(), 0);
    button->hide();
    QVERIFY(!play("tap probe\n"));
}

void TestHostScript::longpressHoldsTheEventLoop()
{
    auto button = probeButton(QRect(200, 100, 100, 60));
    button->setSupportLongPress(true);
    button->setTimerInterval(50);
    QSignalSpy longPress(button.get(), SIGNAL(btnLongPress(QString)));
    QSignalSpy longRelease(button.get(), SIGNAL(btnLongRelease(QString)));
    QSignalSpy clicked(button.get(), SIGNAL(btnClicked(QString)));
    // The finger is down for 120 ms against a long-press timer of 50 ms. The timer can fire only
    // if the event loop runs during the hold; a plain sleep would give no long press.
    QVERIFY(play("longpress probe 120\n"));
    QCOMPARE(longPress.count(), 1);
    QCOMPARE(longRelease.count(), 1);
    // A touch that became a long press ends in btnLongRelease and must not count as a click too.
    QCOMPARE(clicked.count(), 0);
}

// The finger stays down across lines: the long press comes during a wait,
// the release only with release; a second hold or a lone release is refused.
void TestHostScript::holdStaysDownUntilRelease()
{
    auto button = probeButton(QRect(200, 100, 100, 60));
    button->setSupportLongPress(true);
    button->setTimerInterval(50);
    QSignalSpy longPress(button.get(), SIGNAL(btnLongPress(QString)));
    QSignalSpy released(button.get(), SIGNAL(btnReleased(QString)));
    QVERIFY(longPress.isValid() && released.isValid());
    // The script ends here without a release, and the button must still be pressed once play has
    // returned.
    QVERIFY(play("hold probe\nwait 120\n"));
    QCOMPARE(longPress.count(), 1);
    QVERIFY(button->isPressed());
    QCOMPARE(released.count(), 0);
    QVERIFY(!play("hold probe\n"));
    QVERIFY(play("release\n"));
    QCOMPARE(released.count(), 1);
    QVERIFY(!button->isTouching());
    QVERIFY(!play("release\n"));
}

void TestHostScript::swipeDragsInSteps()
{
    QWidget pad(UIManager::getUIHerarchy(0));
    // The pad fills the screen from the origin, so the positions it receives equal those in the
    // script.
    pad.setGeometry(0, 0, 1366, 768);
    pad.show();
    MoveCounter counter;
    pad.installEventFilter(&counter);
    QVERIFY(play("swipe 100 100 400 200 64\n"));
    QCOMPARE(counter.presses, 1);
    // A swipe of 64 ms gives four moves, one per 16 ms on average, and the last must land exactly
    // on the end point.
    QCOMPARE(counter.moves, 4);
    QCOMPARE(counter.last, QPoint(400, 200));
    QCOMPARE(counter.releases, 1);
}

void TestHostScript::dataAndInfo()
{
    QVERIFY(play("data mute 1\ndata source 33\ndata callStatus 4\n"));
    AppData *data = AppData::GetInstance();
    QVERIFY(data->muteState());
    QCOMPARE(data->curSource(), 33);
    QCOMPARE(data->phoneCallStatus(), 4);

    // A spy sees only what is emitted after it is made, so all three stand before the script runs.
    QSignalSpy volume(InfoModuleStandin::infoModule(), SIGNAL(volumeChanged(QString,int,bool)));
    QSignalSpy mounted(InfoModuleStandin::infoModule(), SIGNAL(usbDeviceMounted(QString)));
    QSignalSpy volumes(InfoModuleStandin::infoModule(), SIGNAL(refreshStreamTypeVolumes(QMap<QString,int>)));
    QVERIFY(play("info volumeChanged media 12 true\ninfo usbDeviceMounted /media/usb 0\n"
                 "info refreshStreamTypeVolumes media=5,phone=9\n"));
    QCOMPARE(volume.count(), 1);
    QCOMPARE(volume.first(), (QVariantList{QStringLiteral("media"), 12, true}));
    // The mount path holds a space: a text argument in last place takes the rest of the line, not
    // just one word.
    QCOMPARE(mounted.first().first().toString(), QStringLiteral("/media/usb 0"));
    const auto map = volumes.first().first().value<QMap<QString, int>>();
    QCOMPARE(map.value(QStringLiteral("phone")), 9);

    // Entries carry a flag, a number or a text as their value.
    QSignalSpy entries(InfoModuleStandin::infoModule(), SIGNAL(entryChangedSig(QString,QVariant)));
    QVERIFY(play("info entryChangedSig carplay true\ninfo entryChangedSig btSignal 4\ninfo entryChangedSig title FM\n"));
    QCOMPARE(entries.count(), 3);
    // The kind of value follows from the text: "true" becomes a flag, "4" a number, and "FM",
    // being neither, stays text.
    QCOMPARE(entries.at(0).at(1), QVariant(true));
    QCOMPARE(entries.at(1).at(1), QVariant(4));
    QCOMPARE(entries.at(2).at(1), QVariant(QStringLiteral("FM")));
}

void TestHostScript::muteAndTyreWarning()
{
    AudioControl::testSetAvailable(true);
    QVERIFY(play("data mute 1\ndata tpms 1\n"));
    // The mute line must reach the audio control as well as the stored data that dataAndInfo reads
    // back.
    QVERIFY(AudioControl::getInstance()->isMute());
    QCOMPARE(int(AppData::GetInstance()->getVEXTmpsShowHide()), 1);
    QVERIFY(!play("data tpms 2\n"));
}

void TestHostScript::phoneChooserFromTheScript()
{
    // Without the module the phone list has nowhere to go.
    QVERIFY(!play("aa phones Pixel\n"));
    kxappframework::ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    BaseControl *control = BaseControl::getInstance();
    // The event lines below go to this control; the target is set back to null at the end so that
    // it does not carry over into later tests.
    host::setEventTarget(control);
    QVERIFY(play("aa phones Pixel Galaxy\nevent CBKType 15 2 @AndroidAuto\n"));
    QVERIFY(control->mDeviceSelect);
    auto *list = control->mDeviceSelect->findChild<QAbstractItemView *>(QStringLiteral("list"));
    // One row for each phone named on the aa line, Pixel and Galaxy.
    QCOMPARE(list->model()->rowCount(), 2);
    // Without the private data the event names no activity: no chooser.
    control->exitSelectSlot();
    // deleteLater normally takes effect only back in the event loop, so pending deletions are
    // carried out here; otherwise the first chooser could be mistaken for a new one below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(play("event CBKType 15 2\n"));
    QVERIFY(!control->mDeviceSelect);
    QVERIFY(!play("aa\n"));
    host::setEventTarget(nullptr);
}

// The picture the phone chooser marks the connected phone with is the
// host's: a chooser made after the host's pictures has it.
void TestHostScript::chooserHighlightSupplied()
{
    host::supplyHostImages();
    SetupDevicesModel model;
    model.setListData({QStringLiteral("Pixel"), QStringLiteral("Galaxy")});
    model.setLightIndex(0);
    // 259 lies in the range of model-defined roles, which starts at Qt::UserRole, 256. Row 0 is
    // the highlighted one and must give a real picture.
    QVERIFY(!model.data(model.index(0, 0), 259).value<QPixmap>().isNull());
}

void TestHostScript::keyboardInTheMainArea_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::newRow("1366x768") << QByteArray("1366x768");
    QTest::newRow("1024x600") << QByteArray("1024x600");
}

// The host's QWERTY keyboard stands in the main area with every key, clear
// of the bar.
void TestHostScript::keyboardInTheMainArea()
{
    QFETCH(QByteArray, screen);
    QVERIFY(play("screen " + screen + "\nvkeyboard\n"));
    auto *keyboard = UIManager::getUIHerarchy(0)->findChild<vKeyboard *>();
    QVERIFY(keyboard && keyboard->isVisible());
    // Read after the screen line, so that the area belongs to the size just set.
    const QRect main = UIManager::getMainAreaRect();
    QWidget *window = UIManager::screenWindow();
    const QList<KxIconButton *> keys = keyboard->findChildren<KxIconButton *>();
    QCOMPARE(keys.size(), 30);
    for (KxIconButton *key : keys) {
        // A key's own position is relative to its parent; mapping it to the window puts it in the
        // same coordinates as the main area. contains() then asks for the whole key to lie inside,
        // not just a corner.
        const QRect place(key->mapTo(window, QPoint(0, 0)), key->size());
        QVERIFY2(main.contains(place), qPrintable(key->objectName()));
    }
    QVERIFY(play("vkeyboard close\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestHostScript::refusals_data()
{
    QTest::addColumn<QByteArray>("line");
    // 4294967312 is 2^32 + 16: cut to 32 bits it would pass as the valid index 16. The other large
    // numbers work alike, 4294967296 wrapping to 0 and 4294967297 to 1.
    QTest::newRow("event index beyond int") << QByteArray("event CBKType 4294967312");
    QTest::newRow("event parameter beyond int") << QByteArray("event CBKType 16 4294967296");
    // Qt's number parsing accepts a leading sign, so a bare conversion would let "+5" through as a
    // hex byte.
    QTest::newRow("hex with a plus sign") << QByteArray("mcu 01 +5");
    QTest::newRow("hex with a minus sign") << QByteArray("vex -1");
    QTest::newRow("data value out of range") << QByteArray("data source 70000");
    QTest::newRow("data flag not a flag") << QByteArray("data mute yes");
    QTest::newRow("unknown data field") << QByteArray("data nosuch 1");
    QTest::newRow("info number too large") << QByteArray("info btCallStatesChange 4294967297");
    QTest::newRow("info unknown signal") << QByteArray("info nosuch");
    QTest::newRow("info type a script cannot give") << QByteArray("info canInfoUpdateSig 1 2");
    QTest::newRow("screen of another size") << QByteArray("screen 800x480");
    // Columns run from 0 to 1365, so 1366 is the first one outside.
    QTest::newRow("tap outside the screen") << QByteArray("tap 1366 10");
    QTest::newRow("swipe too long") << QByteArray("swipe 0 0 10 10 70000");
    QTest::newRow("wait negative") << QByteArray("wait -1");
    QTest::newRow("since without a mark") << QByteArray("since 10");
}

void TestHostScript::refusals()
{
    QFETCH(QByteArray, line);
    // Each script is this single line, so a false result can come only from it.
    QVERIFY(!play(line + '\n'));
}

void TestHostScript::shotRefusesLinksAndNul()
{
    QTemporaryDir out;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim.png"));
    // The link points to a file that does not exist yet; a shot written through it would create
    // that file outside the output directory.
    QVERIFY(QFile::link(target, out.filePath(QStringLiteral("link.png"))));
    QVERIFY(!play("shot link.png\n", out.path()));
    QVERIFY(!QFileInfo::exists(target));
    // The length is given because a plain C string would end at the NUL; the 13 bytes include it
    // and the newline.
    QVERIFY(!play(QByteArray("shot a\0b.png\n", 13), out.path()));
    QVERIFY(play("shot plain.png\n", out.path()));
    // An ordinary name in the same directory works, so the refusals above are due to the names and
    // not to the directory.
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("plain.png"))).size() > 0);
}

void TestHostScript::recordClearedPerLine()
{
    // Each emission of the information module is recorded: gone after its line.
    QByteArray script;
    for (int i = 0; i < 50; ++i)
        script += "info btCallStatesChange 2\n";
    QSignalSpy calls(InfoModuleStandin::infoModule(), SIGNAL(btCallStatesChange(int)));
    QVERIFY(play(script));
    QCOMPARE(calls.count(), 50);
    QCOMPARE(standin::Record::all().size(), 0);
}

void TestHostScript::idleWaitSleeps()
{
    // An idle wait wakes for its own end and for timers that are due, not
    // to poll: a busy loop would wake every few milliseconds.
    int wakeups = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // The lambda holds a reference to a local variable, so the connection is cut before the
    // function returns.
    const QMetaObject::Connection counting = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [&wakeups] { ++wakeups; });
    QVERIFY(play("wait 300\n"));
    disconnect(counting);
    // Polling every 10 ms would give about 30 wakeups in the 300 ms; the limit of five leaves room
    // for a few other timers.
    QVERIFY2(wakeups <= 5, qPrintable(QString::number(wakeups)));
}

// The time a line in between took counts: "since" waits only for what is
// left, and at once when nothing is. Of the since line, only its own time
// is bounded above, so that a late wait on a loaded machine does not count.
void TestHostScript::sinceCountsFromTheMark()
{
    QBuffer buffer;
    buffer.setData("mark\nwait 150\nsince 100\n");
    buffer.open(QIODevice::ReadOnly);
    host::Context ctx;
    QElapsedTimer clock;
    // Stays at -1 if the callback never sees the since line, which the check below then catches.
    qint64 sinceMs = -1;
    // Called after a line is done: the clock starts when the wait ends and is read when since
    // ends, so it measures the since line alone. By then 150 ms have passed since the mark, more
    // than the 100 asked for, so since should return at once.
    ctx.afterLine = [&](const QString &verb) {
        if (verb == QLatin1String("wait"))
            clock.start();
        else if (verb == QLatin1String("since"))
            sinceMs = clock.elapsed();
    };
    QVERIFY(host::runScript(buffer, ctx));
    QVERIFY2(sinceMs >= 0 && sinceMs < 50, qPrintable(QString::number(sinceMs)));

    clock.start();
    QVERIFY(play("mark\nwait 40\nsince 100\n"));
    // Here 40 of the 100 ms are used up by the wait, and since must add the remaining 60 or so.
    // The bound is 99 to allow for rounding to whole milliseconds.
    QVERIFY2(clock.elapsed() >= 99, qPrintable(QString::number(clock.elapsed())));
}

// The test class is declared in a .cpp file, so the moc output is included below it, where the
// class is already known.
PK_TEST_MAIN(TestHostScript)
#include "tst_hostscript.moc"
