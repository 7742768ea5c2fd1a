#ifndef SETUPDEVICESMODEL_H
#define SETUPDEVICESMODEL_H

#include "panekit_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QPixmap>
#include <QString>

// The chooser's Android Auto phones for KxTableList: role 258 the picture
// word, 259 the host's highlight picture on the highlighted row and a
// transparent one of its size elsewhere, 262 the name, 266 the highlight.
class PANEKIT_EXPORT SetupDevicesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SetupDevicesModel(QObject *parent = nullptr);

    void setListData(QList<QString> names);
    void addItem(const QString &name);
    // Removes one row and returns the highlight row that follows from it.
    int removeItem(int row);
    // Any value is kept; a row outside the list highlights nothing.
    void setLightIndex(int row);
    // The highlighted name, or "None".
    QString getLightStr();
    void updateRowCount();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int m_rowCount = 0;
    int m_lightRow = -1;
    QList<QString> m_names;
    QPixmap m_lightPicture;
    QPixmap m_plainPicture;
};

#endif
