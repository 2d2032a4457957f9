// The reader's code areas on the picture: the conversion both ways (rates 0.5 and 0.3,
// renumbering, the right and bottom clamp, a short list), the entry syntax as Python's re
// reads it, the tool's maximum count, the aim point of mode 6, edits written back without
// drift, and which changed values re-apply the areas.
#include "imageviewtest.h"
#include "vxdeviceimages.h"
#include "vxeditsender.h"

#include <QProcess>
#include <QSignalSpy>

using namespace ivtest;

namespace {

// How many entries Python's re finds, case-insensitively, in the text after the first "S".
int pythonEntries(const QString &text)
{
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import re,sys; t=sys.argv[1]; t=t[t.find('S')+1:] if 'S' in t else '';"
                             "print(len(re.findall(r'(\\d+)I(\\d+)L(\\d+)T(\\d+)R(\\d+)B', t, re.IGNORECASE)))"),
              text});
    py.waitForFinished(5000);
    return py.readAllStandardOutput().trimmed().toInt();
}

int entries(const QString &text) { return text.mid(text.indexOf('S') + 1).count('B', Qt::CaseInsensitive); }
} // namespace

class TstCodeAreas : public QObject
{
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
    void maxCountOfMultiAreaTool_data();
    void maxCountOfMultiAreaTool();
    void aimPointCheck();
    void editedAreaGoesBackWithoutDrift();
    void aimPointGrowsTheAreaAndTheReaderGetsIt();
    void unusableRateWritesNothing();
    void unchangedAreaStaysInsideTheDevice();
    void changedValuesReapplyTheAreas();
};

void TstCodeAreas::conversion_data()
{
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("toDevice");
    QTest::addColumn<QString>("expected");
    const QSize half(640, 480), same(1280, 960), third(384, 288);
    QTest::newRow("to view at 0.5") << half << "1S0I100L200T1279R959B" << false << "1S0I50L100T639R479B";
    // The exclusive edge: 639 covers device columns 1278 and 1279, so 1279 comes back.
    QTest::newRow("back at 0.5: no drift") << half << "1S0I50L100T639R479B" << true << "1S0I100L200T1279R959B";
    QTest::newRow("to view at 0.3") << third << "1S0I0L0T1279R959B" << false << "1S0I0L0T383R287B";
    QTest::newRow("back at 0.3") << third << "1S0I0L0T383R287B" << true << "1S0I0L0T1279R959B";
    QTest::newRow("edited at 0.3, rounded") << third << "1S0I31L31T100R100B" << true << "1S0I103L103T336R336B";
    QTest::newRow("renumbered from 0") << same << "2S3I1L2T3R4B7I5L6T7R8B" << false << "2S0I1L2T3R4B1I5L6T7R8B";
    QTest::newRow("right and bottom clamped") << same << "1S0I0L0T1280R960B" << false << "1S0I0L0T1279R959B";
    QTest::newRow("clamped towards the device") << half << "1S0I0L0T700R500B" << true << "1S0I0L0T1279R959B";
    QTest::newRow("fewer entries than the count") << same << "3S0I1L1T2R2B" << false << "3S0I1L1T2R2B";
    QTest::newRow("lower-case tags") << same << "1S0i5l6t7r8b" << false << "1S0I5L6T7R8B";
    QTest::newRow("no S") << same << "0I1L1T2R2B" << false << "";
    QTest::newRow("count 0") << same << "0S0I1L1T2R2B" << false << "";
    QTest::newRow("empty") << same << "" << false << "";
    QTest::newRow("number past int") << same << "1S0I99999999999L0T5R5B" << false << "1S0I0L0T5R5B";
}

void TstCodeAreas::conversion()
{
    QFETCH(QSize, shown);
    QFETCH(QString, input);
    QFETCH(bool, toDevice);
    QFETCH(QString, expected);
    ViewRig rig;
    QVERIFY(rig.start());
    rig.p()->showImageEx(greyPixmap(shown.width(), shown.height(), 60), QByteArray());
    const QString out = rig.p()->updateCodeAreas(input, toDevice);
    QCOMPARE(out, expected);
    // The entries read are the ones Python's re finds (at most the count).
    if (!expected.isEmpty())
        QCOMPARE(entries(out), qMin(pythonEntries(input), input.left(input.indexOf('S')).toInt()));
}

