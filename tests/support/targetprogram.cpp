/*
 * Lets tests start programs through an emulator named by an environment variable. With none set,
 * paths pass through unchanged; otherwise a small shell script is written per program, and its
 * path, or its folder, is handed out instead. The scripts live in one temporary root for the whole
 * process.
 */
#include "targetprogram.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString emulator()
{
    return qEnvironmentVariable("PANEKIT_TEST_EMULATOR");
}

QString shellQuoted(QString s)
{
    // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

// A folder of its own for the wrappers of one folder's programs.
QString wrapperDirFor(const QString &dir)
{
    static QTemporaryDir root;
    // Hashing the folder's path keeps programs of the same name from different folders apart.
    const QString sub = QString::fromLatin1(QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha1).toHex());
    QDir(root.path()).mkpath(sub);
    return root.filePath(sub);
}

QString wrap(const QString &path)
{
    const QFileInfo program(path);
    const QString wrapper = wrapperDirFor(program.absolutePath()) + QLatin1Char('/') + program.fileName();
    QFile file(wrapper);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    // Both paths go into one arg() call, so a %2 inside the first is not replaced.
    file.write(QStringLiteral("#!/bin/sh\nexec %1 %2 \"$@\"\n")
                   .arg(shellQuoted(emulator()), shellQuoted(program.absoluteFilePath()))
                   .toLocal8Bit());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return wrapper;
}

} // namespace

namespace pk {

QString targetProgram(const QString &path)
{
    return emulator().isEmpty() ? path : wrap(path);
}

QString targetProgramDir(const QString &dir)
{
    if (emulator().isEmpty())
        return dir;
    const QFileInfoList programs = QDir(dir).entryInfoList(QDir::Files | QDir::Executable);
    for (const QFileInfo &program : programs)
        wrap(program.absoluteFilePath());
    return wrapperDirFor(QFileInfo(dir).absoluteFilePath());
}

} // namespace pk
