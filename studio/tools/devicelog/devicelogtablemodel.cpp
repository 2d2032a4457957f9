#include "devicelogtablemodel.h"

#include "vxtr.h"

using VXText::tr_;

DeviceLogTableModel::DeviceLogTableModel(const QMap<int, QString> &levelNames, QObject *parent)
    : QAbstractTableModel(parent)
    , m_levelNames(levelNames)
    , m_headers { tr_("#IDS_Log_Time"), tr_("#IDS_Log_Level"), tr_("#IDS_Log_Data") }
{
}

int DeviceLogTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int DeviceLogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant DeviceLogTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() > 2)
        return QVariant();
    const stLogData &r = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return r.time;
        case 1:
            return m_levelNames.contains(r.level) ? m_levelNames.value(r.level) : QString::number(r.level);
        default:
            return r.data;
        }
    }
    if (role == Qt::ToolTipRole && index.column() == 2)
        return r.data;
    return QVariant();
}

QVariant DeviceLogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DeviceLogTableModel::appendLogData(const QList<stLogData> &records)
{
    const int n = records.size();
    if (n == 0)
        return;
    if (n >= KeepRows) {
        beginResetModel();
        m_rows = records.mid(n - KeepRows);
        endResetModel();
        return;
    }
    const int r = m_rows.size();
    if (r + n > MaxRows) {
        const int k = qMin(qMax(r + n - KeepRows, MinDrop), r);
        beginRemoveRows(QModelIndex(), 0, k - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + k);
        endRemoveRows();
    }
    const int at = m_rows.size();
    beginInsertRows(QModelIndex(), at, at + n - 1);
    m_rows.append(records);
    endInsertRows();
}

void DeviceLogTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
