#ifndef UPDATEFIXTURE_H
#define UPDATEFIXTURE_H

#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/paths.h"

#include "record/standinrecord.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

// A root prefix in a temporary folder with media below it, for the update
// code's tests: files by name ("NAME" empty, "NAME=SIZE" of that size,
// "NAME:TEXT" holding TEXT), and the timers and record the tests read.
namespace update {

class Root
{
public:
    Root() { panekit::Paths::setRoot(m_dir.path()); }
    ~Root() { panekit::Paths::setRoot(QString()); }

    // The real path of a unit path such as "/media/sda1/X".
    QString path(const QString &unitPath) const { return m_dir.path() + unitPath; }

    // Creates the unit directory dir with the files listed.
    void medium(const QString &dir, const QStringList &files = QStringList()) const
    {
        QDir().mkpath(path(dir));
        for (const QString &entry : files)
            put(dir, entry);
    }

    void put(const QString &dir, const QString &entry) const
    {
        QString name = entry;
        QByteArray content;
        qint64 size = 0;
        if (entry.contains(QLatin1Char(':'))) {
            name = entry.section(QLatin1Char(':'), 0, 0);
            content = entry.section(QLatin1Char(':'), 1).toUtf8();
        } else if (entry.contains(QLatin1Char('='))) {
            name = entry.section(QLatin1Char('='), 0, 0);
            size = entry.section(QLatin1Char('='), 1).toLongLong();
        }
        QFile file(path(dir + QLatin1Char('/') + name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        if (size > 0)
            file.resize(size);
    }

    bool exists(const QString &unitPath) const { return QFileInfo::exists(path(unitPath)); }
    QByteArray read(const QString &unitPath) const
    {
        QFile file(path(unitPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList files(const QString &dir) const
    {
        return QDir(path(dir)).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};

// The id of obj's QObject timer with that interval, 0 when none runs.
inline int timerWithInterval(QObject *obj, int ms)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(obj);
    for (const auto &timer : timers) {
        if (timer.interval == ms)
            return timer.timerId;
    }
    return 0;
}

// The update dialog's question.
inline QString question(SystemUpdateCheck *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("titlelabel"))->text();
}

// Which of OK and Cancel are not hidden, e.g. "OK Cancel".
inline QString buttons(SystemUpdateCheck *dialog)
{
    QStringList shown;
    if (!dialog->findChild<QWidget *>(QStringLiteral("confirmButton"))->isHidden())
        shown << QStringLiteral("OK");
    if (!dialog->findChild<QWidget *>(QStringLiteral("cancelButton"))->isHidden())
        shown << QStringLiteral("Cancel");
    return shown.join(QLatin1Char(' '));
}

// The calls of the given stand-ins, as text, in order.
inline QStringList calls(const QStringList &sources)
{
    QStringList out;
    for (const standin::Call &call : standin::Record::all()) {
        if (sources.contains(call.source))
            out << call.toString();
    }
    return out;
}

} // namespace update

#endif
