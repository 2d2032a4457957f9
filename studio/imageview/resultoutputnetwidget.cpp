/*
 * Shows decoded records as table rows and lets the user copy, export or hide columns. init has to
 * run after the page's flags are set: it makes the titles, then the view and model, then applies
 * the stored column mask. addResults turns records into rows and puts them in two places, the
 * model for display and keptRows for lines, copy and export, each with its own limit. The column
 * index ties everything together: titles, cells, mask and hidden sections all use the same order.
 * The table view at the top paints its own background, cells and grid, and falls back to
 * QTableView for cells it does not handle.
 */
#include "resultoutputnetwidget.h"

#include "imageviewlogging.h"
#include "resultoutputtableviewmodel.h"
#include "setresultoutputfielddlg.h"
#include "toolbuttonex.h"
#include "vxdeviceconfigs.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxxls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <typeinfo>

namespace {
using VXText::tr_;

QString cellText(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

// One CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
void appendCsvField(QString &out, const QString &field)
{
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
        || field.contains(QLatin1Char('\n'))) {
        out += QLatin1Char('"');
        // replace() works in place, hence the copy. The field a"b,c is written as "a""b,c".
        out += QString(field).replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += QLatin1Char('"');
    } else {
        out += field;
    }
}

// The table paints its own white once: behind a style-sheet background the viewport is not
// opaque, so each repaint filled the window under it and then the style sheet's white, both
// covered again by the cells. The view fills what its cells and grid lines leave bare.
// It also draws its own grid: a line drawn with a pen is set a pixel at a time, a screen of
// them costing as much as the cells; filled as one-pixel rectangles, the same pixels are
// written at once. Set to another grid style, the table draws its grid as any table does.
class ResultTableView : public QTableView
{
public:
    explicit ResultTableView(QWidget *parent) : QTableView(parent)
    {
        // From here on Qt clears nothing before a paint, so paintEvent must cover every dirty
        // pixel itself.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        // Also the mark by which paintEvent and paintOwnCells know that the grid is drawn by this
        // class; with showGrid() on and another style set, both leave it to the table.
        setGridStyle(Qt::NoPen);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // What remains after the cell area is taken off. With 600 pixels of columns scrolled by
        // 100, the cells end at x = 500 and the strip to the right of it stays in the region.
        QRegion bare = event->region();
        // Cells and grid lines cover the rows and columns shown; laid out from the right, the
        // whole area is filled first.
        if (!isRightToLeft() && showGrid() && model() && model()->rowCount(rootIndex()) > 0
            && model()->columnCount(rootIndex()) > 0)
            bare -= QRect(0, 0, horizontalHeader()->length() - horizontalOffset(),
                          verticalHeader()->length() - verticalOffset());
        // Not opaque, the window and the style sheet paint behind the cells as before.
        if (!bare.isEmpty() && viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) {
            // Lives in this block alone: a widget takes one active painter at a time, and the
            // cells and the grid each open their own afterwards.
            QPainter p(viewport());
            for (const QRect &r : bare)
                p.fillRect(r, QColor(0xff, 0xff, 0xff)); // the style sheet's background-color
        }
        if (!paintOwnCells(event->region()))
            QTableView::paintEvent(event);
        if (showGrid() && gridStyle() == Qt::NoPen)
            paintGrid(event->region());
    }

private:
    // A dirty rectangle as the table clips it to its shown cells, and the visual rows and
    // columns it meets; false when it meets none.
    bool dirtyCells(QRect dirtyArea, QRect *area, int *top, int *bottom, int *left, int *right) const
    {
        QHeaderView *rowsHeader = verticalHeader();
        QHeaderView *columnsHeader = horizontalHeader();
        const bool rightToLeft = isRightToLeft();
        // Left to right this is the last pixel the columns cover: length 600, offset 100 gives
        // 499. Right to left it is the covered width, 500, measured from the right edge, so an 800
        // wide viewport has its first covered pixel at 300.
        const int x = columnsHeader->length() - columnsHeader->offset() - (rightToLeft ? 0 : 1);
        const int y = rowsHeader->length() - rowsHeader->offset() - 1;
        dirtyArea.setBottom(qMin(dirtyArea.bottom(), y));
        if (rightToLeft)
            dirtyArea.setLeft(qMax(dirtyArea.left(), viewport()->width() - x));
        else
            dirtyArea.setRight(qMin(dirtyArea.right(), x));
        // Clipping turned the rectangle inside out: it lay wholly beyond the last row or column.
        if (!dirtyArea.isValid())
            return false;
        *left = columnsHeader->visualIndexAt(dirtyArea.left());
        *right = columnsHeader->visualIndexAt(dirtyArea.right());
        // Right to left, the left pixel belongs to the higher visual index; swapped, callers can
        // count upwards from left to right.
        if (rightToLeft)
            qSwap(*left, *right);
        // The header answers -1 for a position outside its sections; the range is then widened to
        // the first or last one.
        if (*left == -1)
            *left = 0;
        if (*right == -1)
            *right = columnsHeader->count() - 1;
        *bottom = rowsHeader->visualIndexAt(dirtyArea.bottom());
        if (*bottom == -1)
            *bottom = rowsHeader->count() - 1;
        *top = rowsHeader->visualIndexAt(dirtyArea.top());
        *area = dirtyArea;
        return *top != -1 && *top <= *bottom;
    }

