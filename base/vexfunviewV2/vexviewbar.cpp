#include "base/vexfunviewV2/vexviewbar.h"

#include "base/basebar/basebar.h"

#include "appframework/uimanager.h"

#include <QPalette>

namespace vexview {

BaseBar *newBar(QWidget *view)
{
    auto *bar = new BaseBar(kxappframework::UIManager::getSystemBarRect(), view, 0xFFFF);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    return bar;
}

} // namespace vexview
