// The demo host as a program: options without a display, and the order of
// its printouts in a combined log.

#include "pktest.h"
#include "targetprogram.h"

#include "util/guardedprocess.h"

#include <QTemporaryDir>

namespace {

// The path is a macro set by the build and must expand to a string literal, as QStringLiteral
// takes nothing else.
const QString Host = pk::targetProgram(QStringLiteral(PANEKIT_HOST_PATH));

// Keeps the caller's environment but names the Qt platform explicitly and drops both display
// variables, so that a desktop running on the test machine cannot change the result.
QProcessEnvironment environment(const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

private slots:
    void optionsNeedNoDisplay_data();
    void optionsNeedNoDisplay();
    void combinedLogInOrder();
};

void TestHostProcess::optionsNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("--help") << "--help" << "--script <FILE>" << 0;
    QTest::newRow("--verbs") << "--verbs" << "tap NAME | X Y" << 0;
    // A refused option exits with 2, while the failing script line in combinedLogInOrder() exits
    // with 1.
    QTest::newRow("a wrong size") << "--size=800x480" << "unsupported size '800x480'" << 2;
}

void TestHostProcess::optionsNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);
    // A platform that cannot start: anything needing a display aborts.
    panekit::GuardedProcess host;
    host.setProcessEnvironment(environment(QStringLiteral("no-such-platform")));
    // With both channels merged, the expected text is found whether the host prints it as output
    // or as an error.
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(Host, {option});
    QVERIFY(host.waitForFinished(20000));
    const QString output = QString::fromLocal8Bit(host.readAll());
    // Checked before the exit code, which means something only after a normal exit. An abort for
    // want of a display would show here as a crash.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), exitCode);
    QVERIFY2(output.contains(expected), qPrintable(output));
}

void TestHostProcess::combinedLogInOrder()
{
    QTemporaryDir out;
    panekit::GuardedProcess host;
    QProcessEnvironment env = environment(QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out.path());
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(Host, {QStringLiteral("--out"), out.path()});
    QVERIFY(host.waitForStarted());
    // The library prints a module frame as it takes it; the next line fails.
    host.write("vex 05 03 33 bf f5 30\nnosuchverb\n");
    // Closing the channel gives the host the end of its input, so it cannot sit waiting for
    // further lines.
    host.closeWriteChannel();
    QVERIFY(host.waitForFinished(20000));
    QCOMPARE(host.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(host.readAll());
    const int frame = output.indexOf(QStringLiteral("recv VEX BSD sensor check message"));
    const int error = output.indexOf(QStringLiteral("line 2: unknown verb 'nosuchverb'"));
    // indexOf() gives -1 for a text that is absent. With frame at least 0 and error greater than
    // frame, both texts were found and in the right order. Output held back in a buffer by one
    // side would turn the order round.
    QVERIFY2(frame >= 0 && error > frame, qPrintable(output));
}

PK_TEST_MAIN(TestHostProcess)
#include "tst_hostprocess.moc"
