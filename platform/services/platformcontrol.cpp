/*
 * Answers the platform calls from one in-memory state and records each service call. The test
 * setters fill that state and the getters read it back at once. A checksum check only queues its
 * directory; the answer comes as a signal from testAnswerChecksum, called by the test or by a
 * timer. A reset puts the state back to its first values, while the object and its signal
 * connections stay.
 */
#include "services/platformcontrol.h"

#include "record/standinrecord.h"

#include <QHash>
#include <QPair>
#include <QTimer>

namespace {

struct State
{
    bool available = true;
    QString mcuVersion;
    int temperature = 50;
    QString macName = QStringLiteral("A1B2C3");
    QHash<QString, QPair<QString, QString>> packVersions;
    QHash<int, QByteArray> userUpdateData;
    QStringList pending;
    bool autoAnswer = false;
    int autoState = 0;
};

State &state()
{
    return standin::resettableState<State>();
}

void record(const char *name, const QVariantList &args = QVariantList())
{
    standin::Record::add(QStringLiteral("platform"), QLatin1String(name), args);
}

} // namespace

PlatformControl *PlatformControl::instance()
{
    // Kept across resets: the library connects to it once.
    static PlatformControl *s = new PlatformControl;
    return s;
}

// The flag only decides what this call returns: a pointer taken earlier still works after the
// service is marked missing.
PlatformControl *PlatformControl::getInstance()
{
    return state().available ? instance() : nullptr;
}

QString PlatformControl::getMcuVersion()
{
    record("getMcuVersion");
    return state().mcuVersion;
}

int PlatformControl::getPlatformCoreTemperature()
{
    record("getPlatformCoreTemperature");
    return state().temperature;
}

QString PlatformControl::getPlatformMacName()
{
    record("getPlatformMacName");
    return state().macName;
}

QString PlatformControl::getCustomerVer(const QString &dir)
{
    record("getCustomerVer", {dir});
    // An unknown directory yields a default pair, so both version getters return an empty string
    // for it.
    return state().packVersions.value(dir).first;
}

QString PlatformControl::getSDKVer(const QString &dir)
{
    record("getSDKVer", {dir});
    return state().packVersions.value(dir).second;
}

void PlatformControl::startVerifyChecksum(const QString &dir)
{
    record("startVerifyChecksum", {dir});
    state().pending.append(dir);
    if (state().autoAnswer) {
        const int answer = state().autoState;
        // The zero-delay timer fires from the event loop, so startVerifyChecksum returns before
        // the signal goes out. The answer is captured by value: changing the auto answer later
        // does not alter a check already scheduled.
        QTimer::singleShot(0, this, [answer] { testAnswerChecksum(answer); });
    }
}

QByteArray PlatformControl::getUserUpdateData(DevType kind, const QString &lang)
{
    record("getUserUpdateData", {int(kind), lang});
    // The language is recorded but plays no part in the lookup, which goes by kind alone.
    return state().userUpdateData.value(kind);
}

void PlatformControl::softWareReset()
{
    record("softWareReset");
}

void PlatformControl::testSetAvailable(bool available)
{
    state().available = available;
}

void PlatformControl::testSetMcuVersion(const QString &version)
{
    state().mcuVersion = version;
}

void PlatformControl::testSetCoreTemperature(int temperature)
{
    state().temperature = temperature;
}

void PlatformControl::testSetMacName(const QString &name)
{
    state().macName = name;
}

void PlatformControl::testSetPackVersions(const QString &dir, const QString &customer, const QString &sdk)
{
    state().packVersions.insert(dir, qMakePair(customer, sdk));
}

void PlatformControl::testSetUserUpdateData(DevType kind, const QByteArray &data)
{
    state().userUpdateData.insert(kind, data);
}

QStringList PlatformControl::testPendingChecksums()
{
    return state().pending;
}

bool PlatformControl::testAnswerChecksum(int answer)
{
    // Checks are answered in the order they started: with A and B pending, this drops A and leaves
    // B. The removal comes before the signal, so a slot that looks at the pending list or starts
    // another check no longer sees the answered one.
    const bool wasPending = !state().pending.isEmpty();
    if (wasPending)
        state().pending.removeFirst();
    // Uses instance() because getInstance() returns null while the service is marked missing.
    emit instance()->ChecksumVerified(answer);
    return wasPending;
}

void PlatformControl::testSetChecksumAutoAnswer(bool on, int answer)
{
    state().autoAnswer = on;
    state().autoState = answer;
}
