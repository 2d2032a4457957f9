// The thumbnail wall and the saving of reader images: slots, eviction, thumbnails and their
// result overlays, clicks; the save worker's files read back by ImageMagick's identify and
// QImageReader, the image index rows by the sqlite3 CLI; file names, the free-space rule and
// the automatic saves of the view on the fake reader.
#include "imageviewtest.h"

#include "bcodeimagesave.h"
#include "bcodemarkkit.h"
#include "bcoderesultoverlay.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"
#include "diskspacemonitorthread.h"
#include "mainframe.h"
#include "sqlitedbmanager.h"
#include "toastlabel.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vximage.h"
#include "vxscreenaudit.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ivtest;

namespace {
// The marks the image shows, as type name and the text a text mark draws.
struct ShownMark
{
    // The literal "string" for a VXMarkString or a subclass of it, and the meta-object's class
    // name for other marks, whose data stays empty.
    QString type;
    QByteArray data;
};
// Reads the marks from the kit of the widget's item and keeps their order, so a test can compare
// the count before and after a step or look at the first mark.
QList<ShownMark> shownMarks(BCodeImageWidget *widget)
{
    QList<ShownMark> out;
    for (VXMarkBase *mark : widget->item()->markKit()->marks()) {
        if (auto *text = qobject_cast<VXMarkString *>(mark))
            out.append({QStringLiteral("string"), text->text().toUtf8()});
        else
            out.append({QString::fromLatin1(mark->metaObject()->className()), QByteArray()});
    }
    return out;
}
// The text of the one text mark shown (the saved path or the warning); empty without one.
QByteArray shownText(BCodeImageWidget *widget)
{
    // Counts the text marks while remembering the last one. Two of them also give an empty result,
    // so an old path left on the image beside a new one fails the comparison at the caller.
    QByteArray text;
    int n = 0;
    for (const ShownMark &m : shownMarks(widget))
        if (m.type == QLatin1String("string")) {
            text = m.data;
            ++n;
        }
    return n == 1 ? text : QByteArray();
}
// The decode results of the demo picture (kind 5): "QR" (hex 5152) and "12" (hex 3132).
const char *const kResults = "2N0C0X0D0A0Q0M0S0P4L5152G164W324H|415W324H|415W575H|164W575H"
                             "0C0X0D0A0Q0M0S0P4L3132G670W362H|1137W362H|1137W650H|670W650H";

// Runs a tool to its end and returns its trimmed standard output. A tool that is missing, fails or
// takes over 20 seconds leads to a warning, not to a test failure; the caller's comparison then
// works on whatever output there was, often an empty string.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        qWarning() << program << args << p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString identify(const QString &path, const QString &format) { return run("identify", {"-format", format, path}); }

// Grey value of one pixel as ImageMagick reads the file.
int greyAt(const QString &path, int x, int y)
{
    // ImageMagick's fx gives a channel as 0 to 1, so it is scaled to 255 and rounded by adding 0.5
    // before the cut to int: a stored 250 comes as 0.98039, becomes 250.5 and is printed as 250.
    // The red channel stands for grey, and for colour pictures it is the marker's channel.
    return identify(path, QStringLiteral("%[fx:int(255*p{%1,%2}.r+0.5)]").arg(x).arg(y)).toInt();
}

// 13 x 7 grey pixels, top-down, with a marker of 250 at the top left and 3 at the bottom right.
constexpr int kW = 13, kH = 7;
// The mask 0x7f keeps the pattern below 128, so the 250 in the corner is the brightest pixel. In
// an upside-down file the top left would hold the pattern of x 0, y 6 instead: 174 & 127 = 46. A
// width of 13 is no multiple of 4, so BMP rows need padding and a padding mistake shows.
QByteArray greyPixels()
{
    QByteArray px(kW * kH, '\0');
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[y * kW + x] = char((x * 17 + y * 29) & 0x7f);
    px[0] = char(250);
    px[kW * kH - 1] = char(3);
    return px;
}

// The 8-bit bitmap the device model makes of those pixels: palette header, padded rows
// bottom-up.
QByteArray deviceBitmap()
{
    // The order matters: the header is made while rows still has its 91 unpadded bytes, and
    // toBmpRowOrder then changes rows in place, getting that same size. Only after this are the
    // two joined.
    QByteArray rows = greyPixels(), file;
    appendGray8BmpHeader(kW, kH, rows.size(), file);
    toBmpRowOrder(rows, kW, kH, rows.size());
    return file + rows;
}

// QBuffer writes straight into bytes, so the array is complete without closing the buffer. The
// result of save is not looked at: a format Qt cannot write gives an empty array.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A colour picture with a red top-left marker.
QImage colourPicture(int w = 40, int h = 30)
{
    // Red grows with x, green with y, and blue falls with x, so rows and columns differ. By the
    // formula the first pixel would be (0, 0, 200); a file written upside down would have green
    // 232 and no red there, where the marker has red 255.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 6) & 0xff, (y * 8) & 0xff, (200 - x * 3) & 0xff));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

// Threads of this process by the name Qt gave them (the wall names its saving thread), so
// other tests' pool threads coming and going do not count.
int namedThreads(const QByteArray &name)
{
    // Linux keeps at most 15 characters of a thread name, and the 14 of "BCodeImageWall" fit. A
    // thread that ends between the listing and the opening of its comm file fails to open and is
    // not counted. The file ends with a line feed, hence the trim.
    int n = 0;
    for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++n;
    }
    return n;
}

QString dbPath() { return VXConfig::instance()->databaseDir() + "/imageFileList.db"; }
int indexRows(const QString &path)
{
    // A single quote inside an SQL text is written twice, so a path holding one cannot end the
    // literal early.
    QString quoted = path;
    quoted.replace("'", "''");
    // The query runs in a process of its own and therefore sees committed rows only. Rows are
    // added after the file is written, so callers that expect one retry with QTRY_COMPARE.
    return run("sqlite3", {dbPath(), "select count(*) from ImageFilesTable where imageName='" + quoted + "'"}).toInt();
}

// Sets local settings for one test and puts them back in its destructor, which also runs when a
// failed QVERIFY or QCOMPARE returns early. A test that calls freeGigabytes should own one too,
// because the destructor is what removes the free-space provider.
struct LocalSettings
{
    // Key to the value it had before the first set of this object.
    QMap<QString, QString> old;
    void set(const QString &key, const QString &value)
    {
        // Only the first set of a key stores the old value. Without this test, a second set, as in
        // the loop of freeSpaceAgreesWithDf, would store the value the test itself had published
        // and restore that.
        if (!old.contains(key))
            old.insert(key, VXSettings::localSetting(key));
        VXSettings::publishLocalSetting(key, value);
    }
    ~LocalSettings()
    {
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            VXSettings::publishLocalSetting(it.key(), it.value());
        // The provider and the application property are reset whether or not this test changed
        // them, so the next test starts with the real volume and the monitor's flag down.
        DiskSpaceMonitorThread::setFreeSpaceProvider({});
        qApp->setProperty("noSpaceAnddontSaveImage", false);
    }
};

void freeGigabytes(qint64 gb)
{
    // The same answer is given for whatever path is asked. The unit is 2^30 bytes, the one
    // freeSpaceAgreesWithDf divides by.
    DiskSpaceMonitorThread::setFreeSpaceProvider([gb](const QString &) { return gb * 1073741824LL; });
}

// Builds the request that the wall would hand to its save worker, so that writeImageFile can be
// tested without a wall, a thread or a dialog. A quality of -1 means that none was chosen; the
// JPEG row for it expects 100.
BCodeImageSaveParams request(const QString &path, const QString &format, int imageFormat, const QByteArray &image,
                             const QByteArray &raw, QSize size, int quality = -1)
{
    BCodeImageSaveParams p;
    p.path = path;
    const int dot = path.lastIndexOf('.');
    // The suffix keeps its case, as in "b.BMP". A path without a dot becomes its own suffix, which
    // matches no format, so the worker must refuse it.
    p.suffix = dot < 0 ? path : path.mid(dot + 1);
    p.imageFormat = imageFormat;
    p.data = QSharedPointer<BCodeImageSaveData>::create();
    p.data->format = format;
    p.data->image = image;
    p.data->raw = raw;
    p.data->width = size.width();
    p.data->height = size.height();
    p.quality = quality;
    return p;
}
} // namespace

