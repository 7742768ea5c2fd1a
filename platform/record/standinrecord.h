#ifndef STANDINRECORD_H
#define STANDINRECORD_H

#include "record/standinonly.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

// The one record of what the library sends out through the stand-ins (MCU
// commands, activities, posted events, audio, display, Wi-Fi and platform
// calls), in call order. Tests and the demo host read it and clear it; every
// stand-in registers a reset hook so that one call returns all of them to
// their first state.
namespace standin {

struct PK_STANDIN_ONLY Call
{
    QString source;     // the stand-in: "mcu", "activity", "event", "audio", ...
    QString name;       // the member called, e.g. "SendDataToMcu"
    QVariantList args;  // its arguments, as given
    QByteArray bytes;   // a copy of the bytes passed by pointer, if any

    QString toString() const;
};

class PK_STANDIN_ONLY Record
{
public:
    static void add(const QString &source, const QString &name,
                    const QVariantList &args = QVariantList(),
                    const QByteArray &bytes = QByteArray());
    static QVector<Call> all();
    static QVector<Call> of(const QString &source);
    static QVector<Call> of(const QString &source, const QString &name);
    static int count(const QString &source, const QString &name = QString());
    static void clear();

    // Called for each new entry, on the thread that made the call; the host
    // prints MCU commands with it. An empty function removes the listener.
    static void setListener(std::function<void(const Call &)> listener);
};

// Registers fn to run on resetAll(); returns a token so that it can be used
// to initialise a static.
PK_STANDIN_ONLY int addResetHook(std::function<void()> fn);

// The one State of a stand-in, put back to State() by every resetAll().
// The hook is registered on first use; before that the state is still first.
template <typename State>
PK_STANDIN_ONLY State &resettableState()
{
    static State state;
    static const int hook = addResetHook([] { state = State(); });
    Q_UNUSED(hook)
    return state;
}

// Every stand-in back to its first state, then the record cleared.
PK_STANDIN_ONLY void resetAll();

} // namespace standin

#endif
