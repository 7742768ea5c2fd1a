// Script verbs of the copy pipeline and the container files: the copy runs
// in its progress dialog, the containers use key pairs made in the sandbox.

#include "host.h"
#include "scriptrunner.h"

#include "base/mapputils/mfilereplicator.h"
#include "util/encryption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Paths of a script stay inside the output folder.
QString inSandbox(const host::Context &ctx, const QString &path)
{
    // Cleaning comes before the test because the dots may be hidden further in: "a/../../b"
    // becomes "../b" and is refused, while "a/../b" becomes "b" and passes.
    const QString clean = QDir::cleanPath(path);
    // An empty result means refused, so callers must test for it before using the path.
    if (clean.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(clean))
        return QString();
    return QDir(ctx.outDir).filePath(clean);
}

// Receives the outcome of each copy job and disposes of the job. Being a Q_OBJECT class inside a
// .cpp file, it needs the .moc include at the end.
class CopyReporter : public QObject
{
    Q_OBJECT

public slots:
    void statusSlot(QString id, MFileCopyDownloadStatus status)
    {
        host::say(QStringLiteral("copy %1: status %2").arg(id).arg(int(status)));
        // The replicator is still inside its own emit here, so it is deleted later from the event
        // loop, not at once. sender() is only meaningful while a signal is calling the slot.
        if (auto *replicator = qobject_cast<MFileReplicator *>(sender()))
            replicator->deleteLater();
    }
};

QString copyVerb(const QStringList &args, host::Context &ctx)
{
    // Zero is even, so an empty list needs its own test.
    if (args.isEmpty() || args.size() % 2 != 0)
        return QStringLiteral("needs pairs of SRC DST (paths inside the output folder)");
    QStringList sources;
    QStringList destinations;
    // "a b c d" gives sources a, c and destinations b, d; equal indexes belong together. Every
    // pair is checked before the job is created, so one bad path means nothing is copied.
    for (int i = 0; i < args.size(); i += 2) {
        const QString src = inSandbox(ctx, args.at(i));
        const QString dst = inSandbox(ctx, args.at(i + 1));
        if (src.isEmpty() || dst.isEmpty())
            return QStringLiteral("paths must stay inside the output folder");
        sources << src;
        destinations << dst;
    }
    // Static because it must outlive this call: the status can arrive after the verb has returned,
    // and a local reporter would take its connection with it. All jobs share it and are told apart
    // by their id: copy1, copy2 and so on.
    static CopyReporter reporter;
    static int jobs = 0;
    QString id = QStringLiteral("copy%1").arg(++jobs);
    QString message = QObject::tr("Copying files, please wait...");
    auto *replicator = new MFileReplicator(sources, destinations, id, true, message, &reporter);
    // String-based connections are matched at run time by the exact text of the signatures. After
    // a mismatch Qt only prints a warning, and the status would go unreported and statusSlot would
    // not delete the replicator.
    QObject::connect(replicator, SIGNAL(copyStatus(QString,MFileCopyDownloadStatus)), &reporter,
                     SLOT(statusSlot(QString,MFileCopyDownloadStatus)));
    return QString();
}

QString containerVerb(const QStringList &args, host::Context &ctx)
{
    if (args.size() != 3 || (args.at(0) != QLatin1String("seal") && args.at(0) != QLatin1String("open")))
        return QStringLiteral("needs seal|open IN OUT (paths inside the output folder)");
    const QString in = inSandbox(ctx, args.at(1));
    const QString out = inSandbox(ctx, args.at(2));
    if (in.isEmpty() || out.isEmpty())
        return QStringLiteral("paths must stay inside the output folder");
    // The keys stay in the output folder between calls, so a container sealed by one line can be
    // opened by a later one.
    const QString keys = QDir(ctx.outDir).filePath(QStringLiteral("keys"));
    QDir().mkpath(keys);
    auto key = [&keys](const char *name) { return QFile::encodeName(QDir(keys).filePath(QLatin1String(name))).toStdString(); };
    Encryption enc;
    // Only rsa.key is looked for. While it exists neither pair is made again; removing it renews
    // both, and containers sealed with the old pairs no longer match.
    if (!QFile::exists(QDir(keys).filePath(QStringLiteral("rsa.key")))
        && (!enc.generateRSAKeyPair(key("rsa.key"), key("rsa.pub")) || !enc.generateECDSAKeyPair(key("ec.key"), key("ec.pub"))))
        return QStringLiteral("cannot make the sandbox's key pairs");
    const std::string from = QFile::encodeName(in).toStdString();
    const std::string to = QFile::encodeName(out).toStdString();
    bool ok;
    if (args.at(0) == QLatin1String("seal")) {
        // The text takes 22 bytes and the language zeroes the other 42, so the header has a
        // defined end.
        unsigned char header[64] = "panekit demo container";
        ok = enc.encryptFile(from, to, key("rsa.key"), key("ec.key"), header);
    } else {
        unsigned char header[64] = {};
        // Opening uses the .pub halves of the pairs whose .key halves sealed the container.
        ok = enc.decryptFile(from, to, key("rsa.pub"), key("ec.pub"), header);
        // The header is shown only after success. qstrnlen stops at the first zero byte or at 64,
        // so a header that fills the whole array is not read past its end.
        if (ok)
            host::say(QStringLiteral("container header: ")
                      + QString::fromLatin1(reinterpret_cast<const char *>(header), int(qstrnlen(reinterpret_cast<const char *>(header), 64))));
    }
    // A failed seal or open is reported in this line, not as a verb error. The size is that of
    // whatever now lies at OUT, and 0 if there is no such file.
    host::say(QStringLiteral("container %1 %2 -> %3: %4 (%5 bytes)")
                  .arg(args.at(0), args.at(1), args.at(2), ok ? QStringLiteral("ok") : QStringLiteral("failed"))
                  .arg(QFileInfo(out).size()));
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("copy", "SRC DST [SRC DST...]", copyVerb);
PANEKIT_HOST_VERB("container", "seal|open IN OUT", containerVerb);

#include "verbs_transfer.moc"
