// The quick-settings page itself: what it builds for the fake reader and the offline sample,
// binding, the small-screen switch (offscreen's 800 x 600) and the large layout (under Xvfb),
// the statistics reply, local decodes, and the edit frame's close cancelled after stopBusy.

#include "quicktest.h"
#include "quickselflearning.h"
#include "vxdevicecommand.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxscreenaudit.h"

#include "bcodepropertywidget.h"
#include "../common/modalanswers.h"
#include "vxdatastreamparser.h"
#include "vxdevicequeue.h"

#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

using namespace qstest;

namespace {
QStringList toolNames(QuickSettingsWidget *q)
{
    QStringList names;
    for (ToolButtonIconAndArrow *b : q->toolButtons())
        names << b->objectName();
    return names;
}

QStringList tabTitles(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

QByteArray statisticsReply(const QByteArray &value)
{
    return QByteArray("\x02\x01") + "0000@DBGCNT" + value + "\x06;\x03";
}
} // namespace

class TstQuickSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { bctest::registerControls(); }

    void pageOnFakeReader()
    {
        QuickFixture f;
        QVERIFY(f.start());
        QuickSettingsWidget *q = f.quick;
        QCOMPARE(toolNames(q), (QStringList{"Id_Tool_Monitor", "Id_Tool_AutoFocus", "Id_Tool_SelfLearning",
                                            "Id_Tool_TestEx", "Id_Tool_Trigger"}));
        for (ToolButtonIconAndArrow *b : q->toolButtons()) {
            QCOMPARE(b->size(), QSize(248, 80));
            QVERIFY(!b->text().startsWith("#IDS_"));
        }
        // Result panes: output, performance (the reader counts), extended test pane.
        QCOMPARE(tabTitles(q->resultTabs()),
                 (QStringList{tr_("#IDS_ResultOutput"), tr_("#IDS_PerfAnalysis"), tr_("#IDS_TestResult")}));
        QVERIFY(qobject_cast<ResultOutputTestExWidget *>(q->testPane()));
        QVERIFY(qobject_cast<ResultOutputNetWidget *>(q->outputPane()));
        QVERIFY(q->propertyTabs()->indexOf(q->globalContainer()) >= 0);
        // The chooser: the settings in force first, then the libraries by id.
        QCOMPARE(q->configLibChooser()->itemData(0).toInt(), 255);
        QCOMPARE(
            q->configLibChooser()->count(), 1 + f.device.command()->journal().configLibCount());
        QCOMPARE(q->selfLearning()->ranges(),
            f.device.command()->values().getOriginalValueString("ATLSTP"));
        // The same connector binds at once and rebuilds nothing.
        ToolButtonIconAndArrow *first = q->toolButtons().first();
        QVERIFY(q->init(f.device.connector()));
        QCOMPARE(q->toolButtons().first(), first);
        // A second init without change keeps the tools; close drops the links.
        QVERIFY(q->close(QVariant()));
        QVERIFY(!q->isBusy());
    }