    struct ShownCell
    {
        QModelIndex index;
        // In viewport coordinates and without the pixel that the grid line takes at the bottom and
        // at the side.
        QRect rect;
    };

    // The cells as the table paints them, less the style's row panel under each: the pane's
    // delegate paints every pixel of its cell and reads no more of the option than the
    // selection, so the panel, looked up through the style sheet at every cell, was never
    // seen. Anything else the table paints (spans, alternate rows, other delegates, a drop
    // indicator, a grid of its own) is left to the table: false, and nothing is painted.
    bool paintOwnCells(const QRegion &region)
    {
        // Works in two passes: the first collects the cells and may still give up, the second
        // paints. No painter is opened before the last check, so a false leaves the viewport
        // untouched for QTableView::paintEvent.
        QAbstractItemDelegate *cells = itemDelegate();
        QHeaderView *rowsHeader = verticalHeader();
        QHeaderView *columnsHeader = horizontalHeader();
        // The table draws its grid with its cells; this view draws the solid one itself.
        if (showGrid() && gridStyle() != Qt::NoPen)
            return false;
        // Compares the exact type, so a class derived from the delegate also goes to the table, as
        // it might rely on what is left out here.
        if (!cells || typeid(*cells) != typeid(ResultOutputTableViewDelegate) || !model() || alternatingRowColors()
            || dragDropMode() != QAbstractItemView::NoDragDrop || rowsHeader->count() == 0
            || columnsHeader->count() == 0)
            return false;
        for (int column = 0; column < columnsHeader->count(); ++column)
            if (itemDelegateForColumn(column))
                return false;
        const bool rightToLeft = isRightToLeft();
        const int gridSize = showGrid() ? 1 : 0;
        shown.clear();
        // A cell met by two dirty rectangles is listed and painted twice; as the delegate covers
        // its whole cell, the second pass gives the same picture.
        for (const QRect &dirty : region) {
            QRect dirtyArea;
            int top, bottom, left, right;
            if (!dirtyCells(dirty, &dirtyArea, &top, &bottom, &left, &right))
                continue;
            for (int visualRow = top; visualRow <= bottom; ++visualRow) {
                // Visual indices count along the screen, logical ones address the model; sizes,
                // positions and hidden flags below all take the logical index.
                const int row = rowsHeader->logicalIndex(visualRow);
                if (rowsHeader->isSectionHidden(row))
                    continue;
                if (itemDelegateForRow(row))
                    return false;
                const int rowY = rowViewportPosition(row);
                // Leaves the bottom pixel to the grid: a row 35 high gets a cell of 34.
                const int rowH = rowHeight(row) - gridSize;
                for (int visualColumn = left; visualColumn <= right; ++visualColumn) {
                    const int column = columnsHeader->logicalIndex(visualColumn);
                    if (columnsHeader->isSectionHidden(column))
                        continue;
                    if (rowSpan(row, column) != 1 || columnSpan(row, column) != 1)
                        return false;
                    const QModelIndex index = model()->index(row, column, rootIndex());
                    if (!index.isValid())
                        continue;
                    const int columnX = columnViewportPosition(column);
                    // For a column 150 wide at x = 0 the cell covers 0 to 148 and the line lies at
                    // 149. Right to left the line lies at 0 and the cell covers 1 to 149.
                    // paintGrid relies on the same split.
                    shown.append({index, QRect(columnX + (gridSize && rightToLeft ? 1 : 0), rowY,
                                               columnWidth(column) - gridSize, rowH)});
                }
            }
        }
        QPainter painter(viewport());
        QStyleOptionViewItem option = viewOptions();
        const QItemSelectionModel *selection = selectionModel();
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        for (const ShownCell &cell : qAsConst(shown)) {
            QStyleOptionViewItem opt = option;
            opt.rect = cell.rect;
            if (selection && selection->isSelected(cell.index))
                opt.state |= QStyle::State_Selected;
            // In an enabled view each cell follows its own item flags; in a disabled view the
            // option is already disabled and stays so.
            if (option.state & QStyle::State_Enabled) {
                const bool enabled = cell.index.flags() & Qt::ItemIsEnabled;
                if (!enabled)
                    opt.state &= ~QStyle::State_Enabled;
                opt.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focus && cell.index == current)
                opt.state |= QStyle::State_HasFocus;
            cells->paint(&painter, opt, cell.index);
        }
        return true;
    }

