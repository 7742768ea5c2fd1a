// The controller's key intake: which key sequences pass the filter.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "util/clock.h"

namespace {

// A key sent at a time (milliseconds after the row's start).
struct KeyStep
{
    // Counted from RowStart and not from the previous step, so a row can also let the clock run
    // backwards.
    qint64 at;
    int key;
    // For MachineState this is a whole word, such as 0x0101, which the repeat check compares like
    // any other value.
    int val;
};
using KeySteps = QVector<KeyStep>;

constexpr qint64 RowStart = 1700000000000;
constexpr int Voice = 199;
constexpr int MachineState = 0xFF0000;

} // namespace

// Lets QTest store the steps in a data column. The macro has to stand at global scope, which is
// why it follows the unnamed namespace.
Q_DECLARE_METATYPE(KeySteps)

class tst_KeyFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void filter_data();
    void filter();
    void keyInput_data();
    void keyInput();

private:
    BaseControl *m_control = nullptr;
};

void tst_KeyFilter::initTestCase()
{
    m_control = BaseControl::getInstance();
    // The filter alone: what passes must not go on to act.
    QVERIFY(disconnect(m_control, SIGNAL(mcuKeyPressed(int,int)), m_control, SLOT(handleMcuKey(int,int))));
}

// Restores the connection that initTestCase removed, so the shared controller acts on keys again.
void tst_KeyFilter::cleanupTestCase()
{
    QVERIFY(connect(m_control, SIGNAL(mcuKeyPressed(int,int)), m_control, SLOT(handleMcuKey(int,int))));
}

void tst_KeyFilter::init()
{
    pk::resetWorld();
    // Each row assumes that no key came before it; a voice press left from another row could turn
    // a lone release into a pair.
    BaseControl::resetKeyFilter();
    m_control->mFakePowerOff = false;
}

void tst_KeyFilter::cleanup()
{
    m_control->mFakePowerOff = false;
    PK_VERIFY_NO_LEAKS();
}

void tst_KeyFilter::filter_data()
{
    QTest::addColumn<bool>("fakePowerOff");
    QTest::addColumn<KeySteps>("steps");
    // Steps missing from this list must be dropped; filter() compares the list as a whole.
    QTest::addColumn<QList<int>>("passing"); // indexes of the steps that pass

    // Repeats.
    QTest::newRow("repeat at 100 ms dropped") << false << KeySteps{{0, 31, 1}, {100, 31, 1}} << QList<int>{0};
    QTest::newRow("repeat at 250 ms passes") << false << KeySteps{{0, 31, 1}, {250, 31, 1}} << QList<int>{0, 1};
    QTest::newRow("other value at 100 ms passes") << false << KeySteps{{0, 31, 1}, {100, 31, 0}} << QList<int>{0, 1};
    QTest::newRow("other key at 100 ms passes") << false << KeySteps{{0, 31, 1}, {100, 33, 1}} << QList<int>{0, 1};
    QTest::newRow("same millisecond passes") << false << KeySteps{{0, 31, 1}, {0, 31, 1}} << QList<int>{0, 1};
    // Times count from the last key that passed, here the one at 0: gaps of 1 and 199 ms are
    // dropped, and 200 ms is the first to pass again.
    QTest::newRow("window is 1 to 199 ms")
        << false << KeySteps{{0, 31, 1}, {1, 31, 1}, {199, 31, 1}, {200, 31, 1}} << QList<int>{0, 3};
    // The key at 250 passes because it is measured from 0. Had the drop at 150 been recorded, the
    // gap would be 100 ms and the key would be lost.
    QTest::newRow("dropped repeat is not recorded")
        << false << KeySteps{{0, 31, 1}, {150, 31, 1}, {250, 31, 1}} << QList<int>{0, 2};
    // The gap is -100 ms, below the window's lower edge of 1, so a clock set back cannot block
    // keys.
    QTest::newRow("clock gone back never filters") << false << KeySteps{{1000, 31, 1}, {900, 31, 1}} << QList<int>{0, 1};
    QTest::newRow("exempt keys repeat freely")
        << false
        << KeySteps{{0, 16, 1}, {50, 16, 1}, {100, 17, 1}, {150, 17, 1}, {200, 80, 1},
                    {250, 80, 1}, {300, 81, 1}, {350, 81, 1}, {400, 109, 0}, {450, 109, 0}}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("identical machine-state words dropped")
        << false << KeySteps{{0, MachineState, 0x0101}, {100, MachineState, 0x0101}} << QList<int>{0};
    QTest::newRow("different machine-state words pass")
        << false << KeySteps{{0, MachineState, 0x0101}, {100, MachineState, 0x0100}} << QList<int>{0, 1};

    // The voice key.
    QTest::newRow("voice press and release") << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}} << QList<int>{0, 1};
    // The press at 800 comes 500 ms after the release and is dropped; the one at 1800 comes 1500
    // ms after it and passes.
    QTest::newRow("voice press guarded for 1000 ms after a pair")
        << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}, {800, Voice, 1}, {1800, Voice, 1}} << QList<int>{0, 1, 3};
    // The gap of 300 ms is outside the ordinary repeat window, so it is the pairing that drops
    // this release.
    QTest::newRow("second release of a pair dropped")
        << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}, {600, Voice, 0}} << QList<int>{0, 1};
    // The last press is 1700 ms after the first but only 200 ms after the release, and it is
    // dropped: the guard runs from the release.
    QTest::newRow("voice press held over 1000 ms")
        << false << KeySteps{{0, Voice, 1}, {1500, Voice, 0}, {1700, Voice, 1}} << QList<int>{0, 1};
    QTest::newRow("release without press never acts") << false << KeySteps{{0, Voice, 0}} << QList<int>{};
    // Recorded: the key 50 ms later is no repeat of the first one.
    QTest::newRow("release without press is recorded")
        << false << KeySteps{{0, 31, 1}, {50, Voice, 0}, {100, 31, 1}} << QList<int>{0, 2};
    // The press at 800 is only 500 ms after the release, and would be dropped but for the other
    // key at 600.
    QTest::newRow("other key resets the pairing")
        << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}, {600, 31, 1}, {800, Voice, 1}} << QList<int>{0, 1, 2, 3};
    // The keys at 400 and 450 differ from the last one but come 100 and 150 ms after the release,
    // so they are dropped; 550 is 250 ms after it and passes.
    QTest::newRow("pair holds other keys off for 199 ms")
        << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}, {400, 31, 1}, {450, 33, 1}, {550, 31, 1}}
        << QList<int>{0, 1, 4};
    // A reverse-gear change right after the voice key must not be lost; it
    // ends the pairing as any other key does.
    QTest::newRow("machine-state word right after a pair passes")
        << false << KeySteps{{0, Voice, 1}, {300, Voice, 0}, {400, MachineState, 0x0101}, {500, Voice, 1}}
        << QList<int>{0, 1, 2, 3};
    // The word at 700 passes because the voice keys came in between; the one at 800 repeats it
    // after 100 ms and is dropped.
    QTest::newRow("machine-state repeat after a pair dropped")
        << false << KeySteps{{0, MachineState, 0x0101}, {300, Voice, 1}, {600, Voice, 0}, {700, MachineState, 0x0101},
                             {800, MachineState, 0x0101}}
        << QList<int>{0, 1, 2, 3};

    // Fake power-off.
    QTest::newRow("fake power-off passes its keys only")
        << true
        << KeySteps{{0, 6, 1},   {300, 22, 1},  {600, 1, 1},    {900, 5, 1},
                    {1200, 122, 1}, {1500, 123, 1}, {1800, 129, 1}, {2100, MachineState, 0x0400},
                    {2400, 31, 1}, {2700, Voice, 1}, {3000, 16, 1}}
        << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // Key 22 at 150 is dropped as a repeat of the one at 0. Had the gated key 6 been recorded, it
    // would have stood between them and let 22 through.
    QTest::newRow("gated key is not recorded")
        << true << KeySteps{{0, 22, 1}, {100, 6, 1}, {150, 22, 1}} << QList<int>{0};
}

