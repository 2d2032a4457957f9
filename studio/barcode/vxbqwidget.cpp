/*
 * Shows the print quality grades of a barcode as a table with an overall grade, and exports them
 * as a PDF report. setResults() keeps copies of the three grade sets and calls refresh(), which
 * picks the set to show and hands its rows to fill(). An overall grade of -1 marks a set that has
 * no result. The export runs from the button through exportReport() and writeReport() to
 * drawReport(), which reads its parameter rows back from the table, so the paper repeats what is
 * on screen. m_is1D, set by refresh(), keeps the selectors and the report's standard in step.
 */
#include "vxbqwidget.h"

#include "barcodelogging.h"
#include "comboboxex.h"
#include "toolbuttonex.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextLayout>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// Background of the first column, which serves as the row headings while the real headers are
// hidden.
const QColor kHeadColor(227, 227, 227);
} // namespace

VXBQWidget::VXBQWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VXBQWidget"));
    setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_oneD = new ComboBoxEx(this);
    m_oneD->setObjectName(QStringLiteral("oneDSelector"));
    m_oneD->addItem(QStringLiteral("ISO/IEC 15416"), 0);
    m_twoD = new ComboBoxEx(this);
    m_twoD->setObjectName(QStringLiteral("twoDSelector"));
    m_twoD->addItem(QStringLiteral("ISO/IEC 15415"), 0);
    // The item data, not the position or the text, decides elsewhere: 1 stands for this standard
    // in refresh(), in reportStandard() and in the signal, 0 for the other one.
    m_twoD->addItem(QStringLiteral("ISO/IEC TR 29158(AIM DPM-1-2006)"), 1);
    m_gradeLabel = new QLabel(this);
    m_gradeLabel->setObjectName(QStringLiteral("gradeLabel"));
    m_gradeLabel->setMinimumSize(40, 40);
    m_gradeLabel->setAlignment(Qt::AlignCenter);
    m_report = new ToolButtonEx(this);
    m_report->setObjectName(QStringLiteral("reportButton"));
    m_report->setFixedSize(24, 24);
    m_report->setIconSize(QSize(24, 24));
    m_report->setStyleSheet(
        QStringLiteral("ToolButtonEx{background:transparent; border:0px solid #FFFFFF; border-radius:3px;}"));
    m_report->setNormalIcon(QStringLiteral(":/res/output/report0.png"));
    m_report->setHoverIcon(QStringLiteral(":/res/output/report1.png"));
    m_report->setCheckedIcon(QStringLiteral(":/res/output/report1.png"));
    m_report->setDisabledIcon(QStringLiteral(":/res/output/report0.png"));
    m_report->setToolTip(tr_("#IDS_GenerateReport"));
    // Two equal expanding spacers, here and behind the label, keep the grade centred in the space
    // the selectors and the button leave.
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_gradeLabel);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    top->addWidget(m_oneD);
    top->addWidget(m_twoD);
    top->addWidget(m_report);
    v->addLayout(top);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("gradeTable"));
    m_table->setColumnCount(3);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setSortingEnabled(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setMinimumSectionSize(80);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must follow the call without a column, which sets the mode of every section and would undo
    // the stretch. The column count has to be set before both, as a mode can only be given to an
    // existing section.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->setMinimumWidth(100);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget {background-color: #F0F0F0;gridline-color: #CCCCCC;border: 1px solid #CCCCCC;border-radius: 4px;}"
        "QHeaderView::section {background-color: #E3E3E3;color: #8d8d8d;padding: 4px;border: 1px solid #CCCCCC;min-height: 25px;}"));
    v->addWidget(m_table);

    // Connected after the items were added, so that filling the selector does not trigger
    // refresh() while the widget is still being built. The table is switched before the signal
    // goes out, so receivers find the new rows in place.
    connect(m_twoD, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        refresh();
        emit onSignalShowBQ29158(m_twoD->currentData().toInt() == 1);
    });
    connect(m_report, &QToolButton::clicked, this, &VXBQWidget::exportReport);
    // Nothing known yet: the linear rows with "-", no report.
    m_report->hide();
    m_twoD->hide();
    fill({{"#ID_FRDTEXT_DEC", -1}, {"#ID_FRDTEXT_ISO15416_EDEG", -1}, {"#ID_FRDTEXT_SC", -1},
              {"#ID_FRDTEXT_MR", -1}, {"#ID_FRDTEXT_ISO15416_MINE", -1}, {"#ID_FRDTEXT_MOD", -1},
              {"#ID_FRDTEXT_ISO15416_QZ", -1}, {"#ID_FRDTEXT_ISO15416_DCE", -1}, {"#ID_FRDTEXT_ISO15416_DEF", -1}},
         -1);
}