    // Filled and used within one paint; kept as a member so that its storage serves the next one.
    QVector<ShownCell> shown;

    // The lines a table draws with a solid grid, where it draws them: below each shown row and
    // beside each shown column, across each dirty rectangle up to the last cell.
    void paintGrid(const QRegion &region)
    {
        QHeaderView *rowsHeader = verticalHeader();
        QHeaderView *columnsHeader = horizontalHeader();
        if (!model() || rowsHeader->count() == 0 || columnsHeader->count() == 0)
            return;
        const bool rightToLeft = isRightToLeft();
        const QStyleOptionViewItem option = viewOptions();
        // The style packs the colour with its alpha into the hint's int; the alpha decides below
        // between filling and the pen.
        const QColor color =
            QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        QPainter painter(viewport());
        painter.setPen(QPen(color, 0, Qt::SolidLine));
        // A half-covered pixel blends alike either way only when the colour is opaque.
        const bool fill = color.alpha() == 255;
        // A rectangle made from two points includes both, so equal x or equal y values give a line
        // one pixel thick.
        auto line = [&](int x1, int y1, int x2, int y2) {
            if (fill)
                painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
            else
                painter.drawLine(x1, y1, x2, y2);
        };
        for (const QRect &dirty : region) {
            QRect dirtyArea;
            int top, bottom, left, right;
            if (!dirtyCells(dirty, &dirtyArea, &top, &bottom, &left, &right))
                continue;
            while (bottom > top && rowsHeader->isSectionHidden(rowsHeader->logicalIndex(bottom)))
                --bottom;
            for (int visual = top; visual <= bottom; ++visual) {
                const int row = rowsHeader->logicalIndex(visual);
                if (rowsHeader->isSectionHidden(row))
                    continue;
                // The pixel the cells leave free: a row at 70 with height 35 has its line at 104.
                const int lineY = rowViewportPosition(row) + rowHeight(row) - 1;
                line(dirtyArea.left(), lineY, dirtyArea.right(), lineY);
            }
            for (int visual = left; visual <= right; ++visual) {
                const int column = columnsHeader->logicalIndex(visual);
                if (columnsHeader->isSectionHidden(column))
                    continue;
                int lineX = columnViewportPosition(column);
                if (!rightToLeft)
                    lineX += columnWidth(column) - 1;
                line(lineX, dirtyArea.top(), lineX, dirtyArea.bottom());
            }
        }
    }
};

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // The bytes go to a temporary file that replaces the target at commit(); until then an
    // existing report keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcImageView) << "ResultOutputNetWidget: cannot write" << path
                               << file.errorString();
        return false;
    }
    // A short write skips commit(), and the temporary file is dropped with the object.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcImageView) << "ResultOutputNetWidget: writing" << path << "failed"
                               << file.errorString();
        return false;
    }
    return true;
}
} // namespace

