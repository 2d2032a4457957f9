// Code areas on a reader over loopback TCP: the ROI text of every code-area mode from the
// device's values and ranges, and edited areas back into command edits.
#include <QMutex>

#include "vxdeviceimages.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxtestregistry.h"

#include "devicefixture.h"
#include "vxdevicecommand.h"

#include <QRect>
#include <QSignalSpy>
#include <QTest>

namespace {
// "*CADTOP=10": list, command and value of one answer of the fake device.
bool applyAnswers(DeviceFixture &device, const QStringList &answers)
{
    // Stores every answer first and has the model read the lists once at the end, so it meets the
    // values together. The first answer the fake refuses ends the loop without a resync.
    for (const QString &a : answers) {
        // Splits at the first equals sign: in "*CADTOP=10" it stands at 7, which gives list "*",
        // the six letters CADTOP and the value 10. The value may be empty, as in "^CADMRI=".
        const int eq = a.indexOf(QLatin1Char('='));
        if (!device.setAnswer(a.left(1), a.mid(1, eq - 1), a.mid(eq + 1)))
            return false;
    }
    return device.resync();
}

// Zero-sized ROIs with the indexes from up to, but not including, to: zeroRois(1, 4) gives ROIs 1,
// 2 and 3. It yields empty text when from is not below to, as with a maximum count of 1.
QString zeroRois(int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("%1I0L0T0R0B").arg(i);
    return text;
}

// ROI 0 over the whole 1280x960 image, its edges being the last pixels 1279 and 959.
const QString kFull = QStringLiteral("0I0L0T1279R959B");
// Has no count range, so that each row can put its own in front, such as "1-4S".
const QString kLimits = QStringLiteral("0-1279L0-959T0-1279R0-959B");
} // namespace

// One device and its model serve the whole suite. initTestCase fills m_model, and Qt Test skips
// the other tests if that fails. Answers stay on the fake between tests, so a row sets each value
// it depends on, except the image size and reference point from initTestCase.
class TestCodeRoi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void letterRanges_data();
    void letterRanges();
    void roiText_data();
    void roiText();
    void referencePointFromDevice();
    void rectangleEdits_data();
    void rectangleEdits();
    void equalRectangleSendsNothing();
    void refusedEditKeepsArea();
    void roiListEdit();
    void unusableData();

private:
    DeviceFixture m_device;
    VXDeviceCommand *m_model = nullptr;
};

void TestCodeRoi::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    QVERIFY(m_device.start(DeviceFixture::Tcp));
    m_model = m_device.command();
    // The reference point: the aligned centre moved up by T; B is ignored next to T.
    QVERIFY(applyAnswers(m_device, {"*AMLQRY=640W500H", "*AMLADJ=20T30B", "^CADATP=0-9999",
                                    "^CADABT=0-9999", "^CADALF=0-9999", "^CADARG=0-9999"}));
    // The pixel texts expected in this suite rest on this image size.
    QCOMPARE(m_model->images().imageParams().nWidth, 1280);
    QCOMPARE(m_model->images().imageParams().nHeight, 960);
    QCOMPARE(m_model->images().referencePoint(), QPoint(640, 480));
}

// Runs before each test and each data row. Without it, changes left by an earlier edit would break
// the checks that changedCmds is empty.
void TestCodeRoi::init()
{
    m_model->journal().clearChangedCmds();
}

// A range is written as minimum, dash, maximum, then its letter. Each row lists the map the parser
// must return.
void TestCodeRoi::letterRanges_data()
{
    using Ranges = QMap<QChar, QPair<int, int>>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("ranges");
    QTest::newRow("limits") << "1-4S0-1279L" << Ranges{{'S', {1, 4}}, {'L', {0, 1279}}};
    // Once the leading text is skipped, "9X" remains in front. It has no dash and gives no range
    // either.
    QTest::newRow("text before the first digit skipped") << "abc-9X1-2S" << Ranges{{'S', {1, 2}}};
    QTest::newRow("later letter replaces") << "1-2S3-4S" << Ranges{{'S', {3, 4}}};
    QTest::newRow("letters keep their case") << "1-2s3-4S" << Ranges{{'s', {1, 2}}, {'S', {3, 4}}};
    // A bound that does not fit an int drops its own letter, and the letters after it are still
    // read.
    QTest::newRow("bound past int is no range") << "1-99999999999S0-5L" << Ranges{{'L', {0, 5}}};
    QTest::newRow("nothing") << "" << Ranges{};
}

