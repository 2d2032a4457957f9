// LabelMe files found beside added images become the project's own annotation: a table of
// files on a detection project, read back through the stores that load them; classification,
// other types, files already there, shared and dotted names, and the round trip from the
// project's own annotation document.

#include "roistoretest.h"

#include "importimageannotation.h"
#include "trainlabelcolorlist.h"
#include "trainroilabelstore.h"
#include "trainingservices.h"

#include <QJsonArray>

// A namespace of its own: the test group builds files in batches, so nothing leaks into the next.
namespace annotationimporttests {
using namespace roistoretest;
using namespace trainingtest;

namespace {
// Used both as the train type handed to makeProject and as the node key looked up under "ROI",
// because the imported nodeId has to equal the project's type.
const QString kImportNode = QStringLiteral("OBJECT_DETECTION");

// The converted shapes of the image's graphics file.
QJsonArray importedGraphics(const QString &uuid)
{
    // Reads the first node of the first ROI type. A missing file, key or element becomes an
    // undefined JSON value and ends as an empty array, so a failed import shows up in the caller's
    // comparison and not here.
    return readJson(TrainProjectInfo::instance()->typeDir() + uuid)
        .value("roiTypeArray").toArray().at(0).toObject()
        .value("nodes").toArray().at(0).toObject().value("graphics").toArray();
}

QJsonArray importedLabels(const QString &uuid)
{
    // The label file carries the same uuid as the graphics file but lies in its own folder; "info"
    // holds one entry for each converted shape.
    return readJson(TrainProjectInfo::instance()->imageRoiLabelDir() + uuid).value("info").toArray();
}
} // namespace

// Each test puts a picture and its annotation file side by side, registers the picture to get a
// uuid and passes both to importImageAnnotation. Results are checked as raw JSON under that uuid,
// and in two tests also through the stores that load those files.
class TestAnnotationImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so the four singletons start
    // empty and a result cannot come from the test before. The round trip also calls it by hand
    // between its two projects.
    void init()
    {
        TrainRoiStore::instance()->clear();
        TrainImageList::instance()->clear();
        TrainRoiLabelStore::instance()->clear();
        TrainLabelColorList::instance()->clear();
    }

    void detectionFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("taken");
        // Per converted shape: its name and its numbers ("rectItemX,Y,W,H" or the points).
        QTest::addColumn<QStringList>("shapes");

