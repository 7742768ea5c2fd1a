#include "textfit.h"
#include "textfit_p.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTextDocument>
#include <QtMath>
#include <QVariant>
#include <QWidget>

namespace pk {

namespace textfit {

bool isRich(const QString &text, Qt::TextFormat format)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

namespace {

// The size a text takes, laid out in width when it wraps.
QSize neededSize(const QFont &font, const Text &t, int width)
{
    if (t.rich) {
        // Its own font sizes and styles count, as the label draws them.
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setHtml(t.text);
        if (t.wrap) {
            document.setTextWidth(qMax(width, 1));
            return QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
        }
        return document.size().toSize();
    }
    const QFontMetrics fm(font);
    // Wrapping only breaks between words: a word wider than the room still
    // sticks out.
    return t.wrap ? fm.boundingRect(QRect(0, 0, qMax(width, 1), 1 << 20), Qt::TextWordWrap, t.text).size()
                  : fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, t.text).size();
}

QString fontText(const QFont &font)
{
    return font.pointSizeF() > 0 ? QStringLiteral("%1 pt").arg(font.pointSizeF()) : QStringLiteral("%1 px").arg(font.pixelSize());
}

} // namespace

QImage canvasFor(const QWidget *widget, const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // A font in points takes as many pixels as on the widget's screen.
    canvas.setDotsPerMeterX(qRound(widget->logicalDpiX() / 0.0254));
    canvas.setDotsPerMeterY(qRound(widget->logicalDpiY() / 0.0254));
    canvas.fill(Qt::transparent);
    return canvas;
}

QRect alphaBounds(const QImage &image, const QRect &area, int above)
{
    const QRect part = area & image.rect();
    int left = part.right() + 1, top = part.bottom() + 1, right = -1, bottom = -1;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = part.left(); x <= part.right(); ++x) {
            if (qAlpha(line[x]) > above) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The ink of a plain text drawn as its widget draws it, unclipped, in the
// widget's coordinates: on screen what lies outside its room is cut away.
QRect inkOf(const QWidget *widget, const Text &t)
{
    const QFontMetrics fm(widget->font());
    const int margin = qMax(fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, t.text).width(),
                            fm.lineSpacing() * (int(t.text.count(QLatin1Char('\n'))) + 1) * 2)
        + fm.height();
    const QPoint origin(margin, margin);
    QImage canvas = canvasFor(widget, widget->size() + QSize(2 * margin, 2 * margin));
    QPainter p(&canvas);
    p.setFont(widget->font());
    p.setPen(Qt::black);
    QRect room = t.room.translated(origin);
    room.setWidth(room.width() - t.iconWidth);
    p.drawText(room, t.alignment | Qt::TextDontClip | (t.wrap ? int(Qt::TextWordWrap) : 0), t.text);
    p.end();
    // Faint anti-aliasing at a glyph's edge is no cut.
    const QRect ink = alphaBounds(canvas, canvas.rect(), 64);
    return ink.isNull() ? QRect() : ink.translated(-origin);
}

QString plain(const Text &t)
{
    if (!t.rich)
        return t.text;
    QTextDocument document;
    document.setHtml(t.text);
    return document.toPlainText();
}

bool textOf(const QWidget *widget, Text *out)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        out->text = label->text();
        out->rich = isRich(label->text(), label->textFormat());
        out->room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        out->wrap = label->wordWrap();
        out->alignment = int(label->alignment());
        return true;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        out->text = button->text();
        out->room = button->contentsRect();
        out->iconWidth = button->icon().isNull() ? 0 : button->iconSize().width();
        return true;
    }
    // Rolling texts scroll what does not fit: that is their job.
    if (widget->inherits("KxRollingText"))
        return false;
    for (const char *property : {"displayText", "iconText", "text"}) {
        const QVariant value = widget->property(property);
        if (value.userType() == QMetaType::QString) {
            out->text = value.toString();
            out->room = widget->rect();
            out->wrap = true;
            const QVariant alignment = widget->property("alignment");
            if (alignment.userType() == qMetaTypeId<Qt::Alignment>())
                out->alignment = int(alignment.value<Qt::Alignment>());
            else if (alignment.isValid())
                out->alignment = alignment.toInt();
            return true;
        }
    }
    return false;
}

// The class, and the path of object names below root that finds the widget.
QString describe(const QWidget *root, const QWidget *widget)
{
    QStringList path;
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget())
        path.prepend(w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName());
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" '") + path.join(QLatin1Char('/'))
        + QLatin1Char('\'');
}

// What is cut of one text, or an empty string.
QString cutOf(const QWidget *root, const QWidget *widget, const Text &t)
{
    const QString head = describe(root, widget) + QStringLiteral(": \"") + plain(t) + QStringLiteral("\" needs ");
    const QString tail = QStringLiteral(" (") + fontText(widget->font()) + QLatin1Char(')');
    if (t.rich) {
        const int width = t.room.width() - t.iconWidth;
        const QSize needed = neededSize(widget->font(), t, width);
        if (needed.width() > width)
            return head + QStringLiteral("%1 px, has %2 px").arg(needed.width()).arg(width) + tail;
        if (needed.height() > t.room.height())
            return head + QStringLiteral("%1 px of height, has %2 px").arg(needed.height()).arg(t.room.height()) + tail;
        return QString();
    }
    const QRect ink = inkOf(widget, t);
    const QRect room = t.room.adjusted(0, 0, -t.iconWidth, 0);
    if (ink.isNull() || room.contains(ink))
        return QString();
    // What the ink and the room span together: a text placed off its room's
    // middle needs more than its own size.
    const QRect span = ink | room;
    if (span.width() > room.width())
        return head + QStringLiteral("%1 px, has %2 px").arg(span.width()).arg(room.width()) + tail;
    return head + QStringLiteral("%1 px of height, has %2 px").arg(span.height()).arg(room.height()) + tail;
}

bool prepare(QWidget *root, QWidget *widget)
{
    // A top-level never shown counts as shown: trees are checked before
    // they go on screen. One hidden on purpose does not.
    const bool hidden = widget != root ? !widget->isVisibleTo(root)
                                       : widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (hidden)
        return false;
    widget->ensurePolished();
    if (QLayout *layout = widget->layout())
        layout->activate();
    return true;
}

QString cutOf(const QWidget *root, const QWidget *widget)
{
    Text t;
    if (!textOf(widget, &t) || plain(t).trimmed().isEmpty())
        return QString();
    return cutOf(root, widget, t);
}

} // namespace textfit

namespace {

void walk(QWidget *root, QWidget *widget, QStringList *cuts)
{
    if (!textfit::prepare(root, widget))
        return;
    const QString cut = textfit::cutOf(root, widget);
    if (!cut.isEmpty())
        cuts->append(cut);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            walk(root, static_cast<QWidget *>(child), cuts);
    }
}

} // namespace

QStringList textCuts(QWidget *root)
{
    QStringList cuts;
    if (root)
        walk(root, root, &cuts);
    return cuts;
}

QList<QSize> unitScreens()
{
    return {QSize(1366, 768), QSize(1024, 600)};
}

QString screenName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace pk
