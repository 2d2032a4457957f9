// The run view's parts on their own: the result throttle on an injected clock, the count
// message, the performance line, trigger ids and the test count; the image view's decode
// order, verdict mark, statistics, wall numbers, toolbar and image saving; the result pane's
// batching and trimming; the result display tree; the save question and the display settings.
#include "devicefixture.h"
#include "resultdisplaydlg.h"
#include "resultdisplaytree.h"
#include "savechangedtipdlg.h"
#include "visioneditframe.h"
#include "visionimagesettingdlg.h"
#include "visionimageview.h"
#include "visionimageviewprivate.h"
#include "visionimagewall.h"
#include "visionresultoutput.h"
#include "../common/visiontest.h"
#include "visionwallitem.h"
#include "wallimageentry.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxuihelper.h"
#include "vxvisionsettings.h"
#include "resultstatewidgetex.h"
#include "comboboxex.h"
#include "pushbuttonex.h"
#include "togglebutton.h"
#include "colorpickerbutton.h"

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextBlock>
#include <QTreeWidgetItem>

namespace {

using visiontest::pushFrame;

// Builds one result payload. The counters add up to the total the frame reports, so result(i) with
// no NG comes back as total i and serves as the result's own number in the throttle tests.
QByteArray result(int ok, int ng = 0, const QByteArray &image = QByteArray())
{
    QByteArray p;
    VXUIHelper::appendLengthPrefixedField(
        p, "JsonResult",
        QStringLiteral("{\"CountMsg\":{\"CurStat\":1,\"TotalOK\":%1,\"TotalNG\":%2}}").arg(ok).arg(ng).toUtf8());
    // With no image the field is left out altogether, not added empty; perfLogLine() relies on
    // this for hasOutputImg=0.
    if (!image.isEmpty())
        VXUIHelper::appendLengthPrefixedField(p, "OutputImg", image);
    return p;
}

// Encodes a picture in memory. Noise overwrites every third pixel of a row with a fixed pattern:
// such a picture compresses badly and takes longer to decode, yet is the same on every run.
QByteArray png(const QSize &size, QColor colour, bool noise = false)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    if (noise)
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); x += 3)
                img.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 13) & 255));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Calls the receiving slot by name through the meta-object. The direct connection runs it before
// push() returns, so the frame reads the injected clock at the value the test has just set.
void push(VisionEditFrame *frame, const QByteArray &payload)
{
    QMetaObject::invokeMethod(frame, "OnMessageReceived", Qt::DirectConnection, Q_ARG(QByteArray, pushFrame(payload)));
}

// An invalid QVariant removes the key, which brings the built-in default back; a valid 0 is stored
// as 0. Mind the argument order: setValue() takes the section last, remove() takes it first.
void setVision(const QString &key, const QVariant &value)
{
    if (value.isValid())
        VXSettings::instance()->setValue(key, value, "VISION");
    else
        VXSettings::instance()->remove("VISION", key);
}

} // namespace

