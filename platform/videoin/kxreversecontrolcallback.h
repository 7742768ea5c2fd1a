#ifndef KXREVERSECONTROLCALLBACK_H
#define KXREVERSECONTROLCALLBACK_H

#include "videoin/kxcallbackbase.h"

namespace videoin {

// What the video-in service tells a registered callback about reverse gear.
// The service may call these on a thread of its own.
class KXReverseControlCallback : public KXCallbackBase
{
public:
    ~KXReverseControlCallback() override;

    virtual void onEnterReverseGear() = 0;
    virtual void onLeaveReverseGear() = 0;
    virtual void onLeaveFrontChannel() = 0;
};

} // namespace videoin

#endif
