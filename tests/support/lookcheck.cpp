/*
 * Inspects a widget tree together with a picture of it and reports cut texts, texts that overlap,
 * weak contrast and touch controls off the screen. Walker::run first walks the tree in painting
 * order, noting cut and off-screen findings on the way and collecting each text's ink and each
 * control's face. Contrast and overlap come afterwards, since they must know everything painted
 * above a text. The painted texts are worked out again from each widget's properties and drawn
 * alone into masks, so the geometry here has to follow the widgets' own painting. lookFindings
 * then drops the findings that an exemption matches.
 */
#include "lookcheck.h"
#include "textfit_p.h"

#include "widgets/kxdislabel.h"
#include "widgets/kxhomeicon.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/kxrollingtext.h"
#include "widgets/kxtablelist.h"
#include "widgets/kxtouchwidget.h"
#include "widgets/monoffbutton.h"
#include "widgets/mprogressbar.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtMath>

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>

namespace pk {

namespace {

// Ink this faint is anti-aliasing at a glyph's edge.
constexpr int InkAlpha = 64;
// Something stacked above that draws at least this opaque covers a pixel.
constexpr int CoverAlpha = 32;
// Pixels of ink two things must share before they overlap: glyphs that
// merely touch do not.
constexpr int OverlapPixels = 3;
// How far round the ink contrastOf looks for background pixels. Walker::contrast adds SearchShift
// to it when it computes the cover, so that a mask moved by 2 px still has cover values for its
// whole margin of 3 px.
constexpr int GroundMargin = 3;
// The mask is tried up to this many pixels off in x and y, which makes 5 x 5 = 25 positions.
constexpr int SearchShift = 2;

// A text as its widget paints it, in the painting widget's coordinates.
struct Painted
{
    QString text;
    QRect rect;
    // Alignment and text flags together, as QPainter::drawText takes them.
    int flags = Qt::AlignCenter;
    QFont font;
    // Drawn through a QTextDocument instead of drawText.
    bool rich = false;
    bool rolls = false;
    QString row;   // " row N" for a row a list draws
    // Left invalid when not known. A valid colour with alpha 0 makes Walker::texts drop a plain
    // text.
    QColor colour; // the pen, where known
};

// A text placed under root. The mask keeps the painting widget's coordinates while ink is in
// root's, so adding origin leads from one to the other: with origin (100, 50), mask pixel (5, 4)
// is root pixel (105, 54).
struct TextItem
{
    int node = -1;             // the painting widget's node
    QWidget *widget = nullptr; // paints it
    QWidget *owner = nullptr;  // shows it: the view for its rows
    QString name;
    QString text;
    QImage mask;   // coverage, in the painting widget's coordinates
    QPoint origin; // the painting widget's top-left under root
    // Only the part that the ancestors leave visible, so it can be smaller than the ink in the
    // mask.
    QRect ink;     // the ink shown, under root
    int px = 0;
    bool large = false;
    // Left out of the contrast check, but still compared for overlaps.
    bool disabled = false;
    bool rolls = false;
};

// A control's face that no unrelated text may lie on.
struct ControlItem
{
    int node = -1;
    QWidget *widget = nullptr;
    QString name;
    QRect face; // shown, under root
};

// A picture by path, as the widget set finds it (the pixmap cache first).
QPixmap pictureAt(const QString &path)
{
    // An empty path gives a null pixmap, which the callers take as no picture.
    QPixmap pm;
    if (!path.isEmpty() && !QPixmapCache::find(path, &pm))
        pm.load(path);
    return pm;
}

// The bounds of a picture's opaque part.
QRect opaqueBounds(const QPixmap &pm)
{
    // Kept for the life of the process. The cache key changes when a pixmap's contents change, so
    // an entry cannot go stale.
    static QHash<qint64, QRect> known;
    const auto found = known.constFind(pm.cacheKey());
    if (found != known.constEnd())
        return *found;
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect bounds = textfit::alphaBounds(image, image.rect(), 127);
    known.insert(pm.cacheKey(), bounds);
    return bounds;
}

// Where the opaque part of a picture lands, drawn stretched over rect or
// at its own size in rect's middle.
QRect drawnFace(const QPixmap &pm, const QRect &rect, bool stretch)
{
    if (pm.isNull() || rect.isEmpty())
        return QRect();
    QRect target = rect;
    if (!stretch) {
        // At its own size the picture may be larger than rect; the intersection at the end cuts
        // off what sticks out.
        target = QRect(QPoint(0, 0), pm.size());
        target.moveCenter(rect.center());
    }
    const QRect opaque = opaqueBounds(pm);
    if (opaque.isEmpty())
        return QRect();
    const double sx = double(target.width()) / pm.width();
    const double sy = double(target.height()) / pm.height();
    // Rounds outward, so a partly covered pixel belongs to the face. The +1 and -1 are there
    // because QRect's right and bottom are inclusive: in a picture 100 px wide drawn over 200 px,
    // opaque columns 10 to 89 land on 20 to 179.
    const QRect mapped(QPoint(target.x() + qFloor(opaque.left() * sx), target.y() + qFloor(opaque.top() * sy)),
                       QPoint(target.x() + qCeil((opaque.right() + 1) * sx) - 1, target.y() + qCeil((opaque.bottom() + 1) * sy) - 1));
    return mapped & rect;
}

// The face a control draws, in its own coordinates; flat is set for a face
// filled to the rectangle. Null for a widget that is no control or draws
// nothing.
QRect faceOf(const QWidget *widget, bool *flat)
{
    *flat = false;
    const QRect all = widget->rect();
    if (const auto *button = qobject_cast<const KxIconButton *>(widget)) {
        const QPixmap pm = button->currentPixmap();
        if (!pm.isNull())
            return drawnFace(pm, all, button->showMode() == KxIconButton::ShowStretched);
        // With no picture loaded, an image path or a text is enough to count the whole rectangle
        // as the face. With neither there is no face, so no text can be said to leave it or to lie
        // on it.
        if (button->currentImage().isEmpty() && button->displayText().isEmpty())
            return QRect();
        *flat = true;
        return all;
    }
    if (const auto *button = qobject_cast<const KxHorStrButton *>(widget)) {
        const QPixmap pm = pictureAt(button->currentPixmap());
        // Here the picture sits at the right edge, centred in height, and only it is the face. In
        // a 200 x 60 button a 40 x 40 picture gives the face 160,10 40x40. kxTexts gives the text
        // the width that is left.
        if (button->stringPosition() == KxHorStrButton::StrLeftOfPixmap)
            return pm.isNull() ? QRect() : QRect(all.width() - pm.width(), (all.height() - pm.height()) / 2, pm.width(), pm.height());
        *flat = pm.isNull();
        return *flat ? all : drawnFace(pm, all, true);
    }
    if (const auto *icon = qobject_cast<const KxHomeIcon *>(widget)) {
        // The caption takes one line at the bottom and the picture is centred in what remains. At
        // a height of 82 with a line of 16 and a margin of 4, the picture's area is 62 high, and
        // kxTexts starts the caption at y 62. The two formulas have to change together.
        const int textHeight = icon->iconText().isEmpty() ? 0 : icon->fontMetrics().height();
        const QRect imageRect(0, 0, all.width(), qMax(0, all.height() - textHeight - icon->textMargin()));
        const QPixmap pm = pictureAt(icon->normalImage());
        return pm.isNull() ? imageRect.adjusted(10, 10, -10, -10) : drawnFace(pm, imageRect, false);
    }
    if (const auto *button = qobject_cast<const KxMultipleButton *>(widget)) {
        const QPixmap pm = pictureAt(button->currentImage());
        *flat = pm.isNull();
        return *flat ? all : drawnFace(pm, all, true);
    }
    if (qobject_cast<const QPushButton *>(widget) || widget->inherits("QToolButton")) {
        *flat = true;
        return all;
    }
    // Generic controls come last: a type with a picture must be caught further up, or its whole
    // rectangle would count as its face.
    if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const MOnOffButton *>(widget)
        || qobject_cast<const MProgressBar *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget))
        return all;
    return QRect();
}