void TstCodeAreas::unchangedAreaStaysInsideTheDevice()
{
    // The device holds an area from a taller image (959) than it now takes (832 rows): the
    // entry the user left as shown goes back as the device's own, cut to the image.
    QCOMPARE(convertCodeAreas("1S0I50L100T639R479B", true, 0.5, 0.5, 1280, 832, "1S0I100L200T1279R959B"),
             QStringLiteral("1S0I100L200T1279R831B"));
    // Both edges past the image: each is kept on its last pixel.
    QCOMPARE(convertCodeAreas("1S0I700L500T700R500B", true, 0.5, 0.5, 1280, 832, "1S0I1400L1000T1400R1000B"),
             QStringLiteral("1S0I1279L831T1279R831B"));
}

void TstCodeAreas::maxCountOfMultiAreaTool_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("maxCount");
    QTest::newRow("1-8S...") << QByteArray("1-8S0-1279L0-959T0-1279R0-959B") << 8;
    QTest::newRow("no S") << QByteArray("0-1279L0-959T") << 10;
    QTest::newRow("no dash before S") << QByteArray("4S") << 10;
}

void TstCodeAreas::maxCountOfMultiAreaTool()
{
    QFETCH(QByteArray, range);
    QFETCH(int, maxCount);
    ViewRig rig;
    QVERIFY(rig.start({"set CADENA * 3", "set CADMRI ^ " + range}));
    const QVariantMap tool = rig.view->imageWidget()->roiTool();
    QCOMPARE(tool.value("toolId").toInt(), 3);
    QCOMPARE(tool.value("maxCount").toInt(), maxCount);
    QCOMPARE(tool.value("roiShape").toString(), QString("rect"));
    QVERIFY(rig.p()->codeAreaTip()->isVisible());
}

void TstCodeAreas::aimPointCheck()
{
    ViewRig rig;
    QVERIFY(rig.start()); // aim point 640, 480
    QCOMPARE(rig.cmd()->images().referencePoint(), QPoint(640, 480));
    QString areas = "untouched";
    QVERIFY(rig.p()->checkAimPoint(QRect(100, 100, 540, 380), areas)); // px = left + width
    QCOMPARE(areas, QString("untouched"));
    QVERIFY(!rig.p()->checkAimPoint(QRect(0, 0, 100, 100), areas));
    QCOMPARE(areas, QString("1S0I0L0T640R480B"));
    QVERIFY(!rig.p()->checkAimPoint(QRect(700, 500, 100, 100), areas));
    QCOMPARE(areas, QString("1S0I640L480T800R600B"));
}

void TstCodeAreas::editedAreaGoesBackWithoutDrift()
{
    // Mode 1 (edges in percent: 10..90) on a half-size picture.
    ViewRig rig;
    QVERIFY(rig.start());
    rig.p()->showImageEx(greyPixmap(640, 480, 60), QByteArray());
    rig.p()->applyCodeAreas(true);
    BCodeImageWidget *w = rig.view->imageWidget();
    const QRect shown = w->roiRects().value(0);
    QCOMPARE(shown, QRect(QPoint(64, 48), QPoint(576, 432)));
    rig.device.clearFrames();
    w->editRoiForTest(shown); // left as it was
    QTest::qWait(300);
    for (const char *c : {"CADTOP", "CADBOT", "CADLEF", "CADRIG"})
        QCOMPARE(rig.requests(c), 0);
    // A new rectangle: its edges in percent of the device image.
    w->editRoiForTest(QRect(QPoint(128, 96), QPoint(319, 239)));
    QTRY_COMPARE(rig.device.currentState({"CADLEF"}).value("CADLEF").toString(), QString("20"));
    const QJsonObject s = rig.device.currentState({"CADTOP", "CADBOT", "CADLEF", "CADRIG"});
    QCOMPARE(s.value("CADTOP").toString(), QString("20"));
    QCOMPARE(s.value("CADRIG").toString(), QString("50"));
    QCOMPARE(s.value("CADBOT").toString(), QString("50"));
}

