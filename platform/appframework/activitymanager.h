#ifndef KXAPPFRAMEWORK_ACTIVITYMANAGER_H
#define KXAPPFRAMEWORK_ACTIVITYMANAGER_H

#include <QString>

namespace kxappframework {

// The framework's activity manager. Every call is recorded under source
// "activity" with its arguments; the activities themselves belong to the
// framework and are not run here.
class ActivityManager
{
public:
    static ActivityManager *self();

    void startActivity(const QString &name, bool flag = false);
    void stopActivity(const QString &name);
    void applyModuleOnOff(bool onoff);
    void exitOverlay();
    void notifySourceChange(int source, int param1, int param2);

private:
    ActivityManager();
};

} // namespace kxappframework

#endif
