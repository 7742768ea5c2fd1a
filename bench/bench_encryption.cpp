// The container code against the openssl tool, in the same run:
//  - the streaming cipher fed from memory in the 64 KiB blocks the code
//    uses, against `openssl speed -evp aes-256-gcm -bytes 65536`
//    (goal: at least 0.8 of it);
//  - sealing and opening a container of a 1 GiB file against
//    `openssl dgst -sha256` over the same file (goals: sealing at least 0.5
//    of its speed, opening at least 0.38). Sealing encrypts, signs and
//    syncs; opening verifies, then decrypts and hashes again, and syncs.
//    Once on the file system of BENCH_DIR (the temporary folder unless
//    set), where the disk's speed weighs in, and once in /dev/shm, where
//    the sync costs nothing and the code's own work shows: the goals are
//    for that run.
// Three samples of each in alternating order; the best of each counts.
// BENCH_ENC_MIB sets the file's size (default 1024). With
// --benchmark_out=FILE the ratios also go to FILE as CSV, for the summary
// of scripts/bench.

#include "util/encryption.h"
#include "util/gcmstream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int Block = 65536;
constexpr int Samples = 3;

// openssl speed's figure for Block-byte blocks, in MB/s (10^6 bytes).
double opensslSpeed(const QString &algorithm)
{
    QProcess p;
    p.start("openssl", {"speed", "-evp", algorithm, "-bytes", QString::number(Block), "-seconds", "3"});
    p.waitForFinished(120000);
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    for (const QString &line : out.split('\n')) {
        if (!line.startsWith(algorithm, Qt::CaseInsensitive))
            continue;
        const QStringList cols = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QString last = cols.isEmpty() ? QString() : cols.last();
        return last.remove('k').toDouble() * 1000.0 / 1e6;
    }
    return 0;
}

