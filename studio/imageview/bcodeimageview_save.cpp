// Saving the images a reader delivers: the file names and folder from the local settings, the
// free-space rule, and the requests to the wall's save worker.
#include "bcodeimageview_p.h"

#include "bcodeimagesave.h"
#include "bcodeimagewall.h"
#include "bcodeimagewidget.h"
#include "diskspacemonitorthread.h"
#include "imageviewlogging.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxtr.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QRandomGenerator64>

#include <cctype>

#include <memory>

using VXText::tr_;

namespace imagesave {

QString extension(const QString &fileType)
{
    if (fileType == QLatin1String("0"))
        return QStringLiteral(".jpg");
    if (fileType == QLatin1String("1"))
        return QStringLiteral(".bmp");
    if (fileType == QLatin1String("2"))
        return QStringLiteral(".png");
    if (fileType == QLatin1String("3"))
        return QStringLiteral(".tiff");
    return QString();
}

// Choices 1 and 3, like every number not listed, get 60.
int jpegQuality(int choice)
{
    switch (choice) {
    case 0:
        return 30;
    case 2:
        return 90;
    case 4:
        return 100;
    default:
        return 60;
    }
}

// Spreads the 32-bit value evenly over nine-digit numbers: 0 gives 100000000, 2147483648 gives
// 550000000 and 4294967295 gives 999999999. The product needs 64 bits before the shift.
int nameNumber(quint32 random) { return int(100000000 + ((quint64(random) * 900000000ULL) >> 32)); }

// Turns a decoded text into a piece of a file name, or into nothing when the path already has 240
// characters or more. A path of 200 leaves room for 40; with "_barcode_" and the longest extension
// the whole then comes to 254.
QString codeForFileName(const QString &code, int pathLength)
{
    const int limit = qMin(50, 240 - pathLength);
    if (limit <= 0 || code.isEmpty())
        return QString();
    QString text = code.left(limit);
    // The cut at limit can fall between the halves of a surrogate pair; the lone first half is
    // dropped.
    if (text.size() == limit && code.size() > limit && text.at(text.size() - 1).isHighSurrogate())
        text.chop(1);
    // Each forbidden or control character becomes one '#', which keeps the length within limit:
    // "A/B:1" turns into "A#B#1".
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : text)
        if (c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c))
            c = QLatin1Char('#');
    text.replace(QLatin1String(".."), QLatin1String("##"));
    return text;
}

QString imagePath(const QString &folder, const QString &fileType, const QString &code, const QDateTime &now,
                  quint32 random)
{
    QString path = folder + QStringLiteral("%1_%2")
                                .arg(now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")))
                                .arg(nameNumber(random), 9, 10, QLatin1Char('0'));
    const QString text = codeForFileName(code, path.size());
    if (!text.isEmpty())
        path += QStringLiteral("_barcode_") + text;
    return path + extension(fileType);
}

// Below the reserve, imageStrategy 0 refuses at once, and any other strategy goes by the
// application property, which reads as false while unset. An empty path counts as no free space.
bool saveAllowed(const QString &path)
{
    const qint64 free = path.isEmpty() ? 0 : qMax<qint64>(0, DiskSpaceMonitorThread::availableSpace(path));
    const qint64 minimum = VXSettings::localSettingInt(QStringLiteral("miniFreeReservedSpace"));
    if (free >= minimum)
        return true;
    if (VXSettings::localSettingInt(QStringLiteral("imageStrategy")) == 0)
        return false;
    return !qApp->property("noSpaceAnddontSaveImage").toBool();
}

} // namespace imagesave

// When the folder cannot be made, path stays as the caller passed it: autoSaveImage() and
// saveDecodeImage() pass an empty one, and saveShownImage() then does nothing. quality is -1
// except for JPEG.
void BCodeImageViewPrivate::saveImageFile(QString &path, int &quality, const QString &code)
{
    const QString type = VXSettings::localSetting(QStringLiteral("imageFileType"));
    QString folder = VXSettings::localSetting(QStringLiteral("imagePath"));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // No folder set must not mean the file-system root.
    if (folder == QLatin1String("/") || (!QDir(folder).exists() && !QDir().mkpath(folder))) {
        VXNotifier::toast(tr_("#IDS_Create_Dir_Error")
                + QLatin1Char(':') + folder,
            3000, 12);
        return;
    }
    path = imagesave::imagePath(folder, type, code, QDateTime::currentDateTime(),
                                quint32(QRandomGenerator64::global()->generate()));
    quality = -1;
    if (type == QLatin1String("0"))
        quality = imagesave::jpegQuality(VXSettings::localSettingInt(QStringLiteral("imageQuality")));
    qCDebug(lcImageView) << "fileName=" << path << "quality=" << quality;
}

// The wall saves its checked entry, which appendImage() sets to the newest, so the image has to be
// on the wall before this call. The text shown is the target path; the write itself follows later
// on the wall's worker thread.
void BCodeImageViewPrivate::saveShownImage(const QString &path, int quality)
{
    if (path.isEmpty())
        return;
    const bool allowed = imagesave::saveAllowed(path);
    const QString text =
        allowed ? path : tr_("#IDS_DiskFullForImage_Warming");
    if (imageWidget())
        imageWidget()->addMark({QStringLiteral("IMGTGT"), QStringLiteral("string"), text.toUtf8(), true});
    if (!wall)
        return;
    wall->setNewestFileText(text);
    if (allowed)
        wall->autoSaveCheckedImage(path, quality, imageFormat());
}

void BCodeImageViewPrivate::autoSaveImage()
{
    if (!autoSave)
        return;
    QString path;
    int quality = -1;
    saveImageFile(path, quality, QString());
    saveShownImage(path, quality);
}

// Takes the kind from the single digit before the first T between the six-byte command and '#': a
// header of "3T5F2" gives 3. Without a digit there nothing is saved. autoSave is not looked at
// here, unlike in autoSaveImage().
void BCodeImageViewPrivate::saveDecodeImage(const QByteArray &ext)
{
    const int hash = ext.indexOf('#');
    if (hash < 0)
        return;
    const QByteArray header = ext.left(hash).mid(6);
    const int t = header.indexOf('T');
    if (t <= 0 || !std::isdigit(static_cast<unsigned char>(header.at(t - 1))))
        return;
    const int kind = header.at(t - 1) - '0';
    QString code;
    if (VXSettings::localSetting(QStringLiteral("imageNameHasCode")) == QLatin1String("1")) {
        const QByteArray text = ext.mid(hash + 1);
        auto block = std::make_unique<CodePositionBlock>();
        VXSplit::parseCodePositions(kind, text.constData(), text.size(), block.get());
        // strG holds hex digits of UTF-8 bytes, so "4142" becomes "AB". The first code alone names
        // the file.
        if (block->count > 0)
            code = QString::fromUtf8(QByteArray::fromHex(block->records[0].strG.toLatin1()));
    }
    QString path;
    int quality = -1;
    saveImageFile(path, quality, code);
    saveShownImage(path, quality);
}
