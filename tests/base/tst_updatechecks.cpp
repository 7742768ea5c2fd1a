// The update code's readers: the pack's partition list against the unit's
// partition table, the mount table, "df" and the program-output reader.

#include "pktest.h"
#include "recordingrunner.h"
#include "updatefixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"
#include "util/programs.h"
#include "appdata/appdata.h"

namespace {

// The medium as the update code names it. In the mount and df tables below, the same medium
// appears as /tmp/kx/mnt/sda1.
const QString Dev = QStringLiteral("/media/sda1");

// The object belongs to the controller singleton and is not rebuilt between rows, so what a test
// needs of it has to be set up again in init().
MAppControl &app()
{
    return BaseControl::getInstance()->mAppControl;
}

// Lays down what the runner reports for a program, so it has to be called before the code that
// runs it. A program that could not start is given exit code -1; otherwise the code is 0.
void answer(const QString &program, const QByteArray &output, bool started = true)
{
    panekit::ProgramResult result;
    result.started = started;
    result.exitCode = started ? 0 : -1;
    result.output = output;
    RecordingRunner::global().setResult(program, result);
}

} // namespace

class TestUpdateChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partitions_data();
    void partitions();
    void partitionsMissingFiles_data();
    void partitionsMissingFiles();
    void fileSystem_data();
    void fileSystem();
    void diskPartSize_data();
    void diskPartSize();
    void myexec_data();
    void myexec();
    void myexecPrograms_data();
    void myexecPrograms();

private:
    // Holds the file tree of one row. init() makes a new one each time, so no file of an earlier
    // row can be found by a later one.
    std::unique_ptr<update::Root> m_root;
};

void TestUpdateChecks::init()
{
    pk::resetWorld();
    m_root = std::make_unique<update::Root>();
    // checkMtdPartsInfo() takes no path; the medium whose list it reads comes from here.
    AppData::GetInstance()->updateDir = Dev;
}

