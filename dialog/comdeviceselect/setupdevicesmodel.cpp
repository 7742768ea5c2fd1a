/*
 * Holds the phone names and one highlight row, and answers the list widget's roles from them.
 * m_rowCount is a separate copy of the name count, brought up to date within the resets that
 * change the names, and rowCount() reports that copy. Changes are announced as full model resets
 * rather than row by row.
 */
#include "dialog/comdeviceselect/setupdevicesmodel.h"

#include "dialog/comdialogkit/tablelistroles.h"
#include "util/picture.h"

#include <QCoreApplication>

SetupDevicesModel::SetupDevicesModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The host's picture, loaded as the widget set loads its own.
    m_lightPicture = panekit::loadPicture(QStringLiteral(":/images/06_wifi_aa"));
    // Rows without the highlight keep the same icon space.
    m_plainPicture = QPixmap(m_lightPicture.width(), m_lightPicture.height());
    // A new QPixmap has undefined content until it is filled.
    m_plainPicture.fill(QColor(0, 0, 0, 0));
}

void SetupDevicesModel::setListData(QList<QString> names)
{
    beginResetModel();
    m_names = names;
    m_rowCount = m_names.size();
    endResetModel();
}

void SetupDevicesModel::addItem(const QString &name)
{
    beginResetModel();
    m_names.append(name);
    updateRowCount();
    endResetModel();
}

int SetupDevicesModel::removeItem(int row)
{
    // A row past the end changes nothing and skips the reset; a negative one resets the model but
    // removes nothing.
    if (row >= m_rowCount)
        return m_lightRow;
    beginResetModel();
    if (row >= 0 && row < m_names.size()) {
        m_names.removeAt(row);
        // The highlight stays on its phone: lit row 3 becomes 2 when row 1 goes, and -1 when row 3
        // itself goes.
        if (m_lightRow > row)
            --m_lightRow;
        else if (m_lightRow == row)
            m_lightRow = -1;
    }
    updateRowCount();
    endResetModel();
    return m_lightRow;
}

void SetupDevicesModel::setLightIndex(int row)
{
    beginResetModel();
    m_lightRow = row;
    endResetModel();
}

QString SetupDevicesModel::getLightStr()
{
    if (m_lightRow >= 0 && m_lightRow < m_rowCount && m_lightRow < m_names.size())
        return m_names.at(m_lightRow);
    // Also reached when the kept highlight row lies outside the list, since setLightIndex() does
    // not check it.
    return QCoreApplication::translate("SetupDevicesModel", "None");
}

void SetupDevicesModel::updateRowCount()
{
    m_rowCount = m_names.size();
}

int SetupDevicesModel::rowCount(const QModelIndex &) const
{
    return m_rowCount;
}

QVariant SetupDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rowCount || index.row() >= m_names.size())
        return QVariant();
    const bool lit = index.row() == m_lightRow;
    switch (role) {
    case tablelistroles::KindRole:
        return tablelistroles::PictureRows;
    case tablelistroles::PictureRole:
        return lit ? m_lightPicture : m_plainPicture;
    case tablelistroles::TextRole:
        return m_names.at(index.row());
    case tablelistroles::HighlightRole:
        return lit;
    default:
        return QVariant();
    }
}
