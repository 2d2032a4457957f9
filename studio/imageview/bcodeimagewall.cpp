/*
 * Keeps the latest pictures as a column of thumbnail buttons and writes chosen ones to disk on a
 * thread of its own. appendImage() puts each new entry at the front of m_lsWallDatas and hands the
 * entries to a fixed set of buttons by index, so list order is button order. The list owns the
 * entries; the buttons merely point at them and must be given something else before an entry's
 * memory is used again. Both ways of saving pack the checked entry into shared save data and emit
 * requestSaveImage(); the worker encodes, writes and answers with saveFinished(), which returns to
 * the wall's thread.
 */
#include "bcodeimagewall.h"

#include "bcodeimagesave.h"
#include "bcoderesultoverlay.h"
#include "imageviewlogging.h"
#include "sqlitedbmanager.h"
#include "toastlabel.h"
#include "vximage.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <cstring>

using VXText::tr_;

namespace {
// Shared by all walls; while set, it is called in place of the file dialog.
BCodeImageWall::SaveDialogHook g_saveDialogHook;

const char *const kItemStyle =
    "QPushButton{border-radius:0px;                        border:1px solid #FFFFFF;                        "
    "background-color:rgba(0, 0, 0, 230);}"
    "QPushButton:hover{                        "
    "background:qlineargradient(spread:pad,x1:0,y1:0,x2:0,y2:1,stop:0 #646464,stop:1 #525252);                       }"
    "QPushButton:checked{                        background-color:rgb(12, 52, 132);}";

const char *const kScrollStyle =
    "QScrollBar:vertical {background:transparent; width:6px; margin: 0px 0px 2px 0px;}"
    "QScrollBar::handle:vertical {background: rgb(195, 195, 195); min-height: 20px; border-radius: 3px;}"
    "QScrollBar::handle:vertical:hover {background:rgba(0,0,0,30%);}"
    "QScrollBar::add-line:vertical {height: 0px; subcontrol-position: bottom; subcontrol-origin: margin;}"
    "QScrollBar::sub-line:vertical {height: 0px; subcontrol-position: top; subcontrol-origin: margin;}";

// Whole or not at all: a failed write leaves an old file as it was.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and commit() moves it over the target, so path changes
    // at that one step.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcImageView) << "BCodeImageSaveWorker: cannot write" << path
                               << file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcImageView) << "BCodeImageSaveWorker: cannot write" << path
                               << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Widened before multiplying: 50000 x 50000 is 2500000000, beyond int. A result of 0 tells the
// callers that the size is unusable.
qint64 pixelCount(const BCodeImageSaveData &d) { return d.width > 0 && d.height > 0 ? qint64(d.width) * d.height : 0; }

// A grey bitmap of the entry's size, read from a BMP file in memory; null otherwise.
QImage greyBitmap(const QByteArray &bytes, const BCodeImageSaveData &d)
{
    if (!bytes.startsWith("BM"))
        return QImage();
    const QImage image = QImage::fromData(bytes, "BMP");
    // For an 8-bit bitmap isGrayscale() wants the palette to be the straight ramp where index i is
    // grey i, so a bitmap with another palette is refused even when all its colours are grey.
    if (image.isNull() || image.size() != QSize(d.width, d.height) || !image.isGrayscale())
        return QImage();
    return image;
}

// The w x h grey pixels, rows top-down and unpadded: raw device bytes as they are, or the
// pixels of the bitmap the device model made from them. Empty for anything else.
QByteArray greyPixels(const BCodeImageSaveData &d)
{
    const qint64 n = pixelCount(d);
    const QByteArray &src = d.raw.isEmpty() ? d.image : d.raw;
    if (n == 0 || src.isEmpty())
        return QByteArray();
    // The length tells the two forms apart. For 640 x 480, 307200 bytes are bare pixels and are
    // returned as they are; an 8-bit bitmap file of that picture has 308278 bytes with its headers
    // and palette, and is decoded below.
    if (src.size() == n)
        return src;
    // A refused bitmap comes back null, and converting a null image gives a null image, so the one
    // test below covers both.
    const QImage image = greyBitmap(src, d).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull())
        return QByteArray();
    QByteArray out(int(n), '\0');
    // Copied row by row because QImage pads its scan lines to four bytes: a width of 5 takes 8
    // bytes a line, and one block copy would carry the padding into the pixels.
    for (int y = 0; y < d.height; ++y)
        std::memcpy(out.data() + qint64(y) * d.width, image.constScanLine(y), size_t(d.width));
    return out;
}

