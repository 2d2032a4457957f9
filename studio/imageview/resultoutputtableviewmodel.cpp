#include "resultoutputtableviewmodel.h"

#include <QPainter>
#include <QPixmapCache>

ResultOutputTableViewModel::ResultOutputTableViewModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultOutputTableViewModel::setHeaders(const QStringList &headers)
{
    headerLabels = headers;
    blankRow.clear();
    for (int i = 0; i < headers.size(); ++i) {
        blankRow.append(QVariant(QString()));
        // Only grows: a mark set before a later call stays at its column.
        toolTipColumns.append(false);
    }
}

void ResultOutputTableViewModel::setToolTipColumn(int column)
{
    if (column >= 0 && column < toolTipColumns.size())
        toolTipColumns[column] = true;
}

bool ResultOutputTableViewModel::insertRowsData(int row, const QList<QVector<QVariant>> &newRows,
                                                const QModelIndex &parent)
{
    if (row < 0 || newRows.isEmpty())
        return false;
    beginInsertRows(parent, row, row + newRows.size() - 1);
    rows.append(newRows);
    endInsertRows();
    return true;
}

void ResultOutputTableViewModel::clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

void ResultOutputTableViewModel::setRowData(int row, const QVector<QVariant> &values, bool notify)
{
    if (values.size() != columnCount() || row < 0 || row >= rows.size())
        return;
    rows[row] = values;
    if (notify)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::EditRole});
}

bool ResultOutputTableViewModel::cellData(int row, int column, QVariant &value) const
{
    if (row < 0 || row >= rows.size())
        return false;
    const QVector<QVariant> &r = rows.at(row);
    if (column < 0 || column >= r.size())
        return false;
    value = r.at(column);
    return true;
}

QModelIndex ResultOutputTableViewModel::index(int row, int column, const QModelIndex &) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= headerLabels.size())
        return QModelIndex();
    return createIndex(row, column);
}

int ResultOutputTableViewModel::rowCount(const QModelIndex &parent) const
{
    // A table: valid parents have no children (the item-model contract).
    return parent.isValid() ? 0 : rows.size();
}

int ResultOutputTableViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : headerLabels.size();
}

QVariant ResultOutputTableViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return QVariant();
    if (role == Qt::ToolTipRole && !toolTipColumns.value(index.column(), false))
        return QVariant();
    QVariant cell;
    if (!cellData(index.row(), index.column(), cell))
        return QVariant();
    if (role == Qt::ToolTipRole) {
        // Device text: a tool tip would render markup, so it is escaped into a rich text.
        const QString text = cell.toString();
        return text.isEmpty() ? QVariant() : QVariant(QStringLiteral("<qt>") + text.toHtmlEscaped());
    }
    return cell;
}

bool ResultOutputTableViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    if (index.row() < rows.size() && index.column() < rows.at(index.row()).size()) {
        rows[index.row()][index.column()] = value;
        emit dataChanged(index, index, {Qt::EditRole});
    }
    return true;
}

QVariant ResultOutputTableViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < headerLabels.size())
        return headerLabels.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultOutputTableViewModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || row > rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        rows.insert(row, blankRow);
    endInsertRows();
    return true;
}

bool ResultOutputTableViewModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1 || row + count > rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        rows.removeAt(row);
    endRemoveRows();
    return true;
}

Qt::ItemFlags ResultOutputTableViewModel::flags(const QModelIndex &index) const
{
    // The root is no item (the item-model contract); cells are never editable.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

ResultOutputTableViewDelegate::ResultOutputTableViewDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void ResultOutputTableViewDelegate::setColumnAlignment(int column, int alignment)
{
    columnAlignments.insert(column, alignment);
}

void ResultOutputTableViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (!index.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.model()->data(index, Qt::DisplayRole).toString();
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = selected ? QColor(12, 52, 132) : QColor(Qt::white);
    painter->fillRect(option.rect, background);
    painter->setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
    const auto it = columnAlignments.constFind(index.column());
    int flags = (it != columnAlignments.constEnd() ? it.value() : int(Qt::AlignCenter)) | Qt::TextWrapAnywhere;
    // A column aligned only sideways stays level with its row's centred cells.
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignVCenter;
    painter->setClipRect(option.rect);
    drawCellText(painter, option.rect, flags, text, background);
    painter->restore();
}

void ResultOutputTableViewDelegate::drawCellText(QPainter *painter, const QRect &rect, int flags, const QString &text,
                                                 const QColor &background)
{
    // A long cell is wrapped and shaped in full at every paint though a row shows a few of its
    // lines; at high read rates the same cells are repainted many times, so the drawn cell is
    // kept. Short texts, and painters that scale, draw directly.
    constexpr int kCachedFrom = 128;
    QPaintDevice *device = painter->device();
    if (text.size() < kCachedFrom || rect.isEmpty() || !device
        || painter->transform().type() > QTransform::TxTranslate) {
        painter->drawText(rect, flags, text);
        return;
    }
    const qreal dpr = device->devicePixelRatioF();
    const QString key = QStringLiteral("vx.resultcell:%1x%2:%3:%4:%5:%6:%7:%8:")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(flags)
                            .arg(dpr)
                            .arg(painter->pen().color().rgba())
                            .arg(background.rgba())
                            .arg(painter->font().key())
                            .arg(int(painter->renderHints()))
                        + text;
    QPixmap cell;
    if (!QPixmapCache::find(key, &cell)) {
        cell = QPixmap(rect.size() * dpr);
        cell.setDevicePixelRatio(dpr);
        cell.fill(background);
        QPainter p(&cell);
        p.setRenderHints(painter->renderHints());
        p.setFont(painter->font());
        p.setPen(painter->pen());
        p.drawText(QRect(QPoint(0, 0), rect.size()), flags, text);
        p.end();
        QPixmapCache::insert(key, cell);
    }
    painter->drawPixmap(rect.topLeft(), cell);
}
