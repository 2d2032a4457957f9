// The print-quality grade panel: grade letters and colours, which standard shows, the 2D
// switch, and the PDF report read back with pdfinfo and pdftotext, including a report that
// cannot be written (no file left, failure reported) and one that runs over several pages.
#include "../common/barcodetest.h"
#include "vxtr.h"
#include "../common/configlibtest.h"

#include "comboboxex.h"
#include "mainframe.h"
#include "toolbuttonex.h"
#include "vxbqwidget.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxuihelper.h"

#include "vxtestregistry.h"

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace cltest;

namespace {
using VXText::tr_;

// Fills only the ISO 15416 block, so a panel given this result has nothing but linear grades to
// show. The overall grade comes from the argument and is independent of the parameters, which are
// fixed to cover the special cases too: cQZ is -1 (missing) and cDEF is 9 (above the scale).
STRUCT_BQ linear(int all)
{
    STRUCT_BQ bq;
    STRUCT_BQ15416 &b = bq.stru15416;
    b.cALL = all;
    b.cDEC = 4;
    b.cEDGE = 3;
    b.cSC = 2;
    b.cMINR = 1;
    b.cMINE = 0;
    b.cMOD = 4;
    b.cQZ = -1;
    b.cDCE = 4;
    b.cDEF = 9;
    return bq;
}

// A reader's 2D grades: the overall grade is the lowest parameter grade, as the standard has it.
STRUCT_BQ matrix()
{
    // Twelve parameters follow the overall grade, one for each row the panel shows for a 2D
    // result. The lowest of them is 3, equal to cALL; change one below 3 and the agreement check
    // in matrixStandardFollowsTheSwitch fails.
    STRUCT_BQ bq;
    STRUCT_BQ15415 &b = bq.stru15415;
    b.cALL = 3;
    b.cDEC = 4;
    b.cSC = 4;
    b.cMOD = 3;
    b.cRM = 4;
    b.cFPD = 3;
    b.cFID = 4;
    b.cVID = 4;
    b.cAN = 4;
    b.cGN = 3;
    b.cUEC = 4;
    b.cPGH = 4;
    b.cPGV = 3;
    return bq;
}

// Returns standard output only. A null string means that the program did not start, ran longer
// than 20 seconds or ended with a nonzero exit code.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the number after the "Pages:" label: "Pages:   1" loses its first six characters, is
// trimmed to "1" and gives 1. A failed pdfinfo run or output without that label gives -1, which
// satisfies neither the "equals 1" nor the "more than 1" check of the callers.
int pages(const QString &pdf)
{
    const QString info = run("pdfinfo", {pdf});
    for (const QString &line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}
} // namespace

// The tests share one temporary folder and the application-wide toast record and dialog hook. Each
// test builds its own panel, feeds it through setResults and reads the widgets back, so the grades
// of one test do not reach the next.
class TstBQPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this before every test and every data row, so a toast list compared in a test
    // holds only what that test raised.
    void init() { MainFrame::clearToastCalls(); }
    void gradeLetterAndColour_data();
    void gradeLetterAndColour();
    void startsEmptyWithTheLinearRows();
    void linearWinsOverMatrix();
    void matrixStandardFollowsTheSwitch();
    void reportReadBack();
    void longDataRunsOverPages();
    void unwritableTargetLeavesNothing();
    void screenshot();

private:
    // Removed with its contents when the test object goes. The tests write under different names
    // here, so none finds another's file.
    QTemporaryDir m_dir;
};

void TstBQPanel::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    // The second half looks at the exit code alone, so the check does not depend on the version
    // text arriving on standard output.
    QVERIFY(!run("pdfinfo", {"-v"}).isNull() || QProcess::execute("pdfinfo", {"-v"}) == 0);
}

void TstBQPanel::gradeLetterAndColour_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("colour");
    QTest::newRow("4") << 4 << "A" << "#00FF00";
    QTest::newRow("3") << 3 << "B" << "#FFFF00";
    QTest::newRow("2") << 2 << "C" << "#FFFF00";
    QTest::newRow("1") << 1 << "D" << "#FFFF00";
    QTest::newRow("0") << 0 << "F" << "#FFFF00";
    // A value above the scale is not rounded down to 4: it gets the letter and colour of grade 0.
    // Only exactly 4 is green.
    QTest::newRow("above 4") << 9 << "F" << "#FFFF00";
    // Negative values mean "no grade": a dash on grey instead of an F, and -7 is treated like -1.
    QTest::newRow("missing") << -1 << "-" << "#F0F0F0";
    QTest::newRow("negative") << -7 << "-" << "#F0F0F0";
}