// Narrower than faceOf: sliders, line edits and progress bars have a face but are not held to the
// on-screen rule, unless they are a KxTouchWidget.
bool isTouchControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const KxTouchWidget *>(widget);
}

// Some widgets only look disabled, through a dynamic property, while still enabled for Qt. A
// widget without the property gives an invalid variant, which reads as false.
bool looksDisabled(const QWidget *widget)
{
    return !widget->isEnabled() || widget->property("disableState").toBool();
}

// Repeats QLabel's own layout from margin, indent and alignment, so that the mask lands where the
// label draws its text.
void labelTexts(const QLabel *label, QList<Painted> *out)
{
    if (label->text().isEmpty())
        return;
    Painted p;
    p.text = label->text();
    p.font = label->font();
    p.rich = textfit::isRich(p.text, label->textFormat());
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // In a right-to-left layout left and right swap here, so the indent below goes to the side
    // really drawn.
    const int align = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    int indent = label->indent();
    // QLabel's rule for a negative indent on a framed label: half the width of an x, less the
    // margin. With an x of 8 px and no margin the text moves in by 4 px. Without a frame nothing
    // is added.
    if (indent < 0 && label->frameWidth())
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    // The indent applies only at the edges the text is aligned to; a centred text keeps its room.
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    p.rect = room;
    p.flags = align | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    p.colour = label->palette().color(label->foregroundRole());
    out->append(p);
}

// Asks the button's style for the contents rectangle, so the style's padding and the check or
// radio mark are already taken off. Other kinds of button are assumed to centre their text in the
// whole widget.
void buttonTexts(const QAbstractButton *button, QList<Painted> *out)
{
    if (button->text().isEmpty())
        return;
    Painted p;
    p.text = button->text();
    p.font = button->font();
    p.colour = button->palette().color(button->foregroundRole());
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Makes drawText take an ampersand as a mnemonic mark, so "&Yes" is measured as Yes with an
    // underline.
    const int mnemonic = Qt::TextShowMnemonic;
    QStyle *style = button->style();
    if (qobject_cast<const QCheckBox *>(button)) {
        p.rect = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        p.flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonic;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        p.rect = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        p.flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonic;
    } else if (qobject_cast<const QPushButton *>(button)) {
        p.rect = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        p.flags = Qt::AlignCenter | mnemonic;
        if (!option.icon.isNull()) {
            // The icon and the text side by side, centred together.
            const int spacing = 4;
            const int textWidth = QFontMetrics(p.font).boundingRect(p.rect, p.flags, p.text).width();
            const int labelWidth = option.iconSize.width() + spacing + textWidth;
            // Starts the text to the right of the icon in the centred pair. For contents 157 px
            // wide from x 0, an icon of 20 and a text of 60, the pair is 84 wide, its left edge is
            // at 36 and the text begins at 60.
            p.rect.setLeft(p.rect.x() + (p.rect.width() - labelWidth) / 2 + option.iconSize.width() + spacing);
            p.flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonic;
        }
    } else {
        p.rect = button->rect();
        p.flags = Qt::AlignCenter | mnemonic;
    }
    out->append(p);
}

