#include "util/formscale.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"

#include <QLabel>
#include <QList>
#include <QRegularExpression>
#include <QTextDocument>
#include <QWidget>

namespace panekit {

namespace {

// The widget set's show mode in which a button's image fills the button.
constexpr int StretchedShowMode = 1;

struct Snapshot
{
    QWidget *widget;
    QRect geometry;
    QSize minimum;
    QSize maximum;
    QFont font;
};

// The sizes inside each font declaration ("font:24px", "font-size:18pt")
// of a style sheet or of the style attributes of a rich text.
QString scaleFontDeclarations(const QString &text, const FormScale &scale)
{
    static const QRegularExpression declaration(QStringLiteral("font(?:-size)?\\s*:[^;}\"]*"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression size(QStringLiteral("(\\d+)(pt|px)"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    int done = 0;
    auto it = declaration.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString part = m.captured(0);
        QString scaled;
        int from = 0;
        auto sizes = size.globalMatch(part);
        while (sizes.hasNext()) {
            const QRegularExpressionMatch s = sizes.next();
            scaled += part.midRef(from, s.capturedStart(0) - from);
            scaled += QString::number(scale.mapFontSize(s.captured(1).toInt())) + s.captured(2);
            from = s.capturedEnd(0);
        }
        scaled += part.midRef(from);
        out += text.midRef(done, m.capturedStart(0) - done);
        out += scaled;
        done = m.capturedEnd(0);
    }
    out += text.midRef(done);
    return out;
}

} // namespace

FormScale::FormScale(const QSize &formScreen, const QSize &screen)
{
    if (formScreen.isEmpty() || screen.isEmpty() || formScreen == screen)
        return;
    m_sx = qreal(screen.width()) / formScreen.width();
    m_sy = qreal(screen.height()) / formScreen.height();
    m_identity = false;
}

QRect FormScale::map(const QRect &rect) const
{
    if (m_identity)
        return rect;
    return QRect(qRound(rect.x() * m_sx), qRound(rect.y() * m_sy), qRound(rect.width() * m_sx),
                 qRound(rect.height() * m_sy));
}

QRect FormScale::unmap(const QRect &rect) const
{
    if (m_identity)
        return rect;
    return QRect(qRound(rect.x() / m_sx), qRound(rect.y() / m_sy), qRound(rect.width() / m_sx),
                 qRound(rect.height() / m_sy));
}

QSize FormScale::mapLimit(const QSize &size) const
{
    if (m_identity)
        return size;
    return QSize(size.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : qRound(size.width() * m_sx),
                 size.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : qRound(size.height() * m_sy));
}

int FormScale::mapFontSize(int size) const
{
    if (m_identity)
        return size;
    // One factor for both ways, so that a text is not squeezed into a
    // place that shrank less in the other direction; rounded down, so that
    // a text never takes more than its share of its place.
    return qMax(1, int(size * qMin(m_sx, m_sy)));
}

void FormScale::apply(QWidget *root) const
{
    if (m_identity || !root)
        return;
    // Read everything first: a font set on a parent reaches the children
    // that inherit it, and their own sizes must be taken as the form gave them.
    QList<Snapshot> widgets;
    widgets.append({root, root->geometry(), root->minimumSize(), root->maximumSize(), root->font()});
    for (QWidget *w : root->findChildren<QWidget *>())
        widgets.append({w, w->geometry(), w->minimumSize(), w->maximumSize(), w->font()});

    for (const Snapshot &s : qAsConst(widgets)) {
        QWidget *w = s.widget;
        if (w != root) {
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->setMinimumSize(mapLimit(s.minimum));
            w->setMaximumSize(mapLimit(s.maximum));
            w->setGeometry(map(s.geometry));
        }
        if (w->testAttribute(Qt::WA_SetFont)) {
            QFont font = s.font;
            if (font.pointSize() > 0)
                font.setPointSize(mapFontSize(font.pointSize()));
            else if (font.pixelSize() > 0)
                font.setPixelSize(mapFontSize(font.pixelSize()));
            w->setFont(font);
        }
        if (!w->styleSheet().isEmpty())
            w->setStyleSheet(scaleFontDeclarations(w->styleSheet(), *this));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()))
                label->setText(scaleFontDeclarations(label->text(), *this));
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                label->setScaledContents(true);
        } else if (auto *button = qobject_cast<KxIconButton *>(w)) {
            button->setShowMode(StretchedShowMode);
        } else if (auto *image = qobject_cast<KxBackgroundImage *>(w)) {
            image->setFitPixmapSize(true);
        }
    }
}

} // namespace panekit