// QtTest runs the private slots in the order of their declaration, initTestCase first, and calls a
// slot once for each row its _data function adds. The tests share the folder, the database and the
// application's settings, so each must leave the settings as it found them.
class TstImageWall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slotsAndEviction_data();
    void slotsAndEviction();
    void clearKeepsTopFourPictures();
    void emptySlotsShowAndEveryItemSaysWhatItIs();
    void thumbnails_data();
    void thumbnails();
    void overlayOnlyWithExtensionData();
    void pictureHeightFollowsWidth();
    void writeImageFile_data();
    void writeImageFile();
    void rawFileIsTopDownPixels();
    void indexRowsAndToasts();
    void dialogSave_data();
    void dialogSave();
    void destroyWithPendingSaves();
    void fileNames_data();
    void fileNames();
    void codeTextForFileNames_data();
    void codeTextForFileNames();
    void freeSpaceRule_data();
    void freeSpaceRule();
    void freeSpaceAgreesWithDf();
    void folderThatCannotBeMade();
    void viewAutoSavesAndShowsThePath();
    void decodeImageNamedAfterItsCode_data();
    void decodeImageNamedAfterItsCode();
    void decodeImageFromTheReader();
    void clickShowsThatImage();

private:
    // One folder for the whole run, deleted with its contents when the test object goes. Tests
    // that list or count files use a subfolder of their own, so files of other tests do not
    // disturb them.
    QTemporaryDir m_dir;
};

void TstImageWall::initTestCase()
{
    // A failure in initTestCase makes QtTest skip the other tests, which all need this folder or
    // the setup below. The database has to be open before the first automatic save, since that
    // adds an index row.
    QVERIFY(m_dir.isValid());
    QVERIFY(SqliteDbManager::instance()->initDatabase());
    // The marks the studio registers at start, and the view's rates of a reader image shown
    // at its own size (result corners are scaled by them).
    VXMarkCreator::registerDefaultMarks();
    registerBarcodeMarks();
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
}

void TstImageWall::slotsAndEviction_data()
{
    // The wall keeps 20 entries, and the image numbered n from 1 gets slot (n - 1) % 20 + 1. Image
    // 25 gets slot 5 and the oldest one left, image 6, has slot 6. At least four pictures stay
    // visible, however few images there are.
    QTest::addColumn<int>("images");
    QTest::addColumn<QList<int>>("slotsOldestFirst");
    QTest::addColumn<int>("visible");
    // Both ends are included: range(6, 20) gives 15 numbers.
    auto range = [](int from, int to) {
        QList<int> l;
        for (int i = from; i <= to; ++i)
            l << i;
        return l;
    };
    QTest::newRow("one") << 1 << QList<int>{1} << 4;
    QTest::newRow("five shows the fifth picture") << 5 << range(1, 5) << 5;
    QTest::newRow("twenty") << 20 << range(1, 20) << 20;
    // The parentheses matter: they append 1 to the list first. Without them the 1 would be
    // streamed into the row as its next column, the visible count.
    QTest::newRow("twenty-one wraps to 01") << 21 << (range(2, 20) << 1) << 20;
    QTest::newRow("twenty-five") << 25 << (range(6, 20) + range(1, 5)) << 20;
    // Images 22 to 41 are left, in slots 2 to 20 and then 1: the second time round looks the same
    // as the first.
    QTest::newRow("forty-one") << 41 << (range(2, 20) << 1) << 20;
}

void TstImageWall::slotsAndEviction()
{
    QFETCH(int, images);
    QFETCH(QList<int>, slotsOldestFirst);
    QFETCH(int, visible);
    // The count covers the whole process, so the test compares differences. The block below ends
    // the wall's life before the final comparison, which proves that its destructor frees the
    // remaining entries.
    const int before = BCodeWallData::liveCount();
    {
        BCodeImageWall wall;
        wall.resize(206, 800);
        wall.show();
        QPixmap pixmap(64, 48);
        pixmap.fill(Qt::white);
        // The image bytes are just the running number, which the wall stores unchanged; this lets
        // the test recognise the newest entry. The picture drawn comes from the pixmap.
        for (int i = 0; i < images; ++i)
            wall.appendImage(pixmap, "0", QByteArray::number(i), "IMGTGT5T0R0F#" + QByteArray(kResults), "raw");
        QList<int> slotNumbers;
        // The entries are kept newest first, so counting down gives the oldest first, the order of
        // the expected list.
        for (int i = wall.count() - 1; i >= 0; --i)
            slotNumbers << wall.entries().at(i)->slot;
        QCOMPARE(slotNumbers, slotsOldestFirst);
        // Evicted entries are gone with their overlays; the rest each have one.
        QCOMPARE(BCodeWallData::liveCount() - before, slotsOldestFirst.size());
        QCOMPARE(wall.entries().first()->image, QByteArray::number(images - 1));
        int shown = 0;
        // isVisibleTo asks whether the item would be shown along with the wall, so the result does
        // not depend on the window being exposed or on how far the wall is scrolled.
        for (BCodeWallItem *item : wall.items())
            shown += item->isVisibleTo(&wall) ? 1 : 0;
        QCOMPARE(shown, visible);
        // The top picture is the newest and the checked one; pictures show their entry's slot.
        QCOMPARE(wall.items().first()->objectName(), QString("20"));
        QCOMPARE(wall.checkedItem(), wall.items().first());
        // The pictures are fixed widgets through which the entries move: the top one is named "20"
        // whatever it shows. After 25 images it shows slot 5, and the picture at index 19 shows
        // slot 6.
        QCOMPARE(wall.items().first()->slot(), slotsOldestFirst.last());
        QCOMPARE(wall.items().at(wall.count() - 1)->slot(), slotsOldestFirst.first());
        QVERIFY(wall.items().first()->entry()->overlay);
    }
    QCOMPARE(BCodeWallData::liveCount(), before);
}

