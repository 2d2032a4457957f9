// Result rows model and delegate, the network pane with its limits, column choice, copy and
// export (read back by Python's csv and openpyxl), the spreadsheet writer, the test panes'
// counting and the text pane.

#include "resultpanetest.h"

#include "lazyplaintextedit.h"
#include "mainframe.h"
#include "toolbuttonex.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxxls.h"
#include "vxi18nutil.h"
#include "vxresources.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QElapsedTimer>
#include <QtTest>

#include <functional>

using namespace rptest;

namespace {
// Exposes the scroll timer the pane coalesces its scrolls with.
class ScrollPane : public ResultOutputNetWidget
{
public:
    // scrollsOncePerBurst() spies on this timer and takes its timeouts as the number of scrolls,
    // so a pane that scrolled by another route would go uncounted there.
    QTimer *timer() const { return scrollTimer; }
};

// A missing entry comes back as a list holding one empty string, because the default is an invalid
// QVariant. The list form lets callers compare with a QStringList in QCOMPARE. The order of
// arguments is key, then group, while setValue() takes key, value, group.
QStringList settingsHead(const QString &group)
{
    return {VXSettings::instance()->value(QStringLiteral("head"), group, QVariant()).toString()};
}

// The default of 11 columns is the column count of the network pane. Appending the same QVector
// again and again shares its data, so even a batch of 100000 rows costs little more than a pointer
// a row.
QList<QVector<QVariant>> plainRows(int n, int columns = 11)
{
    QList<QVector<QVariant>> rows;
    rows.reserve(n);
    QVector<QVariant> row(columns, QVariant(QStringLiteral("cell")));
    for (int i = 0; i < n; ++i)
        rows << row;
    return rows;
}

// The record's own quality is "B" and that of its codes is "A", so a test can tell which of the
// two a row shows: testRows() expects "A" for a good read, extendedRows() expects "B". The time is
// held as a number in the record and as its text in the codes, 10.9 and "10.9".
STRU_TEST_RESULT_INFO testRecord(bool ok, double ms, const QStringList &codes = {})
{
    STRU_TEST_RESULT_INFO r;
    r.bResult = ok;
    r.dTime = ms;
    r.strQuality = QStringLiteral("B");
    for (const QString &c : codes) {
        STRU_TEST_MUL_BARCODE_INFO m;
        m.strData = c;
        m.nLen = c.size();
        m.strBarcodeTypeDes = QStringLiteral("Code 128");
        m.strTime = QString::number(ms);
        m.strPPM = QStringLiteral("3.1");
        m.strIS = QStringLiteral("9");
        m.strQuality = QStringLiteral("A");
        m.nLibId = 1;
        r.lstBarcodes << m;
    }
    return r;
}

// Nothing but the end flag is set. In mode 4 such a record closes the running cycle; in mode 1 the
// counting table shows it adding neither a read nor a row.
STRU_TEST_RESULT_INFO endRecord()
{
    STRU_TEST_RESULT_INFO r;
    r.bEndFlag = true;
    return r;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each data row. The settings, the clipboard, the toast list and the dialog hook are
// shared by the whole process, so a test that changes one of them sets the value it needs first or
// puts the usual one back afterwards.
class TstResultPanes : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first test, so the resources are there before any pane asks for
    // icons or titles.
    void initTestCase() { vxInitResources(); }
    // Runs before each test function and each of its data rows, so a toast count starts from zero.
    // Tests that export several times in one run clear the list again between the exports.
    void init() { MainFrame::clearToastCalls(); }

    // ---- rows model and delegate -----------------------------------------------------------

    void modelUnderTester()
    {
        ResultOutputTableViewModel m;
        // The tester listens to the model's signals and checks after every change that rows,
        // indexes and begin/end notifications agree. The steps below matter for what they emit,
        // even where no line compares a result.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setHeaders({"a", "b", "c", "d", "e"});
        QVERIFY(m.insertRowsData(0, plainRows(3, 5)));
        QVERIFY(m.insertRows(1, 2));
        QCOMPARE(m.rowCount(), 5);
        // Three rows plus two made five; taking rows 0 and 1 away leaves three, so the indexes
        // used in the next two steps are still valid.
        QVERIFY(m.removeRows(0, 2));
        m.setRowData(0, QVector<QVariant>(5, QVariant("x")), true);
        QVERIFY(m.setData(m.index(1, 1), "y", Qt::EditRole));
        m.clear();
        QCOMPARE(m.rowCount(), 0);
    }

    void modelEdges()
    {
        ResultOutputTableViewModel bare;
        // Rows are accepted before any titles are set. They count in rowCount(), but the titles
        // give the model its columns, so no cell of them can be addressed yet.
        QVERIFY(bare.insertRowsData(0, plainRows(2, 3)));
        QVERIFY(!bare.index(0, 0).isValid()); // no titles, no columns
        QVERIFY(bare.insertRows(bare.rowCount(), 1));
        QVERIFY(!bare.data(bare.index(2, 0)).isValid());

        ResultOutputTableViewModel m;
        m.setHeaders({"a", "b", "c", "d", "e"});
        m.setToolTipColumn(1);
        m.setToolTipColumn(7); // out of range: ignored
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        // An empty batch and a negative position are refused with false. The spy makes sure that
        // no rowsInserted went out either, since a view would act on it.
        QVERIFY(!m.insertRowsData(0, {}));
        QVERIFY(!m.insertRowsData(-1, plainRows(1, 5)));
        QCOMPARE(inserted.count(), 0);
        QVERIFY(m.insertRows(m.rowCount(), 2));
        QCOMPARE(m.rowCount(), 2);
        for (int c = 0; c < 5; ++c)
            QCOMPARE(m.data(m.index(1, c)), QVariant(QString()));

        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // Four values for five columns: the whole row is refused and row 0 keeps its empty texts.
        // The last argument asks for a change signal, so an accepted row would also show in the
        // count below.
        m.setRowData(0, QVector<QVariant>(4, QVariant("short")), true);
        QCOMPARE(m.data(m.index(0, 0)).toString(), QString());
        // With false as the last argument the values are stored but dataChanged is not sent. A
        // caller using this form has to see to the repaint itself.
        m.setRowData(0, {QVariant("<b>x</b>"), QVariant("<b>x</b>"), QVariant(1), QVariant(2), QVariant(3)}, false);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("<b>x</b>"));
        QCOMPARE(changed.count(), 0);

        // Device text as a tool tip: escaped, the display role raw; only the marked column.
        QCOMPARE(m.data(m.index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("<qt>&lt;b&gt;x&lt;/b&gt;"));
        // Column 0 holds the same markup as column 1, so the missing tool tip is due to the column
        // and not to the content.
        QVERIFY(!m.data(m.index(0, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!m.data(m.index(0, 1), Qt::BackgroundRole).isValid());
        // Setting the titles again must keep the tool tip column chosen earlier, or the tips would
        // vanish whenever the titles are renewed.
        m.setHeaders({"a", "b", "c", "d", "e"});
        QVERIFY(m.data(m.index(0, 1), Qt::ToolTipRole).isValid());

        // A row may hold fewer values than there are titles. cellData() has to check the length of
        // the row itself, since column 3 is within the titles but past the end of this one-value
        // row.
        QVERIFY(m.insertRowsData(m.rowCount(), {{QVariant("only")}}));
        QVariant v;
        QVERIFY(m.cellData(2, 0, v));
        QVERIFY(!m.cellData(2, 3, v)); // a column of the titles, not of that row
        QVERIFY(!m.cellData(9, 0, v));

        // Row labels count from one, so section 0 reads 1.
        QCOMPARE(m.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("b"));
        QCOMPARE(m.headerData(9, Qt::Horizontal), m.QAbstractTableModel::headerData(9, Qt::Horizontal));
        QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!(m.flags(QModelIndex()) & Qt::ItemIsEditable));
        QVERIFY(!m.setData(m.index(0, 0), "z", Qt::DisplayRole));
        // Three rows are left here. Removing two from row 2 would run past the end and is refused
        // as a whole, not cut down to the one row that exists; inserting at 9 is beyond the append
        // position 3 and fails too.
        QVERIFY(!m.removeRows(2, 2));
        QVERIFY(!m.insertRows(9, 1));
    }

    // A cell is drawn from a kept picture: every paint of it, the first and the later ones, is
    // what drawing its text directly gives, for each alignment and both states, long, short
    // and empty texts alike, and a changed text or size is drawn anew.
    void longCellsDrawAsTheirText()
    {
        ResultOutputTableViewModel m;
        m.setHeaders({"a", "b", "c"});
        // 20 characters repeated 50 times make 1000, more than the cells below can show, so the
        // text is cut by the clip. Row 1 puts a "Z" in front, which shifts every character: a
        // picture kept for row 0 must not serve for it.
        const QString text = QString("0123456789ABCDEFGHIJ").repeated(50);
        m.insertRowsData(0, {{QVariant(text), QVariant(text), QVariant(text)},
                             {QVariant("Z" + text), QVariant("Z" + text), QVariant(text)},
                             {QVariant("EAN-13"), QVariant("4006381333931"), QVariant("")},
                             {QVariant("EAN-8"), QVariant("40063813"), QVariant("A")}});
        ResultOutputTableViewDelegate d;
        d.setColumnAlignment(0, Qt::AlignLeft);
        d.setColumnAlignment(2, Qt::AlignRight | Qt::AlignTop);
        // Column 1 was given no alignment and is expected centred. Column 0 was given AlignLeft
        // alone and is expected centred vertically as well, so the delegate has to add the
        // vertical part when none is set; column 2 names its own, AlignTop, and keeps it.
        const int flagsOf[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignTop};
        // The cell at `cell` of a red picture of `size`, by the delegate or drawn directly.
        auto picture = [&](QSize size, QRect cell, int row, int column, bool selected, bool direct) {
            QImage img(size, QImage::Format_RGB32);
            // Red is neither a background nor a text colour of the delegate, so a pixel it leaves
            // unpainted inside the cell differs from the direct drawing.
            img.fill(Qt::red);
            QPainter p(&img);
            if (direct) {
                p.fillRect(cell, selected ? QColor(12, 52, 132) : QColor(Qt::white));
                p.setPen(selected ? Qt::white : Qt::black);
                // Clipping is part of the expected picture: the 1000 characters run out of the
                // cell, and without the clip the reference would draw over the margin around it.
                p.setClipRect(cell);
                p.drawText(cell, flagsOf[column] | Qt::TextWrapAnywhere,
                           m.data(m.index(row, column), Qt::DisplayRole).toString());
            } else {
                QStyleOptionViewItem opt;
                opt.rect = cell;
                opt.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
                d.paint(&p, opt, m.index(row, column));
            }
            return img;
        };
        // The widths 150 and 151 differ by a single pixel, enough to wrap or centre the text
        // differently, so a picture kept for one must not be used for the other.
        for (const QSize size : {QSize(150, 35), QSize(151, 35), QSize(300, 70)})
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 3; ++column)
                    for (const bool selected : {false, true}) {
                        // Inside a larger picture, as a view's cells are: a glyph past the
                        // cell's edge meets the clip, not the picture's border.
                        const QRect cell(QPoint(8, 8), size);
                        const QSize pictureSize = size + QSize(16, 16);
                        const QImage expected = picture(pictureSize, cell, row, column, selected, true);
                        // Drawn directly, then into the kept picture, then from it.
                        for (int round = 0; round < 3; ++round)
                            QVERIFY2(picture(pictureSize, cell, row, column, selected, false) == expected,
                                     qPrintable(QStringLiteral("%1x%2 row %3 column %4 %5 round %6")
                                                    .arg(size.width()).arg(size.height()).arg(row)
                                                    .arg(column).arg(selected).arg(round)));
                    }
        // Away from the origin, as a view's later rows are.
        const QRect cell(37, 81, 150, 35);
        // The same text was painted at this size before, but at (8, 8). A kept picture may
        // therefore not depend on where in the view the cell lies.
        QCOMPARE(picture(QSize(400, 200), cell, 0, 1, false, false), picture(QSize(400, 200), cell, 0, 1, false, true));
    }

    // A shown table through the delegate is the table its cells drawn directly give (the old
    // drawing: fill, clip, text), the grid and a selected row included, at the first paint, the
    // one that keeps the cells and the repaint from them, scrolled or not.
    void tableDrawsAsDirectCells()
    {
        // The reference for the comparison. Its column 1 is left aligned and the others centred,
        // which has to match the setColumnAlignment() call made on the delegate under test.
        struct DirectDelegate : QStyledItemDelegate
        {
            void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
            {
                // The view hands the same painter to one cell after another. Without save and
                // restore, the clip set here would still hold for the next cell and for the grid.
                p->save();
                const bool selected = o.state & QStyle::State_Selected;
                const QColor background = selected ? QColor(12, 52, 132) : QColor(Qt::white);
                p->fillRect(o.rect, background);
                p->setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
                p->setClipRect(o.rect);
                const int align = i.column() == 1 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
                p->drawText(o.rect, align | Qt::TextWrapAnywhere, i.data().toString());
                p->restore();
            }
        };
        ResultOutputTableViewModel m;
        m.setHeaders({"type", "data", "n"});
        QList<QVector<QVariant>> rows;
        // Every third row is a "QR" and every seventh carries 120 wide letters that must wrap in
        // the 180 pixel column. Sixty rows of 35 pixels are 2100 high against a view of 400, so
        // the table can scroll.
        for (int r = 0; r < 60; ++r)
            rows << QVector<QVariant>{QVariant(r % 3 ? "EAN-13" : "QR"),
                                      QVariant(r % 7 ? QString("40063813339%1").arg(r) : QString(120, QChar('W'))),
                                      QVariant(QString::number(r))};
        m.insertRowsData(0, rows);
        // Each call builds a view of its own, so selection and scroll position do not pass from
        // one delegate to the other. setModel() and setItemDelegate() take no ownership, which is
        // why the model and both delegates can live on the stack outside.
        auto shown = [&](QAbstractItemDelegate *delegate, int scrollTo) {
            QTableView view;
            view.setStyleSheet("QTableView{background-color:#ffffff;gridline-color:#d8d8d8;}");
            view.setModel(&m);
            view.setItemDelegate(delegate);
            view.verticalHeader()->setDefaultSectionSize(35);
            view.setColumnWidth(1, 180);
            view.setWordWrap(true);
            view.resize(520, 400);
            view.selectRow(scrollTo + 2);
            view.show();
            view.verticalScrollBar()->setValue(scrollTo * 35);
            QList<QImage> shots;
            for (int round = 0; round < 3; ++round)
                shots << view.viewport()->grab().toImage();
            return shots;
        };
        ResultOutputTableViewDelegate d;
        d.setColumnAlignment(1, Qt::AlignLeft);
        DirectDelegate direct;
        for (const int scrollTo : {0, 17}) {
            // One picture of the direct drawing is enough as reference, since that delegate keeps
            // nothing between paints. All three shots of the other delegate are held against it.
            const QImage expected = shown(&direct, scrollTo).first();
            const QList<QImage> got = shown(&d, scrollTo);
            for (int round = 0; round < got.size(); ++round)
                QVERIFY2(got.at(round) == expected, qPrintable(QString("scrolled to %1, round %2").arg(scrollTo).arg(round)));
        }
    }

    // The row header of a growing table is as wide as a plain header measuring every label
    // makes it, in the pane's font, in fonts whose digits differ (whole pixels or a fraction)
    // and with the sections' own font or least width from a style sheet.
    void rowHeaderWidthAsMeasured_data()
    {
        // An empty family stands for the application font. A family the machine lacks is replaced
        // by Qt's font matching, in the same way for both headers, so the comparison still holds
        // there, though it then says less about uneven digits.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("application font") << "" << "";
        QTest::newRow("DejaVu Sans") << "DejaVu Sans" << "";
        QTest::newRow("uneven digits") << "Nimbus Sans Narrow" << "";
        QTest::newRow("a fraction apart") << "URW Bookman" << "";
        QTest::newRow("least width") << "Nimbus Sans Narrow" << "QHeaderView::section{min-width:60px;padding:3px;}";
        QTest::newRow("section font") << "DejaVu Sans"
                                      << "QHeaderView::section{font-family:'Nimbus Sans Narrow';font-size:17px;}";
    }
    void rowHeaderWidthAsMeasured()
    {
        QFETCH(QString, family);
        QFETCH(QString, sheet);
        ResultOutputTableViewModel m;
        m.setHeaders({"a", "b"});
        QTableView ours, plain;
        // The one difference between the two tables is this header. Font, style sheet, model and
        // size are set alike in the loop below, so a difference in width can come from nothing
        // else.
        ours.setVerticalHeader(new ResultRowHeader(&ours));
        for (QTableView *v : {&ours, &plain}) {
            QFont f = family.isEmpty() ? QApplication::font() : QFont(family);
            f.setPixelSize(14);
            v->verticalHeader()->setFont(f);
            v->verticalHeader()->setStyleSheet(sheet);
            v->setModel(&m);
            v->resize(400, 300);
            v->show();
        }
        int rows = 0;
        // The totals are 1, 9, 10, 100, 1000, 10000, 10100, 10200 and 10202. They stop on both
        // sides of the step from one digit to two, at the other steps to a longer label, and then
        // grow with the number of digits unchanged.
        for (const int batch : {1, 8, 1, 90, 900, 9000, 100, 100, 2}) {
            QList<QVector<QVariant>> add;
            for (int i = 0; i < batch; ++i)
                add << QVector<QVariant>{QVariant(QString::number(rows + i)), QVariant("x")};
            m.insertRowsData(rows, add);
            rows += batch;
            // The plain header is the measure here, not a fixed number, because the width depends
            // on the fonts and the style of the machine.
            QCOMPARE(ours.verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
        }
        // A changed font is measured anew.
        QFont bigger = ours.font();
        bigger.setPixelSize(22);
        ours.verticalHeader()->setFont(bigger);
        plain.verticalHeader()->setFont(bigger);
        // One more row arrives after the font change and before the comparison. A width kept from
        // the 14 pixel font would then stand out against the plain header's.
        m.insertRowsData(rows, {{QVariant("y"), QVariant("z")}});
        QCOMPARE(ours.verticalHeader()->sizeHint(), plain.verticalHeader()->sizeHint());
    }

    // The pane's table draws its grid itself; it shows what the table's own solid grid gives:
    // short and full tables, scrolled down and sideways, hidden rows and columns, a selected
    // row, laid out from the right, and a repaint of part of the table.
    void paneGridAsTableGrid()
    {
        // The values are rows, width, hidden sections, sideways scroll and direction. Three rows
        // at a width of 2200 leave bare space around the cells, where no grid line may appear, and
        // the case with no rows has no cell at all.
        struct Case
        {
            int rows;
            int width;
            bool hide;
            bool sideways;
            bool rightToLeft;
        };
        for (const Case &c : {Case{3, 2200, false, false, false}, Case{80, 1200, true, false, false},
                              Case{80, 900, false, true, false}, Case{40, 1000, true, true, true},
                              Case{0, 900, false, false, false}}) {
            ResultOutputNetWidget pane;
            pane.init();
            pane.resize(c.width, 500);
            if (c.rightToLeft)
                pane.setLayoutDirection(Qt::RightToLeft);
            QList<STRUCT_BARCODE_INFO> batch;
            for (int i = 0; i < c.rows; ++i)
                batch << record("4006381333931-" + QByteArray::number(i));
            pane.addResults(batch);
            QTableView *view = pane.tableView();
            if (c.hide) {
                // The last two rows are hidden, so the lowest one shown is not the last of the
                // model: with 80 rows it is row 77. Code that takes the end of the grid from
                // rowCount() would be caught here.
                view->setColumnHidden(3, true);
                view->setRowHidden(c.rows - 2, true);
                view->setRowHidden(c.rows - 1, true);
            }
            // The selected row lies near the end so that it is in sight after scrolling to the
            // bottom: with 80 rows it is row 76, above the hidden 78 and 79.
            if (c.rows > 1)
                view->selectRow(c.rows - 4);
            pane.show();
            view->scrollToBottom();
            if (c.sideways)
                view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2 + 7);
            // Lets the pending show, resize and layout events run, so that both pairs of shots see
            // the table in its final place.
            QApplication::processEvents();
            const QString what = QString("%1 rows, %2 wide, case %3%4%5").arg(c.rows).arg(c.width).arg(c.hide).arg(c.sideways).arg(c.rightToLeft);
            QWidget *port = view->viewport();
            // The rectangle is set from the viewport's size with odd offsets, so its edges may cut
            // through cells. A partial repaint has to draw the pieces of grid lines inside it and
            // leave the rest alone.
            const QRect part(port->width() / 3 + 5, 41, port->width() / 3, port->height() / 2);
            auto shots = [&] {
                QImage whole = port->grab().toImage();
                // Part of the table repainted onto the whole.
                QPixmap onto = QPixmap::fromImage(whole);
                // The target offset equals the corner of the region, which puts the repainted part
                // exactly over its own place in the full picture. A line drawn twice or left out
                // then shows as a difference.
                port->render(&onto, part.topLeft(), QRegion(part));
                return qMakePair(whole, onto.toImage());
            };
            const auto own = shots();
            // SolidLine hands the grid back to the table. Both pairs come from the same pane in
            // the same state, so the drawer of the grid is all that changes; the pane's own shots
            // must be taken before this call.
            view->setGridStyle(Qt::SolidLine);
            const auto table = shots();
            QVERIFY2(own.first == table.first, qPrintable(what));
            QVERIFY2(own.second == table.second, qPrintable(what));
        }
    }

    void paneTablePaintsLikeStyledBackground()
    {
        // The pane's table paints its viewport opaque; what it shows must equal the table
        // painted over the window and the style sheet's background: a short table (bare below
        // and right of the cells), a full one scrolled, a hidden column and a selected row.
        struct Case
        {
            int rows;
            int width;
            bool hideColumn;
        };
        for (const Case &c : {Case{3, 2200, false}, Case{80, 1200, true}, Case{0, 900, false}, Case{80, 2200, false}}) {
            ResultOutputNetWidget pane;
            pane.init();
            pane.resize(c.width, 500);
            QList<STRUCT_BARCODE_INFO> batch;
            for (int i = 0; i < c.rows; ++i)
                batch << record("4006381333931-" + QByteArray::number(i));
            pane.addResults(batch);
            QTableView *view = pane.tableView();
            if (c.hideColumn)
                view->setColumnHidden(3, true);
            if (c.rows > 1)
                view->selectRow(1);
            pane.show();
            view->scrollToBottom();
            QApplication::processEvents();
            const QString what = QString("%1 rows, %2 wide").arg(c.rows).arg(c.width);
            // Checked first because the comparison means something only while the attribute is
            // set: without it, the first and the last shot would be made the same way and agree
            // whatever the pane did.
            QVERIFY2(view->viewport()->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(what));
            // The shots are taken from the pane and cut to the viewport's area. That way the
            // window and the style sheet's background are painted behind the viewport, as they are
            // on the screen.
            const QRect area(view->viewport()->mapTo(&pane, QPoint(0, 0)), view->viewport()->size());
            const QImage opaque = pane.grab(area).toImage();
            // A second shot with nothing changed, for painting that is right the first time but
            // differs once the cells have been kept.
            const QImage again = pane.grab(area).toImage();
            // With the attribute off, Qt fills the background before the paint event. A pixel the
            // table's own painting missed would then hold the background here and something else
            // in the opaque shots.
            view->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
            const QImage styled = pane.grab(area).toImage();
            QVERIFY2(opaque == styled, qPrintable(what));
            QVERIFY2(again == styled, qPrintable(what));
            // The scroll bars paint opaque too: the whole pane is the pane painted behind them.
            const QImage barsOpaque = pane.grab().toImage();
            // The viewport's attribute is already off and stays off for both whole-pane shots, so
            // the bars alone make the difference between them.
            for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
                QVERIFY2(bar->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(what));
                bar->setAttribute(Qt::WA_OpaquePaintEvent, false);
            }
            QVERIFY2(pane.grab().toImage() == barsOpaque, qPrintable(what));
        }
    }