// The grey image as an 8-bit BMP file: a bitmap already is one; raw w x h pixels get the
// header and padded bottom-up rows. Empty for anything else.
QByteArray greyBmpFile(const BCodeImageSaveData &d)
{
    const qint64 n = pixelCount(d);
    if (n == 0 || d.image.isEmpty())
        return QByteArray();
    // Any length other than width x height must be a finished bitmap of the right size; that file
    // is returned byte for byte.
    if (d.image.size() != n)
        return greyBitmap(d.image, d).isNull() ? QByteArray() : d.image;
    // toBmpRowOrder() gets rows to rearrange, a copy that leaves the bytes in d.image as they
    // were. It runs after the header so that either failure gives an empty result instead of half
    // a file.
    QByteArray rows = d.image;
    QByteArray file;
    if (!appendGray8BmpHeader(d.width, d.height, n, file) || !toBmpRowOrder(rows, d.width, d.height, n))
        return QByteArray();
    return file + rows;
}

// The first pattern's suffix of a filter such as "JPG (*.jpg *.JPG)".
QString filterSuffix(const QString &filter)
{
    // For "JPG (*.jpg *.JPG)" the star stands at 5, the scan starts at 7 and stops at the space at
    // 10, which gives "jpg". A filter without "*." gives nothing.
    const int star = filter.indexOf(QLatin1String("*."));
    if (star < 0)
        return QString();
    int end = star + 2;
    while (end < filter.size() && filter.at(end).isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2).toLower();
}

// The picture scaled smoothly to fit 200 x 200. A large one is first cut down to twice that
// by sampling, which looks the same at this size and costs a fraction of smoothing it all.
QPixmap thumbnailOf(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QPixmap();
    const int side = BCodeImageWall::kThumbnailSide;
    // The target size is worked out once from the full picture, so both steps can ignore the
    // aspect ratio without drifting. 1280 x 960 gives 200 x 150: as 1280 > 800 and 960 > 600, it
    // is sampled to 400 x 300 and then smoothed. 800 x 600 is not above the limit and is smoothed
    // directly. Small pictures are enlarged.
    const QSize target = pixmap.size().scaled(side, side, Qt::KeepAspectRatio);
    QPixmap source = pixmap;
    if (pixmap.width() > 4 * target.width() && pixmap.height() > 4 * target.height())
        source = pixmap.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString suffixOf(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}
} // namespace

// ---- entries and pictures ---------------------------------------------------------------------

namespace {
// Counts the entries of all walls together, up in the constructor and down in the destructor, so
// an entry that was not deleted shows in liveCount().
std::atomic<int> g_liveEntries{0};
}

BCodeWallData::BCodeWallData() { ++g_liveEntries; }
BCodeWallData::~BCodeWallData() { --g_liveEntries; }
int BCodeWallData::liveCount() { return g_liveEntries; }

BCodeWallItem::BCodeWallItem(QWidget *parent) : QPushButton(parent) { showEntry(-1, nullptr); }

// Stores the pointer without taking ownership; null turns the button back into an empty slot.
// Whoever deletes an entry has to call this on its button as well.
void BCodeWallItem::showEntry(int slot, BCodeWallData *data)
{
    m_slot = slot;
    m_data = data;
    // The picture carries no words: the tip says which image it is, or that the slot waits.
    if (m_data)
        setToolTip(tr_("#IDS_ImageWall_ItemTip")
                       .arg(m_slot, 2, 10, QLatin1Char('0'))
                       .arg(QLocale().toString(m_data->received.time(), QStringLiteral("HH:mm:ss"))));
    else
        setToolTip(tr_("#IDS_ImageWall_EmptyTip"));
    // Schedules the repaint for the event loop, so appendImage() can reassign all the buttons
    // before one of them paints.
    update();
}