void TstImageWall::clearKeepsTopFourPictures()
{
    BCodeImageWall wall;
    wall.show();
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::gray);
    for (int i = 0; i < 7; ++i)
        wall.appendImage(pixmap, "2", "x", QByteArray(), QByteArray());
    // Taken after the seven images were added, so the drop by exactly 7 shows that clear deletes
    // the entries at once and not later from the event loop.
    const int live = BCodeWallData::liveCount();
    wall.clear();
    QCOMPARE(wall.count(), 0);
    QCOMPARE(BCodeWallData::liveCount(), live - 7);
    for (int i = 0; i < wall.items().size(); ++i) {
        // The picture widgets outlive clear; they lose their entry and report slot -1. The first
        // four stay visible, as on a wall that never had an image.
        QCOMPARE(wall.items().at(i)->isVisibleTo(&wall), i < 4);
        QVERIFY(!wall.items().at(i)->entry());
        QCOMPARE(wall.items().at(i)->slot(), -1);
    }
    // Numbering starts again at 01.
    wall.appendImage(pixmap, "2", "x", QByteArray(), QByteArray());
    // Without a reset of the numbering this image would get slot 8.
    QCOMPARE(wall.entries().first()->slot, 1);
    // An empty picture draws no number: the grab of an empty one equals another empty one.
    QCOMPARE(wall.items().at(1)->grab().toImage(), wall.items().at(2)->grab().toImage());
}

// An item is a button without words: its tip names the image (number and time) or the empty
// slot, and an empty slot draws a frame rather than a blank box; the audit finds nothing.
void TstImageWall::emptySlotsShowAndEveryItemSaysWhatItIs()
{
    BCodeImageWall wall;
    wall.resize(wall.width(), 640);
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    // The pictures take their height from the wall's width once it is laid out.
    QTRY_COMPARE(wall.items().last()->height(), (wall.width() - 6) * 3 / 4);
    QTest::qWait(20);
    // The tip has to be a real text: an empty one or one that starts with # would mean that the
    // key has no translation.
    const QString emptyTip = VXI18nUtil::translate("#IDS_ImageWall_EmptyTip");
    QVERIFY(!emptyTip.isEmpty() && !emptyTip.startsWith('#'));
    // Index 3 is the last of the four pictures that are visible on an empty wall.
    BCodeWallItem *empty = wall.items().at(3);
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->toolTip(), emptyTip);
    // Something is drawn inside the slot's face: more than one colour away from the border.
    const QImage face = empty->grab().toImage().copy(empty->rect().adjusted(4, 4, -4, -4));
    // Four pixels are cut off at each edge so that the border alone cannot pass for content. Every
    // second pixel in both directions is sampled, and a blank face would give a single colour.
    QSet<QRgb> colours;
    for (int y = 0; y < face.height(); y += 2)
        for (int x = 0; x < face.width(); x += 2)
            colours.insert(face.pixel(x, y));
    QVERIFY2(colours.size() > 1, "an empty slot draws nothing");
    QVERIFY(vxtest::auditScreen(&wall));

    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::gray);
    // Taken before the images are added, because the minute may change on the way: the tip may
    // hold the minute from before or the one after.
    const QTime before = QTime::currentTime();
    wall.appendImage(pixmap, "2", "x", QByteArray(), QByteArray());
    wall.appendImage(pixmap, "2", "x", QByteArray(), QByteArray());
    const QString tip = wall.items().first()->toolTip();
    QVERIFY2(tip.contains("02") && !tip.startsWith('#'), qPrintable(tip));
    QVERIFY2(tip.contains(before.toString("HH:mm")) || tip.contains(QTime::currentTime().toString("HH:mm")),
             qPrintable(tip));
    // The second image pushed the first one down a picture, and its number 01 went with it. The
    // third picture is still empty and keeps the tip for that.
    QVERIFY(wall.items().at(1)->toolTip().contains("01"));
    QCOMPARE(wall.items().at(2)->toolTip(), emptyTip);
    QVERIFY(vxtest::auditScreen(&wall));
    wall.clear();
    QCOMPARE(wall.items().first()->toolTip(), emptyTip);
}

void TstImageWall::thumbnails_data()
{
    // A thumbnail is fitted into 200 x 200 with its proportions kept, and smaller images are
    // enlarged too. 1279 x 960 gives 200 x 150.1, which becomes 150.
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("reader 4:3") << QSize(1280, 960) << QSize(200, 150);
    QTest::newRow("portrait") << QSize(960, 1280) << QSize(150, 200);
    QTest::newRow("large 2592x1944") << QSize(2592, 1944) << QSize(200, 150);
    QTest::newRow("small grows to fit") << QSize(100, 50) << QSize(200, 100);
    QTest::newRow("odd width") << QSize(1279, 960) << QSize(200, 150);
}

void TstImageWall::thumbnails()
{
    QFETCH(QSize, image);
    QFETCH(QSize, thumbnail);
    BCodeImageWall wall;
    QPixmap pixmap(image);
    pixmap.fill(Qt::darkGray);
    wall.appendImage(pixmap, "2", "x", QByteArray(), QByteArray());
    QCOMPARE(wall.entries().first()->thumbnail.size(), thumbnail);
    // The entry keeps the size of the image itself, not that of the thumbnail.
    QCOMPARE(wall.entries().first()->width, image.width());
    QCOMPARE(wall.entries().first()->height, image.height());
}

void TstImageWall::overlayOnlyWithExtensionData()
{
    BCodeImageWall wall;
    wall.resize(206, 800);
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    QPixmap pixmap(1280, 960);
    pixmap.fill(Qt::white);
    wall.appendImage(pixmap, "2", "a", QByteArray(), QByteArray());
    wall.appendImage(pixmap, "2", "b", "IMGTGT5T0R0F#" + QByteArray(kResults), QByteArray());
    // Newest first: the image with results was added last and is at index 0. An entry gets an
    // overlay when its extension data holds results, and a null overlay otherwise.
    const BCodeWallData *withResults = wall.entries().at(0);
    const BCodeWallData *without = wall.entries().at(1);
    QVERIFY(!without->overlay);
    QVERIFY(withResults->overlay);
    QCOMPARE(withResults->overlay->resultCount(), 2);

    // Counts clearly green pixels, the colour of the result frames. The limits leave room for
    // blended edges of thin lines, while white and grey can never count, since their three
    // channels are equal.
    auto greenPixels = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                n += qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100 ? 1 : 0;
            }
        return n;
    };
    const QImage drawn = wall.items().at(0)->grab().toImage();
    const QImage plain = wall.items().at(1)->grab().toImage();
    // The picture without an overlay is the control: its count of 0 shows that the green is not
    // part of the item's own drawing, such as its number or border.
    QVERIFY(greenPixels(drawn) > 20);
    QCOMPARE(greenPixels(plain), 0);
    // The thumbnail itself is drawn: the white picture fills the middle of both.
    const QPoint middle(drawn.width() / 2, drawn.height() / 2);
    QCOMPARE(qGray(plain.pixel(middle)), 255);
}

void TstImageWall::pictureHeightFollowsWidth()
{
    BCodeImageWall wall;
    wall.show();
    // 206 gives a height of 150 and an icon box of 200 x 200; 106 gives 75 and 100 x 100. Going
    // from wide to narrow also shows that the pictures can shrink again.
    for (int width : {206, 106}) {
        wall.setFixedWidth(width);
        // The layout passes the new width on through events, so they have to run before the
        // heights are read.
        QApplication::processEvents();
        for (BCodeWallItem *item : wall.items()) {
            QCOMPARE(item->height(), (width - 6) * 3 / 4);
            QCOMPARE(item->iconSize(), QSize(width - 6, width - 6));
        }
    }
}