VXBQWidget::~VXBQWidget()
{
    qCDebug(lcBarcode) << "VXBQWidget::~VXBQWidget";
}

// Green is kept for the top grade 4; grades 0 to 3 share yellow, and a negative grade, meaning
// none, gets a light grey.
QColor VXBQWidget::gradeColor(int grade)
{
    if (grade < 0)
        return QColor(240, 240, 240);
    if (grade == 4)
        return QColor(0, 255, 0);
    return QColor(255, 255, 0);
}

// The members are replaced before refresh() reads them. The user's choice of 2D standard is left
// as it is, so a new result appears under the standard selected last.
void VXBQWidget::setResults(const STRUCT_BQ &bq, const QString &barcodeText, const QString &barcodeType)
{
    m_bq29158 = bq.stru29158;
    m_bq15416 = bq.stru15416;
    m_bq15415 = bq.stru15415;
    // The time of this call is kept as text, so a report exported later still names the moment the
    // result arrived.
    m_gradeTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_barcodeText = barcodeText;
    m_barcodeType = barcodeType;
    refresh();
}

// Creates an item on the first use of a cell and reuses it afterwards. setItem() hands the item to
// the table, which deletes it.
void VXBQWidget::setCell(int row, int column, const QString &text, const QColor &background)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, column, item);
    }
    item->setText(text);
    item->setForeground(Qt::black);
    item->setBackground(background);
}

void VXBQWidget::fill(const QVector<Row> &rows, int overall)
{
    // Shrinking deletes the surplus rows with their items; growing adds rows without items, which
    // setCell() then supplies. Going from the 9 linear rows to the 13 of ISO/IEC TR 29158 creates
    // items for 4 rows.
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const int g = rows[r].grade;
        const QColor c = gradeColor(g);
        setCell(r, 0, tr_(rows[r].key), kHeadColor);
        setCell(r, 1, gradeLetter(g), c);
        // A grade of 3 shows as "3" on yellow, a grade of -1 as "-" on grey.
        setCell(r, 2, g < 0 ? QStringLiteral("-") : QString::number(g), c);
    }
    const QColor c = gradeColor(overall);
    m_gradeLabel->setText(QStringLiteral("<b>%1</b>").arg(gradeLetter(overall)));
    // The colour goes into the style sheet as hex text, #00FF00 for grade 4. Setting the label's
    // own sheet also gives it the 30px font in place of the widget's 14px.
    m_gradeLabel->setStyleSheet(QStringLiteral("QLabel { background-color: %1; font-size:30px;}")
                                    .arg(c.name(QColor::HexRgb).toUpper()));
}

