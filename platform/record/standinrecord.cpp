/*
 * Keeps the call log, one listener and the reset hooks in a single state guarded by a mutex.
 * Adding an entry appends it under the lock and then tells the listener with the lock released.
 * Readers get copies, which stay unchanged while new calls arrive. A full reset runs the hooks in
 * the order they were registered and clears the log last, which also drops whatever the hooks
 * recorded.
 */
#include "standinrecord.h"

#include <QMutex>
#include <QMutexLocker>

namespace standin {

namespace {

struct State
{
    QMutex mutex;
    QVector<Call> calls;
    std::function<void(const Call &)> listener;
    QVector<std::function<void()>> hooks;
};

State &state()
{
    // Built on first use, because static initialisers in other files add reset hooks and may run
    // before this file's own.
    static State s;
    return s;
}

} // namespace

// Arguments true and false to "setMute" of "audio" give "audio setMute(true, false)"; bytes 01 and
// AB would add " [01 ab]". An argument without a text form leaves an empty place between the
// commas.
QString Call::toString() const
{
    QStringList parts;
    for (const QVariant &a : args)
        parts << a.toString();
    QString text = source + QLatin1Char(' ') + name + QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
    if (!bytes.isEmpty())
        text += QLatin1String(" [") + QString::fromLatin1(bytes.toHex(' ')) + QLatin1Char(']');
    return text;
}

void Record::add(const QString &source, const QString &name, const QVariantList &args, const QByteArray &bytes)
{
    Call call{source, name, args, bytes};
    std::function<void(const Call &)> listener;
    {
        QMutexLocker lock(&state().mutex);
        state().calls.append(call);
        listener = state().listener;
    }
    // The mutex is not recursive, so a listener that reads or adds to the record would deadlock if
    // called under the lock. Working on a copy also means a listener being replaced on another
    // thread can still get this one entry.
    if (listener)
        listener(call);
}

QVector<Call> Record::all()
{
    QMutexLocker lock(&state().mutex);
    return state().calls;
}

QVector<Call> Record::of(const QString &source)
{
    QMutexLocker lock(&state().mutex);
    QVector<Call> out;
    for (const Call &c : qAsConst(state().calls))
        if (c.source == source)
            out.append(c);
    return out;
}

QVector<Call> Record::of(const QString &source, const QString &name)
{
    QMutexLocker lock(&state().mutex);
    QVector<Call> out;
    for (const Call &c : qAsConst(state().calls))
        if (c.source == source && c.name == name)
            out.append(c);
    return out;
}

int Record::count(const QString &source, const QString &name)
{
    QMutexLocker lock(&state().mutex);
    int n = 0;
    // An empty name counts all entries of the source.
    for (const Call &c : qAsConst(state().calls))
        if (c.source == source && (name.isEmpty() || c.name == name))
            ++n;
    return n;
}

void Record::clear()
{
    QMutexLocker lock(&state().mutex);
    state().calls.clear();
}

void Record::setListener(std::function<void(const Call &)> listener)
{
    QMutexLocker lock(&state().mutex);
    state().listener = std::move(listener);
}

int addResetHook(std::function<void()> fn)
{
    QMutexLocker lock(&state().mutex);
    state().hooks.append(std::move(fn));
    // The token is the number of hooks so far, hence at least 1.
    return state().hooks.size();
}

void resetAll()
{
    QVector<std::function<void()>> hooks;
    {
        QMutexLocker lock(&state().mutex);
        // Hooks run from a copy without the lock, since a hook may touch a resettable state for
        // the first time and so register another hook. One added that way first runs at the next
        // reset.
        hooks = state().hooks;
    }
    for (const auto &hook : hooks)
        hook();
    Record::clear();
}

} // namespace standin
