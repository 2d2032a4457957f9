#include "firmwarechooser.h"

#include "toolfolders.h"
#include "vxdevicekit.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

using VXText::tr_;

namespace {
constexpr int kMaxPathLength = 512;

QString folderKey(int mode)
{
    if (mode == FirmwareChooser::SingleDevice)
        return QStringLiteral("dir");
    if (mode == FirmwareChooser::Batch)
        return QStringLiteral("batch_dir");
    return QString();
}
} // namespace

namespace FirmwareChooser {

QString fileFilter()
{
    return QStringList {
        QStringLiteral("*.bin *.bin2 *.bin3 *.pak *.pk2 *.nfp *.ifp *.efp (*.bin *.bin2 *.bin3 *.pak *.pk2 *.nfp *.ifp *.efp)"),
        QStringLiteral("bin (*.bin *.bin2 *.bin3)"),
        QStringLiteral("pak (*.pak *.pk2)"),
        QStringLiteral("nfp (*.nfp)"),
        QStringLiteral("ifp (*.ifp)"),
        QStringLiteral("efp (*.efp)"),
        QStringLiteral("All Files (*.*)"),
    }.join(QStringLiteral(";;"));
}

QString chooseFirmwareFile(int mode)
{
    const QString key = folderKey(mode);
    const QString start = key.isEmpty() ? QString() : ToolFolders::startFolder(QStringLiteral("firmware_update"), key);
    const QStringList chosen = VXUIHelper::showFileDialog(
        QStringLiteral("openfile"), tr_("#IDS_SelectFirmwareFile"), fileFilter(), nullptr, start);
    if (chosen.size() != 1 || chosen.first().size() > kMaxPathLength)
        return QString();
    return chosen.first();
}

QString suffixOf(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

// A package that is gone says so: "not a package" would send the user looking at the file.
static bool packageFileThere(const QString &path)
{
    if (QFileInfo(path).isFile())
        return true;
    VXNotifier::toast(tr_("#IDS_FirmwareFileMissing").arg(QDir::toNativeSeparators(path)));
    return false;
}

void pickPackage(int mode, QLineEdit *edit)
{
    const QString path = chooseFirmwareFile(mode);
    if (path.isEmpty())
        return;
    ToolFolders::remember(QStringLiteral("firmware_update"), folderKey(mode), QFileInfo(path).canonicalFilePath());
    if (!packageFileThere(path))
        return;
    if (suffixOf(path).compare(QLatin1String("ifp"), Qt::CaseInsensitive) != 0) {
        QString key, b, c;
        if (!VXDeviceKit::Instance()->getPakInfo(path, key, b, c, nullptr)) {
            VXNotifier::toast(tr_("#IDS_InvalidFirmwareFile"));
            return;
        }
    }
    edit->setText(path);
}

bool validatePackage(const QString &path, QString *productKey, bool *isIfp, bool *keyIsHardware)
{
    if (isIfp)
        *isIfp = false;
    if (!packageFileThere(path))
        return false;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    const bool ifp = kit->isIfp(path);
    if (ifp && !kit->extractIfpFile(path)) {
        VXNotifier::toast(tr_("#IDS_InvalidFirmwareFile"));
        return false;
    }
    if (isIfp)
        *isIfp = ifp;
    QString key, hardware, version;
    if (!kit->getPakInfo(path, key, hardware, version, nullptr)) {
        VXNotifier::toast(tr_("#IDS_InvalidFirmwareFile"));
        return false;
    }
    if (productKey)
        *productKey = key;
    // The kit falls back to the hardware name when a package names no product.
    if (keyIsHardware)
        *keyIsHardware = !key.isEmpty() && key == hardware;
    return true;
}

QString mismatchText(const QString &packageKey, bool keyIsHardware, const QString &deviceProduct)
{
    return tr_(keyIsHardware ? "#IDS_UpgradeMismatch_Hardware" : "#IDS_UpgradeMismatch_Product")
        .arg(packageKey, deviceProduct);
}

} // namespace FirmwareChooser
