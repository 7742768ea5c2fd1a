/*
 * Checks the shared AppData instance: the values a reset leaves in it, a flag written from another
 * thread, the mapping from source numbers to names and kinds, and the clearing of the title. The
 * tests work on one object that outlives them, so init resets the world beforehand and cleanup
 * looks for leaks afterwards. Functions ending in _data fill the table for the test of the same
 * name, and Qt runs init and cleanup around each row.
 */
#include "pktest.h"

#include "appdata/appdata.h"

#include <QThread>

class TestAppData : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    // Moves fields off their start values first, so a reset that skipped one of them would show.
    // The pointer must stay the same, because callers may hold it across a reset. A source of
    // 65535 means that none is selected.
    void resetGivesAJustBootedUnit()
    {
        AppData *data = AppData::GetInstance();
        QVERIFY(data);
        data->setIsReversing(true);
        data->setIsFastReversing(true);
        data->setAudioInitOK(true);
        data->setSrcCanbeStarted(true);
        data->setPhoneCallStatus(4);
        data->setCurAudioSource(10);
        data->setCanBeAutoConnect(0);
        data->otaFlag = 1;
        data->updateDir = "/media/usb0";

        pk::resetWorld();
        QCOMPARE(AppData::GetInstance(), data);
        QVERIFY(!data->getIsReversing());
        QVERIFY(!data->getIsFastReversing());
        QVERIFY(!data->AudioInitOK());
        QVERIFY(!data->getSrcCanbeStarted());
        QVERIFY(!data->isReadyReceiveMachineState());
        QCOMPARE(data->phoneCallStatus(), 1);
        QCOMPARE(data->cpPhoneCallStatus(), 1);
        QCOMPARE(data->curAudioSource(), 65535);
        QCOMPARE(data->curSource(), 65535);
        QCOMPARE(data->splitScreenLeftSrcId(), 65535);
        QCOMPARE(data->getCanBeAutoConnect(), 1);
        QCOMPARE(data->getMcuType(), -1);
        QCOMPARE(data->otaFlag, 0);
        QVERIFY(data->updateDir.isEmpty());
        QVERIFY(data->GetCurAduioSrcName().isEmpty());
    }

    void fastReversingIsSetFromTheVideoThread()
    {
        // The lambda fetches the instance on the worker itself. A successful wait means the thread
        // has ended, so the write comes before the read below and the QThread may be deleted.
        QThread *video = QThread::create([] { AppData::GetInstance()->setIsFastReversing(true); });
        video->start();
        QVERIFY(video->wait(5000));
        delete video;
        QVERIFY(AppData::GetInstance()->getIsFastReversing());
    }

    void sourceNames_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("projection");
        QTest::newRow("radio") << 0 << "radio" << true << false;
        QTest::newRow("AV in") << 5 << "auxin" << true << false;
        QTest::newRow("aux-in") << 12 << "auxin2" << true << false;
        // An empty name does not mean "not audio": 6 has no name yet counts as audio, while 65535
        // has neither.
        QTest::newRow("DTV has no activity") << 6 << "" << true << false;
        QTest::newRow("camera") << 11 << "camera" << false << false;
        QTest::newRow("Android Auto") << 52 << "AndroidAuto" << true << true;
        QTest::newRow("Apple CarPlay") << 53 << "carplay" << true << true;
        QTest::newRow("Bluetooth music") << 56 << "btMusicMode" << true << false;
        QTest::newRow("home") << 67 << "home" << false << false;
        QTest::newRow("none") << 65535 << "" << false << false;
    }

    void sourceNames()
    {
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(bool, audio);
        QFETCH(bool, projection);
        AppData *data = AppData::GetInstance();
        QCOMPARE(data->GetSourceName(source), name);
        QCOMPARE(data->isAudioSource(source), audio);
        QCOMPARE(data->isCP_AA_SOURCE(source), projection);
        data->setCurAudioSource(source);
        QCOMPARE(data->GetCurAduioSrcName(), name);
        data->setCurSource(source);
        QCOMPARE(data->GetCurSourceName(), name);
        // Overrides the name alone. In the radio row it turns from "radio" to "avm" while the
        // source number stays 0.
        data->setCurSourceName("avm");
        QCOMPARE(data->GetCurSourceName(), QString("avm"));
        QCOMPARE(data->curSource(), source);
    }

    void clearID3InfoEmptiesTheTitleOfTheAudioSource_data()
    {
        QTest::addColumn<int>("cleared");
        QTest::addColumn<QString>("title");
        QTest::newRow("all sources") << 65535 << "";
        QTest::newRow("the audio source") << 0 << "";
        // The test makes 0 the audio source, so clearing 10 keeps the title, yet 10 is still
        // remembered as the last cleared source.
        QTest::newRow("another source") << 10 << "Radio One";
    }

    void clearID3InfoEmptiesTheTitleOfTheAudioSource()
    {
        QFETCH(int, cleared);
        QFETCH(QString, title);
        AppData *data = AppData::GetInstance();
        data->setCurAudioSource(0);
        data->setTitle("Radio One");
        data->clearID3Info(cleared);
        QCOMPARE(data->title(), title);
        QCOMPARE(data->lastClearedID3Info(), cleared);
    }
};

PK_TEST_MAIN(TestAppData)
#include "tst_appdata.moc"