// Each branch mirrors what that type paints. The defaults are the whole widget, centred; a widget
// that matches no branch leaves the text empty and adds nothing.
void kxTexts(const QWidget *widget, QList<Painted> *out)
{
    Painted p;
    p.font = widget->font();
    p.rect = widget->rect();
    if (const auto *button = qobject_cast<const KxIconButton *>(widget)) {
        p.text = button->displayText();
        p.flags = Qt::AlignCenter | Qt::TextWordWrap;
        p.colour = button->currentTextColor();
    } else if (const auto *label = qobject_cast<const KxDisLabel *>(widget)) {
        p.text = label->text();
        p.flags = int(label->alignment()) | Qt::TextWordWrap;
        // A colour set on the label wins over the palette, and an unset one is invalid.
        p.colour = label->fontColor().isValid() ? label->fontColor() : label->palette().color(QPalette::WindowText);
    } else if (const auto *button = qobject_cast<const KxHorStrButton *>(widget)) {
        p.text = button->displayString();
        p.colour = button->normalTextColor();
        const QPixmap pm = pictureAt(button->currentPixmap());
        if (button->stringPosition() == KxHorStrButton::StrLeftOfPixmap && !pm.isNull())
            p.rect.setWidth(qMax(0, widget->width() - pm.width()));
    } else if (const auto *icon = qobject_cast<const KxHomeIcon *>(widget)) {
        p.text = icon->iconText();
        const int textHeight = icon->fontMetrics().height();
        p.rect = QRect(0, widget->height() - icon->textMargin() - textHeight, widget->width(), textHeight);
    } else if (const auto *rolling = qobject_cast<const KxRollingText *>(widget)) {
        p.text = rolling->text();
        p.colour = rolling->textColor();
        p.rolls = rolling->isRolling();
        // While the text rolls, only the vertical alignment still holds and the line is laid out
        // from the left. Walker::run leaves rolling texts out of the contrast check, because their
        // place in the shot changes.
        p.flags = p.rolls ? (rolling->textAlignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft : rolling->textAlignment();
    } else if (const auto *bar = qobject_cast<const MProgressBar *>(widget)) {
        if (bar->showValue()) {
            p.text = QString::number(bar->currentValue());
            p.rect = bar->valueRect();
            p.colour = bar->valueColor();
        }
    } else if (const auto *button = qobject_cast<const KxMultipleButton *>(widget)) {
        // The value is painted as a number only when its picture cannot be found.
        if (pictureAt(button->currentImage()).isNull())
            p.text = QString::number(button->currentValue());
    }
    if (!p.text.isEmpty())
        out->append(p);
}

// The rows a list draws on its viewport.
void rowTexts(const QAbstractItemView *view, QList<Painted> *out)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QRect shown = view->viewport()->rect();
    // A header is an item view as well, but its sections are not rows drawn by a delegate.
    if (qobject_cast<const QHeaderView *>(view))
        return;
    const auto *list = qobject_cast<const KxTableList *>(view);
    // Only the plain delegate's drawing is known; a delegate of its own may
    // draw no text at all.
    const bool plainDelegate = view->itemDelegate() && typeid(*view->itemDelegate()) == typeid(QStyledItemDelegate);
    // typeid compares the exact class, so a delegate derived from QStyledItemDelegate is left out
    // too. A KxTableList passes whatever its delegate is, since its drawing is worked out below.
    if (!list && !plainDelegate)
        return;
    const int columns = list ? 1 : model->columnCount(view->rootIndex());
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect cell = view->visualRect(index);
            // Rows scrolled out of sight are not painted. A cell with its own widget is left to
            // the walk, which meets that widget as a child of the viewport.
            if (!cell.intersects(shown) || view->indexWidget(index))
                continue;
            Painted p;
            p.row = QStringLiteral(" row %1").arg(row) + (column ? QStringLiteral(" column %1").arg(column) : QString());
            p.font = view->font();
            p.flags = Qt::AlignLeft | Qt::AlignVCenter;
            if (list) {
                p.text = list->textAt(row);
                p.rect = cell.adjusted(10, 0, -10, 0);
                const QPixmap picture = list->pictureAt(row);
                if (!picture.isNull()) {
                    // The picture is fitted into a square 4 px smaller than the row is high, and
                    // the text starts 10 px after it. In a row 50 px high, a 100 x 50 picture
                    // becomes 46 x 23, and the text begins 10 + 46 + 10 = 66 px from the cell's
                    // left edge.
                    const QSize size = picture.size().scaled(QSize(p.rect.height(), p.rect.height()) - QSize(4, 4), Qt::KeepAspectRatio);
                    p.rect.setLeft(p.rect.left() + size.width() + 10);
                }
                if (list->centerFontSize() > 0)
                    p.font.setPointSize(list->centerFontSize());
            } else {
                p.text = index.data(Qt::DisplayRole).toString();
                const QVariant font = index.data(Qt::FontRole);
                if (font.isValid())
                    p.font = font.value<QFont>();
                const QVariant alignment = index.data(Qt::TextAlignmentRole);
                if (alignment.isValid())
                    p.flags = alignment.toInt();
                // Filled in as the delegate would, so that the style leaves the same room for the
                // decoration and the text.
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                option.rect = cell;
                option.text = p.text;
                option.font = p.font;
                option.fontMetrics = QFontMetrics(p.font);
                option.features = QStyleOptionViewItem::HasDisplay;
                if (index.data(Qt::DecorationRole).isValid()) {
                    option.features |= QStyleOptionViewItem::HasDecoration;
                    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                }
                option.displayAlignment = Qt::Alignment(p.flags);
                // The styles put this margin on both sides of an item's text inside the rectangle
                // they return.
                const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                p.rect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view).adjusted(margin, 0, -margin, 0);
                // A view without such a property reads as false. Its text is shortened just as the
                // view shows it, so the mask holds the dots and not the hidden rest.
                if (view->property("wordWrap").toBool())
                    p.flags |= Qt::TextWordWrap;
                else
                    p.text = QFontMetrics(p.font).elidedText(p.text, view->textElideMode(), p.rect.width());
            }
            if (!p.text.trimmed().isEmpty())
                out->append(p);
        }
    }
}

