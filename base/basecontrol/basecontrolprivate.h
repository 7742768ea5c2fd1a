#ifndef BASECONTROLPRIVATE_H
#define BASECONTROLPRIVATE_H

#include "panekit_export.h"

#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class BaseControl;
class ComListView;
class ComVolumeWidget;
class ReverseView;

// The controller's private part: the views it keeps alive and the backup
// pixmap cache. Made and deleted by BaseControl.
class PANEKIT_EXPORT BaseControlPrivate
{
public:
    explicit BaseControlPrivate(BaseControl *q);
    ~BaseControlPrivate();

    // --- Reverse gear (basecontrolprivate.cpp)
    // True while the reverse view is alive.
    bool checkUIShow() const;

    // --- Reverse gear and cameras (basecontrol_reverse.cpp)
    // Raises (true) or leaves (false) the camera activity.
    void showReverseView(bool show);
    // The host's entry: makes the one reverse view (true, when none is
    // alive) or lets it go (false). True only when a view was made; the
    // second argument is not read.
    bool showReverseView(bool show, bool);
    // Back to camLastSource; n of 3 or less delays a phone projection.
    void stopReverseLogic(unsigned long n);
    void showOPSInitView(int value);

    // --- Volume handling (basecontrol_volume.cpp)
    // Hands a live volume overlay to deleteLater.
    void releaseVolumeOverlay();
    // Stores the mute state and feeds the overlay, making it when none is
    // live; nothing is shown while reversing or with a module camera chosen.
    void volumeChanged(const QString &stream, int value, bool mute);
    void refreshStreamTypeVolumes(QMap<QString, int> volumes);
    void streamTypeVolumeChanged(QMap<QString, int> volumes, bool preMute, bool curMute);

    // --- Members, in order
    BaseControl *q;
    QString camLastSource;
    int mVexCameraState = 0;                 // vehicle-module camera state saved at reverse start
    // The live views; each pointer clears itself when its view is deleted.
    QPointer<ComVolumeWidget> mVolumeWidget;
    QPointer<ComListView> mStreamList;
    QPointer<ReverseView> mReverseView;
    QHash<QString, QSharedPointer<QPixmap>> mBackupPixmaps;

private:
    Q_DISABLE_COPY(BaseControlPrivate)
};

#endif