ResultOutputNetWidget::ResultOutputNetWidget(QWidget *parent) : ResultOutputBaseWidget(parent)
{
    setObjectName(QStringLiteral("ResultOutputNetWidget"));
    // The group under which the column mask is read and stored.
    settingsGroup = QStringLiteral("NetOutputHead");
    scrollTimer = new QTimer(this);
    scrollTimer->setSingleShot(true);
    // The timer exists before initView has made a view, hence the check.
    connect(scrollTimer, &QTimer::timeout, this, [this] {
        if (view)
            view->scrollToBottom();
    });
}

ResultOutputNetWidget::~ResultOutputNetWidget()
{
    if (scrollTimer) {
        scrollTimer->stop();
        scrollTimer->deleteLater();
    }
    qCDebug(lcImageView) << "ResultOutputNetWidget::~ResultOutputNetWidget()...";
}

void ResultOutputNetWidget::init()
{
    // The order matters: initView hands the titles to the model, and applyHeadSetting returns
    // without effect until both model and view exist.
    initHeader();
    initView();
    applyHeadSetting();
}

void ResultOutputNetWidget::initHeader()
{
    // The order is a contract. makeRow adds its cells in the same sequence, the stored mask has
    // one character per position, and index 1, the data, is used as a plain number for the tool
    // tip, the alignment and the data-only mask. A column added or moved here has to follow in all
    // of them.
    headers.clear();
    headers << tr_("#IDS_Type") << tr_("#IDS_Data") << tr_("#IDS_Length") << QStringLiteral("PPM")
            << QStringLiteral("IP") << QStringLiteral("MAC") << tr_("#IDS_SerialNumber")
            << (engravingQuality ? tr_("#IDS_EngravingQuality") : tr_("#IDS_BarCode_Quality"))
            << tr_("#IDS_DecodeTime_ms") << tr_("#IDS_ConfigLib") << QStringLiteral("AI");
}

void ResultOutputNetWidget::initView()
{
    setStyleSheet(QStringLiteral("font-size:14px;"));
    // A second build replaces the first view.
    if (layout()) {
        VXUIHelper::clearLayoutWidget(layout());
        // A widget accepts a new layout only when it has none, so the old one must be gone before
        // the next line.
        delete layout();
    }
    auto *v = new QVBoxLayout(this);
    v->setSpacing(0);
    v->setContentsMargins(2, 2, 2, 2);
    auto *container = new QWidget(this);
    auto *h = new QHBoxLayout(container);
    h->setSpacing(0);
    h->setContentsMargins(0, 0, 0, 0);

    view = new ResultTableView(container);
    view->setVerticalHeader(new ResultRowHeader(view));
    view->setObjectName(QStringLiteral("tableViewResults"));
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setHighlightSections(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows stay in the order of arrival, with new ones at the end.
    view->setSortingEnabled(false);

    model = new ResultOutputTableViewModel(this);
    model->setHeaders(headers);
    model->setToolTipColumn(1);
    view->setModel(model);
    // Owned by the pane, as a view does not take over its delegate. Another delegate class, or one
    // set for a single row or column, turns paintOwnCells off and brings back the table's slower
    // painting.
    delegate = new ResultOutputTableViewDelegate(this);
    delegate->setColumnAlignment(1, Qt::AlignLeft);
    view->setItemDelegate(delegate);

    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setMinimumSectionSize(150);
    view->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{color:#000000;background:transparent;border:0px solid #d8d8d8;"
        "border-right-width:1px;border-bottom-width:1px;padding:5px;}"));
    view->verticalHeader()->setVisible(true);
    view->verticalHeader()->setDefaultSectionSize(35);
    // Two colours here are tied to the painting above: paintEvent repeats the white background as
    // a constant, which must change with it, and gridline-color reaches paintGrid through the
    // style hint.
    view->setStyleSheet(QStringLiteral(
        "QTableView {background-color:#ffffff;border:1px solid #d8d8d8;gridline-color:#d8d8d8;"
        "selection-color:#000000;selection-background-color: transparent; }"
        "QTableView::item{font-size:14px; text-align:center; padding-left:5px;}"
        "QTableView::item:hover{background-color:#F5F5F5; color:#000000; border-image:none;}"));
    view->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar{background:#F5F5F5;height:10px;}QScrollBar::handle{background:lightgray; border:2px solid "
        "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
        "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}"));
    view->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar{background:#F5F5F5; width: 10px;}QScrollBar::handle{background:lightgray; border:2px solid "
        "transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
        "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}"));
    // Both bars paint their whole area in the sheet's solid background. Not marked opaque, each
    // change of the bars (every batch moves one) painted the pane, its container and the table
    // behind them first, through their style sheets, all covered again by the bars.
    view->horizontalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    view->verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrap(true);
    h->addWidget(view);
    v->addWidget(container);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

