/*
 * Shows model rows as a picture followed by text, drawn by its own delegate instead of the style.
 * The delegate asks the list for a row's picture, text and highlight, and the list reads them from
 * column 0 of the model through the custom roles. A click goes from QTableView to rowClicked,
 * which reports it by row number and by index.
 */
#include "widgets/kxtablelist.h"

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

class KxTableListDelegate : public QStyledItemDelegate
{
public:
    explicit KxTableListDelegate(KxTableList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        QRect area = option.rect.adjusted(10, 0, -10, 0);
        painter->save();
        const QPixmap picture = m_list->pictureAt(row);
        if (!picture.isNull()) {
            // For a row 44 high the box is 40 by 40: an 80 by 40 picture becomes 40 by 20 and sits
            // 12 below the row's top.
            const QSize size = picture.size().scaled(QSize(area.height(), area.height()) - QSize(4, 4), Qt::KeepAspectRatio);
            const QRect target(area.left(), area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
            painter->drawPixmap(target, picture);
            // QRect::right() is the last pixel inside the rectangle, so adding 11 leaves a gap of
            // 10.
            area.setLeft(target.right() + 11);
        }
        QFont font = option.font;
        if (m_list->centerFontSize() > 0)
            font.setPointSize(m_list->centerFontSize());
        painter->setFont(font);
        // An invalid highlight colour leaves highlighted rows in the palette's text colour.
        const bool lit = m_list->isHighlighted(row) && m_list->highlightColor().isValid();
        painter->setPen(lit ? m_list->highlightColor() : option.palette.color(QPalette::Text));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, m_list->textAt(row));
        painter->restore();
    }

private:
    KxTableList *m_list;
};

QPixmap toPixmap(const QVariant &value, const QSize &size)
{
    switch (value.userType()) {
    case QMetaType::QPixmap:
        return value.value<QPixmap>();
    case QMetaType::QImage:
        return QPixmap::fromImage(value.value<QImage>());
    case QMetaType::QIcon:
        return value.value<QIcon>().pixmap(size);
    default:
        return QPixmap();
    }
}

} // namespace

KxTableList::KxTableList(QWidget *parent)
    : QTableView(parent)
    , m_highlight(Qt::red)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view does not take ownership of a delegate; the parent given here deletes it with the
    // list, so its m_list pointer stays valid.
    setItemDelegate(new KxTableListDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, &KxTableList::rowClicked);
}

void KxTableList::setItemHeight(int height)
{
    if (height > 0)
        verticalHeader()->setDefaultSectionSize(height);
}

int KxTableList::itemHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void KxTableList::setItemWidth(int width)
{
    m_itemWidth = qMax(0, width);
    // Stretching would override a fixed width, so it is on for 0 alone.
    horizontalHeader()->setStretchLastSection(m_itemWidth == 0);
    if (m_itemWidth > 0)
        horizontalHeader()->setDefaultSectionSize(m_itemWidth);
}

void KxTableList::setCenterFontSize(int pointSize)
{
    m_centerFontSize = qMax(0, pointSize);
    // An item view paints its rows on the viewport, so that is the widget to repaint.
    viewport()->update();
}

void KxTableList::setHighlightColor(const QColor &color)
{
    m_highlight = color;
    viewport()->update();
}

QModelIndex KxTableList::rowIndex(int row) const
{
    return model() ? model()->index(row, 0) : QModelIndex();
}

QPixmap KxTableList::pictureAt(int row) const
{
    const QModelIndex index = rowIndex(row);
    // The kind gates the picture: a row whose kind is not PictureItems gives none, even if its
    // picture role holds one.
    if (!index.isValid() || index.data(KindRole).toInt() != PictureItems)
        return QPixmap();
    return toPixmap(index.data(PictureRole), QSize(itemHeight(), itemHeight()));
}

QString KxTableList::textAt(int row) const
{
    const QModelIndex index = rowIndex(row);
    return index.isValid() ? index.data(TextRole).toString() : QString();
}

bool KxTableList::isHighlighted(int row) const
{
    const QModelIndex index = rowIndex(row);
    return index.isValid() && index.data(HighlightRole).toBool();
}

void KxTableList::rowClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A slot may close the list (deleteLater) or reset its model.
    QPointer<KxTableList> self(this);
    // A persistent index follows its row when rows move and turns invalid after a reset, so the
    // second signal may carry an invalid index.
    const QPersistentModelIndex kept(index);
    emit itemClicked(index.row());
    if (self)
        emit itemClicked(QModelIndex(kept));
}