    // The pane paints its cells itself, without the style's row panel under each. A pane whose
    // delegate is of another type that draws alike is painted the table's usual way: both show
    // the same pixels, at every paint, scrolled, with a selected row and the current cell in
    // focus, hidden sections, right to left, disabled, and with a widget over a cell.
    void paneCellsPaintAsTable()
    {
        // The type adds nothing; being another type is its whole purpose. A cast to the base
        // succeeds on it as well, so a pane that chose its path by such a cast would treat both
        // delegates alike and the test would compare that path with itself.
        struct SameDelegate : ResultOutputTableViewDelegate
        {
            using ResultOutputTableViewDelegate::ResultOutputTableViewDelegate;
        };
        // The text goes into the failure message. The function is called after the pane is shown
        // and active, because focus, current cell and scroll position need a laid-out view.
        struct Case
        {
            const char *what;
            std::function<void(ResultOutputNetWidget &, QTableView *)> set;
        };
        const QList<Case> cases = {
            {"bottom", [](ResultOutputNetWidget &, QTableView *v) { v->scrollToBottom(); }},
            {"selected and current",
             [](ResultOutputNetWidget &, QTableView *v) {
                 v->selectRow(4);
                 // The frame around the current cell is drawn only while the view has the focus,
                 // so both this call and setFocus() are needed to get it into the picture.
                 v->setCurrentIndex(v->model()->index(4, 2));
                 v->setFocus();
             }},
            {"hidden sections, scrolled right",
             [](ResultOutputNetWidget &, QTableView *v) {
                 v->setRowHidden(2, true);
                 v->setColumnHidden(3, true);
                 v->horizontalScrollBar()->setValue(2);
                 v->verticalScrollBar()->setValue(40);
             }},
            {"right to left", [](ResultOutputNetWidget &p, QTableView *v) {
                 p.setLayoutDirection(Qt::RightToLeft);
                 v->selectRow(1);
             }},
            {"disabled", [](ResultOutputNetWidget &, QTableView *v) { v->setEnabled(false); }},
            {"widget over a cell",
             [](ResultOutputNetWidget &, QTableView *v) {
                 // The view takes over the label and deletes it with itself, so nothing has to be
                 // freed here.
                 v->setIndexWidget(v->model()->index(1, 1), new QLabel(QStringLiteral("over")));
             }},
        };
        for (const Case &c : cases) {
            // With own false the delegate is replaced and the table paints the usual way. A new
            // pane is built on every call and destroyed at its end, so no kept picture passes from
            // one way to the other.
            auto shots = [&](bool own) {
                ResultOutputNetWidget pane;
                pane.init();
                pane.resize(900, 420);
                QList<STRUCT_BARCODE_INFO> batch;
                // Rows 0, 9, 18, 27 and 36 carry 300 wide letters, which wrap and overflow the
                // cell; the others hold a short code.
                for (int i = 0; i < 40; ++i)
                    batch << record(i % 9 ? "4006381333931-" + QByteArray::number(i) : QByteArray(300, 'W'));
                pane.addResults(batch);
                QTableView *view = pane.tableView();
                if (!own) {
                    auto *same = new SameDelegate(&pane);
                    // A new delegate starts with default alignments. Column 1 has to be set left
                    // again, as the pane has it for its own delegate, or the data column would
                    // differ for a reason that has nothing to do with the painting path.
                    same->setColumnAlignment(1, Qt::AlignLeft);
                    view->setItemDelegate(same);
                }
                pane.show();
                // Both panes active alike: a window that is and one that is not paint their
                // selection and headers apart, whichever path paints the cells.
                QApplication::setActiveWindow(&pane);
                QTest::qWaitForWindowActive(&pane);
                c.set(pane, view);
                // What the case set off (a new direction lays the header and scroll bars out
                // again) is done before the first shot, however late a loaded machine runs it.
                QElapsedTimer settle;
                settle.start();
                // Waits for a fixed time, not until the queue is empty: an event can start a
                // timer, such as the pane's deferred scroll, whose work posts further events. A
                // single pass would miss those.
                while (settle.elapsed() < 300) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                }
                QList<QImage> out;
                for (int round = 0; round < 3; ++round)
                    out << pane.grab().toImage();
                return out;
            };
            // The table's usual way gives the reference, from its first shot, and all three shots
            // of the pane's own way are held against it.
            const QImage expected = shots(false).first();
            const QList<QImage> got = shots(true);
            for (int round = 0; round < got.size(); ++round)
                QVERIFY2(got.at(round) == expected, qPrintable(QString("%1, paint %2").arg(c.what).arg(round)));
        }
    }

    void delegateColours()
    {
        ResultOutputTableViewModel m;
        m.setHeaders({"type", "data"});
        const QString longWord = QString(60, QLatin1Char('W'));
        m.insertRowsData(0, {{QVariant("sel"), QVariant(longWord)}});
        ResultOutputTableViewDelegate d;
        d.setColumnAlignment(1, Qt::AlignLeft);
        auto paint = [&](int column, bool selected, QSize size) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(Qt::red);
            QPainter p(&img);
            QStyleOptionViewItem opt;
            opt.rect = img.rect();
            opt.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
            opt.palette.setColor(QPalette::Highlight, Qt::green); // ignored
            d.paint(&p, opt, m.index(0, column));
            return img;
        };
        // Collects the colours in an area with the alpha byte masked off, so they compare with
        // plain numbers such as 0xFF0000, the red of a pixel nobody painted.
        auto colours = [](const QImage &img, const QRect &area) {
            QSet<QRgb> set;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    set.insert(img.pixel(x, y) & 0xFFFFFF);
            return set;
        };
        const QImage sel = paint(0, true, QSize(80, 30));
        // 0x0C3484 is QColor(12, 52, 132): 12 is 0C, 52 is 34, 132 is 84. The option's palette
        // asks for a green highlight, so the check also shows that the delegate keeps to its own
        // colour.
        QCOMPARE(sel.pixel(1, 1) & 0xFFFFFF, QRgb(0x0C3484));
        QVERIFY(colours(sel, sel.rect()).contains(0xFFFFFF)); // white text
        const QImage plain = paint(0, false, QSize(80, 30));
        QCOMPARE(plain.pixel(1, 1) & 0xFFFFFF, QRgb(0xFFFFFF));
        QVERIFY(colours(plain, plain.rect()).contains(0x000000));
        // One long word wraps at any character: ink on the second line, none past the cell.
        const QImage wrapped = paint(1, false, QSize(120, 80));
        const int line = QFontMetrics(QApplication::font()).height();
        // A bare band would give the single colour white; a second colour in it means that the
        // word went on past the first line.
        QVERIFY(colours(wrapped, QRect(0, line + 1, 120, line - 2)).size() > 1);
        QVERIFY(!colours(wrapped, wrapped.rect()).contains(0xFF0000));
        // A short left-aligned text sits in the middle of a tall row, as the centred cells do.
        m.insertRowsData(1, {{QVariant("a"), QVariant("CODE0010")}});
        // Gives the first and last pixel row that is not white. A picture without ink gives the
        // height and -1, that is 60 and -1 for the cell below.
        auto inkRows = [](const QImage &img) {
            int top = img.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                        top = qMin(top, y);
                        bottom = qMax(bottom, y);
                    }
            return qMakePair(top, bottom);
        };
        QImage left(QSize(160, 60), QImage::Format_RGB32);
        {
            QPainter p(&left);
            QStyleOptionViewItem opt;
            opt.rect = left.rect();
            opt.state = QStyle::State_Enabled;
            d.paint(&p, opt, m.index(1, 1));
        }
        const auto ink = inkRows(left);
        // Must come before the check of the middle: for a cell without any ink the pair 60 and -1
        // has its middle at 29, which would pass as centred.
        QVERIFY(ink.second >= ink.first);
        // The middle of 60 rows is 30. Four pixels are allowed, because the ink of capitals and
        // digits does not sit evenly within the height of the text line.
        QVERIFY2(qAbs((ink.first + ink.second) / 2 - 30) <= 4, qPrintable(QString("ink %1-%2").arg(ink.first).arg(ink.second)));
    }

    // ---- network pane ----------------------------------------------------------------------

    void rowTable_data()
    {
        // Three different causes leave the detail cells empty while the row still appears: the
        // type "Unknown", an empty type, and the flag that goes into bOtherDevice. Empty data is
        // the one case that gives no row at all.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("noDetailFlag");
        QTest::addColumn<bool>("row");
        QTest::addColumn<bool>("details");
        QTest::newRow("full") << "QR Code" << QByteArray("hello") << false << true << true;
        QTest::newRow("Unknown") << "Unknown" << QByteArray("x1") << false << true << false;
        QTest::newRow("empty type") << "" << QByteArray("x2") << false << true << false;
        QTest::newRow("no-detail flag") << "QR Code" << QByteArray("x3") << true << true << false;
        QTest::newRow("empty data") << "QR Code" << QByteArray() << false << false << false;
    }
    void rowTable()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        QFETCH(bool, noDetailFlag);
        QFETCH(bool, row);
        QFETCH(bool, details);
        Rig<ResultOutputNetWidget> rig;
        // Starts from false, so that the check after the call can tell "set to true" from "not
        // touched".
        rig.pane.lastResultOk = false;
        STRUCT_BARCODE_INFO r = record(data, type);
        r.bOtherDevice = noDetailFlag;
        rig.pane.addResults({r});
        QCOMPARE(rig.pane.tableModel()->rowCount(), row ? 1 : 0);
        QCOMPARE(rig.pane.lastResultOk, row); // untouched (false) without a row
        if (!row)
            return;
        const QStringList cells = rig.rowTexts(0);
        // Columns 0 to 2 and 4 to 6 are filled for every row. Column 3 and columns 7 to 10 are the
        // details, which is why they are picked out by hand further down.
        QCOMPARE(cells.mid(0, 3), (QStringList{type, QString::fromLatin1(data), r.strLength}));
        QCOMPARE(cells.mid(4, 3), (QStringList{"127.0.0.2", "00:11:22:33:44:55", "SN0001"}));
        const QStringList detailCells{cells[3], cells[7], cells[8], cells[9], cells[10]};
        const QStringList expectedDetails = details ? QStringList{"4.25", "A", "12", "Lib1", "AI1"} : QStringList{"", "", "", "", ""};
        QCOMPARE(detailCells, expectedDetails);
        // Blank cells have to be empty strings as well, not invalid values, so every column is
        // checked for its type and not just the filled ones.
        for (int c = 0; c < 11; ++c)
            QCOMPARE(rig.pane.tableModel()->data(rig.pane.tableModel()->index(0, c)).userType(), int(QMetaType::QString));

        STRUCT_BARCODE_INFO bad = record("nr");
        // The flag is true from the good row above. An invalid record must turn it off even though
        // it carries data.
        bad.bValid = false;
        rig.pane.addResults({bad});
        QVERIFY(!rig.pane.lastResultOk);
    }

    void tableAndKeptLimits()
    {
        Rig<ResultOutputNetWidget> rig;
        rig.pane.addResults(records(29999));
        rig.pane.addResults(records(5, "b-"));
        // The limit is tested before a batch goes in and not after: at 29999 rows the table still
        // takes five more and stands at 30004. The next batch finds it over 30000, empties it and
        // leaves its own single row.
        QCOMPARE(rig.pane.tableModel()->rowCount(), 30004);
        rig.pane.addResults(records(1, "c-"));
        QCOMPARE(rig.pane.tableModel()->rowCount(), 1);
        QCOMPARE(rig.rowTexts(0).value(1), QStringLiteral("c-0"));
        // Emptying the table does not touch the kept rows: 29999 + 5 + 1 are all still there for
        // copy and export.
        QCOMPARE(rig.pane.keptRowList().size(), 30005);
        // A batch of nothing still empties a full table.
        rig.pane.addResults(records(29999));
        rig.pane.addResults({record(QByteArray())});
        // One row plus 29999 made exactly 30000, which already counts as full. The record without
        // data adds no row, so zero remains.
        QCOMPARE(rig.pane.tableModel()->rowCount(), 0);

        ResultOutputNetWidget kept;
        for (int i = 0; i < 3; ++i)
            kept.keepRows(plainRows(100000));
        // Three times 100000 is exactly the limit, and that alone drops nothing. The next row is
        // still added, to 300001; the one after finds the list over the limit, so the oldest 20000
        // go first: 300001 - 20000 + 1 = 280002.
        QCOMPARE(kept.keptRowList().size(), 300000);
        kept.keepRows(plainRows(1));
        QCOMPARE(kept.keptRowList().size(), 300001);
        kept.keepRows(plainRows(1));
        QCOMPARE(kept.keptRowList().size(), 280002);
    }

    void scrollsOncePerBurst()
    {
        ScrollPane pane;
        pane.init();
        pane.resize(600, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QSignalSpy scrolls(pane.timer(), &QTimer::timeout);
        // Ten bursts before the event loop runs again: none scrolls by itself, and the one
        // deferred scroll follows them all.
        for (int i = 0; i < 10; ++i)
            pane.addResults(records(10));
        // The event loop has not run since the first batch, so the timer cannot have fired,
        // however long the ten calls took.
        QCOMPARE(scrolls.count(), 0);
        QTRY_COMPARE(scrolls.count(), 1);
        // The line above returns at the first timeout. The extra 40 ms give a second, unwanted one
        // the time to show up before the count is checked again.
        QTest::qWait(40);
        QCOMPARE(scrolls.count(), 1);
        QScrollBar *bar = pane.tableView()->verticalScrollBar();
        // The single scroll has to reach the end of the last burst and not of the one that started
        // the timer.
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void toolBar()
    {
        for (bool dataOnly : {false, true}) {
            Rig<ResultOutputNetWidget> rig(dataOnly);
            QWidget *bar = rig.pane.initToolBar();
            // A second call hands back the bar made by the first, so callers may ask for it again
            // without getting two sets of buttons.
            QCOMPARE(rig.pane.initToolBar(), bar);
            const auto buttons = bar->findChildren<ToolButtonEx *>();
            // The data-only pane shows a single column and has nothing to choose, so btnCustom is
            // missing there: three buttons in place of four.
            QCOMPARE(buttons.size(), dataOnly ? 3 : 4);
            QCOMPARE(bar->findChild<ToolButtonEx *>("btnCustom") != nullptr, !dataOnly);
            for (ToolButtonEx *b : buttons)
                QCOMPARE(b->size(), QSize(24, 24));
            for (const char *name : {"btnCopy", "btnCustom"})
                if (auto *b = bar->findChild<ToolButtonEx *>(name))
                    QVERIFY2(!b->icon().pixmap(24, 24).isNull(), name);
            // The test deletes the bar itself and then clears the pane's member, so the pane does
            // not go on holding a pointer to a deleted widget.
            delete bar;
            rig.pane.toolBar = nullptr;
        }
        for (bool engraving : {false, true}) {
            // The second argument makes an engraving pane. Of the titles, column 7 is the one
            // checked here, since it names another quality in that mode.
            Rig<ResultOutputNetWidget> rig(false, engraving);
            QCOMPARE(rig.pane.tableModel()->headerData(7, Qt::Horizontal).toString(),
                     VXI18nUtil::translate(engraving ? "#IDS_EngravingQuality" : "#IDS_BarCode_Quality"));
        }
    }

    void clearThenCopy()
    {
        Rig<ResultOutputNetWidget> rig;
        QWidget *bar = rig.pane.initToolBar();
        rig.pane.addResults(records(3));
        QSignalSpy cleared(&rig.pane, &ResultOutputBaseWidget::btnClearCliked);
        bar->findChild<ToolButtonEx *>("btnClear")->click();
        // One click gives one signal and empties both stores, the rows in the table and the kept
        // ones. Were the kept rows left, copy and export would bring back what the user had
        // cleared.
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(rig.pane.tableModel()->rowCount(), 0);
        QVERIFY(rig.pane.keptRowList().isEmpty());
        // With no rows kept, copying must leave the clipboard as it was. The text pane behaves
        // otherwise: there, copying after a clear puts an empty text on it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        bar->findChild<ToolButtonEx *>("btnCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        delete bar;
        rig.pane.toolBar = nullptr;
    }

    // ---- column choice, copy, export -------------------------------------------------------

    void headSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dataOnly");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QString>("afterwards");
        // One character stands for one column, and columns past the end of a short string are
        // shown: "1101" hides column 2 alone and stays stored as it is. A string that would hide
        // everything, or an empty one, is replaced by eleven ones.
        QTest::newRow("1101") << "1101" << false << QList<int>{2} << "1101";
        QTest::newRow("0000") << "0000" << false << QList<int>{} << QString(11, '1');
        QTest::newRow("none stored") << "" << false << QList<int>{} << QString(11, '1');
        // The data-only pane shows column 1 whatever the setting says, and leaves the stored
        // choice alone so that the full pane still finds it.
        QTest::newRow("dataOnly") << "1101" << true << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10} << "1101";
    }
    void headSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, dataOnly);
        QFETCH(QList<int>, hidden);
        QFETCH(QString, afterwards);
        // Has to be stored before the Rig is built: the pane reads its columns while it is being
        // set up, and nothing later in this test makes it read them again.
        VXSettings::instance()->setValue(QStringLiteral("head"), stored, QStringLiteral("NetOutputHead"));
        Rig<ResultOutputNetWidget> rig(dataOnly);
        QList<int> isHidden;
        for (int c = 0; c < 11; ++c)
            if (rig.pane.tableView()->isColumnHidden(c))
                isHidden << c;
        QCOMPARE(isHidden, hidden);
        QCOMPARE(settingsHead(QStringLiteral("NetOutputHead")), QStringList{afterwards});
    }

    void chooserKeepsOneAndStores()
    {
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
        Rig<ResultOutputNetWidget> rig;
        // A failed QCOMPARE inside the lambda leaves the lambda but not the test function. The
        // flag then stays false, and the check after chooseColumns() reports it; the same check
        // catches a dialog that never opened.
        bool checked = false;
        answerModal<SetResultOutputFieldDlg>([&checked](SetResultOutputFieldDlg *dlg) {
            QCOMPARE(dlg->columnCount(), 11);
            QVERIFY(dlg->selectAll()->isChecked());
            // Every box off by hand: the first comes back, select-all goes off.
            for (int i = 0; i < dlg->columnCount(); ++i)
                QTest::mouseClick(dlg->columnBox(i), Qt::LeftButton, {}, QPoint(8, 8));
            // Clicking off the last ticked box would leave no column at all, so the dialog ticks
            // the first one again. Turning everything off through select-all ends in the same
            // state.
            QCOMPARE(dlg->headString(), QStringLiteral("1") + QString(10, '0'));
            QVERIFY(!dlg->selectAll()->isChecked());
            dlg->selectAll()->click(); // on
            QCOMPARE(dlg->headString(), QString(11, '1'));
            dlg->selectAll()->click(); // off
            QCOMPARE(dlg->headString(), QStringLiteral("1") + QString(10, '0'));
            QVERIFY(!dlg->selectAll()->isChecked());
            dlg->selectAll()->click();
            // From all on, boxes 2 and 3 go off, which gives 11001111111: two ones, two zeros,
            // seven ones.
            dlg->columnBox(2)->click();
            dlg->columnBox(3)->click();
            checked = true;
            dlg->accept();
        });
        rig.pane.chooseColumns();
        QVERIFY(checked);
        QCOMPARE(settingsHead(QStringLiteral("NetOutputHead")), QStringList{"11001111111"});
        QVERIFY(rig.pane.tableView()->isColumnHidden(2));
        QVERIFY(rig.pane.tableView()->isColumnHidden(3));
        QVERIFY(!rig.pane.tableView()->isColumnHidden(4));

        // Everything is switched off and the dialog then rejected. Neither the stored string nor
        // the pane's columns may follow a choice that was not accepted.
        answerModal<SetResultOutputFieldDlg>([](SetResultOutputFieldDlg *dlg) {
            dlg->selectAll()->click();
            dlg->reject();
        });
        rig.pane.chooseColumns();
        QCOMPARE(settingsHead(QStringLiteral("NetOutputHead")), QStringList{"11001111111"});
        // The setting outlives the pane, so it is put back to all columns for the tests that
        // follow.
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
    }

    void copyText()
    {
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
        Rig<ResultOutputNetWidget> rig;
        rig.pane.addResults(records(2));
        rig.pane.copyRows();
        const QString text = QGuiApplication::clipboard()->text();
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4); // three lines and the empty rest after the last CR LF
        QVERIFY(lines.last().isEmpty());
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(lines[i].endsWith('\t'), qPrintable(lines[i]));
            // Every cell is followed by a tab, the last one included, so eleven columns give
            // eleven tabs and not ten. The reader in exportRoutes() has to allow for the same
            // thing.
            QCOMPARE(lines[i].count('\t'), 11);
        }
        QVERIFY(lines[2].startsWith(QStringLiteral("QR Code\tcode-1\t")));
        // A hidden column leaves no trace.
        rig.pane.tableView()->setColumnHidden(1, true);
        QVERIFY(!rig.pane.rowsAsText(0).contains(QStringLiteral("code-1")));
        // Ten tabs for ten visible columns: the hidden one takes its tab with it, in the title
        // line as well as in the rows.
        QCOMPARE(rig.pane.rowsAsText(0).split("\r\n").first().count('\t'), 10);
    }

    void copyDropsOldestExportKeepsAll()
    {
        QTemporaryDir dir;
        Rig<ResultOutputNetWidget> rig;
        rig.pane.addResults(records(30001));
        rig.pane.copyRows();
        const QStringList copied = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        // One title line, 30000 rows and the empty rest after the last line break. Of the 30001
        // kept rows the oldest is left out, so the first row copied is code-1.
        QCOMPARE(copied.size(), 30000 + 2);
        QVERIFY(copied[1].contains(QStringLiteral("\tcode-1\t")));
        const QString path = dir.filePath(QStringLiteral("all.txt"));
        QVERIFY(rig.pane.exportToFile(path));
        const QList<QStringList> back = readBack(path);
        // The same 30002 as above, but made up differently: one title line and all 30001 rows,
        // with nothing after the last line. That is why the first row here is code-0.
        QCOMPARE(back.size(), 30002);
        QCOMPARE(back[1].value(1), QStringLiteral("code-0"));
    }

    void exportRoutes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        // The extension of the chosen name decides the format, whatever its case. A name without
        // one gets .xlsx added and is written as a spreadsheet.
        QTest::newRow("txt upper") << "rows.TXT" << "tsv";
        QTest::newRow("csv") << "rows.csv" << "csv";
        QTest::newRow("xlsx") << "rows.xlsx" << "xlsx";
        QTest::newRow("bare name") << "rows" << "xlsx";
    }
    void exportRoutes()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        // Hides column 2, so the export can be checked for leaving it out. It is stored before the
        // Rig is built, since the pane reads it while being set up.
        VXSettings::instance()->setValue(QStringLiteral("head"), QStringLiteral("11011111111"),
                                         QStringLiteral("NetOutputHead"));
        QTemporaryDir dir;
        Rig<ResultOutputNetWidget> rig;
        QList<STRUCT_BARCODE_INFO> batch = records(3);
        // CSV quoting and a line break inside a cell (the tab format has no quoting).
        batch[1].baData = format == "tsv" ? QByteArray("comma, \"quote\"") : QByteArray("comma, \"quote\"\r\nline");
        batch[2].baData = "\xE4\xB8\xAD\xE6\x96\x87";  // UTF-8
        rig.pane.addResults(batch);
        const QString chosen = dir.filePath(name);
        VXUIHelper::setDialogHook([chosen](const QString &, const QString &) { return QStringList{chosen}; });
        rig.pane.exportResults();
        // An empty hook brings back the real dialog. exportDialogStartsInDocuments() runs later
        // and depends on that.
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        QCOMPARE(MainFrame::toastCalls().size(), 1);
        QCOMPARE(MainFrame::toastCalls().first().text, VXI18nUtil::translate("#IDS_ExportExcel_Success"));
        // The folder of the chosen file is remembered, not its name, as the starting point for the
        // next export.
        QCOMPARE(VXSettings::instance()->value("dir", "output_export").toString(), QFileInfo(chosen).absolutePath());
        const QString written = format == "xlsx" && !name.contains('.') ? chosen + ".xlsx" : chosen;
        QVERIFY2(QFileInfo(written).isFile(), qPrintable(written));
        if (format == "xlsx") {
            QFile f(written);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // An .xlsx file is a zip archive, and those begin with the letters PK. A text file
            // merely named .xlsx would fail here.
            QCOMPARE(f.read(2), QByteArray("PK"));
        }
        QList<QStringList> back = readBack(written);
        if (format == "tsv") // every line ends in a tab: the reader sees one more empty field
            for (QStringList &r : back)
                QCOMPARE(r.takeLast(), QString());
        QCOMPARE(back.size(), 4);
        QStringList titles;
        // The titles follow the same rule as the cells: hidden column 2 must be missing from both,
        // or the columns would be shifted against their headings.
        for (int c = 0; c < 11; ++c)
            if (c != 2)
                titles << rig.pane.tableModel()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(back[0], titles);
        for (int r = 0; r < 3; ++r) {
            // rowTexts() reads the model, which still holds the hidden column, so that cell is
            // taken out before comparing with the file.
            QStringList cells = rig.rowTexts(r);
            cells.removeAt(2);
            QCOMPARE(back[r + 1], cells);
        }
        // The row with Chinese text must survive each format unchanged, which is checked against
        // the text itself and not just against what the model holds.
        QCOMPARE(back[3][1], QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
    }

    void exportDialogStartsInDocuments()
    {
        // The real save dialog, as the user meets it on a first export: in the documents
        // folder (made when missing), not in the program's, with csv beside xlsx and txt.
        QTemporaryDir home;
        // The documents folder is looked up below HOME, so a temporary HOME keeps the test out of
        // the user's own files.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // A folder remembered from an earlier export would win over the documents folder, so the
        // entry is removed before the dialog opens.
        VXSettings::instance()->remove(QStringLiteral("output_export"), QStringLiteral("dir"));
        Rig<ResultOutputNetWidget> rig;
        rig.pane.addResults(records(1));
        QString folder;
        QStringList filters;
        bool seen = false;
        QTimer poll;
        // exportResults() does not return while its dialog is open. The timer fires in the
        // dialog's own event loop, waits for it to be visible, notes what it shows and closes it.
        // The values are checked afterwards, where a failure ends the test function itself.
        connect(&poll, &QTimer::timeout, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            seen = true;
            folder = dlg->directory().absolutePath();
            filters = dlg->nameFilters();
            dlg->reject();
        });
        poll.start(20);
        rig.pane.exportResults();
        poll.stop();
        // Put back before the first check, because a failing QVERIFY returns at once and the later
        // tests would run with a HOME that no longer exists.
        qputenv("HOME", oldHome);
        QVERIFY(seen);
        QCOMPARE(folder, home.path() + "/Documents");
        QCOMPARE(filters, (QStringList{"excel (*.xlsx)", "csv (*.csv)", "txt (*.txt)"}));
        // Closing the dialog counts as cancelling: neither success nor failure is reported.
        QVERIFY(MainFrame::toastCalls().isEmpty());
    }

    void exportFailures()
    {
        QTemporaryDir dir;
        Rig<ResultOutputNetWidget> rig;
        rig.pane.addResults(records(2));
        // A folder that is a file cannot be written, even by root.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        for (const char *name : {"file/rows.txt", "file/rows.csv", "file/rows.xlsx"}) {
            MainFrame::clearToastCalls();
            const QString chosen = dir.filePath(QLatin1String(name));
            VXUIHelper::setDialogHook([chosen](const QString &, const QString &) { return QStringList{chosen}; });
            rig.pane.exportResults();
            VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
            QCOMPARE(MainFrame::toastCalls().size(), 1);
            QCOMPARE(MainFrame::toastCalls().first().text, VXI18nUtil::translate("#IDS_ExportExcel_Failed"));
            // The folder is remembered even when the write fails, as the choice was made in the
            // dialog before anything was written.
            QCOMPARE(VXSettings::instance()->value("dir", "output_export").toString(), dir.filePath("file"));
        }
        // A cancelled dialog: nothing at all.
        MainFrame::clearToastCalls();
        // An empty list from the hook stands for a cancelled dialog.
        VXUIHelper::setDialogHook([](const QString &, const QString &) { return QStringList(); });
        rig.pane.exportResults();
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        QVERIFY(MainFrame::toastCalls().isEmpty());
        // A failed rewrite leaves the earlier file as it was.
        const QString kept = dir.filePath("kept.xlsx");
        QVERIFY(rig.pane.exportToFile(kept));
        const QByteArray before = [&] { QFile f(kept); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // Three cells do not fill whole rows of two columns, so the writer refuses them. The file
        // of the same name written just before must be neither emptied nor removed by the attempt.
        QVERIFY(!VXXls::exportExcel(kept, {"a", "b"}, {"1", "2", "3"}));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void spreadsheetWriter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("w.xlsx");
        QVERIFY(!VXXls::exportExcel(path, {}, {}));
        // The cells come as one flat list, row after row, so their number has to be a multiple of
        // the number of titles. One cell for two titles is refused.
        QVERIFY(!VXXls::exportExcel(path, {"a", "b"}, {"1"}));
        QStringList tooMany;
        tooMany.reserve(VXXls::kMaxRows + 1);
        // The loop runs up to and including the limit and so makes kMaxRows + 1 cells; with a
        // single title that is as many rows, and too many.
        for (int i = 0; i <= VXXls::kMaxRows; ++i)
            tooMany << QString();
        QVERIFY(!VXXls::exportExcel(path, {"a"}, tooMany));
        // None of the refused calls may leave a file behind, not even an empty one.
        QVERIFY(!QFileInfo::exists(path));
        // A cell beyond the limit is cut, not refused; a surrogate pair is not split.
        QString longCell = QString(VXXls::kMaxCellChars - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
        QVERIFY(VXXls::exportExcel(path, {"head", "second"}, {longCell, "", "x", "y"}));
        const QJsonValue v = python(QStringLiteral(
            "import sys, json, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "print(json.dumps({'bold': ws['A1'].font.b, 'len': len(ws['A2'].value), 'b2': ws['B2'].value,"
            " 'rows': ws.max_row, 'b3': ws['B3'].value}))\n"), path);
        QCOMPARE(v["bold"].toBool(), true);
        // The smiley takes two UTF-16 units, so the text is one unit over the limit. Cutting
        // exactly at the limit would keep half of the pair; the whole pair goes instead, leaving
        // kMaxCellChars - 1 letters.
        QCOMPARE(v["len"].toInt(), VXXls::kMaxCellChars - 1);
        // An empty text reads back as no value at all. It still takes its place in the row, so "x"
        // and "y" land in the row below and the sheet has three rows, titles included.
        QVERIFY(v["b2"].isNull());
        QCOMPARE(v["rows"].toInt(), 3);
        QCOMPARE(v["b3"].toString(), QStringLiteral("y"));
    }

    // ---- test panes ------------------------------------------------------------------------

    void counting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<STRU_TEST_RESULT_INFO>>("batch");
        QTest::addColumn<QList<int>>("counters");
        QTest::addColumn<bool>("cycleEnded");
        QTest::addColumn<int>("rows");
        // Trigger cycle: 10.9 and 20.2 ms decoded, one failed, then the end record: one read,
        // one good read, 15.55 ms.
        const QList<STRU_TEST_RESULT_INFO> cycle{testRecord(true, 10.9, {"a"}), testRecord(true, 20.2, {"b"}),
                                                 testRecord(false, 0), endRecord()};
        // In a trigger cycle the three records make one read, good because at least one of them
        // decoded. Its time is the average of the decoded ones, (10.9 + 20.2) / 2 = 15.55, shown
        // as 16. The rows are still one for each record.
        QTest::newRow("trigger cycle") << 4 << cycle << QList<int>{1, 1, 16} << true << 3;
        QTest::newRow("trigger cycle, nothing decoded")
            << 4 << QList<STRU_TEST_RESULT_INFO>{testRecord(false, 0), endRecord()} << QList<int>{1, 0, 0} << true << 1;
        // The same batch outside a trigger cycle: every record is a read of its own, two of the
        // three are good, and the times are added, 10.9 + 20.2 = 31.1, shown as 31.
        QTest::newRow("test: end record counts nothing") << 1 << cycle << QList<int>{3, 2, 31} << false << 3;
        // Two codes in one record are one read but two rows. The time of 2.4 ms is counted once
        // for the record, not once for each code.
        QTest::newRow("debug test") << 3 << QList<STRU_TEST_RESULT_INFO>{testRecord(true, 2.4, {"a", "b"})}
                                    << QList<int>{1, 1, 2} << false << 2;
        QList<STRU_TEST_RESULT_INFO> many;
        for (int i = 0; i < 100; ++i)
            many << testRecord(true, 1.5);
        // 100 times 1.5 is 150. Rounding each read before adding would give 200, and cutting off
        // the fraction would give 100, so the sum must be kept unrounded.
        QTest::newRow("100 reads of 1.5 ms") << 2 << many << QList<int>{100, 100, 150} << false << 100;
    }
    void counting()
    {
        QFETCH(int, mode);
        QFETCH(QList<STRU_TEST_RESULT_INFO>, batch);
        QFETCH(QList<int>, counters);
        QFETCH(bool, cycleEnded);
        QFETCH(int, rows);
        Rig<ResultOutputTestWidget> rig;
        rig.pane.testMode = mode;
        rig.pane.addTestResults(batch);
        // Starts from values no count can have, so a counter that counters() failed to fill in is
        // noticed.
        int reads = -1, good = -1, time = -1;
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), counters);
        QCOMPARE(rig.pane.triggerCycleEnded, cycleEnded);
        QCOMPARE(rig.pane.tableModel()->rowCount(), rows);
    }

    void triggerAverageIsUnrounded()
    {
        // Ten cycles of one 1.5 ms decode each: 15 ms, not 10.
        Rig<ResultOutputTestWidget> rig;
        rig.pane.testMode = 4;
        // Every cycle is closed by its own end record, so the averages of ten cycles are added up,
        // and the fraction has to survive from one cycle to the next.
        for (int i = 0; i < 10; ++i)
            rig.pane.addTestResults({testRecord(true, 1.5, {"a"}), endRecord()});
        int reads, good, time;
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), (QList<int>{10, 10, 15}));
    }

    void flushAndEmpty()
    {
        Rig<ResultOutputTestWidget> rig;
        rig.pane.testMode = 4;
        // No end record follows, so the read stays pending. The flush below has to close the cycle
        // in its place: one read, one good, 4 ms.
        rig.pane.addTestResults({testRecord(true, 4.0, {"a"})});
        rig.pane.flushPendingReads();
        int reads, good, time;
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), (QList<int>{1, 1, 4}));
        QVERIFY(rig.pane.triggerCycleEnded);
        // Another kind: the flush only empties what was pending.
        rig.pane.testMode = 1;
        // In mode 1 the read is counted as it arrives, which makes 2, 2 and 8. A flush that
        // counted the pending read again would give three.
        rig.pane.addTestResults({testRecord(true, 4.0)});
        rig.pane.flushPendingReads();
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), (QList<int>{2, 2, 8}));

        rig.pane.lastResultOk = false;
        rig.pane.addEmptyResult();
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), (QList<int>{3, 2, 8}));
        // Two good reads out of three give 66.67%. The empty result raises the reads alone; the
        // good count and the time stay as they were.
        QCOMPARE(rig.rowTexts(rig.pane.tableModel()->rowCount() - 1),
                 (QStringList{"NG", "/", "/", "66.67%", "/", ""}));
        // The plain pane turns the flag on after an empty result and adds a row, while the
        // extended pane below turns it off and adds none. The flag is set the other way beforehand
        // in both, so that the change shows.
        QVERIFY(rig.pane.lastResultOk);

        Rig<ResultOutputTestExWidget> ex;
        ex.pane.lastResultOk = true;
        ex.pane.addEmptyResult();
        ex.pane.counters(reads, good, time);
        QCOMPARE(reads, 1);
        QCOMPARE(ex.pane.tableModel()->rowCount(), 0);
        QVERIFY(!ex.pane.lastResultOk);

        // clear drops counters and rows, not a running cycle.
        rig.pane.testMode = 4;
        rig.pane.addTestResults({testRecord(true, 6.0, {"a"})});
        // The counters of 3, 2 and 8 go, but the 6 ms decode still waits for its end record. Once
        // that arrives, the cycle counts as the first one after the clear: 1, 1 and 6.
        rig.pane.clear();
        rig.pane.addTestResults({endRecord()});
        rig.pane.counters(reads, good, time);
        QCOMPARE((QList<int>{reads, good, time}), (QList<int>{1, 1, 6}));
    }

    void testRows()
    {
        Rig<ResultOutputTestWidget> rig;
        rig.pane.testMode = 1;
        QList<STRU_TEST_RESULT_INFO> batch;
        for (int i = 0; i < 7; ++i)
            batch << testRecord(true, 3, {"good"});
        STRU_TEST_RESULT_INFO failed = testRecord(false, 0, {"x", "y"});
        batch << failed;
        rig.pane.addTestResults(batch);
        // The rate in a row is the one at the time of that read: the first row stays at 100.00%
        // although a failed read follows. The quality "A" comes from the code, not from the
        // record.
        QCOMPARE(rig.rowTexts(0), (QStringList{"OK", "good", "Code 128", "100.00%", "3", "A"}));
        QCOMPARE(rig.pane.tableModel()->rowCount(), 8); // the failed read is one row, not one per code
        // Seven good reads out of eight are 87.50%. A failed read has no code of its own to show,
        // so its codes "x" and "y" appear nowhere and the quality is the record's "B".
        QCOMPARE(rig.rowTexts(7), (QStringList{"NG", "/", "/", "87.50%", "/", "B"}));
        QCOMPARE(rig.pane.tableModel()->columnCount(), 6);
        QCOMPARE(rig.pane.headSettingsGroup(), QStringLiteral("TestOutputHead"));
    }

    void extendedRows()
    {
        for (bool deviceColumns : {true, false}) {
            ResultOutputTestExWidget pane;
            // Must come before init(), which builds the columns according to this choice. The null
            // pointer means that the pane has no device to ask.
            pane.setDataSource(QPointer<VXDeviceCommand>(), deviceColumns);
            pane.init();
            QCOMPARE(pane.tableModel()->columnCount(), deviceColumns ? 12 : 9);
            STRU_TEST_RESULT_INFO r = testRecord(true, 5, {"one", "two", "three"});
            r.strIP = "127.0.0.2";
            pane.addTestResults({r});
            QCOMPARE(pane.tableModel()->rowCount(), 3);
            QVERIFY(pane.lastResultOk);
            auto cell = [&pane](int row, int c) { return pane.tableModel()->data(pane.tableModel()->index(row, c)).toString(); };
            QCOMPARE(cell(2, 1), QStringLiteral("three"));
            QCOMPARE(cell(2, 0), QStringLiteral("Code 128"));
            // The device columns are three more in front of the quality, 12 in place of 9, which
            // moves it from column 5 to column 8. The cells behind it are counted from this
            // number.
            const int quality = deviceColumns ? 8 : 5;
            // Unlike the plain test pane, this one shows the quality of the record, "B", in the
            // row of each code, although the codes carry "A".
            for (int row = 0; row < 3; ++row)
                QCOMPARE(cell(row, quality), QStringLiteral("B"));
            QCOMPARE(cell(0, 5), deviceColumns ? QStringLiteral("127.0.0.2") : QStringLiteral("B"));
            // The codes have a library number, but its name would have to come from the device.
            // Without one the cell stays empty.
            QCOMPARE(cell(0, quality + 2), QString()); // no device: no library name
            // A failed read: no type, "NG" for empty content, no length, no time.
            STRU_TEST_RESULT_INFO bad = testRecord(false, 0, {""});
            pane.addTestResults({bad});
            QCOMPARE(cell(3, 0), QString());
            QCOMPARE(cell(3, 1), QStringLiteral("NG"));
            QCOMPARE(cell(3, 2), QString());
            QCOMPARE(cell(3, quality + 1), QString());
            QVERIFY(!pane.lastResultOk);
            // A good plain decode (no code list) still shows as a row of its own texts.
            STRU_TEST_RESULT_INFO plain = testRecord(true, 7);
            plain.strData = "PLAIN1";
            plain.strBarcodeTypeDes = "EAN-13";
            plain.strTime = "7";
            pane.addTestResults({plain});
            // Three rows from the first record, one from the failed read and one from this plain
            // decode.
            QCOMPARE(pane.tableModel()->rowCount(), 5);
            QCOMPARE(cell(4, 0), QStringLiteral("EAN-13"));
            QCOMPARE(cell(4, 1), QStringLiteral("PLAIN1"));
            QCOMPARE(cell(4, quality), QStringLiteral("B"));
            QCOMPARE(cell(4, quality + 1), QStringLiteral("7"));
            QVERIFY(pane.lastResultOk);
        }
    }

    // ---- text pane -------------------------------------------------------------------------

    void textPane()
    {
        ResultOutputWidget pane;
        QWidget *bar = pane.initToolBar();
        QCOMPARE(pane.initToolBar(), bar);
        QCOMPARE(bar->findChildren<ToolButtonEx *>().size(), 3);
        // The bytes are GBK and not valid UTF-8, so the pane has to find out the encoding itself;
        // the expected text below holds the same two characters.
        QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
        // The length of 3 is needed, because the array would otherwise end at the NUL. The pane
        // shows that NUL as a space, so the text does not stop at it.
        QList<STRUCT_BARCODE_INFO> first{record(QByteArray("a\0b", 3)), record(gbk), record("third")};
        QList<STRUCT_BARCODE_INFO> second{record("4"), record("5"), record("6")};
        // The invalid record still gets its line "6" in the text. What it changes is lastResultOk,
        // and it comes last because the flag follows the latest record.
        second[2].bValid = false;
        pane.addResults(first);
        pane.addResults(second);
        QVERIFY(!pane.lastResultOk);
        const QString all = pane.textView()->allText();
        QCOMPARE(all, QString::fromUtf8("a b\r\n\xE4\xB8\xAD\xE6\x96\x87\r\nthird\r\n4\r\n5\r\n6\r\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath("results.txt");
        for (int i = 0; i < 2; ++i) { // a second export replaces the file
            MainFrame::clearToastCalls();
            VXUIHelper::setDialogHook([path](const QString &, const QString &) { return QStringList{path}; });
            bar->findChild<ToolButtonEx *>("btnReport")->click();
            VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
            QCOMPARE(MainFrame::toastCalls().value(0).text, VXI18nUtil::translate("#IDS_ExportExcel_Success"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is exactly the shown text in UTF-8, with no byte order mark and no changed line
        // ends. As the loop wrote it twice, an export that appended would be twice as long.
        QCOMPARE(f.readAll(), all.toUtf8());

        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MainFrame::clearToastCalls();
        const QString bad = dir.filePath("file/results.txt");
        VXUIHelper::setDialogHook([bad](const QString &, const QString &) { return QStringList{bad}; });
        pane.exportText();
        VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
        QCOMPARE(MainFrame::toastCalls().value(0).text, VXI18nUtil::translate("#IDS_ExportExcel_Failed"));
        // As in the network pane, the chosen folder is remembered although the write failed.
        QCOMPARE(VXSettings::instance()->value("dir", "output_export").toString(), dir.filePath("file"));

        bar->findChild<ToolButtonEx *>("btnCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), all);
        QSignalSpy cleared(&pane, &ResultOutputBaseWidget::btnClearCliked);
        pane.clear();
        // clear() called from code stays silent; the signal comes from the button alone. A
        // listener that answers the signal by calling clear() therefore does not set it off again.
        QCOMPARE(cleared.count(), 0);
        pane.addResults({record("x")});
        bar->findChild<ToolButtonEx *>("btnClear")->click();
        QCOMPARE(cleared.count(), 1);
        bar->findChild<ToolButtonEx *>("btnCopy")->click();
        // With the pane empty, the copy replaces the earlier text on the clipboard by an empty
        // one.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        delete bar;
        pane.toolBar = nullptr;
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the generated .moc file has to be included
// after it, or the test's slots would have no meta object to be found through.
VX_BARCODE_TEST_MAIN(TstResultPanes)
#include "tst_resultpanes.moc"