void TestUpdateChecks::cleanup()
{
    m_root.reset();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

// Each row pairs a partition list with a unit table. In a list line the name comes first, and the
// size is the number after the slash in the first field that begins with 0x. That size has to
// equal the table's hexadecimal size for the name. A short line ends the list, and what follows it
// does not count.
void TestUpdateChecks::partitions_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("match");
    QTest::addColumn<QString>("warning");  // a log line expected

    // Sizes are hexadecimal with or without the prefix: 400000 here equals 0x400000 in a list
    // line.
    const QByteArray table = "uboot 0x80000\nrootfs 0x2000000\nlogo 400000\n";
    // Has no newline of its own, because the long rows below append padding first. It is 31
    // characters long, and their arithmetic builds on that.
    const QByteArray rootfs = "rootfs 0x0/0x2000000 0123456789";
    // Names a partition the table does not have. Once a reader gets this far the result turns
    // false, so it shows whether the list was read to this point.
    const QByteArray missing = "kernel 0x0/0x10 0123456789ab\n";
    // An empty list has nothing that contradicts the table and passes, unlike a list file that
    // does not exist.
    QTest::newRow("no lines") << QByteArray() << table << true << QString();
    // The first line has 14 characters and counts as short. Were it or the next one compared, 0x1
    // against 0x2000000 or the unknown name would fail the row.
    QTest::newRow("first line short: the rest ignored") << QByteArray("rootfs 0x0/0x1\nunknown 0x0/0x5 padding-here\n")
                                                        << table << true << QString();
    QTest::newRow("sizes match, table with 0x") << QByteArray("rootfs 0x1000/0x2000000 md5\n") << table << true << QString();
    QTest::newRow("sizes match, table without 0x") << QByteArray("logo 0x0/0x400000 0123456789\n") << table << true << QString();
    QTest::newRow("table line without newline") << QByteArray("logo 0x0/0x400000 0123456789\n")
                                                << QByteArray("logo 0x400000") << true << QString();
    // Guards against comparing the wrong side of the slash: 0x2000000 before it would match, but
    // the 0x1000 after it is what counts.
    QTest::newRow("first number equal, second not") << QByteArray("rootfs 0x2000000/0x1000 md5\n") << table << false << QString();
    QTest::newRow("a later line differs") << QByteArray("uboot 0x0/0x80000 0123456789\nrootfs 0x0/0x1 0123456789ab\n")
                                          << table << false << QString();
    // The rootfs size 0x1 would fail, but "end" stops the reading before it.
    QTest::newRow("a short line ends the list") << QByteArray("uboot 0x0/0x80000 0123456789\nend\nrootfs 0x0/0x1 0123456789\n")
                                                << table << true << QString();
    // Two blanks produce an empty field between them. The size is still found, since it is looked
    // up by its 0x and not by its position.
    QTest::newRow("double blank: empty field kept") << QByteArray("rootfs  0x0/0x2000000  checksum\n") << table << true << QString();
    // Here the empty field comes first and is taken as the name, which the table does not have.
    QTest::newRow("leading blank: empty name") << QByteArray(" rootfs 0x0/0x2000000 checksum\n") << table << false << QString();
    QTest::newRow("name missing from the table") << QByteArray("rootfs 0x0/0x2000000 md5\nkernel 0x0/0x10 0123456789ab\n")
                                                 << table << false << QString();
    // Names have to match whole: "root" must not be answered by the rootfs entry, although the
    // sizes agree.
    QTest::newRow("name only a prefix in the table") << QByteArray("root 0x0/0x2000000 0123456789ab\n") << table << false << QString();
    QTest::newRow("no 0x field") << QByteArray("rootfs 2000000/2000000 checksum\n") << table << false << QString();
    QTest::newRow("one number only") << QByteArray("rootfs 0x2000000 checksum-value\n") << table << false << QString();
    QTest::newRow("second number without 0x") << QByteArray("rootfs 0x0/2000000 checksum-value\n") << table << false << QString();
    // "v1" is passed over, 0x0/0x2000000 is used, and the later 0x0/0x5 has no effect.
    QTest::newRow("the size field is the first 0x field") << QByteArray("rootfs v1 0x0/0x2000000 0x0/0x5\n") << table << true << QString();
    // "zz" reads as 0, which equals the list's 0x0.
    QTest::newRow("table size unreadable: 0") << QByteArray("boot 0x0/0x0 0123456789abcdef\n")
                                              << QByteArray("boot zz\n") << true << QString();
    // The low 32 bits of 0x102000000 are 0x2000000, the table's size, so a comparison cut to 32
    // bits would wrongly match.
    QTest::newRow("a size past 32 bits") << QByteArray("rootfs 0x0/0x102000000 0123456789\n") << table << false << QString();
    // A list read only in part never passes.
    QTest::newRow("4096 lines, then a missing partition") << (rootfs + '\n').repeated(4096) + missing << table << false
                                                          << "has more than 4096 partitions";
    // Exactly 4096 partitions are still within the limit. The short line closes the list, so it
    // passes without a warning.
    QTest::newRow("4096 lines, then the end") << (rootfs + '\n').repeated(4096) + "end\n" << table << true << QString();
    // The line has 31 + 1 + 1000 = 1032 characters. A reader that cut it at 1023 would take the 9
    // left over for a short line, end the list there and pass without having seen the kernel line.
    QTest::newRow("a line past 1023 characters, a short rest")
        << rootfs + ' ' + QByteArray(1000, 'x') + "\n" + missing << table << false << "has a line longer than 1023";
    // 31 + 1 + 991 makes exactly 1023, the longest line still accepted; the line after it is read
    // as usual.
    QTest::newRow("a line of 1023 characters is read whole")
        << rootfs + ' ' + QByteArray(1023 - rootfs.size() - 1, 'x') + "\n" + rootfs + "\n" << table << true << QString();
    QTest::newRow("the last line of 1023 characters, no newline")
        << rootfs + ' ' + QByteArray(1023 - rootfs.size() - 1, 'x') << table << true << QString();
}

