#include "resultoutputtableviewmodel.h"

#include <algorithm>
#include <functional>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {
// The kept cells of one delegate: at least this, at most the larger bound, in kilobytes.
constexpr int kMinCachedKb = 2 * 1024;
constexpr int kMaxCachedKb = 48 * 1024;
// Cells remembered as painted once, about the cells of two full screens.
constexpr int kPaintedOnceCells = 4096;

// The part of `area` of a cell's picture that differs from its background, the colour of the
// picture's corner. False where the cell cannot be drawn as its background and that part: a
// scaled or not opaque picture.
bool inkedRect(const QPixmap &picture, const QRect &area, QRect *inked)
{
    const QImage image = picture.toImage();
    if (picture.devicePixelRatio() != 1 || image.depth() != 32 || image.hasAlphaChannel()
        || !image.rect().contains(area))
        return false;
    const quint32 background = reinterpret_cast<const quint32 *>(image.constScanLine(0))[0];
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1, bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        int x = area.left();
        while (x <= area.right() && line[x] == background)
            ++x;
        if (x > area.right())
            continue;
        int last = area.right();
        while (line[last] == background)
            --last;
        left = qMin(left, x);
        right = qMax(right, last);
        top = qMin(top, y);
        bottom = y;
    }
    *inked = top > bottom ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}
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
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = selected ? QColor(12, 52, 132) : QColor(Qt::white);
    const QColor pen = selected ? QColor(255, 255, 255) : QColor(0, 0, 0);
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
    drawCell(painter, option.rect, flags, text, pen, background);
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
    drawCell(painter, rect, flags, text, painter->pen().color(), background);
}

void ResultOutputTableViewDelegate::drawCell(QPainter *painter, const QRect &rect, int flags, const QString &text,
                                             const QColor &pen, const QColor &background) const
{
    // Wrapping and shaping a cell's text takes most of a table's paint, and the same cells are
    // repainted at every batch of results: the drawn cell is kept, and painters that scale
    // draw directly. A kept cell is a fill and a picture, which leave the painter as it was: only
    // text drawn here sets the pen and the clip, and puts them back after.
    QPaintDevice *device = painter->device();
    const auto drawDirectly = [&] {
        painter->save();
        painter->setPen(pen);
        painter->fillRect(rect, background);
        painter->setClipRect(rect);
        painter->drawText(rect, flags, text);
        painter->restore();
    };
    if (rect.isEmpty() || !device || painter->transform().type() > QTransform::TxTranslate) {
        drawDirectly();
        return;
    }
    // Built whole: a default font first would ask the application for its font at every cell.
    const CellKey key{text,
                      rect.size(),
                      flags,
                      pen.rgba(),
                      background.rgba(),
                      device->devicePixelRatioF(),
                      int(painter->renderHints()),
                      painter->font()};
    // The picture has a margin around the cell, so a glyph that reaches past the cell's edge
    // is clipped there as on the view, not cut at the picture's border (which blends it
    // otherwise).
    constexpr int margin = 4;
    const QRect inPicture(QPoint(margin, margin), rect.size());
    if (const KeptCell *kept = drawnCells.object(key)) {
        // Most of a cell is its background: filled, it costs a write, where copying it from
        // the picture read as much again, a screen of cells each batch.
        if (kept->whole) {
            painter->drawPixmap(rect, kept->ink, QRectF(inPicture.topLeft() * key.dpr, inPicture.size() * key.dpr));
            return;
        }
        painter->fillRect(rect, background);
        if (!kept->ink.isNull())
            painter->drawPixmap(rect.topLeft() + kept->at, kept->ink);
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
    p.setPen(pen);
    p.setClipRect(inPicture);
    p.drawText(inPicture, flags, text);
    p.end();
    painter->drawPixmap(rect, *cell, QRectF(inPicture.topLeft() * key.dpr, inPicture.size() * key.dpr));
    auto *kept = new KeptCell;
    QRect ink;
    if (!inkedRect(*cell, inPicture, &ink)) {
        kept->ink = *cell;
        kept->whole = true;
    } else if (!ink.isEmpty()) {
        kept->ink = cell->copy(ink);
        kept->at = ink.topLeft() - inPicture.topLeft();
    }
    delete cell;
    const int kb = qMax(1, int(qint64(kept->ink.width()) * kept->ink.height() * kept->ink.depth() / 8 / 1024));
    drawnCells.insert(key, kept, kb);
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
    measuredNumbers.clear();
    if (model())
        disconnect(model(), &QAbstractItemModel::headerDataChanged, this, nullptr);
    QHeaderView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::headerDataChanged, this, [this] {
            measured.clear();
            measuredNumbers.clear();
        });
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
    if (it != measured.constEnd())
        return it.value();
    // Row numbers: every batch brings new ones. Where each digit measures as any other, a number
    // measures as the first one of its length did.
    const bool number = !label.isEmpty() && std::all_of(label.cbegin(), label.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!number || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() || !digitsMeasureAlike())
        return measured.insert(label, QHeaderView::sectionSizeFromContents(logicalIndex)).value();
    auto byLength = measuredNumbers.constFind(label.size());
    if (byLength == measuredNumbers.constEnd())
        byLength = measuredNumbers.insert(label.size(), QHeaderView::sectionSizeFromContents(logicalIndex));
    return byLength.value();
}

bool ResultRowHeader::digitsMeasureAlike() const
{
    if (digitsAlike >= 0)
        return digitsAlike == 1;
    // Measured as the header measures a label, its font in bold through the style, and in that
    // font alone (where no least size of the style hides a difference): every digit alone,
    // every pair (kerning, the last glyph's overhang) and every digit eight times over
    // (advances a fraction apart) must measure alike.
    ensurePolished();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    QFont bold = font();
    bold.setBold(true);
    opt.fontMetrics = QFontMetrics(bold);
    if (isSortIndicatorShown())
        opt.sortIndicator = QStyleOptionHeader::SortDown;
    auto measure = [&](const QString &text) {
        opt.text = text;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    };
    const QFontMetrics metrics(bold);
    auto inFont = [&metrics](const QString &text) { return metrics.size(0, text); };
    bool alike = true;
    for (const auto &measureBy : {std::function<QSize(const QString &)>(inFont), std::function<QSize(const QString &)>(measure)}) {
        const QSize one = measureBy(QStringLiteral("0")), two = measureBy(QStringLiteral("00"));
        const QSize eight = measureBy(QStringLiteral("00000000"));
        for (char a = '0'; alike && a <= '9'; ++a) {
            alike = measureBy(QString(QLatin1Char(a))) == one && measureBy(QString(8, QLatin1Char(a))) == eight;
            for (char b = '0'; alike && b <= '9'; ++b)
                alike = measureBy(QString(QLatin1Char(a)) + QLatin1Char(b)) == two;
        }
    }
    digitsAlike = alike ? 1 : 0;
    return alike;
}

void ResultRowHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measured.clear();
        measuredNumbers.clear();
        digitsAlike = -1;
    }
    QHeaderView::changeEvent(event);
}
