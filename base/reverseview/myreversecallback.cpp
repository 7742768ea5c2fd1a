/*
 * Mirrors reverse-gear notifications into the data store's flag, set on entering and cleared on
 * leaving. Creating the object does not register it; the holder registers it and must unregister
 * it before deletion, because the destructor only releases an owned instance.
 */
#include "base/reverseview/myreversecallback.h"

#include "appdata/appdata.h"
#include "videoin/kxvideoin.h"

#include <cstdio>

MyReverseCallback::MyReverseCallback()
    : m_videoIn(videoin::KXVideoIn::GetInstance())
    , m_ownsInstance(m_videoIn != nullptr)
{
    std::printf(" = VInReverseCallback =");
    // The text has no newline, so a line-buffered stdout would hold it back.
    std::fflush(stdout);
}

MyReverseCallback::MyReverseCallback(videoin::KXVideoIn *videoIn)
    : m_videoIn(videoIn)
{
    std::printf(" = VInReverseCallback =");
    std::fflush(stdout);
}

MyReverseCallback::~MyReverseCallback()
{
    // True only when the default constructor obtained an instance, so a borrowed or null one is
    // never released.
    if (m_ownsInstance)
        videoin::KXVideoIn::ReleaseInstance(m_videoIn);
}

void MyReverseCallback::registerReverseCallback()
{
    if (!m_videoIn)
        return;
    std::printf(" = RegisterCallback =");
    std::fflush(stdout);
    m_videoIn->registerCallback(this);
}

void MyReverseCallback::unRegisterReverseCallback()
{
    if (m_videoIn)
        m_videoIn->unregisterCallback(this);
}

void MyReverseCallback::onEnterReverseGear()
{
    std::printf("  daoche status\n");
    std::fflush(stdout);
    if (AppData *data = AppData::GetInstance())
        data->setIsFastReversing(true);
}

void MyReverseCallback::onLeaveReverseGear()
{
    if (AppData *data = AppData::GetInstance())
        data->setIsFastReversing(false);
    std::printf("  daoche  end status\n");
    std::fflush(stdout);
}

void MyReverseCallback::onLeaveFrontChannel()
{
    std::printf("  daoche  end2 status\n");
    std::fflush(stdout);
}
