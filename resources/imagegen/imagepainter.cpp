/*
 * Turns a manifest entry into a picture and a picture into PNG bytes. draw() picks shape, border
 * and label by the entry's kind and scales them with its size; compact() looks for a palette of at
 * most 256 colours; encodePng() writes the result. The three share no state and pass images by
 * value, so draw, compact, encodePng is the order that leads from entry to small file.
 */
#include "resources/imagegen/imagepainter.h"

#include "resources/imagegen/manifest.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

namespace imagegen {

namespace {

QColor textColourOn(const QColor &fill)
{
    // qGray() weights green most and blue least: yellow comes to 215 and gets dark text, pure
    // green to 127 and gets white.
    return qGray(fill.rgb()) > 150 ? QColor(32, 32, 32) : QColor(Qt::white);
}

// Largest bold face up to maxPixels whose label fits the box.
QFont fittedFont(const QString &label, const QRectF &box, int maxPixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Counts down, so the first size that fits is the largest. The lower bound of 6 on the start
    // guarantees one round; if even 6 pixels do not fit, the font stays at 6 and the label may
    // overrun its box.
    for (int px = qMax(maxPixels, 6); px >= 6; --px) {
        // Pixel sizes, unlike point sizes, do not depend on the screen's resolution.
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        if (fm.horizontalAdvance(label) <= box.width() && fm.height() <= box.height())
            break;
    }
    return font;
}

void drawLabel(QPainter &p, const QString &label, const QRectF &box, int maxPixels, const QColor &colour)
{
    // A box under 6 pixels has no room for the smallest font tried.
    if (label.isEmpty() || box.width() < 6 || box.height() < 6)
        return;
    p.setFont(fittedFont(label, box, maxPixels));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, label);
}

void drawRounded(QPainter &p, const QRectF &rect, qreal radius, const QColor &fill,
                 const QColor &border, qreal borderWidth)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, fill);
    if (borderWidth > 0) {
        // A stroke lies half on each side of its path. Moving the path in by half the width keeps
        // the border inside rect: with width 2 and radius 14, the edge runs 1 pixel in with radius
        // 13.
        const qreal inset = borderWidth / 2;
        QPainterPath edge;
        edge.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                            qMax<qreal>(radius - inset, 0), qMax<qreal>(radius - inset, 0));
        p.strokePath(edge, QPen(border, borderWidth));
    }
}

QRgb snapped(QRgb c, int step)
{
    // Invisible pixels may differ in colour; folding them into one value saves palette entries.
    if (qAlpha(c) == 0)
        return qRgba(0, 0, 0, 0);
    if (step == 1)
        return c;
    // Rounds to the nearest multiple of step: with 16, 100 becomes 96. 255 would round up to 256,
    // so the cap keeps it at 255 and opaque pixels stay opaque.
    const auto snap = [step](int v) { return qMin(255, (v + step / 2) / step * step); };
    return qRgba(snap(qRed(c)), snap(qGreen(c)), snap(qBlue(c)), snap(qAlpha(c)));
}

} // namespace

