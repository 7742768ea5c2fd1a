/*
 * Sets up and tears down the controller's private state and reports whether a reverse view is
 * alive.
 */
#include "base/basecontrol/basecontrolprivate.h"

BaseControlPrivate::BaseControlPrivate(BaseControl *q)
    : q(q)
{
}

BaseControlPrivate::~BaseControlPrivate()
{
    // Must come before mVolumeWidget.clear(), or the overlay would miss its deleteLater().
    releaseVolumeOverlay();
    mBackupPixmaps.clear();
    mVolumeWidget.clear();
    mStreamList.clear();
    mReverseView.clear();
    camLastSource.clear();
}

bool BaseControlPrivate::checkUIShow() const
{
    return !mReverseView.isNull();
}
