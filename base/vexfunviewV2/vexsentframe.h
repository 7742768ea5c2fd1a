#ifndef VEXSENTFRAME_H
#define VEXSENTFRAME_H

#include "base/vexfunviewV2/vexframe.h"

// A frame a module view sends, built into a zero-filled buffer with room
// for everything its printout reads (bytes 1 to 16), so that a printout
// longer than the frame shows zeros instead of reading past the buffer.
class VEXSentFrame
{
public:
    static constexpr int Size = VEXFrame::MaxLength + 4;

    VEXSentFrame(unsigned char id, const unsigned char *payload, int length);

    // Prints bytes 1 to 16 with a printf format that takes up to sixteen.
    void print(const char *format) const;

    unsigned char bytes[Size] = {};
    int length = 0;
};

#endif
