#include "pktest.h"
#include "recordingrunner.h"

#include "util/clock.h"
#include "util/paths.h"
#include "util/programrunner.h"

#include "record/standinrecord.h"

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup()
    {
        // Programs started after this are recorded again, even if a test had installed another
        // runner.
        panekit::ProgramRunner::setInstance(&RecordingRunner::global());
        PK_VERIFY_NO_LEAKS();
    }

    void clockIsSetAndAdvanced()
    {
        // A set clock does not run on by itself, or the exact comparisons would fail: 1000 + 2001
        // gives 3001, as a number and as a date.
        panekit::Clock::setCurrentMSecsSinceEpoch(1000);
        QCOMPARE(panekit::Clock::currentMSecsSinceEpoch(), qint64(1000));
        panekit::Clock::advance(2001);
        QCOMPARE(panekit::Clock::currentMSecsSinceEpoch(), qint64(3001));
        QCOMPARE(panekit::Clock::currentDateTime().toMSecsSinceEpoch(), qint64(3001));
        // Uptime is set apart from the wall time, but the same advance() moves it.
        panekit::Clock::setUptimeMSecs(24000);
        panekit::Clock::advance(1);
        QCOMPARE(panekit::Clock::uptimeMSecs(), qint64(24001));
        panekit::Clock::reset();
        // Back on real time, two readings are never quite equal, so up to 5 s between them is
        // accepted.
        QVERIFY(qAbs(panekit::Clock::currentMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()) < 5000);
        QVERIFY(panekit::Clock::uptimeMSecs() > 0);
    }

    void pathsResolveUnderRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("no root") << QString() << "/media/flash/nvm" << "/media/flash/nvm";
        QTest::newRow("root") << "/tmp/x" << "/media/flash/nvm" << "/tmp/x/media/flash/nvm";
        QTest::newRow("root with slash") << "/tmp/x/" << "/application/MTDPARTS" << "/tmp/x/application/MTDPARTS";
        // Resolving a path twice must not put the root in front of it twice.
        QTest::newRow("already resolved") << "/tmp/x" << "/tmp/x/media/a" << "/tmp/x/media/a";
    }

    void pathsResolveUnderRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        panekit::Paths::setRoot(root);
        QCOMPARE(panekit::Paths::resolve(path), resolved);
    }

    void recordingRunnerIsInstalledByReset()
    {
        // This relies on the recording runner being in place: a real one would carry out the
        // poweroff. Both ways of starting land in one list in call order, told apart by the
        // detached flag.
        const auto result = panekit::runProgram(QStringLiteral("poweroff"), {QStringLiteral("-f")});
        QVERIFY(result.started);
        QVERIFY(panekit::startProgram(QStringLiteral("sync"), {}));
        const auto runs = RecordingRunner::global().runs();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).program, QStringLiteral("poweroff"));
        QCOMPARE(runs.at(0).arguments, QStringList{QStringLiteral("-f")});
        QVERIFY(runs.at(1).detached);
    }

    void processRunnerPassesArgumentsWithoutAShell()
    {
        // Made locally and not installed, so only calls on this object start real processes.
        panekit::ProcessRunner real;
        // A shell would expand these; an argument list hands them over as they are.
        const auto result = real.run(QStringLiteral("echo"), {QStringLiteral("$HOME;"), QStringLiteral("`id`")});
        QVERIFY(result.started);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output, QByteArray("$HOME; `id`\n"));
        const auto missing = real.run(QStringLiteral("/nonexistent/program"), {});
        QVERIFY(!missing.started);
        QCOMPARE(missing.exitCode, -1);
    }

    void recordListsAndResets()
    {
        int hookRuns = 0;
        static int token = standin::addResetHook([&hookRuns] { ++hookRuns; });
        Q_UNUSED(token);
        standin::Record::add(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu"), {12, 198, 2});
        standin::Record::add(QStringLiteral("activity"), QStringLiteral("startActivity"), {QStringLiteral("radio"), false});
        // Counts are per channel: two entries exist, one of them for mcu.
        QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 1);
        QCOMPARE(standin::Record::of(QStringLiteral("activity")).first().args.first().toString(), QStringLiteral("radio"));
        QCOMPARE(standin::Record::all().first().toString(), QStringLiteral("mcu SendDataToMcu(12, 198, 2)"));
        standin::resetAll();
        QCOMPARE(hookRuns, 1);
        QVERIFY(standin::Record::all().isEmpty());
    }
};

PK_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
