// The camera's OCR pictures and templates in memory: reading both arrays (groups, skipped and
// damaged elements), the rectangle test, crops, the template hash against Python's hashlib on
// the camera's own text, and the written document against Python's json module.

#include "ocrtest.h"

#include "ocrjsonwriter.h"
#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"

#include <QtTest>

namespace ocritemstests {
using namespace ocrtest;

// The two managers are process-wide singletons, so what one test loads is still there when the
// next one starts. Each test that uses a manager therefore loads its own document first. This
// works because a successful load replaces the earlier contents, while a refused one leaves them
// alone.
class TestOcrItems : public QObject
{
    Q_OBJECT

private slots:
    void isRectangle_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<bool>("rect");
        QTest::newRow("axis aligned") << QPolygonF({{2, 3}, {12, 3}, {12, 8}, {2, 8}}) << true;
        QTest::newRow("axis aligned, other way round") << QPolygonF({{2, 3}, {2, 8}, {12, 8}, {12, 3}}) << true;
        QTest::newRow("halves") << QPolygonF({{0.5, 0.5}, {4.5, 0.5}, {4.5, 2.5}, {0.5, 2.5}}) << true;
        // Right angles are what counts, not alignment with the axes: the edges (5, 5) and (-5, 5)
        // have dot product 0, so this one is accepted.
        QTest::newRow("square turned 45 degrees") << QPolygonF({{5, 0}, {10, 5}, {5, 10}, {0, 5}}) << true;
        // The edges (10, 0.3) and (-0.3, 5) have dot product -3 + 1.5 = -1.5, so the corners are
        // nearly but not quite square. A tolerance wide enough to let this through would turn such
        // outlines into "rect".
        QTest::newRow("slightly rotated") << QPolygonF({{0, 0}, {10, 0.3}, {9.7, 5.3}, {-0.3, 5}}) << false;
        QTest::newRow("parallelogram") << QPolygonF({{0, 0}, {10, 0}, {12, 5}, {2, 5}}) << false;
        // Both diagonals have squared length 89 here, so a test that only compared the diagonals
        // would wrongly accept it.
        QTest::newRow("trapezoid") << QPolygonF({{0, 0}, {10, 0}, {8, 5}, {2, 5}}) << false;
        QTest::newRow("three points") << QPolygonF({{0, 0}, {10, 0}, {10, 5}}) << false;
        // An outline closed by repeating its first point is refused too: exactly four points are
        // required.
        QTest::newRow("five points") << QPolygonF({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}) << false;
        QTest::newRow("none") << QPolygonF() << false;
    }
    void isRectangle()
    {
        QFETCH(QPolygonF, points);
        QFETCH(bool, rect);
        QCOMPARE(OCRPicDataItem::isRectangle(points), rect);
    }