void BCodeWallItem::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter painter(this);
    if (!m_data) {
        // An empty slot shows where the next image goes rather than a blank black box.
        QPen pen(QColor(0x9a, 0x9a, 0x9a));
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(14, 14, -14, -14), 4, 4);
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPointSize(10);
    font.setWeight(75);
    painter.setFont(font);
    painter.setPen(Qt::white);
    QRect number = rect();
    number.setBottom(number.bottom() - 5);
    number.setTop(number.bottom() - 4 - painter.fontMetrics().height());
    painter.drawText(number, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("%1").arg(m_slot, 2, 10, QLatin1Char('0')));
    if (m_data->thumbnail.isNull())
        return;
    QRect image = rect();
    image.setLeft(image.left() + 10);
    image.setTop(image.top() + 10);
    image.setRight(image.right() - 10);
    image.setBottom(number.top());
    if (image.isEmpty() || m_data->thumbnail.isNull())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The number strip at the bottom is laid out first and the picture gets what is left. On a 200
    // x 150 button with a 16-pixel font line the strip starts at 124, leaving 180 x 115 from (10,
    // 10); a 200 x 150 thumbnail shrinks to 153 x 115 and is centred at x = 23.
    const QSize fitted = m_data->thumbnail.size().scaled(image.size(), Qt::KeepAspectRatio);
    const QRect target(image.left() + (image.width() - fitted.width()) / 2,
                       image.top() + (image.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawPixmap(target, m_data->thumbnail);
    if (m_data->overlay) {
        QPen pen(Qt::green);
        pen.setWidth(2);
        painter.setPen(pen);
        // Passes the full picture's size beside the thumbnail's rectangle, as the thumbnail alone
        // no longer tells it.
        m_data->overlay->paint(&painter, QRectF(target), m_data->width, m_data->height);
    }
}

// ---- the worker -----------------------------------------------------------------------------

// What each request writes (suffix ignoring case; image format 0 is grey):
//   RAW                  a grey image's w x h pixels, top-down, unpadded; nothing else
//   BMP, "0", format 0   the 8-bit grey bitmap (as the device model made it, or raw pixels
//                        given the header and padded bottom-up rows)
//   BMP, "1"             a bitmap's bytes unchanged
//   anything else        the bytes decoded (grey for format 0) and encoded in the suffix's
//                        format; JPEG at the request's quality, 100 without one
bool BCodeImageSaveWorker::writeImageFile(const BCodeImageSaveParams &params)
{
    if (!params.data || params.path.isEmpty())
        return false;
    const BCodeImageSaveData &d = *params.data;
    const QString suffix = params.suffix.toUpper();
    // Both must agree: the entry's own format and the image format of the request. The cases below
    // run from the strictest to the general one, and RAW returns in its own branch, so a colour
    // image asked for as RAW fails instead of being encoded.
    const bool grey = d.format == QLatin1String("0") && params.imageFormat == 0;
    if (suffix == QLatin1String("RAW")) {
        const QByteArray pixels = grey ? greyPixels(d) : QByteArray();
        return !pixels.isEmpty() && writeWhole(params.path, pixels);
    }
    if (suffix == QLatin1String("BMP") && grey) {
        const QByteArray file = greyBmpFile(d);
        return !file.isEmpty() && writeWhole(params.path, file);
    }
    // The bytes must also decode before they are written unchanged; otherwise the general path
    // below gets its try. Entries that BCodeImageViewPrivate::decodeImage() adds carry format "2",
    // so their bitmaps take the general path and are encoded anew.
    if (suffix == QLatin1String("BMP") && d.format == QLatin1String("1") && d.image.startsWith("BM")
        && !QImage::fromData(d.image, "BMP").isNull())
        return writeWhole(params.path, d.image);
    QImage image;
    if (d.image.isEmpty() || !image.loadFromData(d.image))
        return false;
    if (params.imageFormat == 0)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    // Encoded in memory first, so a format the writer cannot produce fails before the target file
    // is touched.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, suffix.toLatin1());
    if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG"))
        writer.setQuality(params.quality >= 0 ? params.quality : 100);
    if (!writer.write(image)) {
        qCWarning(lcImageView) << "BCodeImageSaveWorker: cannot encode" << suffix
                               << writer.errorString();
        return false;
    }
    buffer.close();
    return writeWhole(params.path, encoded);
}

void BCodeImageSaveWorker::saveImage(BCodeImageSaveParams params)
{
    const bool success = params.data && writeImageFile(params);
    if (success && params.needInsertDb) {
        // Posted, not waited for: a wall going away never waits on the image index.
        const QString path = params.path;
        // Taken here, right after the write, since the posted insert may run noticeably later.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        QMetaObject::invokeMethod(
            qApp, [path, stamp] { SqliteDbManager::instance()->insertIntoImageFilesTable(path, stamp); },
            Qt::QueuedConnection);
    }
    emit saveFinished(success, params.path, params.needInsertDb);
}

