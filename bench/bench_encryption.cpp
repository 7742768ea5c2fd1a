// The container's streaming cipher fed from memory in its 64 KiB blocks
// against `openssl speed -evp aes-256-gcm` at 16384 bytes, and whole
// containers written and read, with `openssl speed -evp sha256` beside
// them. Goal: streaming cipher at least 0.8 x openssl. BENCH_ENC_MIB sets
// the size (default 256).

#include "util/encryption.h"
#include "util/gcmstream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// openssl speed's figure for 16384-byte blocks, in MB/s (10^6 bytes).
double opensslSpeed(const QString &algorithm)
{
    // Runs the tool for 2 seconds per measurement. If it cannot be started the output is empty,
    // the loop finds no line and the result is 0, which the ratio in main guards against.
    QProcess p;
    p.start("openssl", {"speed", "-evp", algorithm, "-bytes", "16384", "-seconds", "2"});
    p.waitForFinished(60000);
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    for (const QString &line : out.split('\n')) {
        if (!line.startsWith(algorithm, Qt::CaseInsensitive) && !line.startsWith("AES-256-GCM", Qt::CaseInsensitive))
            continue;
        const QStringList cols = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QString last = cols.isEmpty() ? QString() : cols.last();
        // The last column is in thousands of bytes per second with a k suffix: 5000000.00k becomes
        // 5000 MB/s.
        return last.remove('k').toDouble() * 1000.0 / 1e6;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int mib = qEnvironmentVariableIsSet("BENCH_ENC_MIB") ? qEnvironmentVariableIntValue("BENCH_ENC_MIB") : 256;
    // Widened before the shift, because 2048 MiB would already overflow an int.
    const qint64 bytes = qint64(mib) << 20;
    Encryption enc;

    std::vector<unsigned char> data(size_t(64) << 20, 'm');
    std::vector<unsigned char> out(65536);
    // 32 and 12 bytes are the key and IV lengths of AES-256-GCM. The filler values do not matter
    // here, as the ciphertext is thrown away.
    const std::vector<unsigned char> key(32, 1);
    const std::vector<unsigned char> iv(12, 2);
    panekit::GcmStream gcm(true, key, iv);
    QElapsedTimer t;
    t.start();
    for (qint64 done = 0; done < bytes;) {
        // Wraps around the 64 MiB source. That is exactly 1024 blocks of 65536 bytes, so no block
        // runs past its end and block 1024 starts at offset 0 again. A whole number of MiB is also
        // a whole number of blocks, so the loop processes exactly the requested bytes.
        const size_t at = size_t(done % qint64(data.size()));
        if (!gcm.update(data.data() + at, out.data(), out.size()))
            return 1;
        done += qint64(out.size());
    }
    unsigned char tag[16];
    gcm.finishEncrypt(tag);
    // Decimal megabytes, to match openssl's unit: 256 MiB counts as 268.4 MB. The tag computation
    // above falls inside the timing.
    const double streamMBs = bytes / 1e6 / (t.nsecsElapsed() / 1e9);
    const double gcmMBs = opensslSpeed("aes-256-gcm");
    printf("streaming AES-256-GCM from memory: %.0f MB/s; openssl speed -evp aes-256-gcm (16384): %.0f MB/s\n",
           streamMBs, gcmMBs);
    printf("ratio: %.2f (goal >= 0.8)\n", gcmMBs > 0 ? streamMBs / gcmMBs : 0.0);

    QTemporaryDir dir;
    auto path = [&dir](const char *name) { return QFile::encodeName(dir.filePath(name)).toStdString(); };
    if (!enc.generateRSAKeyPair(path("rsa.key"), path("rsa.pub")) || !enc.generateECDSAKeyPair(path("ec.key"), path("ec.pub")))
        return 1;
    std::vector<char> block(1 << 20, 'm');
    QFile in(dir.filePath("in.bin"));
    if (!in.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < mib; ++i)
        in.write(block.data(), qint64(block.size()));
    // Closing flushes the buffered data, so encryptFile reads the full input. Key generation and
    // this write stay outside the restarted clock.
    in.close();
    t.restart();
    if (!enc.encryptFile(path("in.bin"), path("box.bin"), path("rsa.key"), path("ec.key"), nullptr))
        return 1;
    const double sealMBs = bytes / 1e6 / (t.nsecsElapsed() / 1e9);
    fprintf(stderr, "(the next line is the unwrapping's own)\n");
    t.restart();
    if (!enc.decryptFile(path("box.bin"), path("out.bin"), path("rsa.pub"), path("ec.pub"), nullptr))
        return 1;
    const double openMBs = bytes / 1e6 / (t.nsecsElapsed() / 1e9);
    // The sha256 run happens while these arguments are evaluated, after both container timings are
    // already fixed.
    printf("whole container of %d MiB: sealed %.0f MB/s (encrypt + sign + sync), opened %.0f MB/s "
           "(verify + decrypt + hash again + sync); openssl speed -evp sha256 (16384): %.0f MB/s\n",
           mib, sealMBs, openMBs, opensslSpeed("sha256"));
    return 0;
}