void VXBQWidget::refresh()
{
    m_report->setVisible(m_bq15416.cALL != -1 || m_bq15415.cALL != -1 || m_bq29158.cALL != -1);
    // A linear grade goes first: when it is present, the 2D sets and the selector are not looked
    // at.
    if (m_bq15416.cALL != -1) {
        m_is1D = true;
        const STRUCT_BQ15416 &b = m_bq15416;
        fill({{"#ID_FRDTEXT_DEC", b.cDEC}, {"#ID_FRDTEXT_ISO15416_EDEG", b.cEDGE}, {"#ID_FRDTEXT_SC", b.cSC},
              {"#ID_FRDTEXT_MR", b.cMINR}, {"#ID_FRDTEXT_ISO15416_MINE", b.cMINE}, {"#ID_FRDTEXT_MOD", b.cMOD},
              {"#ID_FRDTEXT_ISO15416_QZ", b.cQZ}, {"#ID_FRDTEXT_ISO15416_DCE", b.cDCE},
              {"#ID_FRDTEXT_ISO15416_DEF", b.cDEF}},
             b.cALL);
    } else {
        m_is1D = false;
        const int pick = m_twoD->currentData().toInt();
        if (pick == 1 && m_bq29158.cALL != -1) {
            const STRUCT_BQ29158 &b = m_bq29158;
            fill({{"#ID_FRDTEXT_DEC", b.cDEC}, {"#ID_FRDTEXT_ISO29158_CC", b.cCC}, {"#ID_FRDTEXT_ISO29158_CM", b.cCM},
                  {"#ID_FRDTEXT_RM", b.cRM}, {"#ID_FRDTEXT_FPD", b.cFPD}, {"#ID_FRDTEXT_FID", b.cFID},
                  {"#ID_FRDTEXT_VID", b.cVID}, {"#ID_FRDTEXT_AN", b.cAN}, {"#ID_FRDTEXT_GN", b.cGN},
                  {"#ID_FRDTEXT_UEC", b.cUEC}, {"#ID_FRDTEXT_PGH", b.cPGH}, {"#ID_FRDTEXT_PGV", b.cPGV},
                  {"#ID_FRDTEXT_MR", b.cMR}},
                 b.cALL);
        } else if (pick == 0 && m_bq15415.cALL != -1) {
            const STRUCT_BQ15415 &b = m_bq15415;
            fill({{"#ID_FRDTEXT_DEC", b.cDEC}, {"#ID_FRDTEXT_SC", b.cSC}, {"#ID_FRDTEXT_MOD", b.cMOD},
                  {"#ID_FRDTEXT_RM", b.cRM}, {"#ID_FRDTEXT_FPD", b.cFPD}, {"#ID_FRDTEXT_FID", b.cFID},
                  {"#ID_FRDTEXT_VID", b.cVID}, {"#ID_FRDTEXT_AN", b.cAN}, {"#ID_FRDTEXT_GN", b.cGN},
                  {"#ID_FRDTEXT_UEC", b.cUEC}, {"#ID_FRDTEXT_PGH", b.cPGH}, {"#ID_FRDTEXT_PGV", b.cPGV}},
                 b.cALL);
        }
    }
    // One selector is visible at a time, the one for the kind of code shown. The linear one has a
    // single entry and so merely names the standard.
    m_oneD->setVisible(m_is1D);
    m_twoD->setVisible(!m_is1D);
}

// Starts in the folder of the last export, or in the documents folder when none is stored, and
// reports the outcome in a short message.
void VXBQWidget::exportReport()
{
    const QString group = QStringLiteral("output_export");
    const QString start = VXSettings::instance()
                              ->value(QStringLiteral("dir"), group,
                                      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .toString();
    const QStringList files = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_SaveAsPdf"),
                                                         QStringLiteral("pdf (*.pdf)"), this, start);
    // Anything but exactly one path, such as the empty list of a cancelled dialog, ends the export
    // without a message.
    if (files.size() != 1)
        return;
    QString path = files.first();
    // "grades" becomes "grades.pdf"; a name that already has a suffix is left as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    VXNotifier::showWaitting(tr_("#IDS_FileSaving"), QString());
    const bool ok = writeReport(path);
    // The waiting notice is closed whether or not the report was written, and before the message
    // with the result appears.
    VXNotifier::closeWaitting();
    VXNotifier::toast(tr_(ok ? "#IDS_ExportExcel_Success" : "#IDS_ExportExcel_Failed"), 3000);
    VXSettings::instance()->setValue(QStringLiteral("dir"), QFileInfo(path).absolutePath(), group);
}

// Follows the same choice as refresh(): m_is1D first, then the selector's item data. The caller
// gets the standard's name for the headings and the letter of its overall grade.
void VXBQWidget::reportStandard(QString &standard, QString &letter) const
{
    if (m_is1D) {
        standard = QStringLiteral("ISO/IEC 15416");
        letter = gradeLetter(m_bq15416.cALL);
    } else if (m_twoD->currentData().toInt() == 1) {
        standard = QStringLiteral("ISO/IEC TR 29158");
        letter = gradeLetter(m_bq29158.cALL);
    } else {
        standard = QStringLiteral("ISO/IEC 15415");
        letter = gradeLetter(m_bq15415.cALL);
    }
}

bool VXBQWidget::writeReport(const QString &path)
{
    // Through a save file: a report that cannot be finished leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // drawReport() lays out in pixels, so the resolution fixes the real size of its numbers.
        // At 96 dpi an A4 page less the 20 point margins leaves roughly 740 x 1069 pixels.
        writer.setResolution(96);
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Point);
        QPainter p;
        if (!p.begin(&writer)) {
            file.cancelWriting();
            return false;
        }
        p.setFont(font());
        drawn = drawReport(p, writer);
        // Ending the painter writes the rest of the document to the file, which has to happen
        // before commit().
        p.end();
    }
    if (!drawn) {
        file.cancelWriting();
        return false;
    }
    // Moves the finished file to its final name, replacing an older one. It also returns false
    // when an earlier write failed, so errors during drawing surface here.
    return file.commit();
}

