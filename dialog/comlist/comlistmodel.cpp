#include "dialog/comlist/comlistmodel.h"

#include "dialog/comdialogkit/tablelistroles.h"

ComListModel::ComListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ComListModel::setListData(const QMap<QString, QImage> &data)
{
    beginResetModel();
    m_names.clear();
    m_pictures.clear();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        m_names.append(it.key());
        m_pictures.append(it.value());
    }
    updateRowCount(m_names.size());
    endResetModel();
}

// Sends no model signal itself; setListData calls it inside the reset, which informs the views.
void ComListModel::updateRowCount(int count)
{
    m_rowCount = count;
}

int ComListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant ComListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // A row count set past the names must not read beyond the lists.
    if (!index.isValid() || row < 0 || row >= m_rowCount || row >= m_names.size())
        return QVariant();
    switch (role) {
    case tablelistroles::KindRole:
        return tablelistroles::PictureRows;
    case tablelistroles::PictureRole:
        return m_pictures.at(row);
    case tablelistroles::TextRole:
        return m_names.at(row);
    default:
        return QVariant();
    }
}