void TstImageWall::writeImageFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("imageFormat");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("written");
    // identify's format, size, depth, colour type and JPEG quality; and the marker pixel.
    QTest::addColumn<QString>("identified");
    QTest::addColumn<int>("marker");

    const QByteArray bmp = deviceBitmap();
    const QByteArray raw = greyPixels();
    QImage grey(kW, kH, QImage::Format_Grayscale8);
    for (int y = 0; y < kH; ++y)
        memcpy(grey.scanLine(y), raw.constData() + y * kW, kW);
    const QByteArray png = encoded(colourPicture(), "PNG");
    const QByteArray bmp24 = encoded(colourPicture(), "BMP");
    // The trailing space ends the part that is compared. For formats other than JPEG the quality
    // field is left out of the expectation, because identify prints a number there too.
    const QString greyBmp = QStringLiteral("BMP3 13x7 8 Grayscale ");

    QTest::newRow("bmp of the device bitmap") << "a.bmp" << "0" << 0 << bmp << -1 << true << greyBmp << 250;
    // The 91 bytes are exactly 13 x 7, which makes them usable as pixels; the worker has to add
    // the header, pad the rows and turn them over.
    QTest::newRow("bmp of raw pixels gets header and rows") << "b.BMP" << "0" << 0 << raw << -1 << true << greyBmp << 250;
    QTest::newRow("bmp of a yuv picture") << "c.bmp" << "0" << 1 << bmp24 << -1 << true
                                          << "BMP3 40x30 8 TrueColor " << 255;
    QTest::newRow("bmp of format 1 unchanged") << "d.bmp" << "1" << 1 << bmp24 << -1 << true
                                               << "BMP3 40x30 8 TrueColor " << 255;
    // Image format 0 makes the worker write grey even from a colour source. The red marker turns
    // into qGray(255, 0, 0) = 255 * 11 / 32 = 87.
    QTest::newRow("bmp of a colour png, grey device") << "e.bmp" << "2" << 0 << png << -1 << true
                                                      << "BMP3 40x30 8 Grayscale " << qGray(255, 0, 0);
    // The 60 has to come back from identify as the JPEG quality, which shows that the value
    // reaches the encoder.
    QTest::newRow("jpg of grey at 60") << "f.jpg" << "0" << 0 << bmp << 60 << true << "JPEG 13x7 8 Grayscale 60" << 250;
    QTest::newRow("jpg without quality is 100") << "g.JPG" << "2" << 1 << png << -1 << true
                                                << "JPEG 40x30 8 TrueColor 100" << 254;
    QTest::newRow("png of colour") << "h.png" << "2" << 1 << png << -1 << true << "PNG 40x30 8 TrueColor " << 255;
    QTest::newRow("png of grey") << "i.png" << "0" << 0 << bmp << -1 << true << "PNG 13x7 8 Grayscale " << 250;
    QTest::newRow("tif") << "j.TIF" << "2" << 1 << png << -1 << true << "TIFF 40x30 8 TrueColor " << 255;
    QTest::newRow("tiff of grey") << "k.tiff" << "0" << 0 << bmp << -1 << true << "TIFF 13x7 8 Grayscale " << 250;
    // 50 bytes are neither a bitmap nor 13 x 7 = 91 pixels, so the request is refused rather than
    // padded.
    QTest::newRow("raw bitmap from a 'bmp' of wrong size") << "l.bmp" << "0" << 0 << raw.left(50) << -1 << false
                                                            << "" << 0;
    QTest::newRow("name without a dot") << "noname" << "2" << 1 << png << -1 << false << "" << 0;
    QTest::newRow("unknown suffix") << "m.xyz" << "2" << 1 << png << -1 << false << "" << 0;
    QTest::newRow("bytes that are no image") << "n.png" << "2" << 1 << QByteArray("garbage") << -1 << false << "" << 0;
    // Raw files are for format "0" together with image format 0. This row has the wrong image
    // format, the next one the wrong format.
    QTest::newRow("raw of a yuv picture") << "o.raw" << "0" << 1 << bmp24 << -1 << false << "" << 0;
    QTest::newRow("raw of a jpeg picture") << "p.raw" << "2" << 0 << png << -1 << false << "" << 0;
}

void TstImageWall::writeImageFile()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(int, imageFormat);
    QFETCH(QByteArray, image);
    QFETCH(int, quality);
    QFETCH(bool, written);
    QFETCH(QString, identified);
    QFETCH(int, marker);
    const QString path = m_dir.filePath(QString("write/") + name);
    // The worker is given a folder that exists; a refusal in these rows therefore comes from the
    // request itself.
    QDir().mkpath(m_dir.filePath("write"));
    const QImage loaded = QImage::fromData(image);
    // Bare pixels and garbage cannot be loaded as an image, so their size is taken from the
    // constants, as the device would report it beside the data.
    const QSize size = loaded.isNull() ? QSize(kW, kH) : loaded.size();
    const QByteArray raw = format == "0" ? image : QByteArray();
    QCOMPARE(BCodeImageSaveWorker::writeImageFile(request(path, format, imageFormat, image, raw, size, quality)),
             written);
    // A refused request must leave no file behind, not even an empty one.
    QCOMPARE(QFileInfo::exists(path), written);
    if (!written)
        return;
    // The output is cut to the length of the expectation: "PNG 40x30 8 TrueColor 92" still matches
    // "PNG 40x30 8 TrueColor ". For JPEG rows the expectation includes the quality, so that is
    // compared as well.
    QCOMPARE(identify(path, "%m %wx%h %z %[type] %Q").left(identified.size()).trimmed(),
             identified.trimmed());
    // A second reader besides ImageMagick. The size is asked before read, while the reader is
    // still at the file's header.
    QImageReader reader(path);
    QCOMPARE(reader.size(), size);
    QVERIFY(!reader.read().isNull());
    // The marker stays at the top left: rows are not upside down. Colour markers are red.
    if (identified.startsWith("JPEG")) {
        // Lossy: the picture as a whole is nearer the source than to its upside-down copy.
        QImage source = loaded.isNull() ? reader.read() : loaded;
        // The file was written in grey, so the source is made grey as well before the two are
        // compared.
        if (imageFormat == 0)
            source = source.convertToFormat(QImage::Format_Grayscale8);
        const QImage back = QImage(path).convertToFormat(QImage::Format_RGB32);
        // Sum of the absolute grey differences over the picture. JPEG changes single pixels, so no
        // exact value is expected; the sum against the upright source just has to be smaller than
        // the one against the source flipped top to bottom.
        auto distance = [&back](const QImage &other) {
            const QImage o = other.convertToFormat(QImage::Format_RGB32);
            qint64 sum = 0;
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    sum += qAbs(qGray(back.pixel(x, y)) - qGray(o.pixel(x, y)));
            return sum;
        };
        QVERIFY(distance(source) < distance(source.mirrored(false, true)));
        return;
    }
    const int value = greyAt(path, 0, 0);
    QVERIFY2(qAbs(value - marker) <= 2, qPrintable(QString::number(value)));
    // The opposite corner: a wrong row length or padding counted as pixels would shift the 3 away
    // from the last column of the last row.
    if (format == "0" && imageFormat == 0)
        QVERIFY(qAbs(greyAt(path, kW - 1, kH - 1) - 3) <= 2);
    if (name == "a.bmp" || name == "d.bmp") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), image); // already a bitmap: written unchanged
    }
    // The header takes 14 + 40 bytes and the palette 256 * 4, together 1078. Seven rows of 13
    // pixels padded to 16 add 112, so the file has 1190 bytes.
    if (name == "b.BMP")
        QCOMPARE(QFileInfo(path).size(), qint64(1078 + 16 * kH)); // rows padded to 16 bytes
}

