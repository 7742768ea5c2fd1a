#include "textfit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>
#include <QtMath>
#include <QVariant>
#include <QWidget>

namespace pk {

namespace {

// A text and the room it is laid out in.
struct Text
{
    QString text;
    QRect room;
    bool wrap = false;
    bool rich = false;
    int iconWidth = 0;
};

bool isRich(const QString &text, Qt::TextFormat format)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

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
    QSize size = t.wrap ? fm.boundingRect(QRect(0, 0, qMax(width, 1), 1 << 20), Qt::TextWordWrap, t.text).size()
                        : fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, t.text).size();
    // In height only the glyphs count: a line of capitals in a label lower
    // than the font's line is drawn whole.
    QString glyphs = t.text;
    glyphs.replace(QLatin1Char('\n'), QLatin1Char(' '));
    size.rheight() -= fm.height() - fm.tightBoundingRect(glyphs).height();
    return size;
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
    const int width = t.room.width() - t.iconWidth;
    const QSize needed = neededSize(widget->font(), t, width);
    const QString head = describe(root, widget) + QStringLiteral(": \"") + plain(t) + QStringLiteral("\" needs ");
    if (needed.width() > width)
        return head + QStringLiteral("%1 px, has %2 px (%3 pt)").arg(needed.width()).arg(width).arg(widget->font().pointSizeF());
    if (needed.height() > t.room.height())
        return head + QStringLiteral("%1 px of height, has %2 px (%3 pt)")
                          .arg(needed.height())
                          .arg(t.room.height())
                          .arg(widget->font().pointSizeF());
    return QString();
}

void walk(QWidget *root, QWidget *widget, QStringList *cuts)
{
    // A top-level never shown counts as shown: trees are checked before
    // they go on screen. One hidden on purpose does not.
    const bool hidden = widget != root ? !widget->isVisibleTo(root)
                                       : widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (hidden)
        return;
    widget->ensurePolished();
    if (QLayout *layout = widget->layout())
        layout->activate();
    Text t;
    if (textOf(widget, &t) && !plain(t).trimmed().isEmpty()) {
        const QString cut = cutOf(root, widget, t);
        if (!cut.isEmpty())
            cuts->append(cut);
    }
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
