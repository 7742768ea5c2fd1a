/*
 * Hands out one signal sender, created on first use and never deleted.
 */
#include "services/meventfilter.h"

MEventFilter *MEventFilter::GetInstance()
{
    static MEventFilter *s = new MEventFilter;
    return s;
}