void TestUpdateChecks::partitions()
{
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, table);
    QFETCH(bool, match);
    QFETCH(QString, warning);
    m_root->medium(Dev);
    m_root->medium("/application");
    {
        // Both files live in this inner block, so they are flushed and closed before
        // checkMtdPartsInfo() opens them.
        QFile f(m_root->path(Dev + "/SOFTWARE_INFO.BIN"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(info);
        QFile t(m_root->path("/application/MTDPARTS"));
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(table);
    }
    // An announced message that does not come fails the test, so this also proves that the warning
    // is logged. Rows without a warning text announce nothing.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    QCOMPARE(app().checkMtdPartsInfo(), match);
}

// One of the two files is present in each row, so each absence is shown to be enough for a
// refusal.
void TestUpdateChecks::partitionsMissingFiles_data()
{
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("table");
    QTest::newRow("no SOFTWARE_INFO.BIN") << false << true;
    QTest::newRow("no MTDPARTS") << true << false;
}

void TestUpdateChecks::partitionsMissingFiles()
{
    QFETCH(bool, info);
    QFETCH(bool, table);
    m_root->medium(Dev, info ? QStringList{"SOFTWARE_INFO.BIN"} : QStringList());
    m_root->medium("/application", table ? QStringList{"MTDPARTS"} : QStringList());
    QVERIFY(!app().checkMtdPartsInfo());
}

// Expected types: 0 for vfat, 1 for fuseblk, 2 for exfat, 3 for ntfs and ntfs3. Type 0 is also the
// answer when the medium cannot be found, so the rows that guard the lookup mostly expect another
// number.
void TestUpdateChecks::fileSystem_data()
{
    QTest::addColumn<QString>("dev");
    QTest::addColumn<QByteArray>("mount");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("type");

    const QByteArray root = "/dev/root on / type ext4 (rw,relatime)\n";
    QTest::newRow("/media/sda1 at /tmp/kx/mnt/sda1") << Dev << root + "/dev/sda1 on /tmp/kx/mnt/sda1 type vfat (rw)\n"
                                                     << true << 0;
    // /dev/sda1 is a prefix of /dev/sda10. A match by prefix would stop at the first entry and
    // give 2.
    QTest::newRow("sda10 listed first does not answer for sda1")
        << Dev << root + "/dev/sda10 on /tmp/kx/mnt/sda10 type exfat (rw)\n/dev/sda1 on /tmp/kx/mnt/sda1 type vfat (rw)\n"
        << true << 0;
    QTest::newRow("exfat") << Dev << QByteArray("/dev/sda1 on /tmp/kx/mnt/sda1 type exfat (rw)\n") << true << 2;
    QTest::newRow("ntfs") << Dev << QByteArray("/dev/sda1 on /tmp/kx/mnt/sda1 type ntfs (rw)") << true << 3;
    QTest::newRow("ntfs3") << Dev << QByteArray("/dev/sda1 on /tmp/kx/mnt/sda1 type ntfs3 (rw)\n") << true << 3;
    QTest::newRow("fuseblk") << Dev << QByteArray("/dev/sda1 on /tmp/kx/mnt/sda1 type fuseblk (rw,user_id=0)\n") << true << 1;
    // The type is the word after "type"; the same word among the options must not turn 2 into 0.
    QTest::newRow("vfat only in the options") << Dev
                                              << QByteArray("/dev/sda1 on /tmp/kx/mnt/sda1 type exfat (rw,fmask=vfat)\n")
                                              << true << 2;
    QTest::newRow("vfat in the mount point") << "/media/vfat_disk"
                                             << QByteArray("/dev/sda1 on /tmp/kx/mnt/vfat_disk type ntfs (rw)\n") << true << 3;
    // Cutting the line at its blanks would split this mount point and lose the medium.
    QTest::newRow("a mount point with blanks") << "/media/my disk"
                                               << QByteArray("/dev/sda1 on /tmp/kx/mnt/my disk type exfat (rw)\n") << true << 2;
    // The name maps to /tmp/kx/mnt/media1. Replacing later occurrences of "media" as well would
    // look for a mount point that is not listed.
    QTest::newRow("only the leading /media/ is mapped") << "/media/media1"
                                                       << QByteArray("/dev/sdb1 on /tmp/kx/mnt/media1 type exfat (rw)\n")
                                                       << true << 2;
    QTest::newRow("a path outside /media/ as it is") << "/mnt/media/x"
                                                    << QByteArray("/dev/sdc1 on /mnt/media/x type ntfs (rw)\n") << true
                                                    << 3;
    QTest::newRow("not listed: taken as vfat") << Dev << root << true << 0;
    QTest::newRow("mount prints nothing") << Dev << QByteArray() << true << 0;
    QTest::newRow("mount cannot start") << Dev << QByteArray() << false << 0;
}

void TestUpdateChecks::fileSystem()
{
    QFETCH(QString, dev);
    QFETCH(QByteArray, mount);
    QFETCH(bool, started);
    QFETCH(int, type);
    answer(panekit::programs::Mount, mount, started);
    QCOMPARE(int(app().checkDeviceFileSystem(dev)), type);
    // One run for each question, and without arguments, since that is how mount prints its table.
    const auto runs = RecordingRunner::global().runsOf(panekit::programs::Mount);
    QCOMPARE(runs.size(), 1);
    QVERIFY(runs.first().arguments.isEmpty());
}

// The expected values are the 1K-blocks and Available columns of the deepest mount point at or
// above the path, or -1 for both if none may answer. A path under /media is also looked up below
// /tmp/kx/mnt.
void TestUpdateChecks::diskPartSize_data()
{
    QTest::addColumn<QByteArray>("df");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("free");

    // The table holds traps on purpose: /media/flash/data listed before its parent, /media/flash2
    // beside /media/flash, an entry wrapped after a long device name, and mounts on /, /tmp/kx,
    // /tmp/kx/mnt and /media that must not answer for a medium that is absent.
    const QByteArray df = "Filesystem 1K-blocks Used Available Use% Mounted on\n"
                          "/dev/root 1000 400 600 40% /\n"
                          "/dev/mtdblock7 5000 1000 4000 20% /media/flash/data\n"
                          "/dev/mtdblock6 3000 1000 2000 33% /media/flash\n"
                          "/dev/mtdblock8 80 10 70 12% /media/flash2\n"
                          "/dev/sda1 7000 1000 6000 14% /tmp/kx/mnt/sda1\n"
                          "/dev/mapper/a-very-long-device-name\n"
                          "                 9000 1000 8000 11% /tmp/kx/mnt/sdb1\n"
                          "/dev/sdc1 4000 1000 3000 25% /tmp/kx/mnt/media1\n"
                          "/dev/sdd1 2000 1000 1000 50% /media/sdd1\n"
                          "tmpfs 500 100 400 20% /tmp/kx/mnt\n"
                          "tmpfs 600 100 500 17% /tmp/kx\n"
                          "tmpfs 700 100 600 15% /media\n";
    QTest::newRow("a mount point itself") << df << true << "/media/flash" << 3000 << 2000;
    QTest::newRow("a folder below it") << df << true << "/media/flash/ota" << 3000 << 2000;
    // Both /media/flash and /media/flash/data lie above the path; the longer one wins, giving 5000
    // and not 3000.
    QTest::newRow("the deeper mount point below") << df << true << "/media/flash/data/x" << 5000 << 4000;
    // /media/flash2 is only the beginning of this name, not a folder above it. The path counts as
    // a medium, so / does not answer either.
    QTest::newRow("a medium: a name prefix is no ancestor") << df << true << "/media/flash2x" << -1 << -1;
    QTest::newRow("a medium missing: neither / nor /tmp/kx/mnt answers") << df << true << "/media/sde1" << -1 << -1;
    QTest::newRow("a medium mounted as named") << df << true << "/media/sdd1/ota" << 2000 << 1000;
    QTest::newRow("a medium named media1") << df << true << "/media/media1" << 4000 << 3000;
    // Internal storage differs from a medium here: without a mount of its own it does lie on /, so
    // the root's 1000 and 600 are right.
    QTest::newRow("the internal storage below /")
        << QByteArray("/dev/root 1000 400 600 40% /\n") << true << "/media/flash/userdata" << 1000 << 600;
    QTest::newRow("a medium under /tmp/kx/mnt") << df << true << "/media/sda1/ota" << 7000 << 6000;
    QTest::newRow("long device name on its own line") << df << true << "/media/sdb1" << 9000 << 8000;
    QTest::newRow("a plain path") << df << true << "/usr/share" << 1000 << 600;
    QTest::newRow("no line matches") << QByteArray("/dev/sda1 7000 1000 6000 14% /tmp/kx/mnt/sda1\n") << true
                                     << "/media/flash" << -1 << -1;
    QTest::newRow("df cannot start") << QByteArray() << false << "/media/flash" << -1 << -1;
}

void TestUpdateChecks::diskPartSize()
{
    QFETCH(QByteArray, df);
    QFETCH(bool, started);
    QFETCH(QString, path);
    QFETCH(int, size);
    QFETCH(int, free);
    answer(panekit::programs::Df, df, started);
    // Starts at 0, so an expected -1 shows that a failure writes the free size too.
    int available = 0;
    QCOMPARE(app().getDiskPartSize(path, available), size);
    QCOMPARE(available, free);
    QVERIFY(RecordingRunner::global().runsOf(panekit::programs::Df).first().arguments.isEmpty());
}

// The count equals the number of entries, and -1 is kept for a program that did not start, so that
// it differs from one that printed nothing.
void TestUpdateChecks::myexec_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines");

    // Entries hold at most 1023 characters, so a longer line goes on in the next one: 2500 = 1023
    // + 1023 + 454.
    const QByteArray long2500 = QByteArray(2500, 'x') + '\n';
    QTest::newRow("two lines") << QByteArray("one\ntwo\n") << true << 2 << QStringList{"one", "two"};
    QTest::newRow("no final newline") << QByteArray("one\nlast") << true << 2 << QStringList{"one", "last"};
    QTest::newRow("an empty line kept") << QByteArray("one\n\nthree\n") << true << 3 << QStringList{"one", "", "three"};
    QTest::newRow("2500 characters: 3 entries")
        << long2500 << true << 3
        << QStringList{QString(1023, 'x'), QString(1023, 'x'), QString(454, 'x')};
    // Byte 0xe9 alone is not valid UTF-8. Read as Latin-1 it is U+00E9.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9\n") << true << 1 << QStringList{QStringLiteral("caf\u00e9")};
    QTest::newRow("nothing printed") << QByteArray() << true << 0 << QStringList();
    QTest::newRow("cannot start") << QByteArray() << false << -1 << QStringList();
}