// ---- the wall -----------------------------------------------------------------------------------

BCodeImageWall::BCodeImageWall(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BCodeImageWall"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFrameShadow(QFrame::Plain);
    m_scroll->setAlignment(Qt::AlignLeft);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QLatin1String(kScrollStyle));
    m_inner = new QWidget(m_scroll);
    m_inner->setObjectName(QStringLiteral("imageWallWidget"));
    m_innerLayout = new QVBoxLayout(m_inner);
    m_innerLayout->setContentsMargins(0, 0, 0, 0);
    m_innerLayout->setSpacing(0);
    m_scroll->setWidget(m_inner);
    lay->addWidget(m_scroll);
    for (int n = kMaxEntries; n >= 1; --n) {
        auto *item = new BCodeWallItem(m_inner);
        item->setContentsMargins(10, 10, 10, 10);
        item->setStyleSheet(QLatin1String(kItemStyle));
        item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        item->setCheckable(true);
        // Holds among the buttons with the same parent, so at most one is checked and
        // checkedItem() can stop at the first it finds.
        item->setAutoExclusive(true);
        item->installEventFilter(this);
        item->setObjectName(QString::number(n));
        item->setFocusPolicy(Qt::NoFocus);
        // Hides the buttons numbered 16 down to 1, which sit at the bottom because n counts down.
        // clear() shows the first four by index instead; the two tests pick the same buttons when
        // kMaxEntries is 20, so they must change together with it.
        if (n < 17)
            item->hide();
        m_innerLayout->addWidget(item);
        m_items.append(item);
    }
    // Pictures keep their height and stack at the top.
    m_innerLayout->addStretch(1);

    // Room for 200-pixel thumbnails and the scroll bar.
    setFixedWidth(kThumbnailSide + 6);

    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("BCodeImageWall"));
    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread; the destructor therefore deletes it by hand.
    m_worker = new BCodeImageSaveWorker;
    // A queued connection copies its arguments by meta type; without the registration Qt would
    // drop the save request with a warning.
    qRegisterMetaType<BCodeImageSaveParams>("BCodeImageSaveParams");
    qRegisterMetaType<QSharedPointer<BCodeImageSaveData>>("QSharedPointer<BCodeImageSaveData>");
    m_worker->moveToThread(m_thread);
    connect(this, &BCodeImageWall::requestSaveImage, m_worker, &BCodeImageSaveWorker::saveImage,
            Qt::QueuedConnection);
    connect(m_worker, &BCodeImageSaveWorker::saveFinished, this, &BCodeImageWall::onSaveFinished,
            Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

BCodeImageWall::~BCodeImageWall()
{
    if (m_thread) {
        // The quit queues behind the saves already asked for: they are written, and the worker
        // waits on nothing else, so this wait ends.
        QThread *thread = m_thread;
        QMetaObject::invokeMethod(m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
        m_thread->wait();
    }
    // The thread has ended by now, so no save is still running in the worker. Results it queued
    // for this wall are discarded together with the wall: those files are written, but no
    // saveDone() follows.
    delete m_worker;
    m_worker = nullptr;
    delete m_thread;
    m_thread = nullptr;
    // The buttons are child widgets and outlive this body until the base class destructor, so they
    // let go of the entries before these are deleted.
    for (BCodeWallItem *item : m_items)
        item->showEntry(-1, nullptr);
    qDeleteAll(m_lsWallDatas);
    m_lsWallDatas.clear();
}

void BCodeImageWall::appendImage(const QPixmap &pixmap, const QString &f, const QByteArray &img_data,
                                 const QByteArray &ext_data, const QByteArray &raw)
{
    int slot = m_lsWallDatas.size() + 1;
    // Slot numbers wrap round. With kMaxEntries at 20 the images get 1 to 20, and the next one
    // gets 1 again just as the oldest, which held 1, is removed; so no two entries on the wall
    // share a number. After clear() the count restarts at 1.
    if (m_lsWallDatas.size() >= kMaxEntries) {
        const int newest = m_lsWallDatas.first()->slot;
        slot = newest >= kMaxEntries ? 1 : newest + 1;
        // The last button still points at the deleted entry until the loop below reassigns it:
        // nothing in between may read the buttons or run the event loop.
        delete m_lsWallDatas.takeLast();
    }
    auto *entry = new BCodeWallData;
    entry->slot = slot;
    entry->format = f;
    entry->image = img_data;
    entry->ext = ext_data;
    entry->raw = raw;
    if (!ext_data.isEmpty()) {
        entry->overlay = std::make_unique<BCodeResultOverlay>();
        entry->overlay->hideAllFields();
        entry->overlay->parseExtData(QVariant(ext_data));
    }
    // The full picture's size, not the thumbnail's: the save functions compare it with the byte
    // count to recognise bare pixels, so the pixmap passed in must not be scaled.
    entry->width = pixmap.width();
    entry->height = pixmap.height();
    entry->thumbnail = thumbnailOf(pixmap);
    entry->received = QDateTime::currentDateTime();
    m_lsWallDatas.prepend(entry);
    for (int i = 0; i < m_items.size(); ++i) {
        BCodeWallItem *item = m_items.at(i);
        if (i < m_lsWallDatas.size()) {
            item->showEntry(m_lsWallDatas.at(i)->slot, m_lsWallDatas.at(i));
            if (item->isHidden())
                item->show();
        } else {
            item->showEntry(-1, nullptr);
        }
    }
    // Moves the selection to the new image, even from one the user had picked.
    // autoSaveCheckedImage() relies on this to save the image that has just arrived.
    m_items.first()->setChecked(true);
}

// The buttons are emptied before the entries are deleted. Their checked state stays, so
// checkedItem() can return a button without an entry, which is why both save methods test entry()
// too.
void BCodeImageWall::clear()
{
    for (int i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->showEntry(-1, nullptr);
        m_items.at(i)->setVisible(i < 4);
    }
    qDeleteAll(m_lsWallDatas);
    m_lsWallDatas.clear();
}

void BCodeImageWall::setNewestFileText(const QString &text)
{
    qCDebug(lcImageView) << "m_lsWallDatas.size=" << m_lsWallDatas.size();
    if (!m_lsWallDatas.isEmpty())
        m_lsWallDatas.first()->fileText = text.toUtf8();
}

BCodeWallItem *BCodeImageWall::checkedItem() const
{
    for (BCodeWallItem *item : m_items)
        if (item->isChecked())
            return item;
    return nullptr;
}

// The save gets an object of its own, so the entry may leave the wall while the request still
// waits in the worker's queue. QByteArray shares its data on copying, so no pixels are duplicated
// here.
QSharedPointer<BCodeImageSaveData> BCodeImageWall::saveData(const BCodeWallData *entry) const
{
    auto data = QSharedPointer<BCodeImageSaveData>::create();
    data->format = entry->format;
    data->image = entry->image;
    data->raw = entry->raw;
    data->width = entry->width;
    data->height = entry->height;
    return data;
}

void BCodeImageWall::autoSaveCheckedImage(const QString &path, int quality, int imageFormat)
{
    if (!imagesave::saveAllowed(path))
        return;
    BCodeWallItem *item = checkedItem();
    if (!item || !item->entry())
        return;
    BCodeImageSaveParams params;
    params.path = path;
    params.suffix = suffixOf(path);
    params.imageFormat = imageFormat;
    params.data = saveData(item->entry());
    // Marks an automatic save: the worker adds the file to the image index and onSaveFinished()
    // shows no message. The "save as" path sets false and gets the opposite.
    params.needInsertDb = true;
    params.quality = quality;
    emit requestSaveImage(params);
}

void BCodeImageWall::setSaveDialogHook(const SaveDialogHook &hook) { g_saveDialogHook = hook; }

void BCodeImageWall::saveCheckedImageAs(int imageFormat)
{
    BCodeWallItem *item = checkedItem();
    if (!item || !item->entry())
        return;
    const BCodeWallData *entry = item->entry();
    QStringList filters{tr("BMP (*.bmp *.BMP)"), tr("JPG (*.jpg *.JPG)"), tr("TIF (*.tif *.TIF)"),
                        tr("PNG (*.png *.PNG)")};
    // Only a grey image keeps the device's own pixels.
    if (entry->format == QLatin1String("0") && imageFormat == 0)
        filters.append(tr("raw (*.raw *.RAW)"));
    const QString filter = filters.join(QLatin1String(";;"));
    QString folder = VXSettings::localSetting(QStringLiteral("imagePath"));
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(
        QStringLiteral("Image_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_zzz")));
    QString selected;
    const QString caption = tr_("#IDS_SaveImage");
    QString chosen = g_saveDialogHook ? g_saveDialogHook(proposed, filter, &selected)
                                      : QFileDialog::getSaveFileName(nullptr, caption, proposed, filter, &selected);
    if (chosen.isEmpty())
        return;
    // The dialogs here add no suffix of their own: a bare name takes the chosen filter's.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        // The proposed name has no dot, so accepting it under "JPG (*.jpg *.JPG)" adds ".jpg";
        // with no filter reported the first one counts and gives ".bmp". A suffix typed by the
        // user wins over the filter, because the worker picks the file format by suffix.
        const QString suffix = filterSuffix(selected.isEmpty() ? filters.first() : selected);
        if (!suffix.isEmpty())
            chosen += QLatin1Char('.') + suffix;
    }
    BCodeImageSaveParams params;
    params.path = chosen;
    params.suffix = suffixOf(chosen);
    params.imageFormat = imageFormat;
    params.data = saveData(entry);
    params.needInsertDb = false;
    emit requestSaveImage(params);
}

