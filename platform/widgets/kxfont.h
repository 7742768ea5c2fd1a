#ifndef KXFONT_H
#define KXFONT_H

#include "record/standinonly.h"

#include <QFont>
#include <QWidget>

// The widget set's "font size": the point size of the widget's own font.
namespace kxfont {

PK_STANDIN_ONLY inline void setPointSize(QWidget *widget, int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont f = widget->font();
    f.setPointSize(pointSize);
    widget->setFont(f);
}

} // namespace kxfont

#endif