void TestCodeRoi::letterRanges()
{
    using Ranges = QMap<QChar, QPair<int, int>>;
    // QFETCH is a macro and would split a map type at its commas, which is why the alias is
    // needed.
    QFETCH(QString, text);
    QFETCH(Ranges, ranges);
    QCOMPARE(VXDeviceImages::parseLetterRanges(text), ranges);
}

void TestCodeRoi::roiText_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    const QStringList percent{"*CADTOP=10", "*CADBOT=90", "*CADLEF=25", "*CADRIG=75"};
    // 25 and 75 percent of 1280 are 320 and 960, and 10 and 90 percent of 960 are 96 and 864.
    QTest::newRow("1 percent of 1280x960") << percent << 1 << "1S0I320L96T960R864B";
    // 2000000000 percent of 1280 is 25600000000, which needs more than 32 bits on the way.
    QTest::newRow("1 huge percent stays exact")
        << QStringList{"*CADTOP=0", "*CADBOT=0", "*CADLEF=2000000000", "*CADRIG=0"} << 1
        << "1S0I25600000000L0T0R0B";
    QTest::newRow("1 value past int reads 0")
        << QStringList{"*CADTOP=10", "*CADBOT=90", "*CADLEF=99999999999", "*CADRIG=75"} << 1
        << "1S0I0L96T960R864B";
    // The radius goes off the centre on all sides: 600 less 50 is 550, and 400 plus 50 is 450.
    QTest::newRow("2 centre and radius") << QStringList{"*ACDAUT=600W400H", "*ACDRAN=50"} << 2
                                         << "1S0I550L350T650R450B";
    // 600 less 700 gives -100. This mode keeps edges outside the image, unlike mode 6.
    QTest::newRow("4 not clamped") << QStringList{"*ACDAUT=600W400H", "*ACDRAN=700"} << 4
                                   << "1S0I-100L-300T1300R1100B";
    QTest::newRow("2 centre without H") << QStringList{"*ACDAUT=600W", "*ACDRAN=50"} << 2 << "";
    QTest::newRow("2 centre past int") << QStringList{"*ACDAUT=99999999999W5H", "*ACDRAN=50"} << 2 << "";
    QTest::newRow("5 pixels") << QStringList{"*CADDLF=1", "*CADDTP=2", "*CADDRG=3", "*CADDBT=4"} << 5
                              << "1S0I1L2T3R4B";
    // The four values are distances from the reference point 640,480: left 640 - 40 = 600, top 480
    // - 80 = 400, right 640 + 60 = 700, bottom 480 + 120 = 600.
    QTest::newRow("6 around the reference point")
        << QStringList{"*CADALF=40", "*CADATP=80", "*CADARG=60", "*CADABT=120"} << 6
        << "1S0I600L400T700R600B";
    // The clamp ends at the image's size, 1280 and 960, and not at the last pixel as the full ROI
    // of mode 3 does.
    QTest::newRow("6 clamped to the image")
        << QStringList{"*CADALF=1000", "*CADATP=1000", "*CADARG=1000", "*CADABT=1000"} << 6
        << "1S0I0L0T1280R960B";
    QTest::newRow("7 unknown mode") << percent << 7 << "";

    // Sets value and range together, so no row works with the range of the row before it.
    const auto list = [](const QString &value, const QString &range) {
        return QStringList{"*CADMRI=" + value, "^CADMRI=" + range};
    };
    // The default set has as many ROIs as the range's maximum count: the full image first, then
    // zero ROIs. A count outside its range falls back to it too.
    QTest::newRow("3 empty value: full image and zero ROIs")
        << list("", "1-4S" + kLimits) << 3 << "4S" + kFull + zeroRois(1, 4);
    QTest::newRow("3 count above maximum: default set")
        << list("5S0I1L1T2R2B", "1-4S" + kLimits) << 3 << "4S" + kFull + zeroRois(1, 4);
    QTest::newRow("3 count below minimum: default set")
        << list("1S0I1L1T2R2B", "2-3S" + kLimits) << 3 << "3S" + kFull + zeroRois(1, 3);
    // Left 5 lies below 10 and becomes 10. Right 1200 lies above 1000 and becomes 1279, the
    // image's last column and not the range's maximum.
    QTest::newRow("3 limits applied")
        << list("1S0I5L20T1200R30B", "1-2S10-1000L0-959T0-1000R0-959B") << 3
        << "2S0I10L20T1279R30B" + zeroRois(1, 2);
    // Top 900 exceeds 800 and falls back to 0, while bottom 950 exceeds 900 and goes to the
    // image's last row, 959.
    QTest::newRow("3 top and bottom limits")
        << list("1S0I5L900T6R950B", "1-1S0-1279L0-800T0-1279R0-900B") << 3 << "1S0I5L0T6R959B";
    // Without a range there is no maximum to fill up to, so the stored text comes back unchanged.
    QTest::newRow("3 no range text: stored text") << list("2S0I1L2T3R4B1I5L6T7R8B", "") << 3
                                                  << "2S0I1L2T3R4B1I5L6T7R8B";
    QTest::newRow("3 value without S") << list("0I1L2T3R4B", "1-4S" + kLimits) << 3 << "";
    QTest::newRow("3 ranges without S") << list("1S0I1L2T3R4B", kLimits) << 3 << "";
    QTest::newRow("3 all zero: ROI 0 is the image")
        << list("2S0I0L0T0R0B1I0L0T0R0B", "1-4S" + kLimits) << 3 << "4S" + kFull + zeroRois(1, 4);
    // Entries count by their place in the text: the indexes 7 and 9 come out as 0 and 1.
    QTest::newRow("3 positions, not index digits")
        << list("2S7I1L1T2R2B9I3L3T4R4B", "1-2S" + kLimits) << 3 << "2S0I1L1T2R2B1I3L3T4R4B";
    QTest::newRow("3 missing entry reads zero")
        << list("2S0I1L1T2R2B", "1-3S" + kLimits) << 3 << "3S0I1L1T2R2B" + zeroRois(1, 3);
    QTest::newRow("3 entry letters in any case")
        << list("1S0i1l2t3r4b", "1-1S" + kLimits) << 3 << "1S0I1L2T3R4B";
    // A count of 0 is within this range, yet the result is still filled up to the maximum of 2,
    // with the full image as ROI 0.
    QTest::newRow("3 count 0 allowed") << list("0S", "0-2S" + kLimits) << 3 << "2S" + kFull + zeroRois(1, 2);
    QTest::newRow("3 count past int: default set")
        << list("99999999999S0I1L1T2R2B", "1-4S" + kLimits) << 3 << "4S" + kFull + zeroRois(1, 4);
    QTest::newRow("3 edge past int reads 0")
        << list("1S0I99999999999L5T6R7B", "1-1S" + kLimits) << 3 << "1S0I0L5T6R7B";
    // 64 is the largest maximum count accepted. Above it the text is empty, so a device's number
    // cannot make the model build two thousand million ROIs.
    QTest::newRow("3 maximum count 64") << list("", "1-64S" + kLimits) << 3 << "64S" + kFull + zeroRois(1, 64);
    QTest::newRow("3 maximum count 65 refused") << list("", "1-65S" + kLimits) << 3 << "";
    QTest::newRow("3 huge maximum count refused") << list("1S" + kFull, "1-2000000000S" + kLimits) << 3 << "";
    QTest::newRow("3 maximum count past int") << list("1S" + kFull, "1-99999999999S" + kLimits) << 3 << "";
}