// Every text the widget paints itself.
QList<Painted> paintedTexts(const QWidget *widget)
{
    // The first match wins. A view's rows are painted on its viewport, so they are found from the
    // viewport through its parent; the view itself yields no text, and neither do its scroll bars.
    QList<Painted> texts;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        labelTexts(label, &texts);
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        buttonTexts(button, &texts);
    else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget->parentWidget());
             view && view->viewport() == widget)
        rowTexts(view, &texts);
    else
        kxTexts(widget, &texts);
    return texts;
}

// The coverage of a text drawn alone as its widget draws it.
QImage maskOf(const QWidget *widget, const Painted &p)
{
    // As large as the widget, so mask coordinates are widget coordinates. Only the alpha is read
    // later; the black pen is there to give full coverage inside a glyph.
    QImage mask = textfit::canvasFor(widget, widget->size());
    QPainter painter(&mask);
    painter.setFont(p.font);
    painter.setPen(Qt::black);
    if (p.rich) {
        // As a label lays out its document: the room's width, aligned
        // in the room's height.
        QTextDocument document;
        document.setDefaultFont(p.font);
        document.setDocumentMargin(0);
        QTextOption option = document.defaultTextOption();
        option.setAlignment(Qt::Alignment(p.flags & Qt::AlignHorizontal_Mask));
        option.setWrapMode((p.flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::ManualWrap);
        document.setDefaultTextOption(option);
        document.setHtml(p.text);
        document.setTextWidth(p.rect.width());
        const qreal height = document.documentLayout()->documentSize().height();
        qreal y = 0;
        // Centring 18 px of text in a room of 40 moves it down by 11. A document taller than the
        // room stays at the top, so it is cut at the bottom only.
        if (p.flags & Qt::AlignVCenter)
            y = qMax((p.rect.height() - height) / 2, 0.0);
        else if (p.flags & Qt::AlignBottom)
            y = qMax(p.rect.height() - height, 0.0);
        painter.translate(p.rect.x(), p.rect.y() + y);
        // The clip is set after the translation, so -y leads back to the room's top edge.
        painter.setClipRect(QRectF(0, -y, p.rect.width(), p.rect.height()));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
    } else {
        painter.drawText(p.rect, p.flags, p.text);
    }
    return mask;
}

// Ignores ink fainter than InkAlpha, so the soft rim of a glyph does not widen its bounds.
QRect inkBounds(const QImage &mask, const QRect &within)
{
    return textfit::alphaBounds(mask, within, InkAlpha);
}

// Outside the mask there is no ink. Callers rely on this when they look at neighbouring pixels or
// move the mask over its edge. The mask must have 32 bits per pixel.
int alphaAt(const QImage &mask, int x, int y)
{
    if (x < 0 || y < 0 || x >= mask.width() || y >= mask.height())
        return 0;
    return qAlpha(reinterpret_cast<const QRgb *>(mask.constScanLine(y))[x]);
}

// Relative luminance of an sRGB colour.
double luminance(QRgb rgb)
{
    // One entry for each channel value, built on first use, because the power function would be
    // costly for every pixel. Black gives 0 and white 1.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            table[size_t(i)] = c <= 0.04045 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[size_t(qRed(rgb))] + 0.7152 * linear[size_t(qGreen(rgb))] + 0.0722 * linear[size_t(qBlue(rgb))];
}

// Keeps the colour beside its luminance, so that a finding can name a colour that is really in the
// shot.
struct Sample
{
    double luminance;
    QRgb rgb;
};

// The sample of median luminance.
bool median(std::vector<Sample> &samples, Sample *out)
{
    if (samples.empty())
        return false;
    // Takes the upper middle of an even number: the third of four. nth_element reorders the
    // samples, which does not matter as the callers have no further use for their order.
    auto middle = samples.begin() + long(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end(),
                     [](const Sample &a, const Sample &b) { return a.luminance < b.luminance; });
    *out = *middle;
    return true;
}

// With measured false there were too few pixels to judge, and Walker::contrast reports nothing.
struct Contrast
{
    bool measured = false;
    double ratio = 0.0;
    QRgb text = 0;
    QRgb ground = 0;
};

// The text's contrast in the shot with its mask moved by shift.
// cover: what is drawn above the text, from coverAt under root.
Contrast contrastOf(const TextItem &t, const QImage &shot, const QImage &cover, const QPoint &coverAt, const QPoint &shift)
{
    // The ink pixels by the mask's coverage: full, nearly full, most.
    std::vector<Sample> full, core, soft, ground;
    // Clipped to the shot and to the cover, since both are read below through raw line pointers
    // without any other bounds check.
    const QRect area = t.ink.translated(shift).adjusted(-GroundMargin, -GroundMargin, GroundMargin, GroundMargin) & shot.rect()
        & QRect(coverAt, cover.size());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        const uchar *covers = cover.constScanLine(y - coverAt.y());
        for (int x = area.left(); x <= area.right(); ++x) {
            if (covers[x - coverAt.x()] >= CoverAlpha)
                continue;
            // The mask pixel that lands here.
            const int mx = x - t.origin.x() - shift.x();
            const int my = y - t.origin.y() - shift.y();
            const int a = alphaAt(t.mask, mx, my);
            const Sample s{luminance(pixels[x]), pixels[x]};
            // The classes start at alpha 255, 242 (about 95 %) and 191 (75 %). Pixels from 1 to
            // 190 are neither ink nor ground, as they mix both colours.
            if (a == 255) {
                // t.ink is not moved, so the shift is taken off again. Ink that an ancestor clips
                // away is in the mask but not in the shot and must not be sampled.
                if (t.ink.contains(x - shift.x(), y - shift.y()))
                    full.push_back(s);
            } else if (a >= 242) {
                if (t.ink.contains(x - shift.x(), y - shift.y()))
                    core.push_back(s);
            } else if (a >= 191) {
                if (t.ink.contains(x - shift.x(), y - shift.y()))
                    soft.push_back(s);
            } else if (a == 0) {
                // A ground pixel needs all eight neighbours free of ink as well, which keeps it
                // clear of smoothing that reaches a little past the mask.
                bool clear = true;
                for (int dy = -1; dy <= 1 && clear; ++dy)
                    for (int dx = -1; dx <= 1 && clear; ++dx)
                        clear = alphaAt(t.mask, mx + dx, my + dy) == 0;
                if (clear)
                    ground.push_back(s);
            }
        }
    }
    // The fullest ink there is enough of: pixels at a glyph's edge mix the
    // ground into the text's colour.
    if (full.size() < 3)
        full.insert(full.end(), core.begin(), core.end());
    // The softer pixels join only while there are fewer than 3; a thin font may have no fully
    // covered pixel at all.
    if (full.size() < 3)
        full.insert(full.end(), soft.begin(), soft.end());
    std::vector<Sample> &ink = full;
    Contrast c;
    Sample fg, bg;
    // Asks for at least 3 ink and 8 ground pixels, so that a stray pixel cannot decide the result.
    if (ink.size() < 3 || ground.size() < 8 || !median(ink, &fg) || !median(ground, &bg))
        return c;
    c.measured = true;
    // The lighter colour goes on top, so the ratio is at least 1. Black on white gives 1.05 / 0.05
    // = 21; #6e6e6e on black gives about 0.206 / 0.05 = 4.1, enough for large text but not for
    // normal text.
    c.ratio = (qMax(fg.luminance, bg.luminance) + 0.05) / (qMin(fg.luminance, bg.luminance) + 0.05);
    c.text = fg.rgb;
    c.ground = bg.rgb;
    return c;
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// Folds line breaks into spaces so that a finding stays on one line. A text over 40 characters
// becomes 37 and three dots, 40 again.
QString quoted(const QString &text)
{
    QString shown = text.simplified();
    if (shown.size() > 40)
        shown = shown.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// A font set in points has no pixel size, so it is converted by the widget's resolution: 12 pt at
// 96 dpi is 16 px.
double pixelSize(const QWidget *widget, const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * widget->logicalDpiY() / 72.0;
}

// Holds the state of one inspection. run is meant to be called once per object, since nodes, texts
// and findings only pile up. The shot must show root with its top-left corner at 0,0.
class Walker
{
public:
    Walker(QWidget *root, const QImage &shot)
        : m_root(root)
        , m_shot(shot.convertToFormat(QImage::Format_RGB32))
        , m_layered(root->property("standinScreen").toBool())
    {
        QWidget *window = root->window();
        // The window's area in root's coordinates. For a root placed at 0,40 in an 800 x 480
        // window it is 0,-40 800x480.
        m_screen = QRect(window == root ? QPoint(0, 0) : root->mapFrom(window, QPoint(0, 0)), window->size());
    }

    QList<LookFinding> run()
    {
        // The walk must be finished first: the checks after it use each node's end and the nodes
        // painted later.
        walk(m_root, m_root->rect(), -1, 0, -1);
        for (const TextItem &t : qAsConst(m_texts)) {
            if (!t.disabled && !t.rolls)
                contrast(t);
        }
        overlaps();
        return m_findings;
    }

private:
    // A widget shown under root, in painting order: each after its parent
    // and its earlier siblings with all their children.
    struct Node
    {
        QWidget *widget = nullptr;
        QRect rect;  // under root
        QRect shown; // the part its ancestors leave
        // The nodes from its own index up to but not including end are the widget and everything
        // inside it. What is painted above it therefore starts at end.
        int end = 0; // the first node past its children
        int layer = -1;
        int top = -1; // the view or dialog it belongs to
        QImage own;   // what it draws itself, once asked
        // Tells a node not yet rendered from one whose image is empty.
        bool drawn = false;
    };

    QString viewOf(int top) const
    {
        return top >= 0 ? QString::fromLatin1(m_nodes.at(top).widget->metaObject()->className()) : QString();
    }

    void add(LookKind kind, int node, const QString &widget, const QString &detail, const QString &other = QString())
    {
        LookFinding f;
        f.kind = kind;
        f.widget = widget;
        f.other = other;
        f.view = viewOf(m_nodes.at(node).top);
        f.detail = detail;
        m_findings.append(f);
    }

    void walk(QWidget *widget, const QRect &clip, int top, int depth, int layer)
    {
        // A child that is a window of its own is not painted as part of root.
        if (widget != m_root && widget->isWindow())
            return;
        if (!textfit::prepare(m_root, widget))
            return;
        const QRect rect(widget == m_root ? QPoint(0, 0) : widget->mapTo(m_root, QPoint(0, 0)), widget->size());
        const int index = int(m_nodes.size());
        // The layers are the stand-in screen's children; their children
        // are the views and dialogs.
        if (m_layered && depth == 1)
            layer = index;
        if (depth == (m_layered ? 2 : 0))
            top = index;
        Node node;
        node.widget = widget;
        node.rect = rect;
        // The clip handed down is the parent's shown part, so it narrows at every level.
        node.shown = rect & clip;
        node.layer = layer;
        node.top = top;
        // Stored before the checks below, which look the node up by its index.
        m_nodes.push_back(node);
        const QString name = textfit::describe(m_root, widget);
        cuts(index, name);
        texts(index);
        control(index, name);
        onScreen(index, name);
        // Qt keeps children in stacking order, lowest first, so this visits them as they are
        // painted. The local node is used for the clip because the vector may move its elements as
        // it grows.
        for (QObject *child : widget->children()) {
            if (child->isWidgetType())
                walk(static_cast<QWidget *>(child), node.shown, top, depth + 1, layer);
        }
        // Only known once all children are in; the element is fetched again by index for the same
        // reason.
        m_nodes[size_t(index)].end = int(m_nodes.size());
    }

    void cuts(int index, const QString &name)
    {
        QWidget *widget = m_nodes.at(index).widget;
        const QString cut = textfit::cutOf(m_root, widget);
        if (!cut.isEmpty()) {
            // Takes the widget's name off the front of the message, since LookFinding::line puts
            // it there itself.
            const QString head = name + QStringLiteral(": ");
            add(LookKind::Cut, index, name, cut.startsWith(head) ? cut.mid(head.size()) : cut);
            return;
        }
        // A button's text stays on the face it draws.
        if (!(qobject_cast<const QPushButton *>(widget) || widget->inherits("QToolButton")
              || qobject_cast<const KxIconButton *>(widget) || qobject_cast<const KxMultipleButton *>(widget)
              || qobject_cast<const KxHorStrButton *>(widget)))
            return;
        // With the text beside the picture, lying off the face is the normal layout.
        if (const auto *button = qobject_cast<const KxHorStrButton *>(widget);
            button && button->stringPosition() == KxHorStrButton::StrLeftOfPixmap)
            return;
        // The face's edge is its border: 2 px of it stay clear.
        bool flat = false;
        // The border is counted from the widget's edge: a face that fills a 157 x 49 button is
        // reduced to 2,2 153x45, while a face already further in keeps its size.
        const QRect face = faceOf(widget, &flat) & widget->rect().adjusted(2, 2, -2, -2);
        if (face.isEmpty())
            return;
        for (const Painted &p : paintedTexts(widget)) {
            const QRect ink = inkBounds(maskOf(widget, p), widget->rect());
            if (!ink.isEmpty() && !face.contains(ink)) {
                add(LookKind::Cut, index, name,
                    QStringLiteral("%1 leaves the face it draws (ink %2,%3 %4x%5, face %6,%7 %8x%9)")
                        .arg(quoted(p.text))
                        .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                        .arg(face.x()).arg(face.y()).arg(face.width()).arg(face.height()));
            }
        }
    }

    // Collects the widget's texts for the later checks. A text that is blank, fully clipped or
    // without ink is dropped here, so each TextItem has a non-empty ink rectangle.
    void texts(int index)
    {
        const Node &node = m_nodes.at(size_t(index));
        if (node.shown.isEmpty())
            return;
        QWidget *widget = node.widget;
        QWidget *owner = widget;
        // Rows are painted by the viewport but belong to the view, which gives them their name and
        // is used as owner when related widgets are sorted out.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget->parentWidget()); view && view->viewport() == widget)
            owner = view;
        for (const Painted &p : paintedTexts(widget)) {
            // Drawn in a fully transparent colour, a text is never seen.
            if (p.colour.isValid() && p.colour.alpha() == 0 && !p.rich)
                continue;
            TextItem t;
            t.text = p.rich ? QTextDocumentFragment::fromHtml(p.text).toPlainText() : p.text;
            if (t.text.trimmed().isEmpty())
                continue;
            t.node = index;
            t.widget = widget;
            t.owner = owner;
            t.name = textfit::describe(m_root, owner) + p.row;
            t.mask = maskOf(widget, p);
            t.origin = node.rect.topLeft();
            // The shown part is moved into the mask's coordinates to measure the ink, and the
            // result is moved back under root.
            t.ink = inkBounds(t.mask, node.shown.translated(-t.origin)).translated(t.origin);
            if (t.ink.isEmpty())
                continue;
            const double px = pixelSize(widget, p.font);
            t.px = qRound(px);
            // At 96 dpi, 24 px is 18 pt and 18.66 px is about 14 pt bold, the sizes from which the
            // lower contrast goal of 3 applies.
            t.large = px >= 24.0 || (p.font.weight() >= QFont::Bold && px >= 18.66);
            t.disabled = looksDisabled(widget) || looksDisabled(owner);
            t.rolls = p.rolls;
            m_texts.append(t);
        }
    }

    void control(int index, const QString &name)
    {
        const Node &node = m_nodes.at(size_t(index));
        bool flat = false;
        // The face is cut to what the ancestors show, so a control scrolled out of view cannot
        // take part in an overlap.
        const QRect face = faceOf(node.widget, &flat).translated(node.rect.topLeft()) & node.shown;
        if (!face.isEmpty())
            m_controls.append({index, node.widget, name, face});
    }

    void onScreen(int index, const QString &name)
    {
        const Node &node = m_nodes.at(size_t(index));
        QWidget *widget = node.widget;
        const QRect rect = node.rect;
        // An empty rectangle has to leave here, as its area is the divisor below.
        if (widget == m_root || rect.isEmpty() || !isTouchControl(widget) || looksDisabled(widget))
            return;
        const QRect on = rect & m_screen;
        const double share = double(on.width()) * on.height() / (double(rect.width()) * rect.height());
        const QString where = QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
        // Up to a tenth may lie outside the screen. A 100 x 60 button that sticks out by 15 px has
        // 85 % left and is reported.
        if (share < 0.9) {
            add(LookKind::OffScreen, index, name, QStringLiteral("%1 % on the screen (%2)").arg(qFloor(share * 100)).arg(where));
            return;
        }
        // A control that passes the share must still lie wholly inside each ancestor, root
        // included. The nearest one that cuts it is named, and the search stops there, so a
        // control gets one finding at most.
        for (QWidget *a = widget->parentWidget(); a; a = a->parentWidget()) {
            const QRect ar(a == m_root ? QPoint(0, 0) : a->mapTo(m_root, QPoint(0, 0)), a->size());
            if (!ar.contains(rect)) {
                add(LookKind::OffScreen, index, name,
                    QStringLiteral("not inside %1 (%2 in %3,%4 %5x%6)")
                        .arg(textfit::describe(m_root, a), where)
                        .arg(ar.x()).arg(ar.y()).arg(ar.width()).arg(ar.height()));
                return;
            }
            if (a == m_root)
                return;
        }
    }

    // What a node draws itself, without its children.
    const QImage &own(int index)
    {
        // Rendered on first use and kept, since many texts ask for the same nodes. The returned
        // reference points into m_nodes and holds because no node is added once the walk is over.
        Node &node = m_nodes[size_t(index)];
        if (!node.drawn) {
            node.drawn = true;
            node.own = QImage(node.rect.size(), QImage::Format_ARGB32_Premultiplied);
            node.own.fill(Qt::transparent);
            // Empty flags leave out the children, which are nodes of their own, and the window
            // background, which would make every node look opaque.
            node.widget->render(&node.own, QPoint(), QRegion(), QWidget::RenderFlags());
            // A widget may clear what lies below it (a hole for the camera
            // picture): what it erases is covered too.
            QImage erased(node.rect.size(), QImage::Format_ARGB32_Premultiplied);
            // A second rendering over solid white shows what is erased: where the alpha falls to
            // 0, cleared is 255 and the pixel counts as fully covering, though the first image has
            // nothing there. Normal drawing leaves the alpha at 255 and changes nothing.
            erased.fill(Qt::white);
            node.widget->render(&erased, QPoint(), QRegion(), QWidget::RenderFlags());
            for (int y = 0; y < erased.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(node.own.scanLine(y));
                const auto *left = reinterpret_cast<const QRgb *>(erased.constScanLine(y));
                for (int x = 0; x < erased.width(); ++x) {
                    const int cleared = 255 - qAlpha(left[x]);
                    if (cleared > qAlpha(line[x]))
                        line[x] = qRgba(0, 0, 0, cleared);
                }
            }
        }
        return node.own;
    }

    // How opaque what is drawn above a node is over area (under root): the
    // nodes painted after it and its children, but for the subtree of
    // skip.
    QImage coverOver(int index, const QRect &area, int skip = -1)
    {
        QImage cover(area.size(), QImage::Format_Alpha8);
        cover.fill(0);
        // Starts past the node's own subtree, so a widget's children do not count as covering it.
        const int from = m_nodes.at(size_t(index)).end;
        for (int k = from; k < int(m_nodes.size()); ++k) {
            if (skip >= 0 && k >= skip && k < m_nodes.at(size_t(skip)).end)
                continue;
            const QRect part = m_nodes.at(size_t(k)).shown & area;
            if (part.isEmpty())
                continue;
            const QImage &drawn = own(k);
            const QPoint at = m_nodes.at(size_t(k)).rect.topLeft();
            for (int y = part.top(); y <= part.bottom(); ++y) {
                uchar *line = cover.scanLine(y - area.y());
                const auto *src = reinterpret_cast<const QRgb *>(drawn.constScanLine(y - at.y()));
                for (int x = part.left(); x <= part.right(); ++x) {
                    uchar &c = line[x - area.x()];
                    // Keeps the strongest single layer and does not add them up: two veils of
                    // alpha 20 stay at 20, below CoverAlpha.
                    c = uchar(qMax(int(c), qAlpha(src[x - at.x()])));
                }
            }
        }
        return cover;
    }

    void contrast(const TextItem &t)
    {
        // Wide enough for the margin at every shift: 3 + 2 = 5 px on each side of the ink.
        const QRect area = t.ink.adjusted(-GroundMargin - SearchShift, -GroundMargin - SearchShift, GroundMargin + SearchShift,
                                          GroundMargin + SearchShift)
            & m_shot.rect();
        const QImage cover = coverOver(t.node, area);
        const double goal = t.large ? 3.0 : 4.5;
        Contrast best = contrastOf(t, m_shot, cover, area.topLeft(), QPoint(0, 0));
        // Most of the work ends here: a text that cannot be measured or already meets its goal
        // needs no search.
        if (!best.measured || best.ratio >= goal)
            return;
        // The shot may show the glyphs a pixel or two from where the mask has them, and then ink
        // and ground are mixed up. The best ratio over all positions counts, so a text is reported
        // only if no position reaches the goal.
        for (int dy = -SearchShift; dy <= SearchShift; ++dy) {
            for (int dx = -SearchShift; dx <= SearchShift; ++dx) {
                const Contrast c = contrastOf(t, m_shot, cover, area.topLeft(), QPoint(dx, dy));
                if (c.measured && c.ratio > best.ratio)
                    best = c;
            }
        }
        if (best.ratio >= goal)
            return;
        add(LookKind::Contrast, t.node, t.name,
            QStringLiteral("%1 %2:1, needs %3:1 (%4 on %5, %6 px%7)")
                .arg(quoted(t.text))
                .arg(best.ratio, 0, 'f', 1)
                .arg(goal, 0, 'f', 1)
                .arg(colourName(best.text), colourName(best.ground))
                .arg(t.px)
                .arg(t.large ? QStringLiteral(", large") : QString()));
    }

    // A text may lie on its own widget, on what contains it and on what it contains, such as a
    // label placed in a button.
    static bool related(const QWidget *a, const QWidget *b)
    {
        return a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
    }

    // Pixels of area where a's ink (and b's, for a text) shows, neither
    // hidden under what is drawn above the lower of the two.
    QPair<int, int> sharedInk(const TextItem &a, int bNode, const TextItem *b, const QRect &area)
    {
        const int lower = qMin(a.node, bNode);
        const int upper = qMax(a.node, bNode);
        // Leaves out the upper one's subtree, as it would otherwise hide the lower text and no
        // overlap could ever show. The second cover then holds what lies above both.
        const QImage underUpper = coverOver(lower, area, upper);
        const QImage overUpper = coverOver(upper, area);
        int inkA = 0, inkB = 0;
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                if (underUpper.constScanLine(y)[x] >= CoverAlpha || overUpper.constScanLine(y)[x] >= CoverAlpha)
                    continue;
                const QPoint p(area.x() + x, area.y() + y);
                // Counts pixels at least half covered. Without a second text inkB stays 0, and the
                // caller looks at the first number only.
                inkA += alphaAt(a.mask, p.x() - a.origin.x(), p.y() - a.origin.y()) >= 128 ? 1 : 0;
                if (b)
                    inkB += alphaAt(b->mask, p.x() - b->origin.x(), p.y() - b->origin.y()) >= 128 ? 1 : 0;
            }
        }
        return {inkA, inkB};
    }

    bool sameLayer(int a, int b) const { return m_nodes.at(size_t(a)).layer == m_nodes.at(size_t(b)).layer; }

    // Compares each pair of texts once, then each text with each control's face. The cheap tests
    // on relation and rectangles come first, because sharedInk has to render the widgets above.
    void overlaps()
    {
        for (int i = 0; i < m_texts.size(); ++i) {
            const TextItem &a = m_texts.at(i);
            for (int j = i + 1; j < m_texts.size(); ++j) {
                const TextItem &b = m_texts.at(j);
                if (!sameLayer(a.node, b.node) || related(a.owner, b.owner) || related(a.widget, b.widget))
                    continue;
                const QRect both = a.ink & b.ink;
                if (both.isEmpty())
                    continue;
                // Rectangles can cross where the glyphs do not, so both texts must have enough
                // visible ink in the common area.
                const QPair<int, int> ink = sharedInk(a, b.node, &b, both);
                if (ink.first < OverlapPixels || ink.second < OverlapPixels)
                    continue;
                add(LookKind::Overlap, a.node, a.name,
                    QStringLiteral("%1 and %2 share %3x%4 px").arg(quoted(a.text), quoted(b.text)).arg(both.width()).arg(both.height()),
                    b.name);
            }
            for (const ControlItem &c : qAsConst(m_controls)) {
                if (!sameLayer(a.node, c.node) || related(a.owner, c.widget) || related(a.widget, c.widget))
                    continue;
                const QRect both = a.ink & c.face;
                if (both.isEmpty() || sharedInk(a, c.node, nullptr, both).first < OverlapPixels)
                    continue;
                add(LookKind::Overlap, a.node, a.name,
                    QStringLiteral("%1 lies %2x%3 px on the control's face").arg(quoted(a.text)).arg(both.width()).arg(both.height()),
                    c.name);
            }
        }
    }

    QWidget *m_root;
    QImage m_shot;
    bool m_layered;
    QRect m_screen;
    // In painting order. Nodes are referred to by index everywhere, as pointers would break while
    // the walk adds more.
    std::vector<Node> m_nodes;
    QList<TextItem> m_texts;
    QList<ControlItem> m_controls;
    QList<LookFinding> m_findings;
};