QWidget *ResultOutputNetWidget::initToolBar()
{
    // Asked again, the pane returns the same bar and connects nothing twice. The first
    // addToolBarButton below creates it.
    if (toolBar)
        return toolBar;
    connect(addToolBarButton("btnClear", "clear", "#IDS_ClearImageAndData"), &QToolButton::clicked, this, [this] {
        // Not the virtual clear: the test panes keep their counters here.
        if (model)
            model->clear();
        // Without this, copy and report would still deliver the rows just cleared from the table.
        keptRows.clear();
        emit btnClearCliked();
    });
    connect(addToolBarButton("btnCopy", "copy", "#ID_TEXT_COPY"), &QToolButton::clicked, this,
            &ResultOutputNetWidget::copyRows);
    connect(addToolBarButton("btnReport", "report", "#IDS_GenerateReport"), &QToolButton::clicked, this,
            &ResultOutputNetWidget::exportResults);
    // A data-only pane has a fixed mask, which applyHeadSetting would put over anything chosen.
    if (!dataOnly)
        connect(addToolBarButton("btnCustom", "custom", "#IDS_Custom"), &QToolButton::clicked, this,
                &ResultOutputNetWidget::chooseColumns);
    return toolBar;
}

void ResultOutputNetWidget::clear()
{
    // Empties both stores but, unlike the button, emits no signal.
    if (model)
        model->clear();
    keptRows.clear();
}

bool ResultOutputNetWidget::makeRow(const STRUCT_BARCODE_INFO &r, QList<QVector<QVariant>> &rows)
{
    // A record without data makes no row and leaves lastResultOk as the record before it set it.
    if (r.baData.isEmpty())
        return false;
    lastResultOk = true;
    // For an untyped or unknown code, or a record of another device, the cells for PPM, quality,
    // time, library and AI stay blank; type, data, length and the owner's three cells are still
    // filled.
    const bool noDetails = r.strBarcodeTypeDes.isEmpty()
                           || r.strBarcodeTypeDes == VXDeviceConfigs::unknownSymbology() || r.bOtherDevice;
    auto detail = [noDetails](const QString &s) { return QVariant(noDetails ? QString() : s); };
    QVector<QVariant> row;
    row.reserve(11);
    // Eleven cells, in the order of initHeader.
    row << QVariant(symbologyText(r.strBarcodeTypeDes)) << QVariant(VXUIHelper::bytesToDecodedText(r.baData, false))
        << QVariant(r.strLength) << detail(r.strPPM) << QVariant(r.strOwnerIP) << QVariant(r.strOwnerMAC)
        << QVariant(r.strOwnerSN) << detail(r.strQuality) << detail(r.strTime) << detail(r.strConfigLib)
        << detail(r.strAI);
    lastResultOk = r.bValid;
    rows.append(row);
    return true;
}

