#include "dialog/comdeviceselect/comdevicemodel.h"

#include "dialog/comdialogkit/tablelistroles.h"
#include "util/logging.h"

namespace {

// The row's letter: the character 65 + the slot number (0 gives A, 26 the
// '[' after Z), when that is a printable character of the Basic
// Multilingual Plane; empty otherwise.
QString slotLetter(int index)
{
    const qint64 code = qint64('A') + index;
    if (code < 0 || code > 0xFFFF || !QChar::isPrint(uint(code)))
        return QString();
    return QString(QChar(ushort(code)));
}

} // namespace

ComDeviceModel::ComDeviceModel(ComDeviceSelect::ComDeviceType type, QObject *parent)
    : QAbstractListModel(parent)
    , m_type(type)
{
}

void ComDeviceModel::setLightDevice(QString path)
{
    beginResetModel();
    m_lightPath = path;
    endResetModel();
}

void ComDeviceModel::refreshModel()
{
    beginResetModel();
    // Neighbours swap only on a strictly greater index: equal slots keep the
    // order the creator's hash gave them.
    for (int end = m_devices.size() - 1; end > 0; --end) {
        for (int i = 0; i < end; ++i) {
            if (m_devices.at(i).index > m_devices.at(i + 1).index)
                m_devices.swapItemsAt(i, i + 1);
        }
    }
    m_rowCount = m_devices.size();
    endResetModel();
    for (const ComDeviceInfo &device : qAsConst(m_devices)) {
        if (slotLetter(device.index).isEmpty())
            qCWarning(lcDialogs) << "device" << device.path << "in slot" << device.index << "has no letter";
    }
}

int ComDeviceModel::rowCount(const QModelIndex &) const
{
    return m_rowCount;
}

QVariant ComDeviceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rowCount || index.row() >= m_devices.size())
        return QVariant();
    const ComDeviceInfo &device = m_devices.at(index.row());
    switch (role) {
    case tablelistroles::KindRole:
        return tablelistroles::TextRows;
    case tablelistroles::TextRole: {
        const QString prefix = m_type == ComDeviceSelect::UsbDevice ? QStringLiteral("USB ") : QStringLiteral("Card ");
        return prefix + slotLetter(device.index);
    }
    case tablelistroles::HighlightRole:
        return device.path == m_lightPath;
    default:
        return QVariant();
    }
}