// The pattern must match the whole text, and all but * and ? is taken literally: "a.b*" matches
// a.bc but not aXbc.
bool wildcardMatch(const char *pattern, const QString &text)
{
    QString expression;
    for (const QChar c : QString::fromUtf8(pattern)) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(text).hasMatch();
}

// Goes down the tree with the same stop rule as Walker::walk: where prepare says no, the whole
// subtree is left out.
void prepareTree(QWidget *root, QWidget *widget)
{
    if (!textfit::prepare(root, widget))
        return;
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            prepareTree(root, static_cast<QWidget *>(child));
    }
}

} // namespace

// There is no default case, so a compiler can warn when a new kind has no name; a value outside
// the enum gives an empty string.
QString lookKindName(LookKind kind)
{
    switch (kind) {
    case LookKind::Cut:
        return QStringLiteral("cut");
    case LookKind::Overlap:
        return QStringLiteral("overlap");
    case LookKind::Contrast:
        return QStringLiteral("contrast");
    case LookKind::OffScreen:
        return QStringLiteral("offscreen");
    }
    return QString();
}

// Gives "overlap: A over B: detail", or without a second widget "cut: A: detail".
QString LookFinding::line() const
{
    return lookKindName(kind) + QStringLiteral(": ") + widget + (other.isEmpty() ? QString() : QStringLiteral(" over ") + other)
        + QStringLiteral(": ") + detail;
}

