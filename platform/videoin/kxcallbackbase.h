#ifndef KXCALLBACKBASE_H
#define KXCALLBACKBASE_H

namespace videoin {

// Root of the video-in service's callbacks.
class KXCallbackBase
{
public:
    virtual ~KXCallbackBase();
};

} // namespace videoin

#endif