        // A null QByteArray means that no file is written at all, which detectionFiles tells by
        // isNull(); every other row puts its bytes on disk, even when they cannot be parsed.
        QTest::newRow("no file") << QByteArray() << false << QStringList();
        QTest::newRow("not JSON") << QByteArray("{\"shapes\": [") << false << QStringList();
        QTest::newRow("not an object") << QByteArray("[1, 2]") << false << QStringList();
        QTest::newRow("no shapes") << QByteArray(R"({"imageLabel": "cat"})") << false << QStringList();
        QTest::newRow("empty shapes") << QByteArray(R"({"shapes": []})") << false << QStringList();
        QTest::newRow("other kinds only")
            << QByteArray(R"({"shapes": [{"shape_type": "circle", "label": "a", "points": [[1, 1], [2, 2]]},)"
                          R"({"shape_type": "line", "label": "b"}, {"shape_type": "point", "label": "c"}]})")
            << false << QStringList();
        // The untyped shape and the circle are passed over, and the two rectangles keep their file
        // order. Sizes are the second point minus the first: 30-10 = 20 and 60-20 = 40, then 3-1.5
        // = 1.5 and 4-2.5 = 1.5.
        QTest::newRow("two rectangles and a circle")
            << QByteArray(R"({"shapes": [{"shape_type": "rectangle", "label": "a", "points": [[10, 20], [30, 60]]},)"
                          R"({"label": "untyped", "points": [[0, 0], [1, 1]]},)"
                          R"({"shape_type": "circle", "label": "c", "points": [[1, 1], [2, 2]]},)"
                          R"({"shape_type": "rectangle", "label": "b", "points": [[1.5, 2.5], [3, 4]]}]})")
            << true << QStringList{"rect 10,20,20,40", "rect 1.5,2.5,1.5,1.5"};
        // The first point stays the origin even when the second lies up and to the left, so sizes
        // turn negative: 10-50 = -40 and 5-40 = -35.
        QTest::newRow("drawn up and left")
            << QByteArray(R"({"shapes": [{"shape_type": "rectangle", "label": "a", "points": [[50, 40], [10, 5]]}]})")
            << true << QStringList{"rect 50,40,-40,-35"};
        QTest::newRow("polygon")
            << QByteArray(R"({"shapes": [{"shape_type": "polygon", "label": "p", "points": [[0, 0], [8, 0], [4, 6]]}]})")
            << true << QStringList{"polygon 0,0,8,0,4,6"};
        // A coordinate that is not a number counts as 0. The rectangle runs from ("7", 3), read as
        // (0, 3), to [9], read as (9, 0), giving width 9 and height 0-3 = -3. In the polygon [1,
        // null] becomes 1,0 and the object in place of a pair becomes 0,0; the shape is still
        // taken.
        QTest::newRow("coordinates that are not numbers")
            << QByteArray(R"({"shapes": [{"shape_type": "rectangle", "label": "a", "points": [["7", 3], [9]]},)"
                          R"({"shape_type": "polygon", "label": "p", "points": [[1, null], {"x": 1}, [2, 2]]}]})")
            << true << QStringList{"rect 0,3,9,-3", "polygon 1,0,0,0,2,2"};
    }

    void detectionFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, taken);
        QFETCH(QStringList, shapes);
        const QString dir = makeProject(QStringLiteral("detect"), kImportNode);
        const QString image = noisyImage(dir + "in/cat.png", 64, 48, 3);
        if (!file.isNull())
            coretest::writeFile(dir + "in/cat.json", file);
        const TrainImageInfo info = addImage(image);

        // The return value has to agree with the disk: true goes with both files being there,
        // false with neither.
        QCOMPARE(importImageAnnotation(image, info.uuid), taken);
        const QString graphicsPath = TrainProjectInfo::instance()->typeDir() + info.uuid;
        const QString labelPath = TrainProjectInfo::instance()->imageRoiLabelDir() + info.uuid;
        QCOMPARE(QFile::exists(graphicsPath), taken);
        QCOMPARE(QFile::exists(labelPath), taken);
        if (!taken)
            return;

        const QJsonObject root = readJson(graphicsPath);
        QCOMPARE(root.value("fileName").toString(), image);
        const QJsonObject kind = root.value("roiTypeArray").toArray().at(0).toObject();
        QCOMPARE(kind.value("roiType").toString(), QStringLiteral("ROI"));
        QCOMPARE(kind.value("nodes").toArray().at(0).toObject().value("nodeId").toString(), kImportNode);
        const QJsonArray graphics = importedGraphics(info.uuid);
        const QJsonArray labels = importedLabels(info.uuid);
        QCOMPARE(graphics.size(), shapes.size());
        QCOMPARE(labels.size(), shapes.size());
        // Graphics and labels are parallel arrays, so one position i must describe the same shape
        // in the converted file, the label file and the expected list.
        for (int i = 0; i < shapes.size(); ++i) {
            const QJsonObject g = graphics.at(i).toObject();
            const QJsonObject o = g.value("object").toObject();
            QStringList numbers;
            if (g.value("shape").toString() == QLatin1String("rect")) {
                // QString::number prints 20.0 as "20" and 1.5 as "1.5", which lets the stored
                // doubles be compared with the short texts of the table.
                for (const char *k : {"rectItemX", "rectItemY", "rectItemW", "rectItemH"})
                    numbers << QString::number(o.value(k).toDouble());
                QCOMPARE(o.value("rotatable").toBool(), false);
            } else {
                for (const QJsonValue &p : o.value("polygonPoints").toArray())
                    numbers << QString::number(p["x"].toDouble()) << QString::number(p["y"].toDouble());
                // Two strings are added per point, so the triangle's six numbers must go with a
                // pointCount of 3.
                QCOMPARE(o.value("pointCount").toInt(), numbers.size() / 2);
            }
            QCOMPARE(g.value("shape").toString() + " " + numbers.join(','), shapes.at(i));
            const QJsonObject l = labels.at(i).toObject();
            // The index in the label file counts from 1 while the array counts from 0. The uuid is
            // what ties a label to its shape, so it has to be the same in both files, as does the
            // text.
            QCOMPARE(l.value("index").toInt(), i + 1);
            QCOMPARE(l.value("uuid").toString(), o.value("roiUUID").toString());
            QCOMPARE(o.value("roiUUID").toString().size(), 6);
            QCOMPARE(l.value("label").toString(), o.value("roiText").toString());
            // The border colour is the one the colour list holds for this label, so the import has
            // to register the label there as well as write the shape.
            QCOMPARE(o.value("borderColor").toString(), TrainLabelColorList::instance()->colorOf(l.value("label").toString()));
            QCOMPARE(o.value("curHitIndex").toInt(), -100);
            QVERIFY(o.value("bValid").toBool());
        }

        // What the image tree does next: both files load into their stores.
        QVERIFY(TrainRoiStore::instance()->loadImageFile(info.uuid));
        QVERIFY(TrainRoiLabelStore::instance()->loadImageFile(info.uuid));
        VXRoiHistory history;
        // Starting at -1 shows that the read really set the position: a store that left it alone
        // would fail the comparison with 0.
        int index = -1;
        TrainRoiStore::instance()->readImageMarks(image, index, history);
        QCOMPARE(index, 0);
        const QList<VXGraphicsROIBase *> loaded = history.at(0)[QStringLiteral("ROI")][kImportNode];
        QCOMPARE(loaded.size(), shapes.size());
        for (int i = 0; i < loaded.size(); ++i)
            QCOMPARE(TrainRoiLabelStore::instance()->roiLabelText(image, loaded.at(i)->roiUUID()),
                     labels.at(i)["label"].toString());
        // The history holds raw pointers, and letting its lists go out of scope would not delete
        // the shapes.
        releaseAll(history);
    }

    void labelsOfEveryTypedShapeGetColours()
    {
        const QString dir = makeProject(QStringLiteral("colours"), kImportNode);
        const QString image = noisyImage(dir + "a.png", 16, 16, 1);
        coretest::writeFile(dir + "a.json", R"({"shapes": [{"shape_type": "circle", "label": "ring"},)"
                                            R"({"shape_type": "rectangle", "label": "标签 ü", "points": [[0, 0], [4, 4]]}]})");
        const TrainImageInfo info = addImage(image);
        QVERIFY(importImageAnnotation(image, info.uuid));
        // The circle is not converted, yet its label enters the colour list, ahead of the
        // rectangle's because the file order is kept. The graphics and label files hold just the
        // rectangle, so it sits at index 0 there.
        QStringList seen;
        for (const TrainLabelColorList::Entry &e : TrainLabelColorList::instance()->entries())
            seen << e.text;
        QCOMPARE(seen, (QStringList{"ring", QStringLiteral("标签 ü")}));
        QCOMPARE(importedGraphics(info.uuid).at(0)["object"]["roiText"].toString(), QStringLiteral("标签 ü"));
        QCOMPARE(importedLabels(info.uuid).at(0)["label"].toString(), QStringLiteral("标签 ü"));
    }

    void classificationAndOtherTypes()
    {
        const QString dir = makeProject(QStringLiteral("classes"), QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString cat = noisyImage(dir + "cat.png", 16, 16, 1);
        const QString dog = noisyImage(dir + "dog.png", 16, 16, 2);
        coretest::writeFile(dir + "cat.json", R"({"imageLabel": "cat", "shapes": [{"shape_type": "rectangle",)"
                                              R"( "label": "x", "points": [[0, 0], [1, 1]]}]})");
        coretest::writeFile(dir + "dog.json", R"({"shapes": []})");
        const TrainImageInfo c = addImage(cat);
        const TrainImageInfo d = addImage(dog);
        // For classification the import takes "imageLabel", sets it in the image list and marks
        // the image checked. The rectangle in the same file is ignored, so no graphics file
        // appears; the dog's file has no "imageLabel", so it is refused and the image stays
        // unchecked.
        QVERIFY(importImageAnnotation(cat, c.uuid));
        QCOMPARE(TrainImageList::instance()->labelOf(cat), QStringLiteral("cat"));
        QVERIFY(TrainImageList::instance()->isChecked(cat));
        QVERIFY(!QFile::exists(TrainProjectInfo::instance()->typeDir() + c.uuid));
        QVERIFY(!importImageAnnotation(dog, d.uuid));
        QVERIFY(!TrainImageList::instance()->isChecked(dog));

        // The same image and file are tried again under two more types. One refuses the file; the
        // other takes its rectangle and names the node after the project's type.
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OCR_ANNOTATION"));
        QVERIFY(!importImageAnnotation(cat, c.uuid));
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("ROTATED_OBJ_DETECTION"));
        QVERIFY(importImageAnnotation(cat, c.uuid));
        QCOMPARE(readJson(TrainProjectInfo::instance()->typeDir() + c.uuid)
                     .value("roiTypeArray")[0]["nodes"][0]["nodeId"].toString(),
                 QStringLiteral("ROTATED_OBJ_DETECTION"));
        // A uuid that is not one names no file.
        QVERIFY(!importImageAnnotation(cat, QStringLiteral("../../x")));
    }

    void namesAndFilesAlreadyThere()
    {
        const QString dir = makeProject(QStringLiteral("names"), kImportNode);
        const QByteArray one = R"({"shapes": [{"shape_type": "rectangle", "label": "a", "points": [[0, 0], [4, 4]]}]})";
        coretest::writeFile(dir + "img/a.json", one);
        coretest::writeFile(dir + "img/photo.front.json", one);
        const QString png = noisyImage(dir + "img/a.png", 8, 8, 1);
        const QString jpeg = noisyImage(dir + "img/a.jpeg", 8, 8, 2);
        const QString dotted = noisyImage(dir + "img/photo.front.png", 8, 8, 3);
        // Just the last suffix is replaced. Cutting at the first dot would look for photo.json and
        // miss the file.
        QCOMPARE(annotationFileOf(dotted), dir + "img/photo.front.json");
        // a.png and a.jpeg both lead to a.json. Each image has its own uuid, so one file can be
        // imported twice, and every graphics file must name the image it was made for.
        for (const QString &image : {png, jpeg, dotted}) {
            const TrainImageInfo info = addImage(image);
            QVERIFY2(importImageAnnotation(image, info.uuid), qPrintable(image));
            QCOMPARE(readJson(TrainProjectInfo::instance()->typeDir() + info.uuid).value("fileName").toString(), image);
        }

        // A graphics file under the uuid already: nothing is overwritten.
        const TrainImageInfo again = addImage(png);
        const QString path = TrainProjectInfo::instance()->typeDir() + again.uuid;
        // The content is not JSON, so it is the mere presence of the file that stops the import.
        // The absent label file checked below shows that a refusal leaves nothing half written.
        coretest::writeFile(path, "mine");
        QVERIFY(!importImageAnnotation(png, again.uuid));
        QCOMPARE(coretest::readFile(path), QByteArray("mine"));
        QVERIFY(!QFile::exists(TrainProjectInfo::instance()->imageRoiLabelDir() + again.uuid));
    }

    void roundTripFromTheProjectsOwnDocument()
    {
        registerTrainingServices();
        const QString from = makeProject(QStringLiteral("from"), kImportNode);
        const QString image = noisyImage(from + "img/cat.png", 200, 100, 4);
        addImage(image);
        VXGraphicsROIBase *box = rect(10, 20, 50, 30);
        VXGraphicsROIBase *tri = polygon({{5, 5}, {60, 8}, {30, 70}});
        VXRoiHistory drawn{step({box, tri})};
        // Index 0 marks the history's single step as the current one. The store gets a pointer to
        // the history, and the test goes on using box and tri after the call.
        TrainRoiStore::instance()->writeImageMarks(image, 0, &drawn);
        // The braces nest as history, step, label: one step with two labels, each holding its
        // number from 1, the uuid of its shape and the text.
        TrainRoiLabelStore::instance()->setImageLabels(
            image, 0, {{{1, box->roiUUID(), QStringLiteral("cat")}, {2, tri->roiUUID(), QStringLiteral("ear")}}});
        coretest::writeFile(annotationFileOf(image), TrainProjectInfo::instance()->annotationJson(image));

        // Another project takes the same image in.
        init();
        // With the singletons emptied just above, the shapes and labels found later can only have
        // come from the document beside the image.
        makeProject(QStringLiteral("to"), kImportNode);
        const TrainImageInfo info = addImage(image);
        QVERIFY(importImageAnnotation(image, info.uuid));
        QVERIFY(TrainRoiStore::instance()->loadImageFile(info.uuid));
        QVERIFY(TrainRoiLabelStore::instance()->loadImageFile(info.uuid));
        VXRoiHistory back;
        int index = -1;
        TrainRoiStore::instance()->readImageMarks(image, index, back);
        const QList<VXGraphicsROIBase *> shapes = back.value(0)[QStringLiteral("ROI")][kImportNode];
        QCOMPARE(shapes.size(), 2);
        // The rectangle travels as its four corners.
        auto *corners = dynamic_cast<VXGraphicsROIPolygon *>(shapes.at(0));
        QVERIFY(corners);
        // The box was made at 10,20 with size 50 by 30, so its right edge is 10+50 = 60 and its
        // lower edge 20+30 = 50. The corners start at the top left and go round by way of the top
        // right, as rect() set them.
        QCOMPARE(corners->points(), QPolygonF(QVector<QPointF>{{10, 20}, {60, 20}, {60, 50}, {10, 50}}));
        auto *again = dynamic_cast<VXGraphicsROIPolygon *>(shapes.at(1));
        QVERIFY(again);
        QCOMPARE(again->points(), static_cast<VXGraphicsROIPolygon *>(tri)->points());
        QCOMPARE(TrainRoiLabelStore::instance()->roiLabelText(image, shapes.at(0)->roiUUID()), QStringLiteral("cat"));
        QCOMPARE(TrainRoiLabelStore::instance()->roiLabelText(image, shapes.at(1)->roiUUID()), QStringLiteral("ear"));
        QCOMPARE(shapes.at(1)->roiText(), QStringLiteral("ear"));
        // Both histories are released at the end because the comparisons above still read tri,
        // which belongs to drawn.
        releaseAll(back);
        releaseAll(drawn);
    }
};

// The test class is defined in a .cpp file, so its moc output has to be included below. That
// include stands outside the namespace because moc writes qualified names.
VX_CORE_TEST_MAIN(TestAnnotationImport)
} // namespace annotationimporttests

#include "tst_annotationimport.moc"