// All conditions of one exemption must hold. A null other or where matches anything, and where may
// name either the shot or the class of the view.
bool isExempt(const LookFinding &finding, const QString &shotName, const QList<LookExemption> &exemptions)
{
    for (const LookExemption &e : exemptions) {
        if (e.kind == finding.kind && wildcardMatch(e.widget, finding.widget)
            && (!e.other || wildcardMatch(e.other, finding.other))
            && (!e.where || wildcardMatch(e.where, shotName) || wildcardMatch(e.where, finding.view)))
            return true;
    }
    return false;
}

// For a shot taken beforehand. It must show root as it is now, since the geometry is read from the
// live widgets.
QList<LookFinding> lookFindings(QWidget *root, const QImage &shot, const QString &shotName,
                                const QList<LookExemption> &exemptions)
{
    QList<LookFinding> findings;
    if (!root)
        return findings;
    for (const LookFinding &f : Walker(root, shot).run()) {
        if (!isExempt(f, shotName, exemptions))
            findings.append(f);
    }
    return findings;
}

QList<LookFinding> lookFindings(QWidget *root)
{
    if (!root)
        return {};
    // Done before rendering, so that whatever prepare changes is already in the shot. The walk
    // calls it again on the same widgets.
    prepareTree(root, root);
    QImage shot(root->size(), QImage::Format_RGB32);
    // What no widget paints is black in the shot and counts as black ground for the contrast.
    shot.fill(Qt::black);
    root->render(&shot);
    return lookFindings(root, shot);
}

QStringList lookLines(const QList<LookFinding> &findings)
{
    QStringList lines;
    for (const LookFinding &f : findings)
        lines << f.line();
    return lines;
}

} // namespace pk
