// A user on a vision tool's page: the sample page with the registered region controls beside
// the vision image of the sample picture and result. Mouse events only: arm "rect" and drag,
// drag a handle, arm a search region (the ROI buttons go off), remove a region with a right
// click, then cancel the panel. The ROIs XML is read back with xmllint.

#include "pushbuttonex.h"
#include "visionmarkkit.h"
#include "visionroikit.h"
#include "visiontest.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "vxmarkcreator.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxroicontrolbase.h"
#include "vxroicontrols.h"
#include "vxtestregistry.h"
#include "vxvisionmarks.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace visiontest;

namespace {

PushButtonEx *shapeButton(VXPropertyWidget &page, const QString &control, const QString &shape)
{
    auto *c = static_cast<VXRoiControlBase *>(page.findControl(control));
    for (PushButtonEx *b : c->shapeButtons())
        if (b->objectName() == shape)
            return b;
    return nullptr;
}


} // namespace

class TestVisionE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(visiontest::loadStudioTexts());
        registerRoiControls();
        VXControlsMnt::instance()->registerDefaultControls();
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
    }

    // The picture as a colour image, or as the 8-bit grey bitmap a camera sends.
    void drawEditSwitchRemoveCancel_data()
    {
        QTest::addColumn<bool>("greyBitmap");
        QTest::newRow("colour image") << false;
        QTest::newRow("grey camera bitmap") << true;
    }
    void drawEditSwitchRemoveCancel()
    {
        QFETCH(bool, greyBitmap);
        QWidget top;
        auto *row = new QHBoxLayout(&top);
        row->setContentsMargins(0, 0, 0, 0);
        auto *image = new VisionImageWidget(&top);
        image->setFixedSize(640, 480); // the 1280 x 960 picture at half size
        // The ROI controls on a page of the test's, drawing on the image: no device.
        VXPropertyWidget page;
        page.setDeviceless(true);
        page.setObjectName("nodeE2E");
        row->addWidget(image);
        row->addWidget(&page);
        auto release = qScopeGuard([&page] { page.setParent(nullptr); });

        QFile rois(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/rois.xml"));
        QVERIFY(rois.open(QIODevice::ReadOnly));
        QVERIFY(image->loadROIs("workflow1", QString::fromUtf8(rois.readAll())));
        page.setImageView(image);
        QString error;
        page.setProperty(readPropertyFile(QStringLiteral(VX_SOURCE_DIR "/data/samples/pages/vision-roi.xml"), {}, &error));
        QVERIFY2(page.findControl("roi"), qPrintable(error));
        top.resize(1100, 480);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));

        QFile result(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/result.json"));
        QVERIFY(result.open(QIODevice::ReadOnly));
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(result.readAll(), marks);
        const QImage picture(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/picture.png"));
        if (greyBitmap) {
            QVector<QRgb> grey;
            for (int i = 0; i < 256; ++i)
                grey << qRgb(i, i, i);
            QByteArray bmp;
            QBuffer out(&bmp);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(picture.convertToFormat(QImage::Format_Indexed8, grey).save(&out, "BMP"));
            QCOMPARE(bmp.at(28), char(8)); // bits per pixel
            image->setImageData(bmp, marks);
        } else {
            image->setImage(picture, marks);
        }
        QCOMPARE(image->item()->currentScale(), 0.5);
        QCOMPARE(image->item()->markKit()->marks().size(), 3);
        QSignalSpy changed(image, &VisionImageWidget::roiChanged);

        // Arm the rectangle and drag it out; drag its bottom-right handle.
        QTest::mouseClick(shapeButton(page, "roi", "rect"), Qt::LeftButton);
        QCoreApplication::processEvents();
        drag(image, QPointF(400, 300), QPointF(700, 500));
        drag(image, QPointF(700, 500), QPointF(760, 540));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toString(), QString("nodeE2E"));
        QCOMPARE(changed.last().at(1).toString(), QString("roi"));

        // The search region: the ROI control lets go of its shape.
        QTest::mouseClick(shapeButton(page, "soi", "rect"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!shapeButton(page, "roi", "rect")->isChecked());
        drag(image, QPointF(100, 100), QPointF(1100, 860));
        QCOMPARE(image->item()->roiKit()->shapes("SOI", "nodeE2E").size(), 1);
        // A right click inside it, "Remove".
        QCOMPARE(contextMenu(image, QPointF(300, 700), VXI18nUtil::translate("#IDS_Remove")).size(), 1);
        QVERIFY(image->item()->roiKit()->shapes("SOI", "nodeE2E").isEmpty());

        QString xml;
        QVERIFY(image->roisXml(xml));
        const QString drawn = xpath(xml, "string(/ROIs/ROI/Node[@Uuid='nodeE2E'])");
        QVERIFY2(drawn.endsWith("#rect#400,300|760,540|0") && drawn.count('#') == 2, qPrintable(drawn));
        QCOMPARE(xpath(xml, "count(/ROIs/SOI/Node[not(@Uuid)])"), QString("1"));
        // The other nodes' regions are untouched.
        QCOMPARE(xpath(xml, "string(/ROIs/TOI/Node[@Uuid='nodeC3d4'])"), QString("t1#rect#820,600|1010,640"));

        // Cancel on the panel: the node as it was when the page opened it.
        QVERIFY(image->restoreNodeState("nodeE2E"));
        QVERIFY(image->roisXml(xml));
        QCOMPARE(xpath(xml, "count(//Node[@Uuid='nodeE2E'])"), QString("0"));
        QCOMPARE(xpath(xml, "count(/ROIs/ROI/Node)"), QString("2"));
    }
};

VX_TEST_MAIN(TestVisionE2e)
#include "tst_visione2e.moc"
