#ifndef COMLIST_H
#define COMLIST_H

#include "panekit_export.h"

#include <QImage>
#include <QMap>
#include <QModelIndex>
#include <QRect>
#include <QString>
#include <QWidget>

class ComListModel;

// A titled list of named pictures, placed by the host anywhere on the
// screen; a tap on a row reports the title and the row's name.
class PANEKIT_EXPORT ComList : public QWidget
{
    Q_OBJECT

public:
    ComList(QString title, const QMap<QString, QImage> &data, const QRect &rect, QWidget *parent = nullptr);
    ~ComList() override;

    void setListData(const QMap<QString, QImage> &data);
    QString getListTitle();

signals:
    void itemClicked(QString title, QString item);

private slots:
    void itemClied(QModelIndex index);

private:
    ComListModel *m_model;
    QString m_title;
};

#endif
