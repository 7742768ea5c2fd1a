#ifndef COMLISTMODEL_H
#define COMLISTMODEL_H

#include "panekit_export.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

// Rows of named pictures for KxTableList, in the key order of the map they
// come from: role 258 the kind word (rows with a picture), 259 the picture,
// 262 the name.
class PANEKIT_EXPORT ComListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ComListModel(QObject *parent = nullptr);

    // Replaces every row inside one model reset.
    void setListData(const QMap<QString, QImage> &data);
    // The row count; rows past the names still answer nothing.
    void updateRowCount(int count);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int m_rowCount = 0;
    QList<QString> m_names;
    QList<QImage> m_pictures;
};

#endif
