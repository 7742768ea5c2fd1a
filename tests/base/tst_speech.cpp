// The speech bridge and the media-key interfaces a host builds on.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "base/playcontrol/complaycontrol.h"
#include "base/playcontrol/playcontrol.h"
#include "base/speechcontrol/speechbasecontrol.h"

#include "appdata/appdata.h"
#include "record/standinrecord.h"

#include <QSignalSpy>

#include <memory>

namespace {

constexpr int FwVolumeDown = 0x1100250;
constexpr int FwVolumeUp = 0x1100251;

// A bridge that can say when it is destroyed, and run the base's own table.
class WatchedSpeech : public SpeechBasecontrol
{
public:
    // The flag is written from the destructor, so it has to outlive the bridge; the tests declare
    // it first, and locals are destroyed in reverse order.
    explicit WatchedSpeech(bool *destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~WatchedSpeech() override { *m_destroyed = true; }

    // The qualified call runs SpeechControl's own version, past any override in SpeechBasecontrol.
    void baseAction(int command) { SpeechControl::speechAction(command); }

private:
    bool *m_destroyed;
};

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void commandsBecomeKeys_data();
    void commandsBecomeKeys();
    void baseTableRunsBoundFunctions();
    void deletedThroughTheBase();
    void playControlDefaults();
    void comPlayControlPassesTheMachineState();
};

void TestSpeech::init()
{
    pk::resetWorld();
}

void TestSpeech::commandsBecomeKeys_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariantList>("events");
    QTest::addColumn<QStringList>("started");

    // A volume command gives the same key code twice, the press and the release; the flag that
    // tells them apart is not compared here.
    QTest::newRow("31 volume up") << 31 << QVariantList{FwVolumeUp, FwVolumeUp} << QStringList();
    QTest::newRow("32 volume down") << 32 << QVariantList{FwVolumeDown, FwVolumeDown} << QStringList();
    // The menu key: the home screen.
    QTest::newRow("33 menu") << 33 << QVariantList{} << QStringList{"home"};
    QTest::newRow("34 not in the table") << 34 << QVariantList{} << QStringList();
}

void TestSpeech::commandsBecomeKeys()
{
    QFETCH(int, command);
    QFETCH(QVariantList, events);
    QFETCH(QStringList, started);

    AppData::GetInstance()->setSrcCanbeStarted(true);
    QSignalSpy keys(BaseControl::getInstance(), SIGNAL(baseKeyEvent(int,bool)));
    // Rows 33 and 34 expect no key events, and an invalid spy would give them exactly that, so it
    // is ruled out first.
    QVERIFY(keys.isValid());
    SpeechBasecontrol speech;
    speech.speechAction(command);
    QVariantList seen;
    for (const QList<QVariant> &event : keys)
        seen << event.first();
    QCOMPARE(seen, events);
    QStringList activities;
    // value(0) yields an empty entry for a call without arguments instead of reading past the end.
    for (const standin::Call &call : standin::Record::of(QStringLiteral("activity"), QStringLiteral("startActivity")))
        activities << call.args.value(0).toString();
    QCOMPARE(activities, started);
}

void TestSpeech::baseTableRunsBoundFunctions()
{
    bool destroyed = false;
    WatchedSpeech speech(&destroyed);
    QSignalSpy keys(BaseControl::getInstance(), SIGNAL(baseKeyEvent(int,bool)));
    speech.baseAction(31);
    speech.baseAction(33);   // the function table knows only 31 and 32
    // Both events come from 31; 33 adds none here, whereas speechAction() on the bridge starts
    // home for it.
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.first().first().toInt(), FwVolumeUp);
}

void TestSpeech::deletedThroughTheBase()
{
    bool destroyed = false;
    std::unique_ptr<SpeechControl> speech(new WatchedSpeech(&destroyed));
    // Deleting through the base pointer reaches ~WatchedSpeech() only if SpeechControl's
    // destructor is virtual; the flag shows it ran.
    speech.reset();
    QVERIFY(destroyed);
}

void TestSpeech::playControlDefaults()
{
    PlayControl play;
    QCOMPARE(play.getVolumeType(), 0);
    // The defaults return false for a null event, so they must not read it.
    QVERIFY(!play.customKeyPress(nullptr));
    QVERIFY(!play.customKeyRelease(nullptr));
}

void TestSpeech::comPlayControlPassesTheMachineState()
{
    ComPlayControl play;
    QSignalSpy keys(&play, SIGNAL(mcuKeySignal(int,int)));
    QVERIFY(keys.isValid());
    QVERIFY(play.handleMcuKey(0xFF0000, 0x0201));
    QVERIFY(!play.handleMcuKey(6, 1));
    // One emission for two calls: 0xFF0000 is accepted and passed on with its value unchanged,
    // while key 6 is refused and stays silent.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first(), (QList<QVariant>{0xFF0000, 0x0201}));
    QCOMPARE(play.getVolumeType(), 0);
    QVERIFY(!play.customKeyPress(nullptr));
}

PK_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