// Seconds work took, or -1 when it failed.
double seconds(const std::function<bool()> &work)
{
    QElapsedTimer t;
    t.start();
    if (!work())
        return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

struct Ratios
{
    double seal = 0;
    double open = 0;
};

// Seals and opens a container of a file of mib MiB in folder, against
// openssl dgst over the same file; prints the figures and gives the ratios
// (0 when a step failed). dropEach: remove each sample's files at once
// (tmpfs holds them in memory); else all go at the end, as freeing a large
// file slows the next journal commit.
Ratios containers(Encryption &enc, const QString &folder, qint64 mib, bool dropEach)
{
    const qint64 bytes = mib << 20;
    QTemporaryDir dir(folder + QStringLiteral("/bench_encryption-XXXXXX"));
    if (!dir.isValid())
        return {};
    auto path = [&dir](const QString &name) { return QFile::encodeName(dir.filePath(name)).toStdString(); };
    if (!enc.generateRSAKeyPair(path("rsa.key"), path("rsa.pub"))
        || !enc.generateECDSAKeyPair(path("ec.key"), path("ec.pub")))
        return {};
    const QString input = dir.filePath("in.bin");
    {
        QFile in(input);
        if (!in.open(QIODevice::WriteOnly))
            return {};
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char((i * 2654435761u) >> 24);
        for (qint64 i = 0; i < mib; ++i) {
            block[0] = char(i);
            if (in.write(block.data(), qint64(block.size())) != qint64(block.size()))
                return {};
        }
    }
    QProcess::execute("sync", {});
    auto dgst = [&input]() {
        QProcess p;
        p.start("openssl", {"dgst", "-sha256", input});
        return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!dgst())  // once untimed: every sample then finds the file in the cache
        return {};

    double toolS = 1e9;
    double sealS = 1e9;
    double openS = 1e9;
    fprintf(stderr, "(the unwrapping prints its own line at each opening)\n");
    for (int sample = 0; sample < Samples; ++sample) {
        const QString box = dir.filePath(QStringLiteral("box%1.bin").arg(sample));
        const QString plain = dir.filePath(QStringLiteral("out%1.bin").arg(sample));
        const std::function<bool()> steps[] = {
            [&]() { return dgst(); },
            [&]() {
                return enc.encryptFile(path("in.bin"), QFile::encodeName(box).toStdString(), path("rsa.key"),
                                       path("ec.key"), nullptr);
            },
            [&]() {
                return enc.decryptFile(QFile::encodeName(box).toStdString(), QFile::encodeName(plain).toStdString(),
                                       path("rsa.pub"), path("ec.pub"), nullptr);
            },
        };
        double *best[] = {&toolS, &sealS, &openS};
        // The tool first, then last, then in the middle; a seal always
        // before its opening.
        const int orders[Samples][3] = {{0, 1, 2}, {1, 2, 0}, {1, 0, 2}};
        for (int k : orders[sample]) {
            const double s = seconds(steps[k]);
            if (s < 0) {
                fprintf(stderr, "step %d of sample %d failed\n", k, sample);
                return {};
            }
            *best[k] = qMin(*best[k], s);
            QProcess::execute("sync", {});
        }
        if (dropEach) {
            QFile::remove(box);
            QFile::remove(plain);
        }
    }
    const Ratios ratios{toolS / sealS, toolS / openS};
    printf("container of %lld MiB in %s, best of %d: openssl dgst -sha256 %.3f s (%.0f MB/s), sealed %.3f s "
           "(%.0f MB/s), opened %.3f s (%.0f MB/s)\n",
           mib, qPrintable(folder), Samples, toolS, bytes / 1e6 / toolS, sealS, bytes / 1e6 / sealS, openS,
           bytes / 1e6 / openS);
    printf("  seal ratio: %.2f of openssl dgst (goal >= 0.5)\n", ratios.seal);
    printf("  open ratio: %.2f of openssl dgst (goal >= 0.38)\n", ratios.open);
    return ratios;
}

QString outputOption(int argc, char *argv[])
{
    const char option[] = "--benchmark_out=";
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], option, sizeof option - 1) == 0)
            return QString::fromLocal8Bit(argv[i] + sizeof option - 1);
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mib = qEnvironmentVariableIsSet("BENCH_ENC_MIB") ? qEnvironmentVariableIntValue("BENCH_ENC_MIB") : 1024;
    const qint64 bytes = mib << 20;
    Encryption enc;

    // The cipher alone, from memory.
    std::vector<unsigned char> data(size_t(64) << 20, 'm');
    std::vector<unsigned char> out(Block);
    const std::vector<unsigned char> key(32, 1);
    const std::vector<unsigned char> iv(12, 2);
    double streamMBs = 0;
    for (int sample = 0; sample < Samples; ++sample) {
        panekit::GcmStream gcm(true, key, iv);
        const double s = seconds([&]() {
            for (qint64 done = 0; done < bytes; done += Block) {
                if (!gcm.update(data.data() + size_t(done % qint64(data.size())), out.data(), Block))
                    return false;
            }
            unsigned char tag[16];
            return gcm.finishEncrypt(tag);
        });
        if (s <= 0)
            return 1;
        streamMBs = qMax(streamMBs, bytes / 1e6 / s);
    }
    const double gcmMBs = opensslSpeed("aes-256-gcm");
    const double cipherRatio = gcmMBs > 0 ? streamMBs / gcmMBs : 0.0;
    printf("streaming AES-256-GCM from memory, %d-byte blocks: %.0f MB/s; openssl speed -evp aes-256-gcm -bytes %d: "
           "%.0f MB/s\n",
           Block, streamMBs, Block, gcmMBs);
    printf("  cipher ratio: %.2f (goal >= 0.8)\n", cipherRatio);

    const Ratios disk = containers(enc, qEnvironmentVariable("BENCH_DIR", QDir::tempPath()), mib, false);
    if (disk.seal <= 0)
        return 1;
    const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    Ratios memory;
    if (inMemory) {
        memory = containers(enc, QStringLiteral("/dev/shm"), mib, true);
        if (memory.seal <= 0)
            return 1;
    }

    const QString csv = outputOption(argc, argv);
    if (!csv.isEmpty()) {
        QString rows = QStringLiteral("name,ratio\nCipherStream,%1\nContainerSealDisk,%2\nContainerOpenDisk,%3\n")
                           .arg(cipherRatio)
                           .arg(disk.seal)
                           .arg(disk.open);
        if (inMemory)
            rows += QStringLiteral("ContainerSeal,%1\nContainerOpen,%2\n").arg(memory.seal).arg(memory.open);
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rows.toLatin1()) < 0)
            return 1;
    }
    return 0;
}
