#ifndef COMVOLUMEWIDGET_H
#define COMVOLUMEWIDGET_H

#include "panekit_export.h"

#include <QList>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

class InfoModule;
class KxMaskBackground;
class QTimer;
class Ui_ComVolumeForm;

// The volume panel shown in the middle of the screen while a volume changes:
// the stream or mute icon, the number and a bar of 40 segments. It never
// takes a touch, and hides and deletes itself 3000 ms after the last change.
class PANEKIT_EXPORT ComVolumeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ComVolumeWidget(QRect rect, QWidget *parent = nullptr);
    ~ComVolumeWidget() override;

    // The controller's feed.
    void volumeChanged(const QString &stream, int value, bool mute);
    void updateVolume(uchar value);
    // Paints the segments white, or grey when muted; the number is left alone.
    void updateVolume(uchar value, bool mute);
    void updateMuteIcon(bool mute);
    void updateVolIcon(QString stream);
    void timeReset();
    static bool isMute();
    static void setIsMute(bool isMute);
    void sendVolToCan(int volume);

    // The stream shown and written, and the mute state as the overlays know
    // it; both outlive each overlay.
    static QString srcName;
    static bool mute;

private slots:
    void timeOutSlot();
    void volSliderValueChanged(int id, int value);
    void setVol(int id, int value);
    void dispBtnRelease(int id);
    void btnClickedSlot(QString id);

private:
    QTimer *mTimer = nullptr;
    Ui_ComVolumeForm *mUi;
    QList<KxMaskBackground *> mSegments;
    quint8 mLitCount = 0;
    quint8 mValue = 40;
    QSharedPointer<InfoModule> mInfoModule;
};

#endif