void TstImageWall::rawFileIsTopDownPixels()
{
    // From the bitmap the device model made and from raw pixels alike: w x h bytes, top-down.
    for (const QByteArray &image : {deviceBitmap(), greyPixels()}) {
        const QString path = m_dir.filePath("pixels.raw");
        // Both rounds use the same path; without the removal the second could pass on the file of
        // the first.
        QFile::remove(path);
        QVERIFY(BCodeImageSaveWorker::writeImageFile(request(path, "0", 0, image, image, QSize(kW, kH))));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), greyPixels());
    }
    // No data: nothing written.
    BCodeImageSaveParams none;
    // The path and suffix are good ones and the data pointer is left null, so the missing data is
    // what the worker must refuse.
    none.path = m_dir.filePath("none.bmp");
    none.suffix = "bmp";
    QVERIFY(!BCodeImageSaveWorker::writeImageFile(none));
    QVERIFY(!QFileInfo::exists(none.path));
}

void TstImageWall::indexRowsAndToasts()
{
    LocalSettings settings;
    // Choice "0" asks for 1 GB free, and the provider reports 50, so the free-space rule lets the
    // first saves through whatever the real volume has.
    settings.set("miniFreeReservedSpace", "0");
    settings.set("imageStrategy", "0");
    freeGigabytes(50);
    // The toasts are looked for as children of this widget, which also owns the wall and deletes
    // it at the end.
    QWidget parent;
    auto *wall = new BCodeImageWall(&parent);
    parent.resize(400, 800);
    parent.show();
    QSignalSpy done(wall, &BCodeImageWall::saveDone);
    wall->appendImage(QPixmap::fromImage(colourPicture()), "2", encoded(colourPicture(), "PNG"), QByteArray(),
                      QByteArray());

    // Automatic saves: one row per written file, none for a refused one, no toast.
    const QString good = m_dir.filePath("auto/2024-01-01_00-00-00_123456789.png");
    // The name has no extension, so the worker cannot choose a format and reports a failure.
    const QString bad = m_dir.filePath("auto/2024-01-01_00-00-00_123456790");
    QDir().mkpath(m_dir.filePath("auto"));
    wall->autoSaveCheckedImage(good, -1, 1);
    wall->autoSaveCheckedImage(bad, -1, 1);
    // The saves run in the wall's thread and their results arrive through the event loop. The
    // order is that of the requests, so index 0 belongs to the good path and index 1 to the bad
    // one.
    QTRY_COMPARE(done.count(), 2);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    // The row is written apart from the saveDone signal and may come after it, hence the retry.
    // The refused save was requested later, and by now its result is known too.
    QTRY_COMPARE(indexRows(good), 1);
    QCOMPARE(indexRows(bad), 0);
    QCOMPARE(parent.findChildren<ToastLabel *>().size(), 0);

    // Refused by the free-space rule: no request at all.
    freeGigabytes(0);
    const QString full = m_dir.filePath("auto/full.png");
    wall->autoSaveCheckedImage(full, -1, 1);
    // A save that was wrongly let through gets 100 ms to report itself before its absence is
    // checked.
    QTest::qWait(100);
    QCOMPARE(done.count(), 2);
    QVERIFY(!QFileInfo::exists(full));
    QCOMPARE(indexRows(full), 0);

    // A save the user asked for: a toast with its outcome, no index row.
    freeGigabytes(50);
    const QString chosen = m_dir.filePath("auto/chosen.png");
    // The hook answers in place of the file dialog, which would block the test. It is static and
    // would stay for later tests, so it is taken out again once the save is done.
    BCodeImageWall::setSaveDialogHook([chosen](const QString &, const QString &, QString *) { return chosen; });
    wall->saveCheckedImageAs(1);
    QTRY_COMPARE(done.count(), 3);
    BCodeImageWall::setSaveDialogHook({});
    QVERIFY(done.last().at(0).toBool());
    QVERIFY(QFileInfo::exists(chosen));
    QCOMPARE(indexRows(chosen), 0);
    const QList<ToastLabel *> toasts = parent.findChildren<ToastLabel *>();
    // One toast in all: neither the automatic saves nor the refused one showed any.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->text(), VXI18nUtil::translate("#IDS_SaveImage_Success"));
}

void TstImageWall::dialogSave_data()
{
    // The answer is the file name given back by the dialog hook, empty for cancel; selected is the
    // filter it reports as chosen.
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("imageFormat");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("rawOffered");
    QTest::addColumn<QString>("file");   // written file name, empty for none
    QTest::addColumn<QString>("toast");
    QTest::newRow("grey offers raw") << "0" << 0 << "g.raw" << "" << true << "g.raw" << "#IDS_SaveImage_Success";
    QTest::newRow("yuv offers no raw") << "0" << 1 << "y.png" << "" << false << "y.png" << "#IDS_SaveImage_Success";
    QTest::newRow("jpeg offers no raw") << "2" << 0 << "j.bmp" << "" << false << "j.bmp" << "#IDS_SaveImage_Success";
    // The suffix comes from the chosen filter when the name has none. With no filter reported, as
    // in the next row, the first in the list, BMP, is taken.
    QTest::newRow("bare name takes the filter's suffix") << "2" << 1 << "bare" << "PNG (*.png *.PNG)" << false
                                                         << "bare.png" << "#IDS_SaveImage_Success";
    QTest::newRow("bare name, no filter: the first") << "2" << 1 << "plain" << "" << false << "plain.bmp"
                                                     << "#IDS_SaveImage_Success";
    QTest::newRow("unknown suffix fails") << "2" << 1 << "x.what" << "" << false << "" << "#IDS_SaveImage_Failed";
    QTest::newRow("cancelled") << "2" << 1 << "" << "" << false << "" << "";
}

void TstImageWall::dialogSave()
{
    QFETCH(QString, format);
    QFETCH(int, imageFormat);
    QFETCH(QString, answer);
    QFETCH(QString, selected);
    QFETCH(bool, rawOffered);
    QFETCH(QString, file);
    QFETCH(QString, toast);
    // Named after the data row, so the listing below can demand exactly the expected file and
    // nothing else.
    const QString folder = m_dir.filePath(QString("dialog/") + QTest::currentDataTag());
    QDir().mkpath(folder);
    QWidget parent;
    auto *wall = new BCodeImageWall(&parent);
    parent.show();
    QSignalSpy done(wall, &BCodeImageWall::saveDone);
    const QByteArray image = format == "0" && imageFormat == 0 ? deviceBitmap() : encoded(colourPicture(), "PNG");
    // Raw data goes with format "0" only. Whether a raw file is offered also depends on the image
    // format: the yuv row has raw data and still gets no such filter.
    wall->appendImage(QPixmap::fromImage(QImage::fromData(image)), format, image, QByteArray(),
                      format == "0" ? image : QByteArray());
    QString filterSeen, proposedSeen;
    // The hook holds references to locals of this function, so it has to be removed before they
    // go. It runs inside saveCheckedImageAs, which means that both captured texts are set when
    // that call returns.
    BCodeImageWall::setSaveDialogHook([&](const QString &proposed, const QString &filter, QString *chosenFilter) {
        filterSeen = filter;
        proposedSeen = proposed;
        *chosenFilter = selected;
        return answer.isEmpty() ? QString() : folder + "/" + answer;
    });
    wall->saveCheckedImageAs(imageFormat);
    BCodeImageWall::setSaveDialogHook({});
    QCOMPARE(filterSeen.contains("raw (*.raw *.RAW)"), rawOffered);
    // The order is part of the check, because the first filter decides the suffix of a bare name
    // when none is reported as chosen.
    QVERIFY(filterSeen.startsWith("BMP (*.bmp *.BMP);;JPG (*.jpg *.JPG);;TIF (*.tif *.TIF);;PNG (*.png *.PNG)"));
    // The proposal ends after the milliseconds, without an extension; the suffix is left to the
    // filter or to what the user types.
    QVERIFY(QRegularExpression("/Image_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_\\d{3}$").match(proposedSeen).hasMatch());
    // An empty toast marks the cancelled row: there must be neither a result signal nor a toast.
    if (toast.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(done.count(), 0);
        QCOMPARE(parent.findChildren<ToastLabel *>().size(), 0);
        return;
    }
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files), file.isEmpty() ? QStringList() : QStringList{file});
    QCOMPARE(parent.findChildren<ToastLabel *>().first()->text(), VXI18nUtil::translate(toast));
    // A raw file is bare pixels without a header, which QImageReader cannot recognise, so it is
    // exempt from this check.
    if (!file.isEmpty())
        QVERIFY(!QImageReader(folder + "/" + file).size().isEmpty() || file.endsWith(".raw"));
}