QString ResultOutputNetWidget::symbologyText(const QString &name)
{
    // The raw name is what makeRow compares; the translation is for display alone.
    return name == VXDeviceConfigs::unknownSymbology() ? tr_("#IDS_UnknownSymbology") : name;
}

void ResultOutputNetWidget::addResults(const QList<STRUCT_BARCODE_INFO> &records)
{
    QList<QVector<QVariant>> rows;
    rows.reserve(records.size());
    // The result is not needed: a refused record simply adds nothing, so `rows` may be shorter
    // than `records`.
    for (const STRUCT_BARCODE_INFO &r : records)
        makeRow(r, rows);
    // Must come before the insertion, since it may empty the model and so move the index back to
    // 0. Without a model the rows are still kept, and lines() returns them.
    const int at = nextRowIndex();
    if (model)
        model->insertRowsData(at, rows, QModelIndex());
    keepRows(rows);
    scheduleScroll();
}

void ResultOutputNetWidget::keepRows(const QList<QVector<QVariant>> &rows)
{
    // Tested before the append, so the list can pass the limit by a batch. Dropping a block of the
    // oldest rows at once spares moving the list for every new row. kTrimRows must not be larger
    // than kMaxKeptRows, or the range would run past the end.
    if (keptRows.size() > kMaxKeptRows)
        keptRows.erase(keptRows.begin(), keptRows.begin() + kTrimRows);
    keptRows.append(rows);
}

int ResultOutputNetWidget::nextRowIndex()
{
    if (!model)
        return 0;
    // A full table starts again from empty; keptRows is left alone, so copy and export may hold
    // rows the table no longer shows. The batch comes after the test and may take the table past
    // the limit.
    if (model->rowCount() >= kMaxTableRows) {
        model->clear();
        return 0;
    }
    return model->rowCount();
}

void ResultOutputNetWidget::scheduleScroll()
{
    // A running timer is not restarted. Batches arriving within 20 ms share one scroll, and a
    // steady stream cannot keep pushing it back.
    if (scrollTimer && !scrollTimer->isActive())
        scrollTimer->start(20);
}

