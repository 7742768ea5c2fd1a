#ifndef CONTROLLERFIXTURE_H
#define CONTROLLERFIXTURE_H

#include "base/basecontrol/mcutypes.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <algorithm>
#include <cstddef>

// Small helpers shared by the controller's tests.
namespace fixture {

// True while object has a QObject timer of that id registered.
inline bool timerRegistered(QObject *object, int id)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(object);
    return std::any_of(timers.begin(), timers.end(),
                       [id](const QAbstractEventDispatcher::TimerInfo &timer) { return timer.timerId == id; });
}

// An MCU message whose every byte differs from its neighbours, so that a
// relay that drops, shifts or truncates bytes shows.
inline MCUSRV_TO_MAIN_APP_T patternedMessage()
{
    MCUSRV_TO_MAIN_APP_T message;
    unsigned char *bytes = reinterpret_cast<unsigned char *>(&message);
    for (size_t i = 0; i < sizeof message; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return message;
}

} // namespace fixture

#endif
