// The key path under the default logging rules: from the filtered door to
// the dispatch, not one heap allocation.

#include "allocationcounter.h"
#include "pktest.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "util/clock.h"

namespace {

constexpr qint64 Start = 1700000000000;
// Far enough apart that the repeat filter lets every key through.
constexpr qint64 KeyGapMs = 250;
constexpr int Keys = 50;

class Arrivals : public QObject
{
    Q_OBJECT
public:
    int count = 0;
public slots:
    void hit() { ++count; }
};

} // namespace

class tst_KeyAllocations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keyPathAllocatesNothing_data();
    void keyPathAllocatesNothing();

private:
    BaseControl *m_control = nullptr;
};

void tst_KeyAllocations::initTestCase()
{
    QVERIFY(pk::AllocationCounter::available());
    {
        // The counter must see what the key path would do if it logged.
        pk::AllocationCounter counter;
        QByteArray bytes(100, 'x');
        QVERIFY(counter.count() > 0);
    }
    m_control = BaseControl::getInstance();
    // The stand-in module records every key it is handed; that record is
    // the test's, not the library's.
    QObject::disconnect(m_control, nullptr, InfoModuleStandin::infoModule(), nullptr);
}

void tst_KeyAllocations::init()
{
    pk::resetWorld();
    BaseControl::resetKeyFilter();
    m_control->mFakePowerOff = false;
    m_control->mTFTStandby = false;
}

void tst_KeyAllocations::keyPathAllocatesNothing_data()
{
    QTest::addColumn<int>("audioSource");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("val");
    QTest::addColumn<qint64>("gapMs");
    QTest::addColumn<QByteArray>("arrival");
    QTest::addColumn<int>("perKey");

    // A key no table names goes to the playing source's dispatch.
    QTest::newRow("plain key to the DTV source") << 6 << 33 << 1 << KeyGapMs
                                                 << QByteArray(SIGNAL(dtvKeyDispatch(int,int))) << 1;
    QTest::newRow("volume down, two framework key events") << 0 << 16 << 1 << KeyGapMs
                                                           << QByteArray(SIGNAL(baseKeyEvent(int,bool))) << 2;
    QTest::newRow("next released, translated for projection") << 53 << 3 << 0 << KeyGapMs
                                                               << QByteArray(SIGNAL(carplayKeyDispatch(int,bool))) << 2;
    QTest::newRow("repeat dropped by the filter") << 6 << 33 << 1 << qint64(0)
                                                  << QByteArray(SIGNAL(dtvKeyDispatch(int,int))) << 0;
}

void tst_KeyAllocations::keyPathAllocatesNothing()
{
    QFETCH(int, audioSource);
    QFETCH(int, key);
    QFETCH(int, val);
    QFETCH(qint64, gapMs);
    QFETCH(QByteArray, arrival);
    QFETCH(int, perKey);

    AppData::GetInstance()->setCurAudioSource(audioSource);
    Arrivals arrivals;
    QVERIFY(connect(m_control, arrival.constData(), &arrivals, SLOT(hit())));
    panekit::Clock::setCurrentMSecsSinceEpoch(Start);
    // The first key sets the filter's memory; a dropped repeat follows it
    // within the window.
    m_control->sendMcuKeyPressedSignal(key, val);
    panekit::Clock::advance(gapMs ? gapMs : 100);
    arrivals.count = 0;

    long long allocations = 0;
    {
        pk::AllocationCounter counter;
        for (int i = 0; i < Keys; ++i) {
            m_control->sendMcuKeyPressedSignal(key, val);
            panekit::Clock::advance(gapMs);
        }
        allocations = counter.count();
    }
    QCOMPARE(arrivals.count, perKey * Keys);
    QCOMPARE(allocations, 0LL);
}

PK_TEST_MAIN(tst_KeyAllocations)
#include "tst_keyallocations.moc"