void TstBQPanel::gradeLetterAndColour()
{
    QFETCH(int, grade);
    QFETCH(QString, letter);
    QFETCH(QString, colour);
    QCOMPARE(gradeLetter(grade), letter);
    QCOMPARE(VXBQWidget::gradeColor(grade).name().toUpper(), colour);
    // The overall label and both grade cells of a row show the same.
    VXBQWidget panel;
    // For a negative grade the overall grade stays at 2, so that only the first row carries the
    // missing value. With -1 the panel gets cALL 2 and cDEC -1: row 0 must show dashes on grey
    // while the symbol as a whole is graded.
    STRUCT_BQ bq = linear(grade < 0 ? 2 : grade);
    bq.stru15416.cDEC = grade;
    bq.stru15416.cALL = grade < 0 ? 2 : grade;
    panel.setResults(bq, "123", "Code 128");
    QTableWidget *t = panel.gradeTable();
    QCOMPARE(t->item(0, 1)->text(), letter);
    // The number column shows values above the scale as they are (9 stays "9"), but any negative
    // value as a dash, never as "-7".
    QCOMPARE(t->item(0, 2)->text(), grade < 0 ? QString("-") : QString::number(grade));
    QCOMPARE(t->item(0, 1)->background().color().name().toUpper(), colour);
    QCOMPARE(t->item(0, 2)->background().color().name().toUpper(), colour);
    // The name column keeps its own grey whatever the grade is.
    QCOMPARE(t->item(0, 0)->background().color(), QColor(227, 227, 227));
    // Skipped for negative grades, where the label belongs to the overall grade 2 and not to the
    // row's letter.
    if (grade >= 0) {
        QCOMPARE(panel.gradeLabel()->text(), QString("<b>%1</b>").arg(letter));
        QVERIFY(panel.gradeLabel()->styleSheet().contains(colour));
    }
}

void TstBQPanel::startsEmptyWithTheLinearRows()
{
    VXBQWidget panel;
    // A child widget counts as visible only once its window is shown. Without this the two "not
    // visible" checks below would pass for any panel and the "visible" one would fail.
    panel.show();
    QCOMPARE(panel.gradeTable()->rowCount(), 9);
    QCOMPARE(panel.gradeTable()->item(1, 0)->text(), tr_("#ID_FRDTEXT_ISO15416_EDEG"));
    QCOMPARE(panel.gradeTable()->item(1, 1)->text(), QString("-"));
    // Nothing graded yet: no report to ask for.
    QVERIFY(!panel.reportButton()->isVisible());
    QVERIFY(panel.oneDSelector()->isVisible());
    QVERIFY(!panel.twoDSelector()->isVisible());
}

void TstBQPanel::linearWinsOverMatrix()
{
    VXBQWidget panel;
    panel.show();
    STRUCT_BQ bq = matrix();
    // Now both the linear and the matrix block hold grades. Only the 15416 part is copied over, so
    // the matrix grades remain and the panel has to choose.
    bq.stru15416 = linear(4).stru15416;
    panel.setResults(bq, "ABC", "Code 39");
    QVERIFY(panel.isLinear());
    QCOMPARE(panel.gradeTable()->rowCount(), 9);
    QVERIFY(!panel.twoDSelector()->isVisible());
    QVERIFY(panel.reportButton()->isVisible());
    // Defects graded 9: "F", shown as the number it is.
    QCOMPARE(panel.gradeTable()->item(8, 1)->text(), QString("F"));
    QCOMPARE(panel.gradeTable()->item(8, 2)->text(), QString("9"));
}

void TstBQPanel::matrixStandardFollowsTheSwitch()
{
    VXBQWidget panel;
    panel.show();
    // Records each change of the 2D standard; its bool argument is true for 29158 and false for
    // 15415.
    QSignalSpy prefer(&panel, &VXBQWidget::onSignalShowBQ29158);
    panel.setResults(matrix(), "QR data", "QR Code");
    QVERIFY(!panel.isLinear());
    QCOMPARE(panel.gradeTable()->rowCount(), 12);
    QCOMPARE(panel.gradeLabel()->text(), QString("<b>B</b>"));
    // What the panel shows agrees with itself: no parameter below the overall grade, one at it.
    QString lowest = "A";
    // Letters sort from best to worst, so the largest string is the lowest grade. A dash sorts
    // before "A" and would not count as a grade here.
    for (int row = 0; row < 12; ++row)
        lowest = qMax(lowest, panel.gradeTable()->item(row, 1)->text());
    QCOMPARE(lowest, QString("B"));
    // Only TR 29158 grades while 15415 is chosen: the table keeps what it shows.
    STRUCT_BQ dpm;
    // Only the 29158 block is filled. The new result is taken in but not shown while 15415 is
    // selected, so the 12 rows and the "B" of the previous symbol must still stand.
    dpm.stru29158.cALL = 4;
    dpm.stru29158.cMR = 2;
    panel.setResults(dpm, "DPM", "Data Matrix");
    QCOMPARE(panel.gradeTable()->rowCount(), 12);
    QCOMPARE(panel.gradeLabel()->text(), QString("<b>B</b>"));
    // Switching brings up the result passed in before, without another setResults call: cALL 4
    // becomes the "A" of the label and cMR 2 the "C" in the additional thirteenth row.
    panel.twoDSelector()->setCurrentIndex(1);
    QCOMPARE(prefer.count(), 1);
    QCOMPARE(prefer.first().first().toBool(), true);
    QCOMPARE(panel.gradeTable()->rowCount(), 13);
    QCOMPARE(panel.gradeTable()->item(12, 0)->text(), tr_("#ID_FRDTEXT_MR"));
    QCOMPARE(panel.gradeTable()->item(12, 1)->text(), QString("C"));
    QCOMPARE(panel.gradeLabel()->text(), QString("<b>A</b>"));
    panel.twoDSelector()->setCurrentIndex(0);
    QCOMPARE(prefer.last().first().toBool(), false);
}