void tst_KeyFilter::filter()
{
    QFETCH(bool, fakePowerOff);
    QFETCH(KeySteps, steps);
    QFETCH(QList<int>, passing);

    m_control->mFakePowerOff = fakePowerOff;
    QSignalSpy spy(m_control, SIGNAL(mcuKeyPressed(int,int)));
    // The signal is named by a string and only resolved at run time, so a wrong name would
    // otherwise look like a filter that drops everything.
    QVERIFY(spy.isValid());

    QList<int> passed;
    for (int i = 0; i < steps.size(); ++i) {
        const KeyStep &step = steps.at(i);
        // Sets an absolute time for each step, so the result does not depend on how fast the test
        // runs.
        panekit::Clock::setCurrentMSecsSinceEpoch(RowStart + step.at);
        const int before = spy.count();
        m_control->sendMcuKeyPressedSignal(step.key, step.val);
        // An unchanged count means the filter dropped the key, and its index stays out of the
        // passed list.
        if (spy.count() == before)
            continue;
        // A passing key must give exactly one signal, with key and value unchanged.
        QCOMPARE(spy.count(), before + 1);
        QCOMPARE(spy.last().at(0).toInt(), step.key);
        QCOMPARE(spy.last().at(1).toInt(), step.val);
        passed << i;
    }
    QCOMPARE(passed, passing);
}

void tst_KeyFilter::keyInput_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("input");

    QTest::newRow("next-track key of the presets") << 165 << 0x1100268;
    QTest::newRow("previous") << 4 << 0x1100269;
    QTest::newRow("pause") << 63 << 0x1100231;
    QTest::newRow("voice") << 199 << 0x110024C;
    // A key without a translation comes back as itself, so callers get a usable number for it too.
    QTest::newRow("untranslated key") << 7 << 7;
}

void tst_KeyFilter::keyInput()
{
    QFETCH(int, key);
    QFETCH(int, input);
    // Tests the translation by itself; the filter and the clock play no part.
    QCOMPARE(m_control->mcuKeyToKeyInput(key), input);
}

PK_TEST_MAIN(tst_KeyFilter)
#include "tst_keyfilter.moc"