void TestCodeRoi::roiText()
{
    QFETCH(QStringList, answers);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QVERIFY(applyAnswers(m_device, answers));
    QCOMPARE(m_model->images().getROIData(mode), text);
}

void TestCodeRoi::referencePointFromDevice()
{
    // A second device, kept out of the registry so that its end leaves the suite's device alone.
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QCOMPARE(device.login(), 0);
    QVERIFY(applyAnswers(device, {"*AMLQRY=1500W500H", "*AMLADJ=20B30R40L", "^CADATP=0-9999",
                                  "^CADABT=5-9999", "^CADALF=0-9999", "^CADARG=0-9999"}));
    VXDeviceCommand *model = device.command();
    // Down 20 turns 500 into 520. Left 40 turns 1500 into 1460, with R ignored next to L just as B
    // is next to T.
    QCOMPARE(model->images().referencePoint(), QPoint(1460, 520));
    // Each distance range is cut to the room on its side of the point: 520 above, 960 - 520 = 440
    // below, 1460 to the left. The device's own minimum stays, as the 5 of CADABT shows.
    QCOMPARE(model->values().getOriginalValueString("CADATP"), QString("0-520"));
    QCOMPARE(model->values().getOriginalValueString("CADABT"), QString("5-440"));
    QCOMPARE(model->values().getOriginalValueString("CADALF"), QString("0-1460"));
    // Past the image's right edge: no room to the right, never a negative maximum.
    QCOMPARE(model->values().getOriginalValueString("CADARG"), QString("0-0"));
}