    void offlineSample()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        BCodeEditFrame frame;
        QVERIFY(frame.init(device.deviceId(), QVariant()));
        QuickSettingsWidget *q = frame.quickPage();
        QVERIFY(q);
        // Offline: live image only, no runs, no image view.
        QVERIFY(toolNames(q).size() == 1);
        QVERIFY(q->imageView()->isHidden());
        QVERIFY(q->propertyTabs()->count() >= 1);
        // The sample's exposure settings on the first tab, no placeholder over them.
        QCOMPARE(q->propertyTabs()->widget(0), q->currentSettingsContainer());
        for (const char *cmd : {"IMGEXP", "IMGGAN", "ILLENA"})
            QVERIFY2(q->currentSettingsPage()->findControl(cmd), cmd);
        QLabel *empty = q->currentSettingsPlaceholder();
        QVERIFY(empty->isHidden() && !q->currentSettingsPage()->isHidden());
        // A page left with no tab to show: the placeholder, translated, in its place.
        q->currentSettingsPage()->removeAll();
        QVERIFY(!empty->isHidden() && q->currentSettingsPage()->isHidden());
        QCOMPARE(empty->text(), tr_("#IDS_NoCurrentSettings"));
        QVERIFY(!empty->text().startsWith('#') && !empty->text().startsWith("IDS_"));
        // As the user sees it: build/screenshots/quicksettings-empty.png.
        frame.resize(1200, 700);
        frame.show();
        QCoreApplication::processEvents();
        const QString shots = QStringLiteral(VX_BINARY_DIR "/screenshots");
        QDir().mkpath(shots);
        QVERIFY(vxtest::shootScreen(&frame, "quicksettings-empty"));
        // Bound again, the page comes back.
        q->enter(QVariant());
        QVERIFY(empty->isHidden() && !q->currentSettingsPage()->isHidden());
    }

    void smallScreenSwitch()
    {
        if (MainFrame::isScreenLargerThan(1024, 768))
            QSKIP("a large screen: see largeLayout");
        QuickFixture f;
        QVERIFY(f.start());
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QWidget *view = f.quick->findChild<QWidget *>("widgetView");
        QWidget *property = f.quick->findChild<QWidget *>("widgetProperty");
        auto *expand = f.quick->findChild<QPushButton *>("btnExpand");
        QVERIFY(view && property && expand);
        QVERIFY(!view->isVisible());
        QVERIFY(property->isVisible());
        QVERIFY(expand->isVisible());
        expand->click();
        QVERIFY(view->isVisible());
        QVERIFY(!property->isVisible());
        expand->click();
        QVERIFY(!view->isVisible());
        QVERIFY(property->isVisible());
    }

    void largeLayout()
    {
        if (!MainFrame::isScreenLargerThan(1024, 768))
            QSKIP("offscreen's screen is 800 x 600: run under Xvfb");
        QuickFixture f;
        QVERIFY(f.start());
        f.frame->resize(1500, 900);
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QWidget *view = f.quick->findChild<QWidget *>("widgetView");
        QVERIFY(view->isVisible());
        QVERIFY(f.quick->findChild<QWidget *>("widgetProperty")->isVisible());
        QVERIFY(!f.quick->findChild<QWidget *>("widgetToolbox")->isVisible());
        QCOMPARE(f.quick->findChild<QWidget *>("widgetLeft")->width(), 280);
        // Image above the result panes.
        auto *splitter = f.quick->findChild<QSplitter *>("splitter");
        QVERIFY(splitter->widget(0)->geometry().bottom() < splitter->widget(1)->geometry().top());
    }

    void statistics_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("total");
        QTest::newRow("counts") << statisticsReply("25N24M240T") << "25";
        QTest::newRow("no time") << statisticsReply("25N24M") << "0";
        QTest::newRow("not numbers") << statisticsReply("xN4M1T") << "0";
        QTest::newRow("empty") << QByteArray() << "0";
    }
    void statistics()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, total);
        QuickFixture f;
        QVERIFY(f.start());
        f.quick->onSlotResultGetStatistics(reply);
        QCOMPARE(f.perfCell(0), total);
    }

    void localDecode()
    {
        QuickFixture f;
        QVERIFY(f.start());
        emit f.quick->imageView()->decodeResult("/tmp/a.bmp", false, QByteArray(), 0);
        emit f.quick->imageView()->decodeResult("/tmp/b.bmp", true, "DATA42", 12);
        const QStringList lines = f.quick->outputPane()->lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).contains("/tmp/a.bmp\r\nDecode Fail!!!"), qPrintable(lines.at(0)));
        // Type, data, length, then PPM, IP, MAC, serial number and quality empty, the time, no library or AI.
        QCOMPARE(lines.at(1), QString("/tmp/b.bmp\tDATA42\t6\t\t\t\t\t\t12\t\t"));
    }

    // The main window stops the command thread before it asks the frame; a cancelled save
    // list keeps the studio open, and its changes must still reach the reader.
    void cancelledCloseKeepsThread()
    {
        QuickFixture f;
        QVERIFY(f.start());
        emit f.tool("Id_Tool_Monitor")->clickedButton(true);
        QVERIFY(f.quick->isMonitoring());
        ChangedCmdInfo edit;
        edit.cmd = QStringLiteral("BEPVOL");
        edit.value = QStringLiteral("2");
        f.device.command()->journal().addChangedCmd(edit);
        QVERIFY(f.frame->isBusy());
        QVERIFY(f.frame->stopBusy());
        {
            ModalAnswers cancel({ModalAnswers::click("btnCancel")});
            QVERIFY(!f.frame->canClose());
        }
        f.device.clearFrames();
        f.device.command()->queue().queueCmds(QStringLiteral("BEPVOL"), "3", QLatin1Char('#'), 0, VXRequestHandler());
        QVERIFY(DeviceFixture::waitFor([&] { return f.sent().contains("BEPVOL"); }));
    }
};

VX_BARCODE_TEST_MAIN(TstQuickSettings)
#include "tst_quicksettings.moc"
