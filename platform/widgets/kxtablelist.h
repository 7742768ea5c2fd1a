#ifndef KXTABLELIST_H
#define KXTABLELIST_H

#include "record/standinonly.h"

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
    enum PK_STANDIN_ONLY ItemRole {
        KindRole PK_STANDIN_ONLY = 258,
        PictureRole PK_STANDIN_ONLY = 259,
        TextRole PK_STANDIN_ONLY = 262,
        HighlightRole PK_STANDIN_ONLY = 266
    };
    enum PK_STANDIN_ONLY ItemKind {
        TextItems PK_STANDIN_ONLY = 0xF000,
        PictureItems PK_STANDIN_ONLY = 0xF00F
    };

    explicit KxTableList(QWidget *parent = nullptr);

    void setItemHeight(int height);
    PK_STANDIN_ONLY int itemHeight() const;
    // Width of the column; 0 (the default) stretches it over the list.
    void setItemWidth(int width);
    PK_STANDIN_ONLY int itemWidth() const { return m_itemWidth; }
    // Point size of the row texts; 0 keeps the list's font.
    void setCenterFontSize(int pointSize);
    PK_STANDIN_ONLY int centerFontSize() const { return m_centerFontSize; }
    void setHighlightColor(const QColor &color);
    PK_STANDIN_ONLY QColor highlightColor() const { return m_highlight; }

    // What a row shows, as read from the model (null, empty or false for a
    // row that is not there).
    PK_STANDIN_ONLY QPixmap pictureAt(int row) const;
    PK_STANDIN_ONLY QString textAt(int row) const;
    PK_STANDIN_ONLY bool isHighlighted(int row) const;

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