// Each row starts from stored values and edits them with a rectangle. The area column holds all
// four edges as the signal reports them, and sent names just the changed commands in sorted order.
void TestCodeRoi::rectangleEdits_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QVariantMap>("area");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("text");

    // In this mode the rectangle holds percentages. Built from two points, it has right 80 and
    // bottom 90 exactly. Bottom and left equal the stored values and are not sent. As pixels, 5
    // percent of 960 is 48 and 80 percent of 1280 is 1024.
    QTest::newRow("1 percent")
        << QStringList{"*CADTOP=10", "*CADBOT=90", "*CADLEF=25", "*CADRIG=75"} << 1
        << QRect(QPoint(25, 5), QPoint(80, 90))
        << QVariantMap{{"CADTOP", 5}, {"CADBOT", 90}, {"CADLEF", 25}, {"CADRIG", 80}}
        << QStringList{"CADRIG", "CADTOP"} << "1S0I320L48T1024R864B";
    QTest::newRow("5 pixels")
        << QStringList{"*CADDTP=0", "*CADDBT=0", "*CADDLF=0", "*CADDRG=0"} << 5
        << QRect(QPoint(1, 2), QPoint(30, 40))
        << QVariantMap{{"CADDTP", 2}, {"CADDBT", 40}, {"CADDLF", 1}, {"CADDRG", 30}}
        << QStringList{"CADDBT", "CADDLF", "CADDRG", "CADDTP"} << "1S0I1L2T30R40B";
    // The right edge counts as x plus width: 700 - 640 = 60. QRect::right() would return 699 and
    // lose a pixel on the way back.
    QTest::newRow("6 distances round trip")
        << QStringList{"*CADATP=0", "*CADABT=0", "*CADALF=0", "*CADARG=0"} << 6 << QRect(600, 400, 100, 200)
        << QVariantMap{{"CADATP", 80}, {"CADABT", 120}, {"CADALF", 40}, {"CADARG", 60}}
        << QStringList{"CADABT", "CADALF", "CADARG", "CADATP"} << "1S0I600L400T700R600B";
    // The rectangle lies right of and below the point, so left and top become 0. Right and bottom
    // take its width 50 and height 60, not the distances 110 and 80: the area keeps its size but
    // moves to start at the point.
    QTest::newRow("6 point outside the rectangle")
        << QStringList{"*CADATP=1", "*CADABT=1", "*CADALF=1", "*CADARG=1"} << 6 << QRect(700, 500, 50, 60)
        << QVariantMap{{"CADATP", 0}, {"CADABT", 60}, {"CADALF", 0}, {"CADARG", 50}}
        << QStringList{"CADABT", "CADALF", "CADARG", "CADATP"} << "1S0I640L480T690R540B";
}

void TestCodeRoi::rectangleEdits()
{
    QFETCH(QStringList, stored);
    QFETCH(int, mode);
    QFETCH(QRect, rect);
    QFETCH(QVariantMap, area);
    QFETCH(QStringList, sent);
    QFETCH(QString, text);
    QVERIFY(applyAnswers(m_device, stored));
    // Comes after applyAnswers, whose resync sends requests of its own that would count as frames
    // of the edit.
    m_device.clearFrames();
    QSignalSpy spy(m_model, &VXDeviceCommand::roiAreaAttributeChanged);
    QVERIFY(m_model->images().setROIData(mode, rect));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toMap(), area);
    for (auto it = area.cbegin(); it != area.cend(); ++it)
        QCOMPARE(
            m_model->journal().getEditedValue(it.key()), QByteArray::number(it.value().toInt()));
    // Only what changed goes to the device, as one temporary frame.
    const QList<DeviceFrame> frames = m_device.frames();
    QCOMPARE(frames.size(), 1);
    QStringList cmds = frames.first().commands;
    // Sorted because the row fixes which commands are sent, not their order within the frame.
    cmds.sort();
    QCOMPARE(cmds, sent);
    // Reading the area back shows that the edited values are in use, without another resync.
    QCOMPARE(m_model->images().getROIData(mode), text);
}

