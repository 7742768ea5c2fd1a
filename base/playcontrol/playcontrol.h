#ifndef PLAYCONTROL_H
#define PLAYCONTROL_H

#include "panekit_export.h"

#include <QObject>

class QKeyEvent;

// What a media source offers for keys and volume. The defaults take no key
// and report volume type 0.
class PANEKIT_EXPORT PlayControl : public QObject
{
    Q_OBJECT

public:
    virtual int getVolumeType() const;
    // True when the source consumed the key.
    virtual bool customKeyPress(QKeyEvent *event);
    virtual bool customKeyRelease(QKeyEvent *event);
};

#endif
