/*
 * Hands out one receiver object, made on the first call and never deleted, so connections to it
 * stay valid until the process ends.
 */
#include "gnss/cgnss_ctrl.h"

CGNSS_CTRL *CGNSS_CTRL::getInstance()
{
    static CGNSS_CTRL *s = new CGNSS_CTRL;
    return s;
}