// Each test builds its own widgets, but the settings singletons and the process-wide log hooks are
// shared. A test that changes those must put them back, or leave it to cleanup(), since a later
// test expects the defaults.
class TestRunView : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, also after a failed check has
    // returned early, so these keys do not leak into the next one.
    void cleanup()
    {
        for (const char *k : {"ResultIntervalMs", "ResultMaxQueueSize", "EnablePerfLog"})
            setVision(k, QVariant());
        VXSettings::instance()->remove("DEBUG", "sendcmd");
    }

    void throttle_data()
    {
        // Arrival times are milliseconds from the start of the run. The entries of "shown" are
        // indexes into that list, and an invalid "limit" leaves the default queue of 6 in force.
        QTest::addColumn<QList<int>>("arrivals");
        QTest::addColumn<QVariant>("limit");
        QTest::addColumn<QList<int>>("shown");
        // What the run view says of skipped results ("" when none were skipped).
        QTest::addColumn<QString>("note");
        const auto shownOf = [](int shown, int of) {
            return VXI18nUtil::translate("#IDS_Vision_ShownOf").replace("%1", QString::number(shown)).replace("%2", QString::number(of));
        };
        // Result 0 shows at once. Results 1 to 9 queue up, those at 80 and 90 ms too, because
        // others are already waiting. The queue holds six, so 1, 2 and 3 fall out and 4 to 9
        // remain: 7 shown of 10.
        QTest::newRow("ten in 90 ms: first, then the newest six") << QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}
                                                                    << QVariant() << QList<int>{0, 4, 5, 6, 7, 8, 9}
                                                                    << shownOf(7, 10);
        // With no queue the result at 10 ms has nowhere to wait and is lost. The one at 100 ms is
        // past the 80 ms interval and shows directly: 2 of 3.
        QTest::newRow("queue limit 0: inside the interval dropped") << QList<int>{0, 10, 100} << QVariant(0)
                                                                    << QList<int>{0, 2} << shownOf(2, 3);
        // A result after the interval waits behind the one queued before it.
        QTest::newRow("late result behind a queued one") << QList<int>{0, 10, 200} << QVariant()
                                                         << QList<int>{0, 1, 2} << QString();
    }
    // Feeds the arrivals on a clock the test moves by hand, then lets the event loop drain the
    // queue. The pushes follow one another without returning to the event loop, so no timer can
    // show a queued result in between.
    void throttle()
    {
        QFETCH(QList<int>, arrivals);
        QFETCH(QVariant, limit);
        QFETCH(QList<int>, shown);
        setVision("ResultMaxQueueSize", limit);
        VisionEditFrame frame;
        qint64 now = 1000000;
        frame.clock = [&] { return now; };
        QList<int> order;
        // The reported total equals the index given to result(), so this list records which
        // results were shown and in what order.
        connect(&frame, &VisionEditFrame::resultShown, this, [&](int total) { order << total; });
        for (int i = 0; i < arrivals.size(); ++i) {
            now = 1000000 + arrivals.at(i);
            push(&frame, result(i));
        }
        // Moves the injected clock well past the interval before the queue drains; it stands still
        // unless the test changes it.
        now += 1000;
        QVERIFY(visiontest::waitUntil([&] { return frame.queuedResults() == 0; }, 3000));
        QCOMPARE(order, shown);
        QFETCH(QString, note);
        QCOMPARE(frame.resultStatics()->noteLabel()->text(), note);
        // isHidden() is used because the frame is never shown: isVisible() would be false for
        // every child, while isHidden() tells whether the label itself was hidden.
        QCOMPARE(frame.resultStatics()->noteLabel()->isHidden(), note.isEmpty());
        // A test started from an editor is a run of its own: counted from none again.
        frame.incTestCount();
        QVERIFY(frame.resultStatics()->noteLabel()->isHidden());
        order.clear();
        // The second series starts a second after the first has drained, so its first result is
        // again outside the interval. The same arrivals must then give the same order and the same
        // note, with nothing carried over.
        const qint64 again = now + 1000;
        for (int i = 0; i < arrivals.size(); ++i) {
            now = again + arrivals.at(i);
            push(&frame, result(i));
        }
        now += 1000;
        QVERIFY(visiontest::waitUntil([&] { return frame.queuedResults() == 0; }, 3000));
        QCOMPARE(order, shown);
        QCOMPARE(frame.resultStatics()->noteLabel()->text(), note);
        // Balances incTestCount() above, which opened the second run.
        frame.decTestCount();
    }

    void settingsOfTheFrame()
    {
        {
            // Without stored settings the frame falls back to 80 ms, a queue of 6, no performance
            // log and a send-command button. The inner block destroys this frame before the
            // settings change.
            VisionEditFrame frame;
            QCOMPARE(frame.resultIntervalMs(), 80);
            QCOMPARE(frame.resultQueueLimit(), 6);
            QVERIFY(!frame.perfLogEnabled());
            QVERIFY(!frame.findChild<QWidget *>("btnSendCmd")->isHidden());
        }
        // An interval of 0 is a legal value and must be kept, not replaced by the default of 80.
        setVision("ResultIntervalMs", 0);
        // A value of 2 does not switch the log on, although it is not zero; perfLogLine() uses 1,
        // which does.
        setVision("EnablePerfLog", 2);
        VXSettings::instance()->setValue("sendcmd", "0", "DEBUG");
        VisionEditFrame frame;
        QCOMPARE(frame.resultIntervalMs(), 0);
        QVERIFY(!frame.perfLogEnabled());
        QVERIFY(frame.findChild<QWidget *>("btnSendCmd")->isHidden());
    }

    void countMessage()
    {
        VisionEditFrame frame;
        int state = -1, total = 0;
        QMap<QString, QString> stats;
        // The total is the sum of both counters, 5 + 2 = 7. Times get three decimals, so 12.5
        // becomes "12.500", and a time of 0 is left out of the statistics.
        QVERIFY(frame.updateStatistics(QJsonDocument::fromJson("{\"CurStat\":1,\"TotalOK\":5,\"TotalNG\":2,"
                                                               "\"CurTime\":12.5,\"AlgTime\":0}").object(),
                                       state, total, stats));
        QCOMPARE(total, 7);
        QCOMPARE(stats, (QMap<QString, QString>{{"CurStat", "1"}, {"CurTime", "12.500"}}));
        QCOMPARE(frame.resultStatics()->stateWidget()->state(), 1);
        QVERIFY(frame.resultStatics()->ngLabel()->text().contains("2"));
        // Without TotalNG there is no total to form, so the message is refused as a whole.
        QVERIFY(!frame.updateStatistics(QJsonDocument::fromJson("{\"CurStat\":1,\"TotalOK\":5}").object(), state,
                                        total, stats));
        // "CountMsg" inside a text before the member: the scan's fragment fails, the whole
        // text is read.
        QList<int> totals;
        connect(&frame, &VisionEditFrame::resultShown, this, [&](int t) { totals << t; });
        QByteArray p;
        // The first "CountMsg" stands inside the value of "a" and is followed by "{x", which is no
        // JSON. The real member further on gives 3 + 4 = 7.
        VXUIHelper::appendLengthPrefixedField(
            p, "JsonResult", "{\"a\":\"CountMsg {x\",\"CountMsg\":{\"CurStat\":0,\"TotalOK\":3,\"TotalNG\":4}}");
        // Calling showResult() directly bypasses the queue and the clock; the total is reported
        // before the call returns.
        frame.showResult(p);
        QCOMPARE(totals, QList<int>{7});
    }

    void perfLogLine()
    {
        setVision("EnablePerfLog", 1);
        VisionEditFrame frame;
        QVERIFY(frame.perfLogEnabled());
        QByteArray p = result(1);
        // Pads the payload to exactly 1234 bytes, the size the log line must report. The 8 is what
        // a field named "pad" costs besides its value, name included; the check below fails if
        // that layout changes.
        VXUIHelper::appendLengthPrefixedField(p, "pad", QByteArray(1234 - p.size() - 8, 'x'));
        QCOMPARE(p.size(), 1234);
        // Static because the message handler is a plain function pointer: a lambda that captures
        // locals could not be converted to one.
        static QStringList lines;
        lines.clear();
        // The test environment switches debug lines off; this one category is let through.
        static QLoggingCategory::CategoryFilter before = nullptr;
        // installFilter() runs the new filter over the existing categories before it returns the
        // old one. During that first pass "before" is still null, hence the check inside. Later
        // calls go through the old filter first and then enable this category.
        before = QLoggingCategory::installFilter([](QLoggingCategory *c) {
            if (before)
                before(c);
            if (qstrcmp(c->categoryName(), "vx.vision") == 0)
                c->setEnabled(QtDebugMsg, true);
        });
        // While this handler is installed, other messages are dropped rather than passed on.
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            if (m.startsWith("[PERF][RUNDAT]"))
                lines << m;
        });
        frame.showResult(p);
        // Handler and filter are restored before the checks, because a failing check returns from
        // the function and would leave them installed for the following tests.
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(before);
        QCOMPARE(lines.size(), 1);
        // The payload carries no picture, so both image steps must report 0.0 ms.
        for (const char *part : {"resultSize=1234", "totalCount=1", "hasJsonResult=1", "hasOutputImg=0",
                                 "appendImage=0.0ms", "imgSaver=0.0ms"})
            QVERIFY2(lines.first().contains(part), qPrintable(lines.first()));
    }

    void triggerIdsAndTestCount()
    {
        VisionEditFrame frame;
        auto *combo = frame.findChild<ComboBoxEx *>("cbxTriggerId");
        QWidget *ctrl = frame.findChild<QWidget *>("widgetCtrl");
        // No trigger ids means nothing can be run, so the run controls are disabled as a group.
        frame.setTriggerIds({});
        QCOMPARE(combo->count(), 0);
        QVERIFY(!ctrl->isEnabled());
        frame.setTriggerIds({"1", "2"});
        combo->setCurrentIndex(1);
        // Setting the same list again must keep the user's choice, "2". A list without that id
        // falls back to what it offers, here "3".
        frame.setTriggerIds({"1", "2"});
        QCOMPARE(combo->currentText(), QString("2"));
        QVERIFY(ctrl->isEnabled());
        frame.setTriggerIds({"3"});
        QCOMPARE(combo->currentText(), QString("3"));
        // An unsaved change of the solution blocks running until it is cleared again.
        frame.setSolutionChanged(true);
        QVERIFY(!ctrl->isEnabled());
        frame.setSolutionChanged(false);
        // The count stops at 0: a surplus decrement must not make it negative, or the next
        // increment would not register as a running test.
        frame.decTestCount();
        QCOMPARE(frame.testCount(), 0);
        frame.incTestCount();
        QCOMPARE(frame.testCount(), 1);
        // A running test keeps the user on the page; canLeave() turns true again once the count is
        // back at 0.
        QVERIFY(!frame.canLeave());
        frame.decTestCount();
        QVERIFY(frame.canLeave());
    }

    // Decodes that finish out of order are shown in the order appended: the big image
    // decodes longer, the small one after it still shows last.
    void decodesShowInAppendOrder()
    {
        VisionImageView view;
        view.initView(true, true);
        view.resize(800, 600);
        QList<quint64> shown;
        connect(view.viewPrivate(), &VisionImageViewPrivate::imageShown, this, [&](quint64 s) { shown << s; });
        // The large size and the noise make this decode slow, so the small picture appended next
        // has the chance to finish first.
        const QByteArray big = png(QSize(2400, 1800), Qt::red, true);
        const QByteArray small = png(QSize(64, 48), Qt::blue);
        view.appendImage("png", big, QByteArray(), 1);
        view.appendImage("0", small, QByteArray(), 0);
        QVERIFY(visiontest::waitUntil([&] { return shown.size() == 2; }, 10000));
        // imageShown carries a sequence number that starts at 0 with the first image appended.
        QCOMPARE(shown, (QList<quint64>{0, 1}));
        VisionImageWall *wall = view.imageWall();
        QCOMPARE(wall->entryCount(), 2);
        // Type "0" is raw camera data: the wall keeps its bytes to save.
        const VisionWallItem *newest = wall->buttons().at(0);
        QCOMPARE(newest->entry()->raw, small);
        QCOMPARE(wall->buttons().at(1)->entry()->raw, QByteArray());
    }

    void verdictMarkAndStatistics()
    {
        // marksFor() merges the marks of a result with the verdict. The verdict is filed under the
        // key "9999" and needs "CurStat" in the statistics.
        VXMarkInfoMap none = VisionImageViewPrivate::marksFor(QByteArray(), {});
        QVERIFY(!none.contains("9999"));
        VXMarkInfoMap ok = VisionImageViewPrivate::marksFor(
            "{\"position\":[{\"elements\":[{\"type\":\"circle\",\"id\":\"c\",\"points\":[[1,2]],\"radius\":3}]}]}",
            {{"CurStat", "1"}});
        QCOMPARE(ok.value("9999").size(), 1);
        QCOMPARE(ok.value("9999").first().type, QString("judgment"));
        QCOMPARE(ok.value("9999").first().data, QByteArray("1"));
        // The position gives no id of its own, and its circle is filed under "0". The "c" of the
        // element does not become the key.
        QCOMPARE(ok.value("0").first().type, QString("circle"));
        VisionImageView view;
        view.initView(false, true);
        view.viewPrivate()->updateStatistics({{"RefTime", "12"}});
        QCOMPARE(view.viewPrivate()->statisticsLabel()->text(),
                 VXI18nUtil::translate("#IDS_Stat_BechmarkTime") + QStringLiteral(": 12ms"));
        // An image without statistics clears the line of the previous one. This happens inside
        // appendImage(), so the check needs no wait for the decode.
        view.appendImage("png", png(QSize(8, 8), Qt::red), QByteArray(), -1);
        QVERIFY(view.viewPrivate()->statisticsLabel()->text().isEmpty());
        QCOMPARE(view.viewPrivate()->pixelLabel()->text(), QString("X:-  Y:-  R:-  G:-  B:-"));
    }

    // The verdict mark comes with an inspection's state only: none without one, and none
    // on the wall's reference image, which is no inspection.
    void verdictOnlyForInspections_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QByteArray>("verdict");
        // A null state means the key is missing altogether, which the test tells apart with
        // isNull(). An empty verdict means no mark is expected.
        QTest::newRow("no state") << QString() << QByteArray();
        QTest::newRow("-1") << "-1" << QByteArray();
        QTest::newRow("OK") << "1" << QByteArray("1");
        QTest::newRow("NG 0") << "0" << QByteArray("0");
        QTest::newRow("NG 2") << "2" << QByteArray("2");
        QTest::newRow("reference") << "999" << QByteArray();
    }

    void verdictOnlyForInspections()
    {
        QFETCH(QString, state);
        QFETCH(QByteArray, verdict);
        VisionImageViewPrivate::Statistics statistics;
        if (!state.isNull())
            statistics.insert("CurStat", state);
        const VXMarkInfoMap marks = VisionImageViewPrivate::marksFor(QByteArray(), statistics);
        QCOMPARE(marks.contains("9999"), !verdict.isEmpty());
        if (!verdict.isEmpty())
            QCOMPARE(marks.value("9999").first().data, verdict);
        if (state == "999") {
            VisionImageWall wall;
            // Checks the statistics the wall really gives its reference, so the 999 of the data
            // row is not the sole evidence.
            QVERIFY(VisionImageViewPrivate::marksFor(QByteArray(), wall.referenceEntry()->statistics).isEmpty());
        }
    }

    void wallNumbers()
    {
        VisionImageWall wall;
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::gray);
        // Six images go into four places and the numbers wrap after 04. The fifth is 01 again and
        // the sixth 02; listed newest first that reads 02, 01, 04, 03.
        for (int i = 0; i < 6; ++i)
            wall.appendDecodedImage("1", "x", img, img, QByteArray(), QByteArray(), {{"CurStat", "1"}});
        QCOMPARE(wall.entryCount(), 4);
        QStringList labels;
        for (VisionWallItem *b : wall.buttons())
            labels << b->label();
        QCOMPARE(labels, (QStringList{"02", "01", "04", "03"}));
        // The reference in the first place: three places count 3, 2, 1.
        QSignalSpy clicked(&wall, &VisionImageWall::imageClicked);
        // Showing the reference takes one of the four places, leaving the three newest images, and
        // reports itself through imageClicked once.
        wall.setReferenceVisible(true);
        QCOMPARE(clicked.count(), 1);
        labels.clear();
        for (VisionWallItem *b : wall.buttons())
            labels << b->label();
        QCOMPARE(labels, (QStringList{VXI18nUtil::translate("#IDS_Image_BenchMarkMap"), "03", "02", "01"}));
        wall.clear();
        QCOMPARE(wall.entryCount(), 0);
        // clear() drops the images, but the reference entry itself survives and can still be read.
        QCOMPARE(wall.referenceEntry()->type, QString("1"));
        // A press on an empty place shows nothing.
        QTest::mousePress(wall.buttons().at(2), Qt::LeftButton);
        QCOMPARE(clicked.last().at(0).toByteArray(), QByteArray());
        using Stats = QMap<QString, QString>;
        // The alias keeps the comma between the map's template arguments out of the macro call,
        // where the preprocessor would split the expression in two.
        QVERIFY(clicked.last().at(2).value<Stats>().isEmpty());
    }

    void wallSavesUnderItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("raw") << "0" << ".raw";
        QTest::newRow("png") << "1" << ".png";
    }
    void wallSavesUnderItsType()
    {
        QFETCH(QString, type);
        QFETCH(QString, suffix);
        VisionImageWall wall;
        // Both rows store the same PNG bytes, so the suffix can come from the type alone and not
        // from the content.
        const QByteArray bytes = png(QSize(8, 8), Qt::green);
        QImage img;
        img.loadFromData(bytes);
        wall.appendDecodedImage(type, bytes, img, img, QByteArray(), type == "0" ? bytes : QByteArray(), {});
        QTemporaryDir dir;
        QString proposed;
        // The hook answers in place of the file dialog: it receives the proposed name and returns
        // the chosen path. It refers to locals of this function, so it is removed right after the
        // save.
        VXUIHelper::setDialogHook([&](const QString &, const QString &p) {
            proposed = p;
            return QStringList{dir.filePath("out" + suffix)};
        });
        wall.saveCurrentImage();
        VXUIHelper::setDialogHook({});
        QVERIFY2(proposed.endsWith(suffix) && QFileInfo(proposed).fileName().startsWith("Image_"), qPrintable(proposed));
        // The file must match the input byte for byte, which rules out encoding the picture again.
        QCOMPARE(coretest::readFile(dir.filePath("out" + suffix)), bytes);
    }

    void toolbarSizes()
    {
        // Declared before the view, so the view is destroyed first, while the connector it was
        // given still exists.
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        VisionImageView view;
        view.initView(true, true);
        view.resize(1000, 700);
        view.show();
        // The toolbar's visibility and position can be checked once the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget *toolbar = view.viewPrivate()->toolbar();
        QVERIFY(toolbar->isHidden());
        QVERIFY(view.setDevice(camera.connector()));
        QVERIFY(toolbar->isVisible());
        QCOMPARE(toolbar->width(), 242);
        const QRect inner = view.viewPrivate()->rect();
        // Centred with integer division: an inner width of 1000 starting at 0 would give (1000 -
        // 242) / 2 = 379.
        QCOMPARE(toolbar->x(), inner.left() + (inner.width() - 242) / 2);
        QTest::mouseClick(view.viewPrivate()->findChild<QAbstractButton *>("btnContract"), Qt::LeftButton);
        QCOMPARE(toolbar->width(), 50);
        // Folded up, the toolbar moves to the right edge with a gap of 10. QRect::right() is the
        // last column inside, so columns 0 to 999 would give 999 - 10 - 50 = 939.
        QCOMPARE(toolbar->x(), inner.right() - 10 - 50);
    }

    void resultPaneBatches()
    {
        VisionResultOutput out;
        QSignalSpy flushed(&out, &VisionResultOutput::flushed);
        out.setShowTime(true);
        for (int i = 0; i < 10; ++i)
            out.addResult(QByteArray::number(i));
        QVERIFY(flushed.wait(1000));
        // Leaves time for a second flush to turn up, so that the count of 1 proves the ten results
        // went out in one batch.
        QTest::qWait(40);
        QCOMPARE(flushed.count(), 1);
        QCOMPARE(flushed.first().first().toInt(), 10);
        QTextDocument *doc = out.textView()->document();
        // One text block for each result, with no empty block after the last.
        QCOMPARE(doc->blockCount(), 10);
        QVERIFY(doc->firstBlock().text().startsWith("["));
        QVERIFY(doc->lastBlock().text().endsWith("] 9"));
        // Hex shows later results as byte pairs.
        out.optionsBar();
        out.findChild<QCheckBox *>("chkHex");
        out.optionsBar()->findChild<QCheckBox *>("chkHex")->click();
        out.setShowTime(false);
        out.addResult("AB");
        QVERIFY(flushed.wait(1000));
        // "A" is 0x41 and "B" is 0x42; each pair is followed by a space, the last one too. The
        // time prefix is off by now.
        QCOMPARE(doc->lastBlock().text(), QString("41 42 "));
        // Past 2 MB the start goes; the last line stays.
        out.clear();
        // Eight of these make 2,400,000 bytes. Hex is still on and writes three characters for
        // each byte, so the text in the pane grows to about three times that before trimming.
        const QByteArray line(300000, 'y');
        for (int i = 0; i < 8; ++i)
            out.addResult(line);
        out.addResult("last");
        QVERIFY(flushed.wait(1000));
        QVERIFY(doc->characterCount() <= VisionResultOutput::TrimToChars);
        // "last" in hex, since the hex option was never switched back.
        QVERIFY2(doc->lastBlock().text().startsWith("6C 61 73 74", Qt::CaseInsensitive), qPrintable(doc->lastBlock().text().left(40)));
        QSignalSpy cleared(&out, &VisionResultOutput::clearRequested);
        out.clear();
        // clear() called from code stays silent. The signal is reserved for the user's button, so
        // whoever listens can tell the two apart.
        QCOMPARE(cleared.count(), 0);
        out.optionsBar()->findChild<QAbstractButton *>("btnClear")->click();
        QCOMPARE(cleared.count(), 1);
    }

    // The log copy: a relative folder lands under the data folder, and the log keeps the
    // text while the pane shows hex.
    void resultLogFile()
    {
        // Set before the pane is created, as the path is asked for right after construction.
        VXSettings::instance()->setValue("resultoutput_dir", "vision-results", "DEBUG");
        QString path;
        {
            VisionResultOutput out;
            path = out.logFilePath();
            QVERIFY2(path.startsWith(VXConfig::instance()->dataPath() + "/vision-results/output_"), qPrintable(path));
            out.optionsBar()->findChild<QCheckBox *>("chkHex")->click();
            out.addResult("AB");
            // The spy may be set up after addResult(), because the flush comes later from the
            // event loop.
            QSignalSpy flushed(&out, &VisionResultOutput::flushed);
            QVERIFY(flushed.wait(1000));
            QCOMPARE(out.textView()->document()->lastBlock().text(), QString("41 42 "));
        }
        // The pane has left its scope, so the log is complete on disk. It holds the plain text
        // with a line end, not the hex form.
        QCOMPARE(coretest::readFile(path), QByteArray("AB\n"));
        VXSettings::instance()->remove("DEBUG", "resultoutput_dir");
        // Without the setting: no folder, no file.
        VisionResultOutput quiet;
        QVERIFY(quiet.logFilePath().isEmpty());
    }

    void resultDisplayTree()
    {
        QVector<WorkflowData> flows(2);
        flows[0].uuid = "w1";
        flows[0].displayName = "Inspect";
        flows[0].nodes.resize(1);
        // The ids run against the keys and display numbers: key 1 with number 0 is n3, key 3 with
        // number 2 is n1. The n1, n2, n3 expected from selectedIds() is therefore the order of the
        // ids, not of insertion.
        for (int i = 0; i < 3; ++i) {
            VXNodeData n;
            n.uuid = QStringLiteral("n%1").arg(3 - i);
            n.displayName = "Tool";
            n.displayNo = i;
            flows[0].nodes[0].nodes.insert(i + 1, n);
        }
        flows[1].uuid = "w2";
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        ResultDisplayDlg dlg;
        // One of three nodes is ticked in advance, which leaves the workflow row partially
        // checked.
        dlg.setSolution(camera.connector(), flows, {"n2"});
        ResultDisplayTree *tree = dlg.tree();
        // A workflow without nodes has no row.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *group = tree->topLevelItem(0);
        QCOMPARE(group->childCount(), 3);
        QCOMPARE(group->checkState(1), Qt::PartiallyChecked);
        group->child(0)->setCheckState(1, Qt::Checked);
        group->child(2)->setCheckState(1, Qt::Checked);
        QCOMPARE(group->checkState(1), Qt::Checked);
        for (int i = 0; i < 3; ++i)
            group->child(i)->setCheckState(1, Qt::Unchecked);
        QCOMPARE(group->checkState(1), Qt::Unchecked);
        // The tick works both ways: children decide the state of the workflow row, and ticking the
        // row ticks its children.
        group->setCheckState(1, Qt::Checked);
        QCOMPARE(group->child(1)->checkState(1), Qt::Checked);
        // A double click on the workflow row does not tick it off.
        tree->onItemDoubleClicked(group, 0);
        QCOMPARE(group->checkState(1), Qt::Checked);
        QVERIFY(dlg.onOk());
        QCOMPARE(dlg.selectedIds(), (QStringList{"n1", "n2", "n3"}));
        // Without a connector the tree stays empty.
        ResultDisplayDlg empty;
        empty.setSolution(nullptr, flows, {});
        QCOMPARE(empty.tree()->topLevelItemCount(), 0);
        QVERIFY(empty.onOk());
        QVERIFY(empty.selectedIds().isEmpty());
    }

    void saveQuestion()
    {
        SaveChangedTipDlg dlg;
        dlg.setTipText(VXI18nUtil::translate("#IDS_SaveSolution_Tips"));
        QCOMPARE(dlg.titleLabel()->text(), VXI18nUtil::translate("#IDS_Tips"));
        QCOMPARE(dlg.size(), QSize(350, 150));
        // exec() blocks, so the answer is queued first and delivered by the dialog's own event
        // loop. The results are 0 for Escape, 1 for save and 2 for not saving.
        QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.exec(), 0);
        QTimer::singleShot(0, &dlg, [&] { dlg.findChild<QPushButton *>("btnNotSave")->click(); });
        QCOMPARE(dlg.exec(), 2);
        QTimer::singleShot(0, &dlg, [&] { dlg.findChild<QPushButton *>("btnSave")->click(); });
        QCOMPARE(dlg.exec(), 1);
    }

    void displaySettingsStoreOnce()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        QSignalSpy changed(s, &VXVisionSettings::settingChanged);
        QTemporaryDir dir;
        VisionImageSettingDlg dlg;
        // The colour row is shown exactly when the custom colour is on, first from the stored
        // setting and then live with the toggle.
        QVERIFY(dlg.colorRow()->isHidden() == !s->customColor());
        QTest::mouseClick(dlg.customColorToggle(), Qt::LeftButton);
        QCOMPARE(dlg.colorRow()->isHidden(), !dlg.customColorToggle()->isChecked());
        dlg.penWidthSpin()->setValue(5);
        dlg.colorFormatCombo()->setCurrentIndex(1);
        // The folder does not exist yet; onOk() must create it, parent included.
        dlg.savePathEdit()->setText(dir.filePath("shots/new"));
        QVERIFY(dlg.onOk());
        // Several values changed, but listeners hear of it once, so the views need not redraw for
        // each value.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s->penWidth(), 5);
        QCOMPARE(s->colorFormat(), QString("HSV"));
        QVERIFY(QFileInfo(dir.filePath("shots/new")).isDir());
        QCOMPARE(VXSettings::instance()->value("savepath", "IMGSAVER").toString(), dir.filePath("shots/new"));
        // An empty folder refuses; the display settings are already stored.
        dlg.penWidthSpin()->setValue(6);
        // Blanks count as an empty path.
        dlg.savePathEdit()->setText("  ");
        QVERIFY(!dlg.onOk());
        QCOMPARE(s->penWidth(), 6);
        QCOMPARE(changed.count(), 2);
        // The settings object is a singleton, so the colour format is set back for whatever runs
        // after this test.
        s->setColorFormat("RGB");
    }
};

VISION_TEST_MAIN(TestRunView)
#include "tst_runview.moc"
