// One page with every screenshot of a run, scaled, each under its name: a
// quick look at a whole demo.

#include "host.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace host {

// The first shot fixes the shape of every cell: the sheet is sized from it, painted cell by cell
// in reading order and saved under path, whose suffix picks the image format. An empty list or an
// unreadable first shot gives false before anything is painted; after that the result is the one
// the save reports.
bool writeContactSheet(const QStringList &shots, const QString &path, const QString &title)
{
    constexpr int Columns = 4;
    constexpr int ThumbWidth = 320;
    constexpr int Gap = 16;
    constexpr int Caption = 24;
    constexpr int Header = 48;
    if (shots.isEmpty())
        return false;
    const QSize first = QImage(shots.first()).size();
    if (first.isEmpty())
        return false;
    const int thumbHeight = ThumbWidth * first.height() / first.width();
    // Rounds up, so a part-filled last row still counts: 5 shots give (5 + 3) / 4 = 2 rows.
    const int rows = (int(shots.size()) + Columns - 1) / Columns;
    QImage sheet(Gap + Columns * (ThumbWidth + Gap), Header + rows * (thumbHeight + Caption + Gap), QImage::Format_RGB32);
    sheet.fill(QColor(48, 48, 48));

    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(Gap, 0, sheet.width() - 2 * Gap, Header), Qt::AlignVCenter | Qt::AlignLeft, title);
    font.setPixelSize(14);
    font.setBold(false);
    p.setFont(font);
    for (int i = 0; i < shots.size(); ++i) {
        const QPoint at(Gap + (i % Columns) * (ThumbWidth + Gap), Header + (i / Columns) * (thumbHeight + Caption + Gap));
        const QRect frame(at, QSize(ThumbWidth, thumbHeight));
        const QImage shot(shots.at(i));
        // A later shot that can't be loaded keeps its cell, filled dark red, and its caption.
        if (shot.isNull())
            p.fillRect(frame, QColor(90, 30, 30));
        else
            p.drawImage(frame, shot.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        p.setPen(QColor(120, 120, 120));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // -1.
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawText(QRect(at.x(), frame.bottom() + 2, ThumbWidth, Caption), Qt::AlignLeft | Qt::AlignVCenter,
                   QFileInfo(shots.at(i)).fileName());
    }
    p.end();
    return sheet.save(path);
}

} // namespace host
