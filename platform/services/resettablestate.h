#ifndef RESETTABLESTATE_H
#define RESETTABLESTATE_H

#include "record/standinrecord.h"

namespace standin {

// The one State of a stand-in, put back to State() by every resetAll().
// The hook is registered on first use; before that the state is still first.
template <typename State>
State &resettableState()
{
    static State state;
    static const int hook = addResetHook([] { state = State(); });
    Q_UNUSED(hook)
    return state;
}

} // namespace standin

#endif
