#include "resultoutputtableviewmodel.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {
// The kept cells of one delegate: at least this, at most the larger bound, in kilobytes.
constexpr int kMinCachedKb = 2 * 1024;
constexpr int kMaxCachedKb = 48 * 1024;
// Cells remembered as painted once, about the cells of two full screens.
constexpr int kPaintedOnceCells = 4096;
} // namespace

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

ResultOutputTableViewDelegate::ResultOutputTableViewDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
    drawnCells.setMaxCost(kMinCachedKb);
    paintedOnce.setMaxCost(kPaintedOnceCells);
}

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
    painter->setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
    const auto it = columnAlignments.constFind(index.column());
    int flags = (it != columnAlignments.constEnd() ? it.value() : int(Qt::AlignCenter)) | Qt::TextWrapAnywhere;
    // A column aligned only sideways stays level with its row's centred cells.
    if (!(flags & Qt::AlignVertical_Mask))
        flags |= Qt::AlignVCenter;
    // Enough kept cells for every cell the view shows twice over, so a repaint of an unchanged
    // screen draws no text.
    if (option.widget) {
        const QSize shown = option.widget->size();
        const int kb = int(qMin<qint64>(qint64(shown.width()) * shown.height() * 8 / 1024, kMaxCachedKb));
        if (kb > drawnCells.maxCost())
            drawnCells.setMaxCost(kb);
    }
    drawCellText(painter, option.rect, flags, text, background);
    painter->restore();
    // The view draws its grid with this painter after the cells. Unclipped, the raster engine
    // draws a one-pixel line a pixel at a time through its clip; clipped to the whole device,
    // the same pixels are written directly (a tenth of the time for a table's grid).
    QPaintDevice *device = painter->device();
    if (device && !painter->hasClipping() && painter->transform().type() <= QTransform::TxTranslate)
        painter->setClipRect(painter->transform().inverted().mapRect(QRect(0, 0, device->width(), device->height())));
}

void ResultOutputTableViewDelegate::drawCellText(QPainter *painter, const QRect &rect, int flags, const QString &text,
                                                 const QColor &background) const
{
    // Wrapping and shaping a cell's text takes most of a table's paint, and the same cells are
    // repainted at every batch of results: the drawn cell is kept, and painters that scale
    // draw directly.
    QPaintDevice *device = painter->device();
    const auto drawDirectly = [&] {
        painter->fillRect(rect, background);
        painter->setClipRect(rect);
        painter->drawText(rect, flags, text);
    };
    if (rect.isEmpty() || !device || painter->transform().type() > QTransform::TxTranslate) {
        drawDirectly();
        return;
    }
    CellKey key;
    key.text = text;
    key.size = rect.size();
    key.flags = flags;
    key.pen = painter->pen().color().rgba();
    key.background = background.rgba();
    key.dpr = device->devicePixelRatioF();
    key.hints = int(painter->renderHints());
    key.font = painter->font();
    // The picture has a margin around the cell, so a glyph that reaches past the cell's edge
    // is clipped there as on the view, not cut at the picture's border (which blends it
    // otherwise).
    constexpr int margin = 4;
    const QRect inPicture(QPoint(margin, margin), rect.size());
    if (const QPixmap *kept = drawnCells.object(key)) {
        painter->drawPixmap(rect, *kept, QRectF(inPicture.topLeft() * key.dpr, inPicture.size() * key.dpr));
        return;
    }
    if (!paintedOnce.remove(key)) {
        paintedOnce.insert(key, new bool(true));
        drawDirectly();
        return;
    }
    auto *cell = new QPixmap((rect.size() + QSize(2 * margin, 2 * margin)) * key.dpr);
    cell->setDevicePixelRatio(key.dpr);
    cell->fill(background);
    QPainter p(cell);
    p.setRenderHints(painter->renderHints());
    p.setFont(painter->font());
    p.setPen(painter->pen());
    p.setClipRect(inPicture);
    p.drawText(inPicture, flags, text);
    p.end();
    painter->drawPixmap(rect, *cell, QRectF(inPicture.topLeft() * key.dpr, inPicture.size() * key.dpr));
    const int kb = qMax(1, int(qint64(cell->width()) * cell->height() * cell->depth() / 8 / 1024));
    drawnCells.insert(key, cell, kb);
}

uint qHash(const ResultOutputTableViewDelegate::CellKey &key, uint seed)
{
    return qHash(key.text, seed) ^ qHash(key.size.width() * 4099 + key.size.height(), seed) ^ uint(key.flags)
           ^ key.pen ^ (key.background * 31u) ^ qHash(key.font, seed) ^ uint(key.hints << 16);
}

ResultRowHeader::ResultRowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

void ResultRowHeader::setModel(QAbstractItemModel *newModel)
{
    measured.clear();
    if (model())
        disconnect(model(), &QAbstractItemModel::headerDataChanged, this, nullptr);
    QHeaderView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::headerDataChanged, this, [this] { measured.clear(); });
}

QSize ResultRowHeader::sectionSizeFromContents(int logicalIndex) const
{
    // A label with a font, icon or alignment of its own is measured every time.
    const QAbstractItemModel *m = model();
    if (!m || m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid()
        || m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid()
        || m->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString label = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    auto it = measured.constFind(label);
    if (it == measured.constEnd())
        it = measured.insert(label, QHeaderView::sectionSizeFromContents(logicalIndex));
    return it.value();
}

void ResultRowHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measured.clear();
    QHeaderView::changeEvent(event);
}
