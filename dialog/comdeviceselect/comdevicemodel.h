#ifndef COMDEVICEMODEL_H
#define COMDEVICEMODEL_H

#include "dialog/comdeviceselect/comdeviceinfo.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "panekit_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// The chooser's storage devices for KxTableList, sorted by slot number:
// role 258 the text-only word, 262 "USB A", "Card B", ..., 266 whether the
// row's path is the highlighted one.
class PANEKIT_EXPORT ComDeviceModel : public QAbstractListModel
{
    Q_OBJECT
    friend class ComDeviceSelect;

public:
    ComDeviceModel(ComDeviceSelect::ComDeviceType type, QObject *parent = nullptr);

    void setLightDevice(QString path);
    // Sorts the records by slot number (equal ones keep their order) and
    // takes their count.
    void refreshModel();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<ComDeviceInfo> m_devices;
    int m_rowCount = 0;
    ComDeviceSelect::ComDeviceType m_type;
    QString m_lightPath;
};

#endif