// Draws from top to bottom with y as the running position, which the helpers below move on.
// Returns false when a new page cannot be started; the caller then drops the file.
bool VXBQWidget::drawReport(QPainter &p, QPdfWriter &writer)
{
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    const int W = area.width();
    const int H = area.height();
    const int h = p.fontMetrics().height() + 10;
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(pen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int y = 20;
    // Where the frame begins on the current page; sideBars() draws from here down to y.
    int top = 20;
    auto bar = [&](const QString &text) {
        const QRect r(10, y, W - 20, h);
        p.fillRect(r, Qt::black);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
        // Back to the black pen, as the rows that follow draw their text with whatever pen is set.
        p.setPen(pen);
        y += h;
    };
    auto row = [&](const QString &left, const QString &right) {
        p.drawText(QRect(20, y, 300, h), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRect(310, y, W - 340, h), Qt::AlignLeft | Qt::AlignVCenter, right);
        y += h;
    };
    // Needs the final y of the page, so it is called after the page's content, either at a page
    // break or at the end.
    auto sideBars = [&] {
        p.fillRect(QRect(9, top, 2, y - top), Qt::black);
        p.fillRect(QRect(W - 11, top, 2, y - top), Qt::black);
    };
    auto breakPage = [&]() -> bool {
        // The old page's frame has to be finished first, as nothing more can be drawn on a page
        // once the next has begun.
        sideBars();
        if (!writer.newPage())
            return false;
        y = 20;
        top = 20;
        return true;
    };
    QString standard, letter;
    reportStandard(standard, letter);
    bar(tr_("#ID_BQ_GradeResult"));
    row(tr_("#ID_BQ_GradeCriteria"), tr_("#ID_BQ_OverallGrade"));
    row(standard, letter);
    bar(standard);
    row(tr_("#ID_BQ_QualityParameters"), tr_("#ID_BQ_Score"));
    // These rows need no page check: with the longest table of 13 rows, the bars and rows up to
    // the next heading take 19 row heights. At h = 27 that ends at y = 533, about half way down
    // the page.
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem *a = m_table->item(r, 0);
        const QTableWidgetItem *b = m_table->item(r, 1);
        row(a ? a->text() : QString(), b ? b->text() : QString());
    }
    bar(tr_("#ID_BQ_CodeAttribute"));

    // The decoded data wraps at the right cell's width and goes on over page breaks.
    p.drawText(QRect(20, y, 300, h), Qt::AlignLeft | Qt::AlignVCenter, tr_("#ID_BQ_DecodingResult"));
    const int textWidth = W - 340;
    // Given the writer as its device, the layout measures text with the PDF's resolution and not
    // the screen's, so lines break where they are drawn.
    QTextLayout layout(m_barcodeText, p.font(), &writer);
    QTextOption option;
    // Barcode data may be one long run without spaces; such a run is broken anywhere rather than
    // overflow the cell.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QVector<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next createLine(), since it settles how much text
        // this line takes and where the next one starts.
        line.setLineWidth(textWidth);
        lines.append(line);
    }
    layout.endLayout();
    if (lines.isEmpty()) {
        // The label was drawn without moving y, so its row height is added here when there is no
        // data line to do it.
        y += h;
    } else {
        for (QTextLine &line : lines) {
            const int lineHeight = qMax(h, int(line.height()) + 10);
            // With H = 1069, a line of height 27 at y = 1040 would end at 1067, beyond the limit
            // of 1059, and so moves to y = 20 on a new page.
            if (y + lineHeight > H - 10 && !breakPage())
                return false;
            // draw() adds the line's own position to the given point; subtracting line.y() cancels
            // that, so y alone places the line. The rest centres it in its row.
            line.draw(&p, QPointF(310, y + (lineHeight - line.height()) / 2 - line.y()));
            y += lineHeight;
        }
    }
    // Room for both closing rows is checked at once, so they stay together on one page.
    if (y + 2 * h > H - 10 && !breakPage())
        return false;
    row(tr_("#ID_BQ_CodeType"), m_barcodeType);
    row(tr_("#ID_BQ_DecodingTime"), m_gradeTime);
    sideBars();
    // Closes the frame: from x = 10 the width W - 19 reaches W - 9, the outer edge of the right
    // side bar.
    p.fillRect(QRect(10, y, W - 19, 2), Qt::black);
    return true;
}