void BCodeImageWall::onSaveFinished(bool success, const QString &savePath, bool needInsertDb)
{
    if (!needInsertDb)
        ToastLabel::toast(parentWidget(),
                          tr_(success ? QStringLiteral("#IDS_SaveImage_Success")
                                                        : QStringLiteral("#IDS_SaveImage_Failed")),
                          3000, 12);
    emit saveDone(success, savePath, needInsertDb);
}

// Reports the click on press and passes the event on, so the button still handles it and becomes
// checked on release. A slot on imageClicked() therefore runs before checkedItem() changes and
// should use the signal's arguments.
bool BCodeImageWall::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *item = qobject_cast<BCodeWallItem *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (item && item->entry() && mouse->button() == Qt::LeftButton) {
            const BCodeWallData *entry = item->entry();
            emit imageClicked(entry->image, entry->ext, entry->fileText);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BCodeImageWall::resizeEvent(QResizeEvent *event)
{
    // Pictures as wide as the wall less its scroll bar, 4:3 like the readers' images, so that
    // a thumbnail keeps most of its 200 pixels with the number under it.
    const int side = qMax(0, width() - 6);
    for (BCodeWallItem *item : m_items) {
        // At the fixed width of 206 side is 200 and the height 150.
        item->setFixedHeight(side * 3 / 4);
        item->setIconSize(QSize(side, side));
    }
    QWidget::resizeEvent(event);
}
