/*
 * Turns each activity request into one record entry made of the method's name and its arguments in
 * declaration order. No state is kept, so a stop without a start, or a repeated start, is recorded
 * like any other call.
 */
#include "appframework/activitymanager.h"

#include "record/standinrecord.h"

namespace kxappframework {

namespace {
void record(const char *name, const QVariantList &args = QVariantList())
{
    standin::Record::add(QStringLiteral("activity"), QString::fromLatin1(name), args);
}
} // namespace

ActivityManager::ActivityManager() = default;

ActivityManager *ActivityManager::self()
{
    static ActivityManager manager;
    return &manager;
}

void ActivityManager::startActivity(const QString &name, bool flag)
{
    // The flag is recorded even when the caller leaves it out, so the entry has two arguments
    // either way.
    record("startActivity", {name, flag});
}

void ActivityManager::stopActivity(const QString &name)
{
    record("stopActivity", {name});
}

void ActivityManager::applyModuleOnOff(bool onoff)
{
    record("applyModuleOnOff", {onoff});
}

void ActivityManager::exitOverlay()
{
    record("exitOverlay");
}

void ActivityManager::notifySourceChange(int source, int param1, int param2)
{
    record("notifySourceChange", {source, param1, param2});
}

} // namespace kxappframework
