// Screenshots of the result panes with realistic rows: the network pane (50 rows), the test
// pane mid-test, the text pane and the column chooser.

#include "resultpanetest.h"
#include "vxscreenaudit.h"

#include "lazyplaintextedit.h"
#include "vxi18nutil.h"
#include "vxresources.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace rptest;

namespace {
QString shotDir()
{
    const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
    QDir().mkpath(d);
    return d;
}

// The pane as the quick page shows it: a tab with the pane's tool bar at the top right.
struct Frame
{
    QWidget root;
    QTabWidget *tabs = nullptr;
    // The pane must be made with new and have no other owner: addTab hands it to the tab widget,
    // and root, a plain member, deletes its whole widget tree when the frame goes out of scope.
    // The tool bar ends up under root in the same way once its layout joins v.
    Frame(ResultOutputBaseWidget *pane, const QString &tab)
    {
        root.resize(1100, 560);
        root.setStyleSheet(QStringLiteral("background:#f0f0f0;"));
        auto *v = new QVBoxLayout(&root);
        auto *top = new QHBoxLayout;
        top->addStretch();
        top->addWidget(pane->initToolBar());
        v->addLayout(top);
        tabs = new QTabWidget(&root);
        tabs->addTab(pane, tab);
        v->addWidget(tabs);
    }
};

// Texts and types are paired by index, so both arrays must keep five entries in the same order.
// The figures depend only on i, which keeps pictures comparable between runs: record 4 gets time 8
// + 28 % 23 = 13, PPM 3.50 and quality B.
QList<STRUCT_BARCODE_INFO> demoRecords(int n)
{
    static const char *texts[] = {"https://quorbix.example/lot/A-2291", "4006381333931", "(01)09501101530003(17)270630(10)L42",
                                  "PN-88213-07 REV C", "SN2026120417"};
    static const char *types[] = {"QR Code", "EAN-13", "GS1-128", "Code 128", "Data Matrix"};
    QList<STRUCT_BARCODE_INFO> out;
    for (int i = 0; i < n; ++i) {
        STRUCT_BARCODE_INFO r = record(QByteArray(texts[i % 5]), QLatin1String(types[i % 5]));
        r.strTime = QString::number(8 + (i * 7) % 23);
        r.strPPM = QString::number(3.5 + (i % 4) * 0.25, 'f', 2);
        r.strQuality = QStringLiteral("ABCAB").mid(i % 5, 1);
        // Records 10, 21, 32 and 43 become failed reads, so 50 rows hold four and 30 rows hold
        // two. They keep the time, PPM and quality set above.
        if (i % 11 == 10) {
            r.baData = "NoRead";
            r.strBarcodeTypeDes = QStringLiteral("Unknown");
            r.bValid = false;
        }
        out << r;
    }
    return out;
}
} // namespace

// The two network pane tests share the stored "head" value, so each writes it before making its
// pane and does not depend on what ran earlier.
class TstResultPaneScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vxInitResources(); }

    void resultPane()
    {
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
        auto *pane = new ResultOutputNetWidget;
        pane->init();
        Frame f(pane, VXI18nUtil::translate(QStringLiteral("#IDS_ResultOutput")));
        pane->addResults(demoRecords(50));
        f.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.root));
        // An invalid index has row -1 and an unscrolled table gives 0, so both fail here. The
        // check is retried because scrolling may need further turns of the event loop.
        QTRY_VERIFY(pane->tableView()->indexAt(QPoint(5, 5)).row() > 0); // scrolled to the newest rows
        QCOMPARE(pane->tableModel()->rowCount(), 50);
        // This second initToolBar() call has to return the bar already placed in the frame; a
        // newly made one would not be visible and the next check would fail.
        auto *copy = pane->initToolBar()->findChild<QToolButton *>("btnCopy");
        QVERIFY(copy && copy->isVisible());
        QVERIFY2(!copy->icon().pixmap(24, 24).isNull(), "the copy icon is missing");
        QVERIFY(vxtest::shootScreen(&f.root, "resultpane"));
    }

    void testPane()
    {
        auto *pane = new ResultOutputTestWidget;
        pane->init();
        Frame f(pane, VXI18nUtil::translate(QStringLiteral("#IDS_TestResult")));
        QList<STRU_TEST_RESULT_INFO> batch;
        for (int i = 0; i < 24; ++i) {
            STRU_TEST_RESULT_INFO r;
            // Results 8 and 17 fail out of the 24; they carry no quality and an empty barcode
            // list.
            r.bResult = i % 9 != 8;
            r.dTime = 9.5 + (i % 5);
            r.strQuality = r.bResult ? QStringLiteral("A") : QString();
            if (r.bResult) {
                STRU_TEST_MUL_BARCODE_INFO c;
                c.strData = QStringLiteral("(01)09501101530003(21)%1").arg(7000 + i);
                c.strBarcodeTypeDes = QStringLiteral("GS1 DataMatrix");
                c.strTime = QString::number(r.dTime, 'f', 1);
                c.strQuality = QStringLiteral("A");
                r.lstBarcodes << c;
            }
            batch << r;
        }
        pane->addTestResults(batch);
        f.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.root));
        // Runs the event loop so that pending layout and painting are done before the picture is
        // taken.
        QTest::qWait(60);
        QVERIFY(vxtest::shootScreen(&f.root, "testpane"));
    }

    void textPane()
    {
        auto *pane = new ResultOutputWidget;
        Frame f(pane, VXI18nUtil::translate(QStringLiteral("#IDS_ResultOutput")));
        pane->addResults(demoRecords(30));
        f.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.root));
        QTest::qWait(60);
        // The demo texts hold no line breaks, so 30 records must give exactly 30 line ends, failed
        // reads included.
        QVERIFY(pane->textView()->allText().count("\r\n") == 30);
        QVERIFY(vxtest::shootScreen(&f.root, "textpane"));
    }

    void columnChooser()
    {
        // Eleven flags as in resultPane, with the third and eighth at 0, so the picture shows a
        // mixed choice.
        VXSettings::instance()->setValue(QStringLiteral("head"), QStringLiteral("11011110111"),
                                         QStringLiteral("NetOutputHead"));
        ResultOutputNetWidget pane;
        pane.init();
        bool shot = false;
        // Has to be set up before chooseColumns(), which does not return until the dialog closes.
        // The result leaves through shot because a QVERIFY in here would only return from the
        // lambda; shot also stays false if no dialog appears.
        answerModal<SetResultOutputFieldDlg>([&shot](SetResultOutputFieldDlg *dlg) {
            QTest::qWait(50);
            shot = vxtest::shootScreen(dlg, "columnchooser");
            dlg->reject();
        });
        pane.chooseColumns();
        QVERIFY(shot);
        VXSettings::instance()->setValue(QStringLiteral("head"), QString(11, '1'), QStringLiteral("NetOutputHead"));
    }
};

VX_BARCODE_TEST_MAIN(TstResultPaneScreens)
#include "tst_resultpanescreens.moc"
