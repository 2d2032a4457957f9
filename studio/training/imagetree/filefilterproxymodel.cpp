#include "filefilterproxymodel.h"

FileFilterProxyModel::FileFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setFilterKeyColumn(0);
    // Each keystroke filters once; sorting is never asked for.
    setDynamicSortFilter(false);
}

void FileFilterProxyModel::setPlainFilter(const QString &text)
{
    if (text == m_pattern)
        return;
    m_pattern = text;
    // One layout change for the whole tree: the incremental route signals every run of
    // hidden rows apart, and the view answers each.
    invalidate();
}

bool FileFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceParent.isValid() || m_pattern.isEmpty())
        return true;
    const QModelIndex name = sourceModel()->index(sourceRow, 0, sourceParent);
    return name.data(Qt::DisplayRole).toString().contains(m_pattern, Qt::CaseSensitive);
}