QImage ImagePainter::draw(const ManifestEntry &entry)
{
    QImage image(entry.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the rounded shapes leave corners uncovered.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QRectF all(QPointF(0, 0), QSizeF(entry.size));
    const qreal w = all.width();
    const qreal h = all.height();
    const qreal shortSide = qMin(w, h);
    const QColor base = entry.colour;
    const QRectF textBox = all.adjusted(w * 0.08, h * 0.1, -w * 0.08, -h * 0.1);
    // The cap takes over on tall pictures: height 60 gives 27 pixels, height 200 gives 48.
    const int buttonText = qMin(48, int(h * 0.45));
    const qreal buttonRadius = qMin<qreal>(14, shortSide * 0.2);
    // Below 20 pixels a border would take up too much of the face.
    const qreal buttonBorder = shortSide >= 20 ? 2 : 0;

    // A back button whose form sets the title a few pixels into its right
    // edge: the face leaves that edge clear.
    const QRectF backFace = all.adjusted(0, 0, -w * 0.08, 0);

    // A kind that matches no branch leaves the picture fully transparent.
    if (entry.kind == QLatin1String("button-normal")) {
        drawRounded(p, all, buttonRadius, base, base.lighter(135), buttonBorder);
        drawLabel(p, entry.label, textBox, buttonText, textColourOn(base));
    } else if (entry.kind == QLatin1String("button-pressed")) {
        // Two thirds of the brightness, with the normal colour as border, sets the pressed face
        // apart from the normal one.
        const QColor down = base.darker(150);
        drawRounded(p, all, buttonRadius, down, base, buttonBorder);
        drawLabel(p, entry.label, textBox, buttonText, textColourOn(down));
    } else if (entry.kind == QLatin1String("back-normal")) {
        drawRounded(p, backFace, buttonRadius, base, base.lighter(135), buttonBorder);
        drawLabel(p, entry.label, backFace.adjusted(w * 0.08, h * 0.1, -w * 0.08, -h * 0.1), buttonText, textColourOn(base));
    } else if (entry.kind == QLatin1String("back-pressed")) {
        const QColor down = base.darker(150);
        drawRounded(p, backFace, buttonRadius, down, base, buttonBorder);
        drawLabel(p, entry.label, backFace.adjusted(w * 0.08, h * 0.1, -w * 0.08, -h * 0.1), buttonText, textColourOn(down));
    } else if (entry.kind == QLatin1String("button-disabled")) {
        // For a grey base hsvHue() is -1, which fromHsv() accepts as having no hue.
        QColor grey = QColor::fromHsv(base.hsvHue(), base.hsvSaturation() / 4, base.value());
        grey.setAlpha(150);
        drawRounded(p, all, buttonRadius, grey, grey.lighter(120), buttonBorder);
        drawLabel(p, entry.label, textBox, buttonText, QColor(255, 255, 255, 150));
    } else if (entry.kind == QLatin1String("icon")) {
        // A disc for square icons, a pill for wide or tall ones.
        const QRectF shape = all.adjusted(1, 1, -1, -1);
        drawRounded(p, shape, qMin(shape.width(), shape.height()) / 2, base, QColor(), 0);
        const qreal pad = qMin(shape.width(), shape.height()) * 0.2;
        drawLabel(p, entry.label, shape.adjusted(pad, pad, -pad, -pad), int(h * 0.5), textColourOn(base));
    } else if (entry.kind == QLatin1String("panel")) {
        drawRounded(p, all, qMin<qreal>(16, shortSide / 6), base, base.lighter(125), shortSide >= 20 ? 2 : 0);
        drawLabel(p, entry.label, textBox, qMin(60, int(h / 8)), textColourOn(base));
    } else if (entry.kind == QLatin1String("zone")) {
        // Zones overlap by the form's geometry: a pill well inside a
        // transparent ground keeps each apart from its neighbours.
        const QRectF shape = all.adjusted(w * 0.21, h * 0.06, -w * 0.21, -h * 0.06);
        // The side margins leave 58 percent of the width: 21 to 79 in a picture 100 wide. This
        // kind draws no label.
        drawRounded(p, shape, qMin(shape.width(), shape.height()) / 2, base, base.lighter(125), shortSide >= 20 ? 2 : 0);
    } else if (entry.kind == QLatin1String("background")) {
        p.fillRect(all, base);
        drawLabel(p, entry.label, textBox, qMin(60, int(h / 8)), textColourOn(base));
    } else if (entry.kind == QLatin1String("line")) {
        p.fillRect(all, base);
    } else if (entry.kind == QLatin1String("segment")) {
        drawRounded(p, all, shortSide / 3, base, QColor(), 0);
        drawLabel(p, entry.label, textBox, buttonText, textColourOn(base));
    }
    // The painter has to let go of the image before it is converted.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage ImagePainter::compact(const QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    // Step 1 keeps visible colours exact; coarser steps follow only while there are too many
    // colours, so the first fit loses least.
    for (int step : {1, 4, 8, 16}) {
        QImage out(src.size(), QImage::Format_Indexed8);
        QHash<QRgb, int> index;
        QVector<QRgb> table;
        bool fits = true;
        for (int y = 0; fits && y < src.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            uchar *line = out.scanLine(y);
            for (int x = 0; x < src.width(); ++x) {
                const QRgb c = snapped(in[x], step);
                auto it = index.constFind(c);
                if (it == index.constEnd()) {
                    // A 257th colour ends this attempt: indexes must fit in one byte. The break
                    // leaves the row, and fits stops the outer loop.
                    if (table.size() == 256) {
                        fits = false;
                        break;
                    }
                    // The size before the append is the position the colour is about to take, so
                    // index and table agree.
                    it = index.insert(c, table.size());
                    table.append(c);
                }
                line[x] = uchar(it.value());
            }
        }
        if (fits) {
            out.setColorTable(table);
            return out;
        }
    }
    // Too many colours even at step 16: the full-colour picture is returned unrounded.
    return src;
}

QByteArray ImagePainter::encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // zlib level 9
    // A failed write gives an empty array, not the bytes written so far.
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace imagegen
