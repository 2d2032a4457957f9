/*
 * Tests the conversions between YUV 4:2:0 frames, RGB, grey and BMP bytes, and the decoding,
 * pixmap and damage checks built around them. Expected results mostly come from a second source:
 * the plain formulas behind yuvPixelReference, Qt's own image reader and writer, OpenCV, or
 * ImageMagick run as a process. Most pictures are made in memory from fixed patterns, so a failure
 * repeats on the next run; the rest go through files in the test directory, which has to exist
 * first. Two settings outlive a single call, the vector path switch and Qt's message handler, and
 * the tests that change them put the former value back.
 */
#include "../common/coretest.h"

#include "vximage.h"
#include "vxuihelper.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QtEndian>

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {
// The file Qt's writer makes of a picture; empty when it fails.
QByteArray savedAs(const QImage &image, const char *format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // A failed write may leave some bytes behind. Dropping them lets callers test for failure with
    // isEmpty() alone.
    if (!image.save(&buffer, format))
        out.clear();
    return out;
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row and reads the row with QFETCH.
class TestImageBuffers : public QObject
{
    Q_OBJECT
    QString path(const QString &name) const { return coretest::root().path() + "/" + name; }

private slots:
    // Qt Test runs this before the other slots. QImage::save does not create missing directories,
    // so the tests that save pictures need this one in place.
    void initTestCase() { QDir().mkpath(coretest::root().path()); }

    void headers()
    {
        // A zero width, a zero height, or fewer bytes than width x height are refused. The null
        // first argument is not the reason, since the 4 x 4 call with 16 bytes passes with it too.
        QVERIFY(!buildGray8BmpHeader(nullptr, 0, 4, 0));
        QVERIFY(!buildGray8BmpHeader(nullptr, 4, 0, 0));
        QVERIFY(!buildGray8BmpHeader(nullptr, 4, 4, 15));
        QVERIFY(buildGray8BmpHeader(nullptr, 4, 4, 16));
        QByteArray out;
        // The size passed is the unpadded one, 5 x 3 = 15. The header takes 14 + 40 bytes plus 256
        // palette entries of 4 bytes, which makes 1078.
        QVERIFY(appendGray8BmpHeader(5, 3, 15, out));
        QCOMPARE(out.size(), 1078);
        const uchar *h = reinterpret_cast<const uchar *>(out.constData());
        // BMP rows are padded to a multiple of four, so the 5-byte rows count as 8: 24 bytes of
        // pixels and 1102 for the file, although only 15 pixel bytes were announced.
        QCOMPARE(qFromLittleEndian<quint32>(h + 2), quint32(8 * 3 + 1078));
        QCOMPARE(qFromLittleEndian<quint32>(h + 34), quint32(8 * 3));
        QCOMPARE(qFromLittleEndian<quint32>(h + 10), quint32(1078));
        // The palette starts at byte 54 with 4 bytes an entry, so entry 200 begins at 854. Its
        // first byte being 200 shows that the palette maps an index to the same level.
        QCOMPARE(int(h[54 + 4 * 200]), 200);
    }

    void rowOrder()
    {
        // A width of 8 needs no padding, so the rows only change places and the size stays at 16.
        QByteArray eight("AAAAAAAABBBBBBBB");
        QVERIFY(toBmpRowOrder(eight, 8, 2, 16));
        QCOMPARE(eight, QByteArray("BBBBBBBBAAAAAAAA"));
        // Rows of 5 are also padded to 8, so the array grows from 10 to 16 bytes: the last row
        // comes first, and the first row starts at byte 8. The values of the padding bytes are not
        // checked.
        QByteArray five("AAAAABBBBB");
        QVERIFY(toBmpRowOrder(five, 5, 2, 10));
        QCOMPARE(five.size(), 16);
        QVERIFY(five.startsWith("BBBBB"));
        QCOMPARE(five.mid(8, 5), QByteArray("AAAAA"));
        // Two bytes cannot hold the 4 that are claimed, so the call must refuse instead of reading
        // past the end.
        QByteArray shortData("AB");
        QVERIFY(!toBmpRowOrder(shortData, 2, 2, 4));
    }

    // A width-5 grey BMP of our own passes our check and ImageMagick's.
    void ownGreyBmpIsSound()
    {
        QByteArray pixels(5 * 3, '\x80');
        QVERIFY(toBmpRowOrder(pixels, 5, 3, 15));
        QByteArray file;
        // The header still gets the unpadded 15, although toBmpRowOrder has by now grown the
        // pixels to 24 bytes.
        QVERIFY(appendGray8BmpHeader(5, 3, 15, file));
        file += pixels;
        const QString bmp = path("grey5.bmp");
        coretest::writeFile(bmp, file);
        QVERIFY(!VXUIHelper::checkImageDamaged(bmp));
        QProcess identify;
        // With -regard-warnings a mere warning also gives a non-zero exit code, so the check for 0
        // below covers warnings as well as errors.
        identify.start("identify", {"-regard-warnings", bmp});
        QVERIFY(identify.waitForFinished(10000));
        QCOMPARE(identify.exitCode(), 0);
        QCOMPARE(readImageBitDepth(bmp), 8);
    }

    void referencePixels()
    {
        uchar rgb[3];
        // Neutral chroma does not give three equal channels here: luma 128 becomes 130, 131, 129.
        // These roundings are pinned because fastPathIsExact takes this function as its reference,
        // so a change here would move both sides of that comparison together.
        yuvPixelReference(128, 128, 128, false, rgb);
        QCOMPARE(QList<int>({rgb[0], rgb[1], rgb[2]}), QList<int>({130, 131, 129}));
        yuvPixelReference(16, 128, 128, false, rgb);
        QCOMPARE(QList<int>({rgb[0], rgb[1], rgb[2]}), QList<int>({0, 1, 0}));
    }

    // The converter's tables must give exactly what the formulas give, for every triple.
    // One frame per standard and u: its blocks run through every v across, and the four
    // pixels of a block take four luma values, so the 64 block rows cover every y.
    void fastPathIsExact_data()
    {
        // The same comparison runs once with the vector path on and once with it off, so both ways
        // of converting are held to the formulas.
        QTest::addColumn<bool>("vector");
        QTest::newRow("vector path") << true;
        QTest::newRow("tables") << false;
    }
    void fastPathIsExact()
    {
        QFETCH(bool, vector);
        const bool before = setYuvVectorPath(vector);
        // A failing QVERIFY returns from the function at once. The guard puts the switch back on
        // that way out too, so later tests do not inherit this row's setting.
        const auto restore = qScopeGuard([before] { setYuvVectorPath(before); });
        constexpr int width = 512, height = 128;
        QByteArray frame(int(yuv420FrameSize(width, height)), '\0');
        auto *luma = reinterpret_cast<uchar *>(frame.data());
        uchar *chroma = luma + width * height;
        // Numbers the four pixels of a 2 x 2 block: k is twice the row in the block plus the
        // column. Block row 10 holds luma 40 to 43, and block row 63 ends at 255.
        const auto lumaOf = [](int blockRow, int k) { return 4 * blockRow + k; };
        // The luma plane does not depend on u or v, so it is filled once; only the chroma is
        // rewritten for each new u.
        for (int by = 0; by < height / 2; ++by) {
            for (int x = 0; x < width; ++x) {
                for (int k = 0; k < 2; ++k)
                    luma[(2 * by + k) * width + x] = uchar(lumaOf(by, 2 * k + x % 2));
            }
        }
        QByteArray out(width * height * 3, '\0');
        for (bool bt709 : {false, true}) {
            int mismatches = 0;
            QString first;
            // Each u adds 256 v times 256 y, so a full run compares 16777216 triples per standard.
            // It stops after the first u with a difference, as one example is enough for the
            // message.
            for (int u = 0; u < 256 && !mismatches; ++u) {
                for (int by = 0; by < height / 2; ++by) {
                    for (int v = 0; v < 256; ++v) {
                        // U goes before V in each pair, which matches the false passed for
                        // vBeforeU below.
                        chroma[by * width + 2 * v] = uchar(u);
                        chroma[by * width + 2 * v + 1] = uchar(v);
                    }
                }
                // The flags after bt709 are blueFirst, vBeforeU and flip. All are off, so the
                // output is red first like the reference, with the top row first, and the index
                // below needs no correction.
                QVERIFY(yuv420ToRgb24Ex(width, height, luma, frame.size(),
                                        reinterpret_cast<uchar *>(out.data()), out.size(), bt709,
                                        false, false, false));
                for (int by = 0; by < height / 2; ++by) {
                    for (int v = 0; v < 256; ++v) {
                        for (int k = 0; k < 4; ++k) {
                            const int y = lumaOf(by, k);
                            uchar ref[3];
                            yuvPixelReference(y, u, v, bt709, ref);
                            // Byte position of pixel k of the block. For by = 1, v = 2, k = 3 it
                            // is row 3, column 5: (3 * 512 + 5) * 3 = 4623.
                            const int at = ((2 * by + k / 2) * width + 2 * v + k % 2) * 3;
                            // The counter only moves when the bytes differ, because && stops
                            // before it otherwise. The text is therefore built once, for the first
                            // difference, while later ones are just counted.
                            if (memcmp(out.constData() + at, ref, 3) != 0 && !mismatches++)
                                first = QStringLiteral("y %1 u %2 v %3").arg(y).arg(u).arg(v);
                        }
                    }
                }
            }
            QVERIFY2(mismatches == 0, qPrintable(first));
        }
    }

    // The vector path writes the bytes the tables write, in every layout and at sizes that
    // leave columns and a row to the plain evaluation.
    void vectorPathMatchesTheTables()
    {
        const QList<QSize> sizes = {{1, 1}, {2, 2}, {5, 3}, {7, 2}, {8, 1}, {17, 9}, {33, 10}, {64, 48}};
        for (const QSize size : sizes) {
            const int w = size.width(), h = size.height();
            std::vector<uchar> frame(size_t(yuv420FrameSize(w, h)));
            // A repeatable scatter of bytes taken from bits 24 to 31 of the product: i = 1 gives
            // 158 and i = 2 gives 60. Neighbouring samples differ widely, so a wrong column or row
            // shows.
            for (size_t i = 0; i < frame.size(); ++i)
                frame[i] = uchar((i * 2654435761u) >> 24);
            // Each of the four low bits is one switch, so 0 to 15 covers every combination. Flags
            // 10 in a failure message means blue first and flipped.
            for (int flags = 0; flags < 16; ++flags) {
                const bool bt709 = flags & 1, blueFirst = flags & 2, vBeforeU = flags & 4, flip = flags & 8;
                // The two outputs start with different bytes. A byte that both paths forget to
                // write stays 0x55 in one and 0xAA in the other, and the comparison fails instead
                // of passing by luck.
                std::vector<uchar> vector(size_t(w * h * 3), 0x55), tables(size_t(w * h * 3), 0xAA);
                const bool before = setYuvVectorPath(true);
                QVERIFY(yuv420ToRgb24Ex(w, h, frame.data(), qint64(frame.size()), vector.data(),
                                        qint64(vector.size()), bt709, blueFirst, vBeforeU, flip));
                setYuvVectorPath(false);
                QVERIFY(yuv420ToRgb24Ex(w, h, frame.data(), qint64(frame.size()), tables.data(),
                                        qint64(tables.size()), bt709, blueFirst, vBeforeU, flip));
                setYuvVectorPath(before);
                QVERIFY2(vector == tables, qPrintable(QStringLiteral("%1x%2 flags %3").arg(w).arg(h).arg(flags)));
            }
        }
    }

    // OpenCV checks the layout: planes, chroma siting, U/V order, flip and colour order.
    void layoutAgainstOpenCv_data()
    {
        // vBeforeU also chooses the OpenCV conversion used as reference. The other two columns
        // only change where our output is read back, since OpenCV's picture is always blue first
        // with the top row first.
        QTest::addColumn<bool>("vBeforeU");
        QTest::addColumn<bool>("blueFirst");
        QTest::addColumn<bool>("flip");
        QTest::newRow("default") << false << true << true;
        QTest::newRow("rgb") << false << false << false;
        QTest::newRow("vu") << true << true << false;
    }
    void layoutAgainstOpenCv()
    {
        QFETCH(bool, vBeforeU);
        QFETCH(bool, blueFirst);
        QFETCH(bool, flip);
        const int w = 64, h = 48;
        std::vector<uchar> frame(size_t(w * h * 3 / 2));
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same frame on each
        // run.
        quint32 seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        // Luma stays within 16 to 235, the nominal video range.
        for (int i = 0; i < w * h; ++i)
            frame[size_t(i)] = uchar(16 + next() % 220);
        // Chroma stays within 126 to 130, close to neutral, yet a swap still shows. With U = 130
        // and V = 126 blue moves up by about 4, and with the two exchanged down by about 4, which
        // is more than the tolerance of 2.
        for (int i = w * h; i < int(frame.size()); ++i)
            frame[size_t(i)] = uchar(126 + next() % 5);
        std::vector<uchar> ours(size_t(w * h * 3));
        QVERIFY(yuv420ToRgb24Ex(w, h, frame.data(), qint64(frame.size()), ours.data(),
                                qint64(ours.size()), false, blueFirst, vBeforeU, flip));
        // The matrix uses the frame's memory without copying it, so the vector has to outlive it.
        // Its 72 rows of 64 are the 48 luma rows followed by 24 rows of interleaved chroma, the
        // shape cvtColor expects.
        cv::Mat yuv(h * 3 / 2, w, CV_8UC1, frame.data());
        cv::Mat bgr;
        cv::cvtColor(yuv, bgr, vBeforeU ? cv::COLOR_YUV2BGR_NV21 : cv::COLOR_YUV2BGR_NV12);
        int worst = 0;
        for (int y = 0; y < h; ++y) {
            // In a flipped output, picture row y is stored at h - 1 - y. The top row is then row
            // 47 and starts at byte 47 * 192 = 9024.
            const uchar *row = ours.data() + size_t((flip ? h - 1 - y : y) * w * 3);
            for (int x = 0; x < w; ++x) {
                const cv::Vec3b ref = bgr.at<cv::Vec3b>(y, x);
                for (int c = 0; c < 3; ++c) {
                    // c counts blue, green, red as OpenCV stores them. In red-first output, blue
                    // is byte 2 of the pixel, hence 2 - c.
                    const int mine = row[x * 3 + (blueFirst ? c : 2 - c)];
                    worst = qMax(worst, qAbs(mine - int(ref[c])));
                }
            }
        }
        // Two levels are allowed because both sides round on their own; exactness is tested
        // against the formulas instead.
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    void rgbToYuv()
    {
        uchar y[8], u[2], v[2];
        // An odd width returns 1, and the null input shows that this is decided before a pixel is
        // read. A return of 0 means success.
        QCOMPARE(rgb24ToYuv420(5, 2, nullptr, y, u, v, true), 1);
        QByteArray black(4 * 2 * 3, '\0');
        QCOMPARE(rgb24ToYuv420(4, 2, reinterpret_cast<const uchar *>(black.constData()), y, u, v, true), 0);
        // Black gives luma 0 and white 255, so this direction uses the full range, while
        // yuvPixelReference takes 16 as black.
        QCOMPARE(int(y[0]), 0);
        QCOMPARE(int(u[0]), 128);
        QCOMPARE(int(v[1]), 128);
        QByteArray white(4 * 2 * 3, '\xff');
        QCOMPARE(rgb24ToYuv420(4, 2, reinterpret_cast<const uchar *>(white.constData()), y, u, v, true), 0);
        QCOMPARE(int(y[7]), 255);
        // White lands on 127, one below the 128 that black gives. The test pins this rounding of
        // neutral chroma.
        QCOMPARE(int(u[0]), 127);
        QCOMPARE(int(v[0]), 127);
    }

    void rgbToYuvAgainstOpenCv()
    {
        const int w = 32, h = 16;
        std::vector<uchar> bgr(size_t(w * h * 3));
        for (size_t i = 0; i < bgr.size(); ++i)
            bgr[i] = uchar((i * 37 + i / 7) % 256);
        std::vector<uchar> y(size_t(w * h)), u(size_t(w * h / 4)), v(size_t(w * h / 4));
        QCOMPARE(rgb24ToYuv420(w, h, bgr.data(), y.data(), u.data(), v.data(), true), 0);
        cv::Mat src(h, w, CV_8UC3, bgr.data());
        cv::Mat ycc;
        // OpenCV's channel order here is Y, Cr, Cb. That is why v is compared with channel 1 and u
        // with channel 2 below.
        cv::cvtColor(src, ycc, cv::COLOR_BGR2YCrCb);
        int worst = 0;
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x)
                worst = qMax(worst, qAbs(int(y[size_t(r * w + x)]) - int(ycc.at<cv::Vec3b>(r, x)[0])));
        for (int j = 0; j < h / 2; ++j) {
            for (int i = 0; i < w / 2; ++i) {
                // Each chroma sample stands for a 2 x 2 block, so the reference is the mean of the
                // four full-size values. The division drops the fraction, which the tolerance of 2
                // has to absorb along with the other rounding.
                int cr = 0, cb = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        cr += ycc.at<cv::Vec3b>(2 * j + dy, 2 * i + dx)[1];
                        cb += ycc.at<cv::Vec3b>(2 * j + dy, 2 * i + dx)[2];
                    }
                worst = qMax(worst, qAbs(int(u[size_t(j * w / 2 + i)]) - cb / 4));
                worst = qMax(worst, qAbs(int(v[size_t(j * w / 2 + i)]) - cr / 4));
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    // The bitmap of a colour frame is the file QImage's own writer makes of the converted
    // picture, byte for byte, including the row padding of widths that are not a multiple of four.
    void colourFrameBitmapMatchesTheImageWriter()
    {
        // Heights are even, so h / 2 * 3 is exactly one and a half times the height: 10 picture
        // rows need 15 frame rows. That second number is what yuv420ToBmp takes.
        for (const QSize size : {QSize(4, 4), QSize(5, 4), QSize(6, 6), QSize(7, 2), QSize(1, 2), QSize(33, 10)}) {
            const int w = size.width(), h = size.height(), rows = h / 2 * 3;
            QByteArray frame(w * rows, '\0');
            for (int i = 0; i < frame.size(); ++i)
                frame[i] = char((i * 37 + i / w * 11) & 0xFF);
            QByteArray rgb(w * h * 3, '\0');
            QVERIFY(yuv420ToRgb24Ex(w, h, reinterpret_cast<const uchar *>(frame.constData()), frame.size(),
                                    reinterpret_cast<uchar *>(rgb.data()), rgb.size(), false, false, false, false));
            QImage picture(w, h, QImage::Format_RGB888);
            // QImage aligns its rows to four bytes while the converter's rows are tight. At width
            // 5 that is 16 against 15 bytes, so one copy of the whole block would shear the
            // picture.
            for (int y = 0; y < h; ++y)
                std::memcpy(picture.scanLine(y), rgb.constData() + y * w * 3, size_t(w) * 3);
            const QByteArray expected = savedAs(picture, "BMP");
            QVERIFY(!expected.isEmpty());
            // The output starts with old content, so a conversion that appended to it or kept part
            // of it would fail the comparison.
            QByteArray out("left over from an earlier frame");
            QVERIFY(yuv420ToBmp(frame, w, rows, out));
            QCOMPARE(out.size(), expected.size());
            QVERIFY2(out == expected, qPrintable(QStringLiteral("%1x%2").arg(w).arg(h)));
            QCOMPARE(QImage::fromData(out).convertToFormat(QImage::Format_RGB888), picture);
        }
    }

    // The direct bitmap reader gives what QImage's reader gives, and leaves every other file
    // (other depths, other formats, short or damaged ones) to it.
    void decodedFilesMatchTheImageReader()
    {
        QList<QPair<QString, QByteArray>> files;
        for (const QSize size : {QSize(5, 4), QSize(6, 6), QSize(33, 10)}) {
            QByteArray frame(size.width() * size.height() / 2 * 3, '\0');
            for (int i = 0; i < frame.size(); ++i)
                frame[i] = char((i * 53) & 0xFF);
            QByteArray bmp;
            QVERIFY(yuv420ToBmp(frame, size.width(), size.height() / 2 * 3, bmp));
            files.append({QStringLiteral("colour frame %1x%2").arg(size.width()).arg(size.height()), bmp});
        }
        QImage picture(7, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixel(x, y, qRgb(x * 30, y * 80, 255 - x * 20));
        // The two densities differ from each other, so exchanged axes would be noticed below.
        picture.setDotsPerMeterX(1234);
        picture.setDotsPerMeterY(4321);
        const QByteArray bmp = savedAs(picture, "BMP");
        files.append({"written by Qt", bmp});
        // 54 bytes are the two headers alone, without a single pixel.
        files.append({"header only", bmp.left(54)});
        QByteArray topDown = bmp;
        // The height field is at byte 22, and a negative value says that the first stored row is
        // the top one. The pixel bytes stay as they are, so this file shows the picture upside
        // down.
        qToLittleEndian<qint32>(-3, reinterpret_cast<uchar *>(topDown.data()) + 22);
        files.append({"top row first", topDown});
        files.append({"grey", savedAs(picture.convertToFormat(QImage::Format_Grayscale8), "BMP")});
        for (const int width : {5, 8}) {
            QByteArray pixels(width * 3, '\0');
            for (int i = 0; i < pixels.size(); ++i)
                pixels[i] = char((i * 41) & 0xFF);
            QByteArray grey;
            // The header has to come before toBmpRowOrder, while pixels.size() is still the
            // unpadded count. At width 5 the call below grows it from 15 to 24.
            QVERIFY(appendGray8BmpHeader(width, 3, pixels.size(), grey));
            QVERIFY(toBmpRowOrder(pixels, width, 3, pixels.size()));
            files.append({QStringLiteral("grey frame %1 wide").arg(width), grey + pixels});
        }
        QImage sixteen(6, 2, QImage::Format_Indexed8);
        sixteen.setColorCount(16);
        for (int i = 0; i < 16; ++i)
            sixteen.setColor(i, qRgb(i * 16, 255 - i * 16, i));
        sixteen.fill(3);
        files.append({"small palette", savedAs(sixteen, "BMP")});
        files.append({"png", savedAs(picture, "PNG")});
        // It starts with the BMP signature, so a reader that looks at those two letters alone
        // would be misled.
        files.append({"not an image", QByteArray("BM not really a bitmap at all, but long enough to be read as one")});
        for (const auto &file : qAsConst(files)) {
            const QImage expected = QImage::fromData(file.second);
            const QImage got = decodeImageFile(file.second);
            QVERIFY2(got.format() == expected.format() && got == expected, qPrintable(file.first));
            // Density is compared separately because QImage's == does not look at it.
            QCOMPARE(got.dotsPerMeterX(), expected.dotsPerMeterX());
            QCOMPARE(got.dotsPerMeterY(), expected.dotsPerMeterY());
        }
        // One pixel is also checked against the source picture, so that two readers agreeing on a
        // wrong result would not pass. The bottom right one is (180, 160, 135).
        QCOMPARE(decodeImageFile(bmp).pixel(6, 2), picture.pixel(6, 2));
        // A short file is the reader's too (whose missing rows are left undefined).
        const QByteArray shortFile = bmp.left(bmp.size() - 1);
        QCOMPARE(decodeImageFile(shortFile).size(), QImage::fromData(shortFile).size());
    }

    // JPEG files decode to what Qt's reader gives, pixel for pixel, in its format and at its
    // density: files written by Qt and by ImageMagick (baseline and progressive, every chroma
    // sampling, grey, odd sizes); CMYK and damaged files are the reader's own.
    void jpegFilesMatchTheImageReader()
    {
        // Neither 37 nor 19 is a multiple of 8, so the JPEG blocks at the right and bottom edges
        // are only partly filled.
        QImage picture(37, 19, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, ((x ^ y) * 29) & 255));
        QList<QPair<QString, QByteArray>> files;
        files.append({"Qt, colour", savedAs(picture, "JPEG")});
        QImage dense = picture;
        dense.setDotsPerMeterX(5000);
        dense.setDotsPerMeterY(2000);
        files.append({"Qt, own density", savedAs(dense, "JPEG")});
        files.append({"Qt, grey", savedAs(picture.convertToFormat(QImage::Format_Grayscale8), "JPEG")});
        // A JFIF segment whose density has no unit: the picture keeps the default density.
        QByteArray unitless = savedAs(dense, "JPEG");
        // The identifier follows two markers of 2 bytes and a 2-byte length, so it starts at byte
        // 6. After its 5 bytes and 2 version bytes comes the unit, at byte 13. The explicit length
        // keeps the closing zero in the comparison.
        QVERIFY(unitless.mid(6, 5) == QByteArray("JFIF\0", 5));
        unitless[13] = 0;
        files.append({"Qt, density without unit", unitless});
        // PNG loses nothing, so ImageMagick encodes the very pixels of the picture.
        const QString png = path("jpegsource.png");
        QVERIFY(picture.save(png));
        const QList<QPair<QString, QStringList>> magick = {
            {"ImageMagick 4:2:0", {"-quality", "85", "-sampling-factor", "2x2"}},
            {"ImageMagick 4:4:4", {"-quality", "95", "-sampling-factor", "1x1"}},
            {"ImageMagick 4:2:2 progressive", {"-sampling-factor", "2x1", "-interlace", "JPEG"}},
            {"ImageMagick grey", {"-colorspace", "Gray"}},
            {"ImageMagick density in cm", {"-units", "PixelsPerCentimeter", "-density", "40"}},
            {"ImageMagick CMYK", {"-colorspace", "CMYK"}},
        };
        for (const auto &m : magick) {
            const QString jpg = path("magick.jpg");
            // The same name serves each round. Without the removal, a round that wrote nothing
            // could be read as the file of the round before.
            QFile::remove(jpg);
            QProcess convert;
            convert.start("convert", QStringList{png} + m.second + QStringList{jpg});
            QVERIFY(convert.waitForFinished(20000));
            QVERIFY2(convert.exitCode() == 0, qPrintable(m.first));
            QFile file(jpg);
            QVERIFY(file.open(QIODevice::ReadOnly));
            files.append({m.first, file.readAll()});
        }
        const QByteArray whole = files.first().second;
        files.append({"cut short", whole.left(whole.size() / 2)});
        // The 40 bytes in the middle become 0xFF, the byte that introduces JPEG markers, while the
        // headers before them stay whole.
        QByteArray damaged = whole;
        for (int i = whole.size() / 2; i < whole.size() / 2 + 40; ++i)
            damaged[i] = char(0xFF);
        files.append({"damaged", damaged});
        files.append({"only the start marker", QByteArray("\xFF\xD8\xFF", 3)});
        for (const auto &file : qAsConst(files)) {
            // Without this, a writer that failed would give empty bytes, both readers would return
            // a null picture, and the case would pass without testing anything.
            QVERIFY2(!file.second.isEmpty(), qPrintable(file.first));
            const QImage expected = QImage::fromData(file.second);
            const QImage got = decodeImageFile(file.second);
            QVERIFY2(got.format() == expected.format() && got == expected, qPrintable(file.first));
            QCOMPARE(got.dotsPerMeterX(), expected.dotsPerMeterX());
            QCOMPARE(got.dotsPerMeterY(), expected.dotsPerMeterY());
            // Decoded into the pixels of a picture shown before (as the run view does, frame
            // after frame): the same picture, nothing of the old one left, its density included.
            const QImage::Format format = expected.isNull() ? QImage::Format_RGB32 : expected.format();
            QImage spare(37, 19, format);
            spare.fill(0xAB);
            spare.setDotsPerMeterX(9999);
            spare.setDotsPerMeterY(7777);
            spare.setOffset(QPoint(3, 4));
            // constBits() does not detach the image, so this is the address of the spare's own
            // pixels, to be compared after the decoding.
            const uchar *spareBits = spare.constBits();
            const QImage intoSpare = decodeImageFile(file.second, &spare);
            QVERIFY2(intoSpare.format() == expected.format() && intoSpare == expected, qPrintable(file.first));
            QCOMPARE(intoSpare.dotsPerMeterX(), expected.dotsPerMeterX());
            QCOMPARE(intoSpare.dotsPerMeterY(), expected.dotsPerMeterY());
            QCOMPARE(intoSpare.offset(), expected.offset());
            // Null pictures share the cache key 0, while two pictures decoded separately have
            // different keys, so the condition leaves out files that gave no picture. Reuse of the
            // spare is only demanded for files written by Qt.
            if (got.cacheKey() != expected.cacheKey() && file.first.startsWith("Qt"))
                QVERIFY2(intoSpare.constBits() == spareBits, qPrintable(file.first)); // it was used
            // A picture someone still holds is never written into.
            QImage held(37, 19, format);
            held.fill(0xCD);
            // The copy shares its pixels with held, so the decoder gets a spare that is not the
            // only owner of its memory.
            const QImage holder = held;
            const QImage beside = decodeImageFile(file.second, &held);
            QVERIFY2(beside == expected, qPrintable(file.first));
            QVERIFY(holder.constBits() != beside.constBits() || beside.isNull());
            // Built separately with the same fill, this shows what holder must still look like
            // after the decoding.
            QImage untouched(37, 19, format);
            untouched.fill(0xCD);
            QCOMPARE(holder, untouched);
        }
    }

    // A grey frame's pixmap has the pixels QPixmap::fromImage gives it; other palettes and
    // formats take that path itself.
    void pixmapsMatchTheGenericConversion()
    {
        QImage grey(37, 11, QImage::Format_Indexed8);
        QVector<QRgb> palette;
        for (int i = 0; i < 256; ++i)
            palette.append(qRgb(i, i, i));
        grey.setColorTable(palette);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                grey.scanLine(y)[x] = uchar((x * 7 + y * 31) & 0xFF);
        QImage tinted = grey;
        // A single entry that is not grey has to be noticed. The picture uses it: at x = 2, y = 6
        // the index is 14 + 186 = 200, so a grey expansion would show the wrong colour there.
        palette[200] = qRgb(200, 0, 0);
        tinted.setColorTable(palette);
        const QByteArray greyBmp = savedAs(grey, "BMP");
        const QList<QPair<QString, QImage>> pictures = {
            {"grey palette", grey},
            {"grey frame read back", QImage::fromData(greyBmp)},
            {"other palette", tinted},
            {"colour", grey.convertToFormat(QImage::Format_RGB32)},
            {"null", QImage()},
        };
        for (const auto &picture : pictures) {
            // Both sides go through a pixmap and back, so they are compared in the format that
            // pixmaps have on this platform.
            const QImage expected = QPixmap::fromImage(picture.second).toImage();
            const QImage got = pixmapOfImage(picture.second).toImage();
            QVERIFY2(got.format() == expected.format() && got == expected, qPrintable(picture.first));
        }
        // The grey ones took libyuv's expansion, its library loaded for the first of them.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("/libyuv.so"));
        // Frames in a row reuse pixels only when no pixmap holds them: each pixmap keeps its
        // own frame, whether still held, painted on or dropped in between.
        QImage other = grey;
        for (int y = 0; y < other.height(); ++y)
            for (int x = 0; x < other.width(); ++x)
                other.scanLine(y)[x] = uchar(255 - other.scanLine(y)[x]);
        // The expected pictures come from Qt's own conversion, so they do not depend on the pixel
        // reuse under test.
        const QImage greyShown = QPixmap::fromImage(grey).toImage();
        const QImage otherShown = QPixmap::fromImage(other).toImage();
        QPixmap first = pixmapOfImage(grey);
        QPixmap second = pixmapOfImage(other);
        QPixmap third = pixmapOfImage(grey);
        QCOMPARE(first.toImage(), greyShown);
        QCOMPARE(second.toImage(), otherShown);
        QCOMPARE(third.toImage(), greyShown);
        {
            // The inner block ends the painter before the pixmap is read again.
            QPainter painter(&second);
            painter.fillRect(0, 0, 4, 4, Qt::red);
        }
        // Dropping first leaves its pixels without an owner, which is when the next frames may
        // reuse them. The third pixmap, made from the same frame and still held, must not change
        // through that.
        first = QPixmap();
        const QPixmap fourth = pixmapOfImage(other);
        const QPixmap fifth = pixmapOfImage(grey);
        QCOMPARE(fourth.toImage(), otherShown);
        QCOMPARE(fifth.toImage(), greyShown);
        QCOMPARE(third.toImage(), greyShown);
        // The fill covers 4 x 4 pixels. (1, 1) lies inside it and must still be red; (10, 5) lies
        // outside and must still show the frame.
        QCOMPARE(second.toImage().pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(second.toImage().pixel(10, 5), otherShown.pixel(10, 5));
    }

    // A header that claims a huge picture is refused before any reader makes it: a few bytes
    // from a device must not cost a gigabyte. Within the limit the reader still decides.
    void hugeClaimsAreRefused_data()
    {
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("refused");
        // At 3 bytes a pixel this claims 1.2 billion bytes. The next row claims about 1 billion
        // through a negative height, so the check has to work with the height's absolute value.
        QTest::newRow("24-bit, 20000 x 20000") << 20000 << 20000 << 24 << true;
        QTest::newRow("32-bit, top row first") << 16000 << -16000 << 32 << true;
        QTest::newRow("8-bit, one wide row") << 70000000 << 1 << 8 << true;
        QTest::newRow("short, within the limit") << 300 << 200 << 24 << false;
    }
    void hugeClaimsAreRefused()
    {
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QFETCH(int, bits);
        QFETCH(bool, refused);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // At most 76 bytes remain, so none of the claimed sizes has its pixels behind it. Even the
        // permitted 300 x 200 would need 180000 bytes.
        QByteArray bmp = savedAs(picture, "BMP").left(76);
        auto *b = reinterpret_cast<uchar *>(bmp.data());
        // Width, height and bits per pixel sit at bytes 18, 22 and 28 of the file.
        qToLittleEndian<qint32>(width, b + 18);
        qToLittleEndian<qint32>(height, b + 22);
        qToLittleEndian<quint16>(quint16(bits), b + 28);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bitmap refused"));
        const QImage got = decodeImageFile(bmp);
        if (refused)
            QVERIFY(got.isNull());
        else
            QCOMPARE(got.size(), QImage::fromData(bmp).size());
    }

    void frameSizesAreChecked()
    {
        QByteArray out;
        // 4 wide with 6 frame rows is a 4 x 4 picture in 24 bytes. Ten bytes or none are refused,
        // and the third call has exactly enough.
        QVERIFY(!yuv420ToBmp(QByteArray(10, '\x80'), 4, 6, out));
        QVERIFY(!yuv420ToBmp(QByteArray(), 4, 6, out));
        QVERIFY(yuv420ToBmp(QByteArray(24, '\x80'), 4, 6, out));
        int w = 0, h = 0;
        QVERIFY(!readBmpBytes(out, w, h).isEmpty());
        QCOMPARE(w, 4);
        QCOMPARE(h, 4);
        uchar small[8];
        // The frame is one byte short of 24, and 8 bytes of output cannot hold the 48 needed, so
        // the call has to refuse before it writes.
        QVERIFY(!yuv420ToRgb24(4, 4, reinterpret_cast<const uchar *>(out.constData()), 23, small,
                               sizeof(small)));
    }

    // An odd width ends each chroma row with a lone first sample: the frame is still exactly
    // width x 1.5 height, and that column borrows the second sample of the pair before it.
    void oddWidthFrames()
    {
        const int h = 4;
        for (const bool vBeforeU : {false, true}) {
            // The 6-wide frame is the 5-wide one with the borrowing written out by hand: its last
            // luma column repeats the fifth, and its last chroma byte is the partner sample. Their
            // first five columns must therefore convert alike.
            QByteArray odd(5 * h * 3 / 2, '\0'), even(6 * h * 3 / 2, '\0');
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 6; ++x) {
                    const char luma = char(40 + 30 * y + 25 * qMin(x, 4));
                    even[y * 6 + x] = luma;
                    if (x < 5)
                        odd[y * 5 + x] = luma;
                }
            for (int r = 0; r < h / 2; ++r) {
                const char row[5] = {char(90 + r * 10), char(200 - r * 20), char(60), char(170), char(120 + r * 30)};
                for (int i = 0; i < 5; ++i) {
                    odd[5 * h + r * 5 + i] = row[i];
                    even[6 * h + r * 6 + i] = row[i];
                }
                // A 5-byte chroma row is two pairs and a lone sample at index 4. The partner it
                // borrows is the second sample of the pair at 2 and 3, so row[3].
                even[6 * h + r * 6 + 5] = row[3];
            }
            QByteArray oddRgb(5 * h * 3, '\0'), evenRgb(6 * h * 3, '\0');
            auto convert = [&](int w, const QByteArray &frame, qint64 size, QByteArray &rgb) {
                return yuv420ToRgb24Ex(w, h, reinterpret_cast<const uchar *>(frame.constData()), size,
                                       reinterpret_cast<uchar *>(rgb.data()), rgb.size(), false, true,
                                       vBeforeU, false);
            };
            // The frame needs 5 * 4 * 3 / 2 = 30 bytes, and 29 are refused.
            QVERIFY(!convert(5, odd, odd.size() - 1, oddRgb));
            QVERIFY(convert(5, odd, odd.size(), oddRgb));
            QVERIFY(convert(6, even, even.size(), evenRgb));
            for (int y = 0; y < h; ++y)
                QCOMPARE(oddRgb.mid(y * 15, 15), evenRgb.mid(y * 18, 15));
        }
        QByteArray out;
        QVERIFY(yuv420ToBmp(QByteArray(5 * 6, '\x80'), 5, 6, out));
        int w = 0, hh = 0;
        QVERIFY(!readBmpBytes(out, w, hh).isEmpty());
        QCOMPARE(w, 5);
        QCOMPARE(hh, 4);
        QVERIFY(!yuv420ToBmp(QByteArray(5 * 6 - 1, '\x80'), 5, 6, out));
        // One column: no partner at all, so the missing sample is the neutral 128.
        const QByteArray one("\x78\x78\x5a", 3), two("\x78\x78\x78\x78\x5a\x80", 6);
        QByteArray rgbOne(6, '\0'), rgbTwo(12, '\0');
        QVERIFY(yuv420ToRgb24(1, 2, reinterpret_cast<const uchar *>(one.constData()), one.size(),
                              reinterpret_cast<uchar *>(rgbOne.data()), rgbOne.size()));
        QVERIFY(yuv420ToRgb24(2, 2, reinterpret_cast<const uchar *>(two.constData()), two.size(),
                              reinterpret_cast<uchar *>(rgbTwo.data()), rgbTwo.size()));
        QCOMPARE(rgbOne.left(3), rgbTwo.left(3));
    }

    void bmpReader()
    {
        QImage image(3, 2, QImage::Format_RGB888);
        image.fill(QColor(10, 20, 30));
        // One corner gets its own colour so that the row order and the colour order can both be
        // read from the result.
        image.setPixelColor(0, 0, QColor(200, 100, 50));
        const QString file = path("rgb.bmp");
        QVERIFY(image.save(file, "BMP"));
        int w = 0, h = 0;
        const QByteArray pixels = readBmpFile(file, w, h);
        QCOMPARE(w, 3);
        QCOMPARE(h, 2);
        // Three pixels take 9 bytes, padded to 12, and the padding stays in the returned data.
        QCOMPARE(pixels.size(), 2 * 12);
        // Bottom-up: the top-left pixel is in the second row, blue first.
        QCOMPARE(pixels.mid(12, 3), QByteArray("\x32\x64\xc8"));
    }

    // A 124-byte information header with a gap before the pixels reads from bfOffBits.
    void bmpWithLargeHeaderAndGap()
    {
        QByteArray file(14 + 124 + 10, '\0');
        uchar *p = reinterpret_cast<uchar *>(file.data());
        p[0] = 'B';
        p[1] = 'M';
        // The pixels start at byte 148, not right after the headers at 138. A reader that assumed
        // the latter would return zeros from the gap.
        const quint32 offset = 14 + 124 + 10;
        qToLittleEndian<quint32>(offset, p + 10);
        qToLittleEndian<quint32>(124, p + 14);
        qToLittleEndian<qint32>(1, p + 18);
        qToLittleEndian<qint32>(1, p + 22);
        qToLittleEndian<quint16>(1, p + 26);
        qToLittleEndian<quint16>(24, p + 28);
        // One 24-bit pixel and one padding byte make up the whole row.
        file += QByteArray("\x01\x02\x03\x00", 4);
        // Appending may move the bytes; write through the new address.
        p = reinterpret_cast<uchar *>(file.data());
        qToLittleEndian<quint32>(quint32(file.size()), p + 2);
        int w = 0, h = 0;
        QCOMPARE(readBmpBytes(file, w, h), QByteArray("\x01\x02\x03\x00", 4));
    }

    void bmpRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("pixels past the end") << "height";
        QTest::newRow("offset past the end") << "offset";
        QTest::newRow("small info header") << "info";
        QTest::newRow("32 bits") << "bits";
        QTest::newRow("truncated header") << "truncate";
        // |height| x padded row is past 2^63: the size once wrapped negative and reached the read.
        QTest::newRow("sizes past 64 bits") << "product";
    }
    void bmpRefusals()
    {
        // Each row of the table spoils one thing in a valid 4 x 4 file; only the product case
        // needs two fields. A height of 100000, for instance, asks for 1200000 bytes of pixels.
        QFETCH(QString, change);
        QImage image(4, 4, QImage::Format_RGB888);
        image.fill(Qt::red);
        QByteArray file = savedAs(image, "BMP");
        uchar *p = reinterpret_cast<uchar *>(file.data());
        if (change == "height")
            qToLittleEndian<qint32>(100000, p + 22);
        else if (change == "offset")
            qToLittleEndian<quint32>(0x7fffffff, p + 10);
        else if (change == "info")
            qToLittleEndian<quint32>(12, p + 14);
        else if (change == "bits")
            qToLittleEndian<quint16>(32, p + 28);
        else if (change == "product") {
            // The width is 2097872899, so a padded row takes 6293618700 bytes. Times the height
            // this is about 1.02e19, past the signed 64-bit limit of about 9.22e18.
            qToLittleEndian<qint32>(0x7d0b0003, p + 18);
            qToLittleEndian<qint32>(1613758563, p + 22);
        } else
            file.truncate(30);
        // -1 is no possible width, so finding it unchanged afterwards shows that a refusal does
        // not write the width.
        int w = -1, h = -1;
        // A refusal is the reader's own message; nothing reaches Qt's I/O with a bad size.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    warnings << text;
            });
        const bool refused = readBmpBytes(file, w, h).isEmpty();
        // The old handler goes back before the first check, because a failing check leaves the
        // function at once.
        qInstallMessageHandler(previous);
        QVERIFY(refused);
        QCOMPARE(w, -1);
        QCOMPARE(warnings, QStringList());
    }

    void damageCheck_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("damaged");
        // Each format has an undamaged row as well, so a check that called everything damaged
        // would fail too.
        QTest::newRow("png whole") << "PNG" << "" << false;
        QTest::newRow("png cut") << "PNG" << "cut" << true;
        QTest::newRow("jpg whole") << "JPG" << "" << false;
        QTest::newRow("jpg cut") << "JPG" << "cut" << true;
        QTest::newRow("bmp whole") << "BMP" << "" << false;
        QTest::newRow("bmp size +1") << "BMP" << "size" << true;
        QTest::newRow("empty") << "PNG" << "empty" << true;
    }
    void damageCheck()
    {
        QFETCH(QString, format);
        QFETCH(QString, change);
        QFETCH(bool, damaged);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes = savedAs(image, format.toLatin1().constData());
        QVERIFY(!bytes.isEmpty());
        if (change == "cut")
            bytes.chop(1);
        else if (change == "empty")
            bytes.clear();
        else if (change == "size")
            qToLittleEndian<quint32>(quint32(bytes.size() + 1), bytes.data() + 2);
        const QString file = path("check." + format.toLower());
        coretest::writeFile(file, bytes);
        QCOMPARE(VXUIHelper::checkImageDamaged(file), damaged);
        // A file that does not exist counts as damaged.
        QVERIFY(VXUIHelper::checkImageDamaged(path("missing.png")));
        if (!damaged)
            QCOMPARE(VXUIHelper::imageTypeOf(bytes), format.toLower());
    }

    void imageTypes()
    {
        QCOMPARE(VXUIHelper::imageTypeOf(QByteArray()), QString());
        QCOMPARE(VXUIHelper::imageTypeOf("GIF89a...."), QStringLiteral("gif"));
        // RIFF is a container for several kinds of data, and bytes 8 to 11 name the kind, so the
        // WAVE case below gives an empty type. The explicit length is needed because the text
        // would otherwise end at its first zero byte.
        QCOMPARE(VXUIHelper::imageTypeOf(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)), QStringLiteral("webp"));
        QCOMPARE(VXUIHelper::imageTypeOf(QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)), QString());
        QCOMPARE(VXUIHelper::imageTypeOf("\x01\x02"), QString());
    }

    void greyAndCanvas()
    {
        // The input is blue first, so these bytes are pure red: 0.299 * 255 is about 76, or 0x4c.
        QCOMPARE(rgb24ToGray8(QByteArray("\x00\x00\xff", 3), 1, 1, 24), QByteArray("\x4c"));
        // With 32 bits the fourth byte of a pixel does not count: white with a zero there is still
        // 0xff.
        QCOMPARE(rgb24ToGray8(QByteArray("\xff\xff\xff\x00", 4), 1, 1, 32), QByteArray("\xff"));
        // A size that does not fit the picture and a depth of 16 bits both give an empty result.
        QVERIFY(rgb24ToGray8(QByteArray(5, '\0'), 1, 1, 24).isEmpty());
        QVERIFY(rgb24ToGray8(QByteArray(3, '\0'), 1, 1, 16).isEmpty());
        QVERIFY(centerOnBlackCanvas(QPixmap(), 4, 4).isNull());
        QImage white(2, 2, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QImage canvas = centerOnBlackCanvas(QPixmap::fromImage(white), 6, 4).toImage();
        QCOMPARE(canvas.size(), QSize(6, 4));
        QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::black));
        // A 2 x 2 picture on a 6 x 4 canvas starts at (6 - 2) / 2 = 2 and (4 - 2) / 2 = 1, so this
        // is its top left pixel.
        QCOMPARE(canvas.pixelColor(2, 1), QColor(Qt::white));
    }
};

VX_CORE_TEST_MAIN(TestImageBuffers)
#include "tst_imagebuffers.moc"