// The rectangle matches the stored pixels, so the call succeeds while sending no frame, emitting
// no signal and recording no change.
void TestCodeRoi::equalRectangleSendsNothing()
{
    QVERIFY(applyAnswers(m_device, {"*CADDTP=2", "*CADDBT=40", "*CADDLF=1", "*CADDRG=30"}));
    m_device.clearFrames();
    QSignalSpy spy(m_model, &VXDeviceCommand::roiAreaAttributeChanged);
    QVERIFY(m_model->images().setROIData(5, QRect(QPoint(1, 2), QPoint(30, 40))));
    QVERIFY(m_device.frames().isEmpty());
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_model->journal().changedCmds().isEmpty());
}

void TestCodeRoi::refusedEditKeepsArea()
{
    QVERIFY(applyAnswers(m_device, {"*CADTOP=10", "*CADBOT=90", "*CADLEF=25", "*CADRIG=75"}));
    // The fake refuses a request naming CADRIG. Of the two changed edges, CADTOP is accepted and
    // CADRIG is not.
    QVERIFY(m_device.script("CADRIG", {"nak"}));
    QSignalSpy spy(m_model, &VXDeviceCommand::roiAreaAttributeChanged);
    // A partly refused edit returns false but still emits the signal, so listeners learn which
    // edges now hold.
    QVERIFY(!m_model->images().setROIData(1, QRect(QPoint(25, 5), QPoint(80, 90))));
    // The accepted edge is taken, the refused one keeps the device's value.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toMap(),
             (QVariantMap{{"CADTOP", 5}, {"CADBOT", 90}, {"CADLEF", 25}, {"CADRIG", 75}}));
    QCOMPARE(m_model->journal().getEditedValue("CADTOP"), QByteArray("5"));
    QCOMPARE(m_model->journal().getEditedValue("CADRIG"), QByteArray("75"));
}

void TestCodeRoi::roiListEdit()
{
    QVERIFY(applyAnswers(m_device, {"*CADMRI=1S" + kFull, "^CADMRI=1-4S" + kLimits}));
    m_device.clearFrames();
    QSignalSpy spy(m_model, &VXDeviceCommand::roiAreaAttributeChanged);
    const QString text = "2S0I1L2T3R4B1I5L6T7R8B";
    QVERIFY(m_model->images().setROIData(3, text));
    // The edited text is polled for, up to the five seconds waitFor allows by default, and is not
    // expected at the moment setROIData returns.
    QVERIFY(DeviceFixture::waitFor(
        [&] { return m_model->journal().getEditedValueString("CADMRI") == text; }));
    // The edit names two ROIs and is stored as written. Reading it back fills the list up to the
    // range's maximum of 4.
    QCOMPARE(m_model->images().getROIData(3), "4S0I1L2T3R4B1I5L6T7R8B" + zeroRois(2, 4));
    QCOMPARE(m_device.frames().first().commands, QStringList{"CADMRI"});
    // The area signal belongs to the rectangle modes, and a list edit does not emit it.
    QCOMPARE(spy.count(), 0);
}

// Every call must fail before anything reaches the device. Modes 1, 5 and 6 refuse text, an
// invalid variant and a number, mode 3 refuses empty text, and modes 2 and 0 refuse the data given
// here.
void TestCodeRoi::unusableData()
{
    m_device.clearFrames();
    QSignalSpy spy(m_model, &VXDeviceCommand::roiAreaAttributeChanged);
    QVERIFY(!m_model->images().setROIData(1, QStringLiteral("1S0I1L2T3R4B")));
    QVERIFY(!m_model->images().setROIData(5, QVariant()));
    QVERIFY(!m_model->images().setROIData(6, 42));
    QVERIFY(!m_model->images().setROIData(3, QString()));
    QVERIFY(!m_model->images().setROIData(2, QRect(1, 2, 3, 4)));
    QVERIFY(!m_model->images().setROIData(0, QStringLiteral("1S0I1L2T3R4B")));
    QVERIFY(m_device.frames().isEmpty());
    QCOMPARE(spy.count(), 0);
    QVERIFY(m_model->journal().changedCmds().isEmpty());
}

VX_TEST_MAIN(TestCodeRoi)
#include "tst_coderoi.moc"