void TestUpdateChecks::myexec()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, started);
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    answer(panekit::programs::Mount, output, started);
    // The old entry has to vanish in every row, including the one where the program cannot start.
    QStringList got{"stale"};
    QCOMPARE(app().myexec("mount", got), count);
    QCOMPARE(got, lines);
}

// Bare "mount" and "df" are turned into fixed paths and an absolute path is kept. Anything else is
// refused, because starting it would depend on the search path.
void TestUpdateChecks::myexecPrograms_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");  // as started, empty: refused

    QTest::newRow("mount by its path") << "mount" << QString(panekit::programs::Mount);
    QTest::newRow("df by its path") << "df" << QString(panekit::programs::Df);
    QTest::newRow("an absolute path as it is") << "/usr/bin/lsblk" << "/usr/bin/lsblk";
    QTest::newRow("another bare name: refused") << "lsblk" << QString();
    QTest::newRow("a relative path: refused") << "bin/mount" << QString();
    QTest::newRow("empty: refused") << "" << QString();
}

void TestUpdateChecks::myexecPrograms()
{
    QFETCH(QString, command);
    QFETCH(QString, program);
    QStringList lines;
    if (program.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refusing to start .* by the search path"));
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // during the call. No output is set for these programs, hence 0 lines when one is started.
    QCOMPARE(app().myexec(command.toLocal8Bit().constData(), lines), program.isEmpty() ? -1 : 0);
    // A refusal has to happen before the runner is reached, so it leaves no run at all.
    const auto runs = RecordingRunner::global().runs();
    QCOMPARE(runs.size(), program.isEmpty() ? 0 : 1);
    if (!program.isEmpty())
        QCOMPARE(runs.first().program, program);
}

PK_TEST_MAIN(TestUpdateChecks)
#include "tst_updatechecks.moc"