void TstBQPanel::reportReadBack()
{
    VXBQWidget panel;
    // The panel is never shown here; click() on an enabled button works without a visible window.
    panel.setResults(matrix(), "https://example.invalid/lot/4711", "QR Code");
    const QString path = m_dir.filePath("grades.pdf");
    // Through the report button: the file dialog, the toast, the folder remembered.
    VXUIHelper::setDialogHook([path](const QString &, const QString &) { return QStringList{path}; });
    panel.reportButton()->click();
    // The hook is application-wide, so it is removed before the first comparison: a failed
    // QCOMPARE leaves the function at once and would otherwise hand this path to later tests.
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_ExportExcel_Success")});
    // What is remembered is the folder, not the path of the file.
    QCOMPARE(VXSettings::instance()->value("dir", "output_export").toString(), m_dir.path());
    QCOMPARE(pages(path), 1);
    // The final "-" sends the text to standard output, where run() picks it up; -layout keeps the
    // arrangement of the page.
    const QString text = run("pdftotext", {"-layout", path, "-"});
    for (const QString &expected : {QString("ISO/IEC 15415"), QString("https://example.invalid/lot/4711"),
                                    QString("QR Code"), tr_("#ID_BQ_GradeResult"), tr_("#ID_FRDTEXT_PGV")})
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing in:\n" + text));
}

void TstBQPanel::longDataRunsOverPages()
{
    VXBQWidget panel;
    QString data;
    // Builds about nine thousand characters in 400 distinct pieces, such as "LOT0001-SERIAL-7919
    // ". The counter is padded to four digits, and the blank after each piece gives the text a
    // place to wrap.
    for (int i = 0; i < 400; ++i)
        data += QString("LOT%1-SERIAL-%2 ").arg(i, 4, 10, QChar('0')).arg(i * 7919);
    panel.setResults(linear(3), data, "Code 128");
    const QString path = m_dir.filePath("long.pdf");
    QVERIFY(panel.writeReport(path));
    QVERIFY(pages(path) > 1);
    const QString text = run("pdftotext", {path, "-"});
    // The whole data arrives, the first and the last piece as well as the rows after it.
    QVERIFY(text.contains("LOT0000-SERIAL-0"));
    // The last piece has i = 399 and so ends in 3159681. Finding it shows that the data was not
    // cut at the first page break.
    QVERIFY(text.contains(QString("LOT0399-SERIAL-%1").arg(399 * 7919)));
    QVERIFY(text.contains(tr_("#ID_BQ_DecodingTime")));
}

void TstBQPanel::unwritableTargetLeavesNothing()
{
    VXBQWidget panel;
    panel.setResults(linear(2), "x", "Code 39");
    // The folder of the target is a file.
    const QString blocker = m_dir.filePath("blocker");
    // A plain file in the place of a folder makes the path below it impossible for every user,
    // which a folder without write permission would not do for an administrator.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString path = blocker + "/report.pdf";
    QVERIFY(!panel.writeReport(path));
    QVERIFY(!QFile::exists(path));
    VXUIHelper::setDialogHook([path](const QString &, const QString &) { return QStringList{path}; });
    panel.reportButton()->click();
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_ExportExcel_Failed")});
    // Two files or none from the dialog: nothing happens.
    MainFrame::clearToastCalls();
    // An empty list is what a cancelled dialog yields. The failure toast above was cleared first,
    // so the empty list of toasts at the end speaks for this click alone.
    VXUIHelper::setDialogHook([](const QString &, const QString &) { return QStringList(); });
    panel.reportButton()->click();
    VXUIHelper::setDialogHook(VXUIHelper::DialogHook());
    QVERIFY(bctest::toastTexts().isEmpty());
}

void TstBQPanel::screenshot()
{
    VXBQWidget panel;
    panel.resize(520, 640);
    panel.show();
    // Waits until the window is on screen, so that the shot shows a painted panel.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setResults(matrix(), "QR data", "QR Code");
    // The report button shows its art.
    QVERIFY(QFile::exists(":/res/output/report0.png"));
    QVERIFY(!panel.reportButton()->icon().isNull());
    QVERIFY(saveShot(&panel, "bq.png"));
}

VX_BARCODE_TEST_MAIN(TstBQPanel)
#include "tst_bqpanel.moc"