void TstImageWall::destroyWithPendingSaves()
{
    LocalSettings settings;
    settings.set("miniFreeReservedSpace", "0");
    freeGigabytes(50);
    const QString folder = m_dir.filePath("pending");
    QDir().mkpath(folder);
    QElapsedTimer timer;
    {
        BCodeImageWall wall;
        // About five million pixels make each save take a while, so some of the eight requests can
        // still be waiting when the wall is destroyed.
        QImage big(2592, 1944, QImage::Format_RGB32);
        big.fill(QColor(10, 200, 30));
        wall.appendImage(QPixmap::fromImage(big), "2", encoded(big, "PNG"), QByteArray(), QByteArray());
        // Waits until the saving thread runs under its name. Otherwise the count of 0 further down
        // could be true without a thread ever having started.
        QTRY_COMPARE(namedThreads("BCodeImageWall"), 1);
        for (int i = 0; i < 8; ++i)
            wall.autoSaveCheckedImage(QString("%1/p%2.png").arg(folder).arg(i), -1, 1);
        // Started as the last step of the block, so the time measured is that of the wall's
        // destructor.
        timer.start();
    }
    // The saves asked for are written, then the thread ends; nothing waits on the index.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    // Counted before the event loop runs again: the files have to be on disk when the destructor
    // returns, not some time later.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 8);
    QTRY_COMPARE(namedThreads("BCodeImageWall"), 0);
    QCoreApplication::processEvents(); // the posted index rows land without a wall
    QTRY_COMPARE(indexRows(folder + "/p7.png"), 1);
}

void TstImageWall::fileNames_data()
{
    QTest::addColumn<QString>("type");
    // The 32-bit number is spread over 100000000 to 999999999, so the name always has nine digits.
    // 0x80000000 is half the range and gives 100000000 + 450000000 = 550000000; 1 adds less than
    // one and gives the same as 0.
    QTest::addColumn<quint32>("random");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("jpeg") << "0" << 0u << "" << "2024-05-17_14-03-59_100000000.jpg";
    QTest::newRow("bmp") << "1" << 0xFFFFFFFFu << "" << "2024-05-17_14-03-59_999999999.bmp";
    QTest::newRow("png") << "2" << 0x80000000u << "" << "2024-05-17_14-03-59_550000000.png";
    QTest::newRow("tiff") << "3" << 1u << "" << "2024-05-17_14-03-59_100000000.tiff";
    QTest::newRow("unknown type: no extension") << "7" << 0u << "" << "2024-05-17_14-03-59_100000000";
    QTest::newRow("empty type") << "" << 0u << "" << "2024-05-17_14-03-59_100000000";
    QTest::newRow("with code") << "0" << 0u << "QX7" << "2024-05-17_14-03-59_100000000_barcode_QX7.jpg";
}

void TstImageWall::fileNames()
{
    QFETCH(QString, type);
    QFETCH(quint32, random);
    QFETCH(QString, code);
    QFETCH(QString, name);
    const QDateTime when(QDate(2024, 5, 17), QTime(14, 3, 59));
    QCOMPARE(imagesave::imagePath("/f/", type, code, when, random), "/f/" + name);
    // JPEG quality by choice; 3 is the same as 1.
    const QList<int> qualities{30, 60, 90, 60, 100, 60, 60};
    // Choices 0, 1, 2 and 4 give 30, 60, 90 and 100. Values outside the list, here 5 and -1, fall
    // back to 60.
    for (int choice = 0; choice < 6; ++choice)
        QCOMPARE(imagesave::jpegQuality(choice), qualities.at(choice));
    QCOMPARE(imagesave::jpegQuality(-1), 60);
}

