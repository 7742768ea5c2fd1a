/*
 * Builds an outgoing frame at construction and prints its bytes to standard output on request.
 */
#include "base/vexfunviewV2/vexsentframe.h"

#include <cstdio>

// bytes is declared before length, so it is zeroed before build writes into it.
VEXSentFrame::VEXSentFrame(unsigned char id, const unsigned char *payload, int length)
    : length(VEXFrame::build(id, payload, length, bytes, Size))
{
}

void VEXSentFrame::print(const char *format) const
{
    // printf ignores the values its format does not take.
    printf(format, bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
           bytes[11], bytes[12], bytes[13], bytes[14], bytes[15], bytes[16]);
    fflush(stdout);
}
