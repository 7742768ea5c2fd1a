#include "base/screensaver/screensaver.h"

ScreenSaver::ScreenSaver(QWidget *parent)
    : QWidget(parent)
{
}

ScreenSaver *ScreenSaver::getInstance()
{
    // Filled in with the screen saver.
    return nullptr;
}

void ScreenSaver::showScreenSaver(int)
{
    // Filled in with the screen saver.
}
