#pragma once

#include "studio_imageview_global.h"
// The table model of result rows (decode results, test reads, RFID tags, statistics) and the
// delegate that paints its cells: plain text on white, the selection white on dark blue.

#include <QAbstractTableModel>
#include <QCache>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <QVector>

class STUDIO_IMAGEVIEW_EXPORT ResultOutputTableViewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ResultOutputTableViewModel(QObject *parent = nullptr);

    // Call before rows exist: sends no model notification.
    void setHeaders(const QStringList &headers);
    void setToolTipColumn(int column);
    // Appends the rows at the end; `row` must be rowCount().
    bool insertRowsData(int row, const QList<QVector<QVariant>> &newRows, const QModelIndex &parent = QModelIndex());
    void clear();
    // Replaces one row when `values` has exactly one cell per column.
    void setRowData(int row, const QVector<QVariant> &values, bool notify);
    bool cellData(int row, int column, QVariant &value) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<QVector<QVariant>> &allRows() const { return rows; }

private:
    QList<QVector<QVariant>> rows;
    QVector<QVariant> blankRow;
    QStringList headerLabels;
    QVector<bool> toolTipColumns;
};

class STUDIO_IMAGEVIEW_EXPORT ResultOutputTableViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ResultOutputTableViewDelegate(QObject *parent = nullptr);

    void setColumnAlignment(int column, int alignment);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The text of a cell filled with background, as QPainter::drawText draws it.
    void drawCellText(QPainter *painter, const QRect &rect, int flags, const QString &text,
                      const QColor &background) const;

    // What a drawn cell is kept under: everything that changes its pixels.
    struct CellKey
    {
        QString text;
        QSize size;
        int flags = 0;
        QRgb pen = 0;
        QRgb background = 0;
        qreal dpr = 1;
        int hints = 0;
        QFont font;
        bool operator==(const CellKey &o) const
        {
            return size == o.size && flags == o.flags && pen == o.pen && background == o.background && dpr == o.dpr
                   && hints == o.hints && text == o.text && font == o.font;
        }
    };

private:
    void drawCell(QPainter *painter, const QRect &rect, int flags, const QString &text, const QColor &pen,
                  const QColor &background) const;

    // A drawn cell: the part of it the text inked and where it sits in the cell, the rest of
    // the cell being its background; or, `whole`, the cell's picture with its margin.
    struct KeptCell
    {
        QPixmap ink;
        QPoint at;
        bool whole = false;
    };
    QMap<int, int> columnAlignments;
    // Drawn cells, in kilobytes; bounded by what the views that paint through it show.
    mutable QCache<CellKey, KeptCell> drawnCells;
    // Cells painted once: a cell is kept from its second paint on, so a table whose rows pass
    // through the view once (a fast inventory) draws each of them directly.
    mutable QCache<CellKey, bool> paintedOnce;
};

uint qHash(const ResultOutputTableViewDelegate::CellKey &key, uint seed = 0);

// The row numbers of a result table. A table that gains rows at every batch asks its row
// header for a new width each time, which measures the labels of the first and the last
// hundred rows: each label's size is measured once.
class STUDIO_IMAGEVIEW_EXPORT ResultRowHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ResultRowHeader(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    bool digitsMeasureAlike() const;

    mutable QHash<QString, QSize> measured;
    // Labels of digits only, by their length, when every digit measures as every other.
    mutable QHash<int, QSize> measuredNumbers;
    mutable int digitsAlike = -1; // unknown until measured
};
