/*
 * Chooses a label's font size by measuring the text against the label's current size, which must
 * therefore be final before the call.
 */
#include "util/labelfit.h"

#include <QFontMetrics>
#include <QLabel>

namespace panekit {

void setFittedText(QLabel *label, const QString &text, int designPointSize, int minPointSize)
{
    QFont font = label->font();
    font.setPointSize(designPointSize);
    const QSize room = label->size();
    auto fits = [&] {
        const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(), room), int(label->alignment()), text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    // From 12 down to 10, sizes 12 and 11 are measured; 10 is taken unmeasured.
    while (font.pointSize() > minPointSize && !fits())
        font.setPointSize(font.pointSize() - 1);
    label->setFont(font);
    label->setText(text);
}

} // namespace panekit