QStringList ResultOutputNetWidget::lines() const
{
    QStringList out;
    out.reserve(keptRows.size());
    // Takes every column, hidden ones too, and no titles; rowsAsText is the one that follows the
    // column choice.
    for (const QVector<QVariant> &row : keptRows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cellText(v);
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

// ---- column choice, copy and export ------------------------------------------------------

void ResultOutputNetWidget::applyHeadSetting()
{
    if (!model || !view)
        return;
    const int n = model->columnCount();
    QString head = VXSettings::instance()->value(QStringLiteral("head"), settingsGroup, QVariant()).toString();
    // With 11 columns this gives "01" and nine zeros, so just index 1 is shown. It replaces the
    // stored mask for this pane without being saved.
    if (dataOnly)
        head = QStringLiteral("01") + QString(qMax(0, n - 2), QLatin1Char('0'));
    // Covers a setting that was never stored as well as one that would hide everything: all
    // columns are shown and that mask is stored.
    if (!head.contains(QLatin1Char('1'))) {
        head = QString(n, QLatin1Char('1'));
        VXSettings::instance()->setValue(QStringLiteral("head"), head, settingsGroup);
    }
    // Columns beyond the end of the mask stay visible: "010" on 11 columns hides 0 and 2 and shows
    // 1 and 3 to 10.
    for (int i = 0; i < n; ++i)
        view->setColumnHidden(i, i < head.size() && head.at(i) != QLatin1Char('1'));
}

void ResultOutputNetWidget::chooseColumns()
{
    if (!model || !view)
        return;
    QStringList titles;
    QList<bool> shown;
    for (int i = 0; i < model->columnCount(); ++i) {
        titles << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // Taken from the view, so the dialog opens with what is on screen.
        shown << !view->isColumnHidden(i);
    }
    SetResultOutputFieldDlg dlg;
    dlg.initLayout();
    dlg.initUi();
    dlg.setItems(titles, shown);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Stored first, because applyHeadSetting reads the mask back from the settings.
    VXSettings::instance()->setValue(QStringLiteral("head"), dlg.headString(), settingsGroup);
    applyHeadSetting();
}

QList<int> ResultOutputNetWidget::visibleColumns() const
{
    QList<int> columns;
    if (!model)
        return columns;
    // The indices address the model and the cells of a kept row alike. Without a view nothing
    // counts as hidden; without a model the list is empty, which also keeps visibleTitles from
    // touching a null model.
    for (int i = 0; i < model->columnCount(); ++i)
        if (!view || !view->isColumnHidden(i))
            columns << i;
    return columns;
}

QStringList ResultOutputNetWidget::visibleTitles() const
{
    QStringList titles;
    for (int c : visibleColumns())
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

QString ResultOutputNetWidget::rowsAsText(int limit) const
{
    const QList<int> columns = visibleColumns();
    // Keeps the newest rows: with 1200 kept and a limit of 500, output starts at row 700. A limit
    // of 0 means all.
    const int first = (limit > 0 && keptRows.size() > limit) ? keptRows.size() - limit : 0;
    QString out;
    // An estimate of 18 characters a cell, with one extra row for the titles; the string still
    // grows when cells are longer.
    out.reserve((keptRows.size() - first + 1) * columns.size() * 18);
    for (const QString &t : visibleTitles()) {
        out += t;
        out += QLatin1Char('\t');
    }
    out += QLatin1String("\r\n");
    for (int r = first; r < keptRows.size(); ++r) {
        const QVector<QVariant> &row = keptRows.at(r);
        for (int c : columns) {
            // A row with fewer cells still gets its tab, so later columns stay in line.
            if (c < row.size())
                out += cellText(row.at(c));
            out += QLatin1Char('\t');
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

void ResultOutputNetWidget::copyRows()
{
    // Nothing kept leaves the clipboard as it is. Otherwise the newest kCopyRows rows are copied,
    // whatever row is selected.
    if (keptRows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(rowsAsText(kCopyRows), QClipboard::Clipboard);
}

void ResultOutputNetWidget::exportResults()
{
    // Capturing `this` is enough, as the callback is called before exportWithDialog returns.
    // "xlsx" is what a bare name gets.
    exportWithDialog(QStringLiteral("excel (*.xlsx);;csv (*.csv);;txt (*.txt)"), QStringLiteral("xlsx"),
                     [this](const QString &path) { return exportToFile(path); });
}

bool ResultOutputNetWidget::exportToFile(const QString &path)
{
    // The suffix alone chooses the format, in either case of letters; whatever is neither txt nor
    // csv goes to the Excel writer.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return writeWhole(path, rowsAsText(0).toUtf8());
    const QList<int> columns = visibleColumns();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
        QString out;
        auto line = [&out](const QStringList &fields) {
            for (int i = 0; i < fields.size(); ++i) {
                // Commas stand between fields only, whereas rowsAsText ends every cell with its
                // tab.
                if (i)
                    out += QLatin1Char(',');
                appendCsvField(out, fields.at(i));
            }
            out += QLatin1String("\r\n");
        };
        line(visibleTitles());
        for (const QVector<QVariant> &row : keptRows) {
            QStringList fields;
            // value() gives an invalid variant past the end of a row, which becomes an empty
            // field.
            for (int c : columns)
                fields << cellText(row.value(c));
            line(fields);
        }
        // A byte-order mark, so spreadsheet programs read the UTF-8 as such.
        return writeWhole(path, QByteArray("\xEF\xBB\xBF") + out.toUtf8());
    }
    // One flat list, row after row: with 3 visible columns, row 2 starts at cell 6. Each row must
    // therefore add exactly one cell per title, and value() sees to that for short rows as well.
    QStringList cells;
    cells.reserve(keptRows.size() * columns.size());
    for (const QVector<QVariant> &row : keptRows)
        for (int c : columns)
            cells << cellText(row.value(c));
    return VXXls::exportExcel(path, visibleTitles(), cells);
}