void TstCodeAreas::aimPointGrowsTheAreaAndTheReaderGetsIt()
{
    ViewRig rig;
    QVERIFY(rig.start({"set CADENA * 6", "set CADATP * 100", "set CADABT * 100", "set CADALF * 100",
                       "set CADARG * 100"}));
    rig.p()->showImageEx(greyPixmap(1280, 960, 60), QByteArray());
    rig.p()->applyCodeAreas(true);
    BCodeImageWidget *w = rig.view->imageWidget();
    QCOMPARE(w->roiRects().value(0), QRect(QPoint(540, 380), QPoint(740, 580)));
    // Dragged away from the aim point (640, 480): shown grown to it, and sent grown.
    w->editRoiForTest(QRect(QPoint(700, 500), QPoint(899, 699)));
    QCOMPARE(w->roiRects().value(0), QRect(QPoint(640, 480), QPoint(899, 699)));
    QTRY_COMPARE(rig.device.currentState({"CADARG"}).value("CADARG").toString(), QString("259"));
    const QJsonObject s = rig.device.currentState({"CADATP", "CADABT", "CADALF", "CADARG"});
    QCOMPARE(s.value("CADALF").toString(), QString("0"));
    QCOMPARE(s.value("CADATP").toString(), QString("0"));
    QCOMPARE(s.value("CADABT").toString(), QString("219"));
}

void TstCodeAreas::unusableRateWritesNothing()
{
    ViewRig rig;
    QVERIFY(rig.start());
    rig.p()->showImage(QByteArray("not an image"), QByteArray()); // rate 0
    QCOMPARE(qApp->property("penWidthRate").toDouble(), 0.0);
    QCOMPARE(rig.p()->updateCodeAreas("1S0I1L1T2R2B", true), QString());
    QVERIFY(!rig.p()->toDeviceRect(QRect(0, 0, 10, 10)).isValid());
    rig.device.clearFrames();
    rig.view->imageWidget()->editRoiForTest(QRect(QPoint(10, 10), QPoint(20, 20)));
    QTest::qWait(300);
    for (const char *c : {"CADTOP", "CADBOT", "CADLEF", "CADRIG"})
        QCOMPARE(rig.requests(c), 0);
}

void TstCodeAreas::changedValuesReapplyTheAreas()
{
    ViewRig rig;
    QVERIFY(rig.start());
    rig.p()->showImageEx(greyPixmap(1280, 960, 60), QByteArray());
    BCodeImageWidget *w = rig.view->imageWidget();
    rig.cmd()->edits().updateCmdValue("CADTOP", "50");
    rig.p()->OnCmdValueChanged({{"CADDTP", 1}}, false); // another mode's command: nothing
    QCOMPARE(w->roiRects().value(0).top(), 96);
    rig.p()->OnCmdValueChanged({{"CADTOP", 50}}, false);
    QCOMPARE(w->roiRects().value(0).top(), 480);
    // The scan mode rebuilds the toolbar; CADENA switches the tool.
    QPointer<ToolButtonEx> get = rig.p()->toolButton("#IDS_GetImage");
    rig.p()->OnCmdValueChanged({{"SCNMOD", 1}}, false);
    QVERIFY(rig.p()->toolButton("#IDS_GetImage") != get.data());
    rig.cmd()->edits().updateCmdValue("CADENA", "0");
    rig.p()->OnCmdValueChanged({{"CADENA", 0}}, false);
    QVERIFY(w->roiRects().isEmpty());
    QSignalSpy edits(rig.cmd(), &VXDeviceCommand::roiAreaAttributeChanged);
    w->editRoiForTest(QRect(0, 0, 10, 10)); // mode 0: no tool connection, nothing written
    QCOMPARE(edits.size(), 0);
}

VX_BARCODE_TEST_MAIN(TstCodeAreas)
#include "tst_codeareas.moc"