void TstImageWall::codeTextForFileNames_data()
{
    QTest::addColumn<int>("folderLength");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QString eighty(80, 'c');
    QTest::newRow("line feed and slash") << 10 << "a\nb/c" << "a#b#c";
    // Ten characters, the last two of them control characters, become ten # signs: each is
    // replaced and none dropped.
    QTest::newRow("characters no name holds") << 10 << "\\:*?\"<>|\x7f\x01" << "##########";
    // Dots are replaced as well as slashes, so the text of a code can neither name a parent folder
    // nor add a second extension.
    QTest::newRow("parent folder") << 10 << "../../etc" << "######etc";
    // A code takes at most 50 characters, and folder, stamp, number and code together at most 240.
    // At folder 200 there are 240 - 229 = 11 left, at 211 none.
    QTest::newRow("80 at folder 100: 50") << 100 << eighty << QString(50, 'c');
    QTest::newRow("80 at folder 200: 11") << 200 << eighty << QString(11, 'c');
    QTest::newRow("no room at folder 211") << 211 << eighty << "";
    // The emoji takes two UTF-16 units, at positions 11 and 12, and the limit is 11. Cutting there
    // would leave half a pair, which is no valid text, so the whole character goes. In the next
    // row it ends exactly at 11 and stays.
    QTest::newRow("surrogate pair at the cut") << 200 << QString(10, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b"
                                               << QString(10, 'a');
    QTest::newRow("pair before the cut stays") << 200 << QString(9, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b"
                                               << QString(9, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("text above 127 stays") << 10 << QString::fromUtf8("é中") << QString::fromUtf8("é中");
}

void TstImageWall::codeTextForFileNames()
{
    QFETCH(int, folderLength);
    QFETCH(QString, code);
    // 29 is 19 for the date and time, one for the underscore and nine for the number.
    QFETCH(QString, expected);
    // The folder, then 29 characters of time stamp and number.
    QCOMPARE(imagesave::codeForFileName(code, folderLength + 29), expected);
    const QString folder = QString(folderLength - 1, 'f') + "/";
    const QString path = imagesave::imagePath(folder, "1", code, QDateTime::currentDateTime(), 7);
    // With no room for a code the "_barcode_" part is left out too, and the extension follows the
    // number directly.
    QCOMPARE(path.endsWith((expected.isEmpty() ? QString() : "_barcode_" + expected) + ".bmp"), true);
    QCOMPARE(path.mid(folder.size()).count('/'), 0);
    // The longest case is folder 200: 200 + 29 + 9 + 11 + 4 = 253, exactly the limit.
    QVERIFY(path.size() <= 240 + 9 + 4); // "_barcode_" and the extension come on top
}

void TstImageWall::freeSpaceRule_data()
{
    QTest::addColumn<qint64>("freeGb");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<bool>("monitorFull");
    QTest::addColumn<bool>("allowed");
    // With the strategy on, free space below the minimum does not stop a save by itself; the flag
    // set by the monitor does, as the next row shows.
    QTest::newRow("3 of 5, strategy on") << qint64(3) << "2" << "1" << false << true;
    QTest::newRow("3 of 5, strategy on, monitor full") << qint64(3) << "2" << "1" << true << false;
    QTest::newRow("3 of 5, strategy off") << qint64(3) << "2" << "0" << false << false;
    // Exactly the minimum is enough. The monitor's flag is up in this row and has no effect while
    // the minimum is met.
    QTest::newRow("exactly 5 of 5") << qint64(5) << "2" << "0" << true << true;
    QTest::newRow("9 of 10") << qint64(9) << "3" << "0" << false << false;
    QTest::newRow("unknown choice is 1 GB") << qint64(1) << "9" << "0" << false << true;
    QTest::newRow("no volume information") << qint64(-1) << "0" << "0" << false << false;
}

void TstImageWall::freeSpaceRule()
{
    QFETCH(qint64, freeGb);
    QFETCH(QString, choice);
    QFETCH(QString, strategy);
    QFETCH(bool, monitorFull);
    QFETCH(bool, allowed);
    LocalSettings settings;
    settings.set("miniFreeReservedSpace", choice);
    settings.set("imageStrategy", strategy);
    qApp->setProperty("noSpaceAnddontSaveImage", monitorFull);
    // The provider answers -1 itself here: freeGigabytes(-1) would report minus one GB in bytes,
    // which is a different value.
    if (freeGb < 0)
        DiskSpaceMonitorThread::setFreeSpaceProvider([](const QString &) { return qint64(-1); });
    else
        freeGigabytes(freeGb);
    QCOMPARE(imagesave::saveAllowed(m_dir.filePath("x.bmp")), allowed);
}

void TstImageWall::freeSpaceAgreesWithDf()
{
    LocalSettings settings;
    // With the strategy off the minimum alone decides. No provider is set in this test, so the
    // free space comes from the real volume.
    settings.set("imageStrategy", "0");
    const QString out = run("df", {"-B1", "--output=avail", m_dir.path()});
    // df prints a heading and then the number, so the last line is taken. The division drops the
    // fraction, which makes 5.9 GB count as 5.
    const qint64 freeGb = out.split('\n').last().trimmed().toLongLong() / 1073741824LL;
    const QList<int> minimum{1, 2, 5, 10};
    for (int choice = 0; choice < 4; ++choice) {
        settings.set("miniFreeReservedSpace", QString::number(choice));
        // A volume within a GB of a limit could cross it between the two reads.
        if (qAbs(freeGb - minimum.at(choice)) <= 1)
            continue;
        QCOMPARE(imagesave::saveAllowed(m_dir.filePath("x.png")), freeGb >= minimum.at(choice));
    }
}

void TstImageWall::folderThatCannotBeMade()
{
    LocalSettings settings;
    // A plain file stands where a folder is needed, so creating "blocker/images" fails even for a
    // user with full rights. The second folder tried is an empty setting.
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BCodeImageView view;
    for (const QString &folder : {m_dir.filePath("blocker/images"), QString()}) {
        settings.set("imagePath", folder);
        MainFrame::clearToastCalls();
        QString path;
        // A value that no quality choice gives, so it is certain that the failed call left the
        // argument alone.
        int quality = 77;
        view.privateView()->saveImageFile(path, quality, "x");
        QVERIFY(path.isEmpty());
        QCOMPARE(quality, 77);
        QCOMPARE(MainFrame::toastCalls().size(), 1);
        QVERIFY(MainFrame::toastCalls().first().text.startsWith(VXI18nUtil::translate("#IDS_Create_Dir_Error") + ":"));
    }
    // A folder that is missing is made; two names within one second differ.
    settings.set("imagePath", m_dir.filePath("made/deep"));
    settings.set("imageFileType", "0");
    settings.set("imageQuality", "3");
    // The time stamp may be equal in both names; the nine-digit number is what tells them apart.
    QString a, b;
    int qa = -1, qb = -1;
    view.privateView()->saveImageFile(a, qa, QString());
    view.privateView()->saveImageFile(b, qb, QString());
    QVERIFY(QFileInfo(m_dir.filePath("made/deep")).isDir());
    QVERIFY(a.startsWith(m_dir.filePath("made/deep") + "/"));
    QVERIFY(a.endsWith(".jpg"));
    QCOMPARE(qa, 60);
    QVERIFY(a != b);
}

void TstImageWall::viewAutoSavesAndShowsThePath()
{
    // The image goes from the fake reader through the view to the wall, then to the saving thread,
    // and the path comes back to the entry, the picture shown and the index. The three fetches
    // cover auto save off, on, and on with a full disk.
    LocalSettings settings;
    const QString folder = m_dir.filePath("view-auto");
    settings.set("imagePath", folder);
    settings.set("imageFileType", "1");
    settings.set("miniFreeReservedSpace", "0");
    settings.set("imageStrategy", "0");
    freeGigabytes(50);
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8()}));
    BCodeImageWall *wall = rig.view->imageWall();
    QSignalSpy done(wall, &BCodeImageWall::saveDone);

    // Off: the image is filed but not saved.
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    QCOMPARE(wall->count(), 1);
    QTest::qWait(100);
    QCOMPARE(done.count(), 0);

    rig.p()->toolButton("#IDS_Auto_Save")->click();
    QVERIFY(rig.p()->isAutoSave());
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    QTRY_COMPARE(done.count(), 1);
    QVERIFY(done.first().at(0).toBool());
    const QString path = done.first().at(1).toString();
    // The folder is escaped because characters of a path could have a meaning in the expression.
    // The anchors at both ends make sure that nothing stands between the number and the extension.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(folder) +
                                "/\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_\\d{9}\\.bmp$")
                 .match(path)
                 .hasMatch(),
             qPrintable(path));
    QImageReader reader(path);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(1280, 960));
    // The demo picture has grey 7 at this spot. Both Qt and ImageMagick must find it there, so a
    // flipped or shifted file fails in either reader.
    QCOMPARE(qGray(saved.pixel(3, 2)), 7);
    QCOMPARE(greyAt(path, 3, 2), 7);
    QCOMPARE(wall->entries().first()->fileText, path.toUtf8());
    QCOMPARE(shownText(rig.view->imageWidget()), path.toUtf8());
    QTRY_COMPARE(indexRows(path), 1);

    // Out of space: the warning on the image and the entry, no file, no row.
    freeGigabytes(0);
    rig.p()->toolButton("#IDS_GetImage")->click();
    QTRY_VERIFY(rig.p()->isFetchIdle());
    QTest::qWait(100);
    QCOMPARE(done.count(), 1);
    const QString warning = VXI18nUtil::translate("#IDS_DiskFullForImage_Warming");
    QVERIFY(!warning.startsWith("#"));
    QCOMPARE(wall->entries().first()->fileText, warning.toUtf8());
    // shownText gives a text only when there is a single text mark, so this also shows that the
    // warning is not drawn beside the path of the earlier save.
    QCOMPARE(shownText(rig.view->imageWidget()), warning.toUtf8());
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
}