    // Groups count only when they carry the array, an empty one too; bad elements are skipped.
    void loadGroupsAndShapes()
    {
        // Three cases in one picture: an exact rectangle that the document calls "polygon", a
        // four-point shape that is just off, and a shape with neither type nor label whose only
        // point has a single coordinate.
        const QJsonArray shapes{shape({{2, 3}, {12, 3}, {12, 8}, {2, 8}}, "polygon", "A"),
                                shape({{0, 0}, {10, 0.3}, {9.7, 5.3}, {-0.3, 5}}, "polygon", "B"),
                                QJsonObject{{"points", QJsonArray{QJsonValue(QJsonArray{1})}}}};
        // The group numbers run 0 for the first element, 1 for the empty array and 2 for the last
        // one. The elements without an "unprocessed" array, including the one holding an object
        // there, use up no number. In the last group only the 6 x 6 picture survives, which makes
        // three pictures in all.
        const QJsonArray doc{group({picture(20, 10, 1, shapes), picture(8, 4, 2)}),
                             QJsonObject{{"other", 1}},
                             group({}),
                             QJsonObject{{"unprocessed", QJsonObject{}}},
                             5,
                             group({picture(6, 6, 3), 7, QJsonObject{{"image_width", 4}}})};
        OCRPicDataItemsManager *m = OCRPicDataItemsManager::instance();
        // Bad elements inside the array do not make the load fail. Only the item count shows what
        // was dropped.
        QVERIFY(m->loadUnprocessed(text(doc)));
        const QVector<OCRPicDataItem> items = m->items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].groupIndex(), 0);
        QCOMPARE(items[1].groupIndex(), 0);
        QCOMPARE(items[2].groupIndex(), 2); // the empty array was group 1
        QCOMPARE(items[0].imageData(), pixels(20, 10, 1));
        QCOMPARE(items[0].imageBinData(), lowBits(pixels(20, 10, 1)));
        QCOMPARE(items[0].bytesPerLine(), 20);
        QCOMPARE(items[0].imageChannels(), 1);
        QCOMPARE(items[0].imageFormat(), int(QImage::Format_Grayscale8));
        QVERIFY(QRegularExpression("^\\{[0-9a-f]{8}-([0-9a-f]{4}-){3}[0-9a-f]{12}\\}$").match(items[0].uuid()).hasMatch());
        QVERIFY(items[0].uuid() != items[1].uuid());
        const QVector<OCRPicShape> s = items[0].shapes();
        QCOMPARE(s.size(), 3);
        // The type is decided from the points, so the document's "polygon" is overruled for A,
        // while B below keeps it.
        QCOMPARE(s[0].shapeType, QStringLiteral("rect"));
        QCOMPARE(s[0].label, QStringLiteral("A"));
        // value(2) gives a default point if the list is too short, so a wrong result fails the
        // comparison instead of indexing past the end.
        QCOMPARE(s[0].points.value(2), QPointF(12, 8));
        QCOMPARE(s[1].shapeType, QStringLiteral("polygon"));
        QCOMPARE(s[2].shapeType, QString());
        // A missing coordinate reads as 0, so the point [1] becomes (1, 0) and is not discarded.
        QCOMPARE(s[2].points, QList<QPointF>{QPointF(1, 0)});

        // Despite the name, the picture stays in the manager: the count checked at the end of this
        // test is still 3.
        QCOMPARE(m->takeItems(items[1].uuid()).imageData(), pixels(8, 4, 2));
        // An unknown uuid yields an empty record without a uuid. Its image and crop calls must
        // cope with having no data. The template manager behaves differently and hands out a
        // record with a uuid of its own.
        const OCRPicDataItem none = m->takeItems(QStringLiteral("0"));
        QVERIFY(none.uuid().isEmpty());
        QCOMPARE(none.imageWidth(), 0.0);
        QVERIFY(none.imageData().isEmpty());
        QVERIFY(none.toImage().isNull());
        QVERIFY(none.cropImageData(QRect(0, 0, 2, 2)).isEmpty());

        // Not an array: refused, the pictures kept.
        QVERIFY(!m->loadUnprocessed(QJsonDocument(group({picture(2, 2)})).toJson()));
        // Text that ends too early is a parse error and must leave the three pictures as they
        // were.
        QVERIFY(!m->loadUnprocessed("[{"));
        QCOMPARE(m->items().size(), 3);
    }

    // Damaged camera data never reaches a buffer read: such pictures are dropped.
    void damagedPictures_data()
    {
        QTest::addColumn<QJsonObject>("picture");
        QTest::addColumn<bool>("kept");
        // The sizes stay at 10 x 10, which needs 100 bytes, while the grey buffer holds only 90.
        QJsonObject shortData = picture(10, 10);
        shortData["image_data"] = QString::fromLatin1(pixels(10, 9).toBase64());
        QJsonObject shortBin = picture(10, 10);
        shortBin["image_bin_data"] = QString::fromLatin1(pixels(3, 3).toBase64());
        // The binarised buffer is optional: leaving it out is accepted, but one that is present
        // and too short drops the picture.
        QJsonObject noBin = picture(10, 10);
        noBin.remove("image_bin_data");
        QJsonObject fraction = picture(10, 10);
        fraction["image_width"] = 10.7; // rows of 10 bytes, as the camera truncates
        QJsonObject zero = picture(10, 10);
        zero["image_height"] = 0;
        QJsonObject negative = picture(10, 10);
        negative["image_width"] = -10;
        // The width is one past the limit, and width times height is about 1.6e13, far beyond 32
        // bits. A size check done in int could overflow and accept the four bytes of data.
        QJsonObject huge = picture(2, 2);
        huge["image_width"] = 16385;
        huge["image_height"] = 1e9;
        // A number given as text is not converted, so the width counts as invalid.
        QJsonObject text = picture(10, 10);
        text["image_width"] = "10";
        // Qt's default base64 decoding skips characters outside the alphabet, so this yields an
        // empty buffer and no error. It is the length check that has to catch it.
        QJsonObject notBase64 = picture(10, 10);
        notBase64["image_data"] = "***";
        QTest::newRow("whole") << picture(10, 10) << true;
        QTest::newRow("grey buffer a row short") << shortData << false;
        QTest::newRow("binarised buffer short") << shortBin << false;
        QTest::newRow("no binarised buffer") << noBin << true;
        QTest::newRow("fractional width") << fraction << true;
        QTest::newRow("zero height") << zero << false;
        QTest::newRow("negative width") << negative << false;
        QTest::newRow("larger than 16384") << huge << false;
        QTest::newRow("width as text") << text << false;
        QTest::newRow("data not base64") << notBase64 << false;
        QTest::newRow("no image_data") << QJsonObject{{"image_width", 1}, {"image_height", 1}} << false;
    }
    void damagedPictures()
    {
        QFETCH(QJsonObject, picture);
        QFETCH(bool, kept);
        // Loading succeeds for every row, because the outer document is a valid array. Whether the
        // picture was dropped shows only in the count.
        QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(text({group({picture})})));
        QCOMPARE(OCRPicDataItemsManager::instance()->items().size(), kept ? 1 : 0);
    }

    void crops_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("inside"); // what of it lies on the 10 x 6 picture
        QTest::newRow("inside") << QRect(2, 1, 4, 3) << QRect(2, 1, 4, 3);
        QTest::newRow("whole picture") << QRect(0, 0, 10, 6) << QRect(0, 0, 10, 6);
        QTest::newRow("one pixel") << QRect(9, 5, 1, 1) << QRect(9, 5, 1, 1);
        // The rectangle covers x 8 to 12 and y 4 to 8. The picture ends at x 9 and y 5, which
        // leaves 2 x 2 pixels.
        QTest::newRow("over the right and bottom") << QRect(8, 4, 5, 5) << QRect(8, 4, 2, 2);
        // Clipping must move the origin as well as shrink the size: x -2 to 1 and y -3 to 1 become
        // 0 to 1 in both directions.
        QTest::newRow("over the top left") << QRect(-2, -3, 4, 5) << QRect(0, 0, 2, 2);
        QTest::newRow("outside") << QRect(10, 0, 3, 3) << QRect();
        QTest::newRow("no height") << QRect(1, 1, 3, 0) << QRect();
        // Built from two corners, this QRect has width 1 - 5 + 1 = -3. It must give nothing, and
        // must not be turned round into a valid area.
        QTest::newRow("negative size") << QRect(QPoint(5, 5), QPoint(1, 1)) << QRect();
    }
    void crops()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, inside);
        QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(text({group({picture(10, 6, 40)})})));
        const OCRPicDataItem item = OCRPicDataItemsManager::instance()->items().value(0);
        QByteArray expected;
        // QRect's bottom() and right() are the last row and column inside it, hence the <=. The
        // expected crop is packed without row padding: for "inside" it has 12 bytes and begins
        // with 40 + 2 + 3 * 1 = 45.
        for (int y = inside.top(); y <= inside.bottom() && !inside.isEmpty(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                expected.append(char((40 + x + 3 * y) & 0xff));
        QCOMPARE(item.cropImageData(rect), expected);
        // The binarised crop must be clipped exactly like the grey one, so both describe the same
        // pixels.
        QCOMPARE(item.cropBinData(rect), lowBits(expected));
    }

    // The picture outlives its record.
    void toImageIsACopy()
    {
        // Declared outside the block so that it outlives the temporary item it is made from.
        QImage image;
        {
            QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(text({group({picture(7, 3, 9)})})));
            // A QImage constructed over an external buffer does not copy it, so toImage() has to
            // detach the pixels itself. The width of 7 matters too: QImage aligns its own rows to
            // 4 bytes, while these rows are 7 bytes long, so the stride must be respected.
            image = OCRPicDataItemsManager::instance()->items().value(0).toImage();
            // Replaces the stored picture, so an image still pointing into the old buffer could
            // show other values below.
            QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(text({group({picture(2, 2, 100)})})));
        }
        QCOMPARE(image.size(), QSize(7, 3));
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(qGray(image.pixel(x, y)), (9 + x + 3 * y) & 0xff);
    }

    // One long sequence on the same manager: load, look up, relabel, add, remove, then refused and
    // empty loads. The later counts and indexes depend on the earlier steps, so a step inserted in
    // between shifts them.
    void templates()
    {
        OCRTempletsItemsManager *m = OCRTempletsItemsManager::instance();
        // Only A and B are usable. The number and the object without image data are skipped, and
        // the load still succeeds.
        const QJsonArray doc{templet("A", 4, 6, 1, "stored-hash"), 3, QJsonObject{{"label", "no data"}},
                             templet("B", 5, 2, 2)};
        QVERIFY(m->loadFromJson(text(doc)));
        QVector<OCRTempletItem> items = m->items();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].label(), QStringLiteral("A"));
        // Loading keeps the hash found in the document and does not recompute it.
        QCOMPARE(items[0].hashId(), QStringLiteral("stored-hash"));
        QCOMPARE(items[0].imageData(), pixels(4, 6, 1));
        QCOMPARE(items[0].bytesPerLine(), 4);
        QVERIFY(items[0].roiUuid().isEmpty());
        QVERIFY(items[0].uuid() != items[1].uuid());
        QCOMPARE(m->item(items[1].uuid()).label(), QStringLiteral("B"));

        // An unknown uuid gives a fresh template the manager does not hold.
        const OCRTempletItem fresh = m->item(QStringLiteral("{nope}"));
        QVERIFY(!fresh.uuid().isEmpty());
        QVERIFY(fresh.uuid() != items[0].uuid() && fresh.uuid() != items[1].uuid());
        // Removing or relabelling an unknown uuid does nothing, so the count stays at 2.
        m->removeItem(fresh.uuid());
        m->setLabel(QStringLiteral("{nope}"), QStringLiteral("x"));
        QCOMPARE(m->items().size(), 2);

        // Written hashes are recomputed, and follow the label; the stored one is not changed.
        const auto written = [m]() {
            return QJsonDocument::fromJson(m->toJson()).object().value("templates").toArray();
        };
        // A SHA-256 digest is 32 bytes, which gives 64 hexadecimal digits.
        const QString first = written().at(0).toObject().value("hashid").toString();
        QCOMPARE(first.size(), 64);
        QCOMPARE(m->items()[0].hashId(), QStringLiteral("stored-hash"));
        m->setLabel(items[0].uuid(), QStringLiteral("A2"));
        const QJsonObject relabelled = written().at(0).toObject();
        QCOMPARE(relabelled.value("label").toString(), QStringLiteral("A2"));
        QVERIFY(relabelled.value("hashid").toString() != first);

        OCRTempletItem added;
        added.setLabel(QStringLiteral("C"));
        added.setImageWidth(2);
        added.setImageHeight(1);
        added.setImageData("\x01\x02");
        m->addItem(added);
        QCOMPARE(m->items().size(), 3);
        QCOMPARE(m->items()[2].hashId().size(), 64); // computed on adding
        // The manager keeps the uuid the template already had, so the caller can go on using its
        // own copy's uuid to address the stored one.
        QCOMPARE(m->items()[2].uuid(), added.uuid());

        m->removeItem(items[0].uuid());
        QCOMPARE(m->items().size(), 2);
        QCOMPARE(m->items()[0].label(), QStringLiteral("B"));

        // The outermost value has to be an array. A lone template object is refused, and the two
        // templates held stay.
        QVERIFY(!m->loadFromJson(QJsonDocument(templet("X", 1, 1)).toJson()));
        QVERIFY(!m->loadFromJson("not json"));
        QCOMPARE(m->items().size(), 2);
        // An empty array is a valid document and clears the manager.
        QVERIFY(m->loadFromJson("[]"));
        QCOMPARE(m->toJson(), QByteArray("{\n    \"templates\": []\n}"));
    }

    // The camera checks each template by the SHA-256 of its own text form.
    void hashMatchesPython_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("bin");
        QTest::newRow("plain") << "A1" << 3.0 << 2.0 << pixels(3, 2) << lowBits(pixels(3, 2));
        // The explicit length is needed because the data contains a zero byte, at which a plain C
        // string would end. The label goes into the hashed text without JSON escaping, so its
        // quote and backslash count as they are.
        QTest::newRow("quote, backslash, non-ASCII") << "\"\\字é" << 120.0 << 0.5 << QByteArray("\xff\x00\x80", 3)
                                                     << QByteArray();
        // %g keeps six significant digits: 1234567 becomes 1.23457e+06 and 0.1234567 becomes
        // 0.123457. Writing the numbers in full would change the hash.
        QTest::newRow("long fraction, large") << "" << 1234567.0 << 0.1234567 << QByteArray() << QByteArray("\x01");
    }
    void hashMatchesPython()
    {
        QFETCH(QString, label);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, bin);
        OCRTempletItem t;
        t.setLabel(label);
        t.setImageWidth(width);
        t.setImageHeight(height);
        t.setImageData(data);
        t.setImageBinData(bin);
        t.updateHashId();
        const QJsonObject input{{"label", label},
                                {"w", width},
                                {"h", height},
                                {"d", QString::fromLatin1(data.toBase64())},
                                {"b", QString::fromLatin1(bin.toBase64())}};
        // The hashed text is a run of JSON-like fields in fixed order, without braces and with a
        // comma after the last one. For the first row it starts
        // "label":"A1","image_width":3,"image_height":2, and goes on with the two base64 buffers.
        const QByteArray out = python(QStringLiteral(
            "import sys, json, hashlib\n"
            "v = json.load(sys.stdin)\n"
            "t = '\"label\":\"%s\",' % v['label'] + '\"image_width\":%g,' % v['w'] + '\"image_height\":%g,' % v['h']"
            " + '\"image_data\":\"%s\",' % v['d'] + '\"image_bin_data\":\"%s\",' % v['b']\n"
            "print(hashlib.sha256(t.encode('utf-8')).hexdigest())\n"),
            QJsonDocument(input).toJson());
        // print ends its output with a line break, which trimmed() removes.
        QCOMPARE(t.hashId(), QString::fromLatin1(out.trimmed()));
    }

    // A label holding half a surrogate pair (the JSON reader lets one through) is escaped,
    // so the written document still reads back to the same label.
    void loneSurrogateSurvivesWriting()
    {
        OCRTempletsItemsManager *m = OCRTempletsItemsManager::instance();
        QVERIFY(m->loadFromJson("[]"));
        OCRTempletItem t;
        // The low half comes first and the high half last, so the two never form a valid pair.
        // UTF-8 cannot hold either half alone, so writing them unescaped would lose them.
        const QString label = QString(QChar(0xdfee)) + QStringLiteral("x") + QString(QChar(0xd83d));
        t.setLabel(label);
        m->addItem(t);
        const QByteArray out = m->toJson();
        QVERIFY(out.contains("\\udfeex\\ud83d"));
        QCOMPARE(QJsonDocument::fromJson(out).object().value("templates").toArray()[0].toObject().value("label").toString(),
                 label);
    }

    // The written document is what Python writes for the same data, byte for byte.
    void outputMatchesPython()
    {
        OCRTempletsItemsManager *m = OCRTempletsItemsManager::instance();
        // The first label mixes characters that need escaping (quote, backslash, line break, tab)
        // with two that Python leaves as they are here, the slash and the non-ASCII letter.
        QVERIFY(m->loadFromJson(text({templet("A\"\\/\n\t字", 4, 3), templet("", 1, 1, 200), templet("B", 2, 5)})));
        OCRTempletItem odd;
        odd.setLabel(QStringLiteral("\x01 half"));
        odd.setImageWidth(0.5);
        // Python writes this number as 1e-07, with a two-digit exponent, so the writer has to use
        // the same form.
        odd.setImageHeight(1e-7);
        m->addItem(odd);
        const QByteArray ours = m->toJson();
        // Python parses our output and writes it again with sorted keys and an indent of four. The
        // texts agree only if our key order, spacing, escapes and number forms are already those
        // of Python.
        const QByteArray theirs = python(QStringLiteral(
            "import sys, json\n"
            "d = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
            "sys.stdout.buffer.write(json.dumps(d, sort_keys=True, indent=4, ensure_ascii=False).encode('utf-8'))\n"),
            ours);
        QCOMPARE(QString::fromUtf8(ours), QString::fromUtf8(theirs));
        const QJsonArray list = QJsonDocument::fromJson(ours).object().value("templates").toArray();
        QCOMPARE(list.size(), 4);
        // QJsonObject::keys() is sorted, so the list is too. It is complete: the uuid, for one, is
        // not written.
        const QStringList keys{"hashid", "image_bin_data", "image_data", "image_height", "image_width", "label"};
        for (const QJsonValue &v : list)
            QCOMPARE(v.toObject().keys(), keys);
        QCOMPARE(QByteArray::fromBase64(list[0].toObject().value("image_data").toString().toLatin1()), pixels(4, 3, 7));
    }
};

} // namespace ocritemstests

using ocritemstests::TestOcrItems;
VX_CORE_TEST_MAIN(TestOcrItems)
#include "tst_ocritems.moc"
