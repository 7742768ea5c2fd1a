#ifndef SCREENSAVER_H
#define SCREENSAVER_H

#include "panekit_export.h"

#include <QWidget>

// The clock screen saver: one at a time, made hidden on first use.
class PANEKIT_EXPORT ScreenSaver : public QWidget
{
    Q_OBJECT

public:
    static ScreenSaver *getInstance();

public slots:
    void showScreenSaver(int type);

private:
    explicit ScreenSaver(QWidget *parent = nullptr);
};

#endif