void TstImageWall::decodeImageNamedAfterItsCode_data()
{
    // The extension data begins with IMGTGT, then the kind up to the next T, and the results
    // follow the #. The rows that break this form must end without a save.
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<QString>("hasCode");
    QTest::addColumn<QString>("ending"); // of the file name; empty: not saved
    // There are two results; the file is named after the first, "QR".
    QTest::newRow("code in the name") << "IMGTGT5T0R0F#" + QByteArray(kResults) << "1" << "_barcode_QR.png";
    QTest::newRow("names without codes") << "IMGTGT5T0R0F#" + QByteArray(kResults) << "0" << "_\\d{9}.png";
    QTest::newRow("kind 2 carries no content") << QByteArray("IMGTGT2T0R0F#2N0C0X0D0A0Q0M0S0P") << "1"
                                               << "_\\d{9}.png";
    QTest::newRow("no hash: not saved") << QByteArray("IMGTGT5T0R0F") << "1" << "";
    QTest::newRow("T first: not saved") << QByteArray("IMGTGTT0R0F#xx") << "1" << "";
    QTest::newRow("no T: not saved") << QByteArray("IMGTGT0R0F#xx") << "1" << "";
    // P10 announces ten hex digits: 2E2E2F612F is "../a/". In the file name that becomes "###a#",
    // so the text cannot lead out of the folder.
    QTest::newRow("path text in the code") << "IMGTGT5T0R0F#1N0C0X0D0A0Q0M0S0P10L2E2E2F612F" + QByteArray("G1W1H,2W1H,2W2H,1W2H")
                                           << "1" << "_barcode_###a#.png";
}

void TstImageWall::decodeImageNamedAfterItsCode()
{
    QFETCH(QByteArray, ext);
    QFETCH(QString, hasCode);
    QFETCH(QString, ending);
    LocalSettings settings;
    const QString folder = m_dir.filePath(QString("decode/") + QTest::currentDataTag());
    settings.set("imagePath", folder);
    settings.set("imageFileType", "2");
    settings.set("imageNameHasCode", hasCode);
    settings.set("miniFreeReservedSpace", "0");
    freeGigabytes(50);
    BCodeImageView view;
    view.showImageWall(true, true);
    QSignalSpy done(view.imageWall(), &BCodeImageWall::saveDone);
    const QImage picture = colourPicture(64, 48);
    view.privateView()->appendImageEx(QPixmap::fromImage(picture), encoded(picture, "PNG"), ext);
    // Counted before the save so that the rows without one can show that neither a path nor a
    // warning was added to the image.
    const int marks = shownMarks(view.imageWidget()).size();
    view.privateView()->saveDecodeImage(ext);
    if (ending.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(done.count(), 0);
        QCOMPARE(shownMarks(view.imageWidget()).size(), marks);
        QVERIFY(view.imageWall()->entries().first()->fileText.isEmpty());
        return;
    }
    QTRY_COMPARE(done.count(), 1);
    const QString path = done.first().at(1).toString();
    // The ending is itself an expression, as in "_\d{9}.png"; its dot is escaped here so that it
    // matches a dot and nothing else.
    QVERIFY2(QRegularExpression(ending.replace(".", "\\.") + "$").match(path).hasMatch(), qPrintable(path));
    QVERIFY(path.startsWith(folder + "/"));
    QCOMPARE(QImageReader(path).size(), QSize(64, 48));
    QCOMPARE(view.imageWall()->entries().first()->fileText, path.toUtf8());
}

void TstImageWall::decodeImageFromTheReader()
{
    // After a decode the page fetches the decoded image; it lands named after its code.
    LocalSettings settings;
    // Type "0" with quality choice "2" must come out as a JPEG of quality 90, which identify
    // confirms below.
    const QString folder = m_dir.filePath("reader-decode");
    settings.set("imagePath", folder);
    settings.set("imageFileType", "0");
    settings.set("imageQuality", "2");
    settings.set("imageNameHasCode", "1");
    settings.set("autoSaveImage", "1");
    settings.set("miniFreeReservedSpace", "0");
    freeGigabytes(50);
    ViewRig rig;
    QVERIFY(rig.start({"image " + demoPicture().toUtf8(), "result-text " + QByteArray(kResults)}));
    QSignalSpy done(rig.view->imageWall(), &BCodeImageWall::saveDone);
    rig.view->fetchDecodeImage();
    QTRY_COMPARE(done.count(), 1);
    const QString path = done.first().at(1).toString();
    QVERIFY2(path.endsWith("_barcode_QR.jpg"), qPrintable(path));
    QCOMPARE(identify(path, "%m %wx%h %Q"), QString("JPEG 1280x960 90"));
    // JPEG is lossy, so the known grey of 7 may be off by up to 3.
    QVERIFY(qAbs(greyAt(path, 3, 2) - 7) <= 3);
    // The image and its results make one entry together, not one for the plain picture and another
    // for the decoded one.
    QCOMPARE(rig.view->imageWall()->count(), 1);
    QVERIFY(rig.view->imageWall()->entries().first()->overlay);
    QTRY_COMPARE(indexRows(path), 1);
}

void TstImageWall::clickShowsThatImage()
{
    BCodeImageView view;
    view.resize(900, 700);
    view.showImageWall(true, true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QImage first(80, 60, QImage::Format_RGB32), second(80, 60, QImage::Format_RGB32);
    first.fill(QColor(200, 0, 0));
    second.fill(QColor(0, 0, 200));
    BCodeImageWall *wall = view.imageWall();
    view.privateView()->appendImageEx(QPixmap::fromImage(first), encoded(first, "PNG"), QByteArray());
    // The text goes to the newest entry, so this has to come before the second image is added.
    wall->setNewestFileText("/images/first.png");
    view.privateView()->appendImageEx(QPixmap::fromImage(second), encoded(second, "PNG"),
                                      "IMGTGT5T0R0F#" + QByteArray(kResults));
    // The blue image is shown now. The red channel tells the two apart: 0 here, 200 once the first
    // is shown again.
    QCOMPARE(qRed(view.imageWidget()->pixmap().toImage().pixel(5, 5)), 0);
    QSignalSpy clicked(wall, &BCodeImageWall::imageClicked);
    // A right press shows nothing; a left one shows that entry with its file text.
    QTest::mousePress(wall->items().at(1), Qt::RightButton);
    QTest::mouseRelease(wall->items().at(1), Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(wall->items().at(1), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(qRed(view.imageWidget()->pixmap().toImage().pixel(5, 5)), 200);
    // One mark, the path: the first image has no results, so the result marks of the second must
    // have been taken away by the click.
    QCOMPARE(shownMarks(view.imageWidget()).size(), 1);
    QCOMPARE(shownMarks(view.imageWidget()).first().data, QByteArray("/images/first.png"));
    QCOMPARE(wall->checkedItem(), wall->items().at(1));
    // An empty picture gives nothing.
    QTest::mouseClick(wall->items().at(2), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

// Supplies main for this test program. The moc output is included after it because the class with
// Q_OBJECT is declared in a source file and not in a header.
VX_BARCODE_TEST_MAIN(TstImageWall)
#include "tst_imagewall.moc"
