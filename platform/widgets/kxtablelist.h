#ifndef KXTABLELIST_H
#define KXTABLELIST_H

#include <QColor>
#include <QModelIndex>
#include <QPixmap>
#include <QTableView>

// List of rows on an item model, read through these roles: 258 the model's
// kind word (0xF00F: rows carry a picture, 0xF000: text only), 259 the
// row's picture (QPixmap, QImage or QIcon), 262 its text, 266 whether it is
// highlighted (drawn in the highlight colour). A tap on a row reports
// itemClicked(row) and itemClicked(index).
class KxTableList : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    Q_PROPERTY(int itemWidth READ itemWidth WRITE setItemWidth)
    Q_PROPERTY(int centerFontSize READ centerFontSize WRITE setCenterFontSize)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)

public:
    enum ItemRole {
        KindRole = 258,
        PictureRole = 259,
        TextRole = 262,
        HighlightRole = 266
    };
    enum ItemKind {
        TextItems = 0xF000,
        PictureItems = 0xF00F
    };

    explicit KxTableList(QWidget *parent = nullptr);

    void setItemHeight(int height);
    int itemHeight() const;
    // Width of the column; 0 (the default) stretches it over the list.
    void setItemWidth(int width);
    int itemWidth() const { return m_itemWidth; }
    // Point size of the row texts; 0 keeps the list's font.
    void setCenterFontSize(int pointSize);
    int centerFontSize() const { return m_centerFontSize; }
    void setHighlightColor(const QColor &color);
    QColor highlightColor() const { return m_highlight; }

    // What a row shows, as read from the model (null, empty or false for a
    // row that is not there).
    QPixmap pictureAt(int row) const;
    QString textAt(int row) const;
    bool isHighlighted(int row) const;

signals:
    void itemClicked(int row);
    void itemClicked(QModelIndex index);

private slots:
    void rowClicked(const QModelIndex &index);

private:
    QModelIndex rowIndex(int row) const;

    QColor m_highlight;
    int m_itemWidth = 0;
    int m_centerFontSize = 0;
};

#endif
