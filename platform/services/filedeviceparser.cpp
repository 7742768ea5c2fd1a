/*
 * Serves lists of mounted directories by media kind from a resettable state, through one shared
 * object that outlives resets. Availability only affects what getInstance returns. The test
 * controls work regardless of it, and of these only testUnmount emits a signal.
 */
#include "services/filedeviceparser.h"

#include "record/standinrecord.h"

#include <QHash>

namespace {

struct State
{
    bool available = true;
    QHash<int, QStringList> mounted;
};

State &state()
{
    return standin::resettableState<State>();
}

} // namespace

FileDeviceParser::FileDeviceParser()
{
    // A queued connection can carry the type only once it is registered under the name used in the
    // signal.
    qRegisterMetaType<AppMediaType>("AppMediaType");
}

QSharedPointer<FileDeviceParser> FileDeviceParser::instance()
{
    // Kept across resets (the library connects to it) and never destroyed,
    // like the service it stands for.
    static const auto *s = new QSharedPointer<FileDeviceParser>(new FileDeviceParser);
    return *s;
}

QSharedPointer<FileDeviceParser> FileDeviceParser::getInstance()
{
    return state().available ? instance() : QSharedPointer<FileDeviceParser>();
}

QStringList FileDeviceParser::getMountDeviceByType(AppMediaType type)
{
    standin::Record::add(QStringLiteral("filedevice"), QStringLiteral("getMountDeviceByType"), {int(type)});
    // A kind that was never set gives an empty list.
    return state().mounted.value(type);
}

void FileDeviceParser::testSetAvailable(bool available)
{
    state().available = available;
}

void FileDeviceParser::testSetMountedDevices(AppMediaType type, const QStringList &dirs)
{
    state().mounted.insert(type, dirs);
}

void FileDeviceParser::testUnmount(AppMediaType type, const QString &dir)
{
    // The directory goes before the signal is emitted, so a slot that asks for the mounted devices
    // no longer finds it. The signal is sent even if the directory was not listed, and going
    // through instance() lets it reach existing connections while the service is marked
    // unavailable.
    state().mounted[type].removeAll(dir);
    emit instance()->deviceUnMounted(type, dir);
}
