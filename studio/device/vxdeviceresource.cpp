#include "vxdeviceresource.h"

#include "vxdevicepages.h"
#include "vxdevicesync.h"
#include "vxfilewrite.h"

#include "devicelogging.h"
#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdeviceservices.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <limits>
#include "vxdevicepages.h"
#include "vxdevicesync.h"
#include "vxtoolcatalogue.h"
#include "vxzip.h"

#include <cjson/cJSON.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using VXText::tr_;

VXDeviceResource::VXDeviceResource(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    m_tools = VXDeviceServices::makeToolCatalogue(this);
}

VXDeviceResource::~VXDeviceResource()
{
    qCDebug(lcDevice) << "VXDeviceResource::~VXDeviceResource...";
}

bool VXDeviceResource::init()
{
    if (!m_connector)
        return false;
    // A discovery record may leave out the camera's keys; the session is a camera's still.
    if (!m_connector->isVisionDevice() && !m_connector->isCameraSession())
        return true;
    const QVariantMap props = m_connector->deviceProperties();
    if (props.contains(QStringLiteral("resId"))) {
        m_resId = props.value(QStringLiteral("resId")).toString();
    } else {
        qCDebug(lcDevice) << "VXDeviceResource::init(), resId isEmpty!";
        m_resId = m_connector->productName();
    }
    m_resId = VXConfig::safeFolderName(m_resId);
    m_folder = VXConfig::instance()->findModelsSubDir(m_resId);
    qCDebug(lcDevice) << "VXDeviceResource::init(), " << m_resId << m_folder;
    if (m_folder.isEmpty() && !fetchPackage())
        return false;
    return reload();
}

bool VXDeviceResource::fetchPackage()
{
    const QString models = VXConfig::instance()->dataSubDir(QStringLiteral("models"));
    if (m_resId.isEmpty() || models.isEmpty())
        return false;
    m_folder = VXConfig::instance()->modelsDir(m_resId);
    qCDebug(lcDevice) << "VXDeviceResource::init(), createZqResDir!" << m_folder;
    // The device names the folder: it must stay inside the data folder's "models".
    const QString root = QDir(models).canonicalPath();
    if (m_folder.isEmpty() || QFileInfo(m_folder).canonicalPath() != root) {
        qCDebug(lcDevice) << "VXDeviceResource::init(), resPath isEmpty!";
        m_folder.clear();
        return false;
    }
    QByteArray value;
    int code = 0;
    const EDataResult result = m_connector->sendCommand(DataProtocolLength, QStringLiteral("RESDAT"), value,
                                                        QByteArray(), &code, 60000);
    const auto giveUp = [this] {
        // No half-made package stays behind to be taken for a good one next time.
        removeDirRecursive(m_folder, true);
        m_folder.clear();
        return false;
    };
    if (result != DataResultAck || value.isEmpty()) {
        qCDebug(lcDevice) << "VXDeviceResource::init(), send RESDAT fail!" << value.size();
        return giveUp();
    }
    const QString zipPath = QStringLiteral("%1/%2.zip").arg(models, m_resId);
    if (QFileInfo::exists(zipPath) && !QFile::remove(zipPath)) {
        qCDebug(lcDevice) << "VXDeviceResource::init(), remove file fail!" << zipPath;
        return giveUp();
    }
    // Whole or not at all: half a package from the device is no package.
    const QString written = VXFileWrite::writeFile(zipPath, value);
    if (!written.isEmpty()) {
        qCWarning(lcDevice).noquote() << "VXDeviceResource::init(), resources not saved:" << written;
        return giveUp();
    }
    QDir folder(m_folder);
    if (!folder.isEmpty()) {
        makeOwnerWritable(m_folder);
        if (!folder.removeRecursively() && !removeDirRecursive(m_folder, true)) {
            qCDebug(lcDevice) << "VXDeviceResource::init(), remove extractPath failed!" << m_folder;
            return giveUp();
        }
        QDir().mkpath(m_folder);
    }
    VXZip::Limits limits;
    limits.maxEntries = VXSettings::instance()->value(QStringLiteral("resourceMaxEntries"),
                                                      QStringLiteral("default"), 10000).toInt();
    limits.maxTotal = VXSettings::instance()->value(QStringLiteral("resourceMaxBytes"),
                                                    QStringLiteral("default"), qint64(512) << 20).toLongLong();
    QString error;
    const QStringList files = VXZip::extractDir(
        zipPath, m_folder, [](const QString &name, qint64 *) { return name; }, &error, limits);
    qCDebug(lcDevice) << "VXDeviceResource::init(), extract files..." << files.size();
    if (files.isEmpty()) {
        qCDebug(lcDevice) << "VXDeviceResource::init(), extract-files failed!" << error;
        QFile::remove(zipPath);
        return giveUp();
    }
    QFile::remove(zipPath);
    return true;
}

bool VXDeviceResource::reload()
{
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists() || dir.isEmpty())
        return false;
    qCDebug(lcDevice) << "VXDeviceResource::reload..." << m_resId << m_folder;
    if (!m_connector)
        return false;
    VXI18nUtil::instance()->loadDeviceTexts(m_resId, m_folder);
    if (m_tools)
        m_tools->init(m_folder);
    return true;
}

QString VXDeviceResource::filePath(const QString &fileName, const QString &subFolder, bool rfid) const
{
    const QString kind = rfid ? QStringLiteral("rfidsetting") : QStringLiteral("barcodesetting");
    QStringList candidates;
    if (!m_folder.isEmpty())
        candidates.append(m_folder + QLatin1Char('/') + kind);
    candidates.append(rfid ? VXConfig::rfidSettingDir() : VXConfig::barcodeSettingDir());
    for (const QString &c : qAsConst(candidates)) {
        if (c.isEmpty())
            continue;
        const QString folder = subFolder.isEmpty() ? c : c + QLatin1Char('/') + subFolder;
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(path).isFile())
            return path;
        // Packages made on other systems name files in any case: the folder's own spelling.
        const QStringList names = QDir(folder).entryList(QDir::Files);
        for (const QString &name : names)
            if (name.compare(fileName, Qt::CaseInsensitive) == 0)
                return folder + QLatin1Char('/') + name;
    }
    return QString();
}

QString VXDeviceResource::barcodeFilePath(const QString &fileName, const QString &subFolder) const
{
    return filePath(fileName, subFolder, false);
}

QString VXDeviceResource::rfidFilePath(const QString &fileName, const QString &subFolder) const
{
    return filePath(fileName, subFolder, true);
}

_tagVXPropertyInfo *VXDeviceResource::readPage(const QString &fileName, const QString &pageId,
                                               bool rfid) const
{
    const QStringList filter = pageId.isEmpty() ? QStringList() : QStringList{pageId};
    const QString name = fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
        ? fileName
        : QStringLiteral("%1.xml").arg(fileName);
    const QString path = filePath(name, QStringLiteral("pages"), rfid);
    if (path.isEmpty())
        return nullptr;
    _tagVXPropertyInfo *info = readPropertyFile(path, filter);
    if (!info)
        return nullptr;
    const VXDeviceCommand *model = m_connector ? m_connector->command().data() : nullptr;
    VXDeviceConfigs::instance()->applyRules(info, rfid,
                                            model ? model->sync().lenValues() : QMap<QString, QString>());
    translatePageSet(info);
    return info;
}

_tagVXPropertyInfo *VXDeviceResource::readBarcodePage(const QString &fileName, const QString &pageId) const
{
    return readPage(fileName, pageId, false);
}

_tagVXPropertyInfo *VXDeviceResource::readRfidPage(const QString &fileName, const QString &pageId) const
{
    return readPage(fileName, pageId, true);
}

bool VXDeviceResource::bindPages(_tagVXPropertyInfo *info, VXPropertyValue *values, bool rfid)
{
    if (!m_connector || !m_connector->command())
        return false;
    VXDeviceCommand *model = m_connector->command();
    VXDeviceConfigs::instance()->applyRules(info, rfid, model->sync().lenValues());
    translatePageSet(info);
    model->pages().bindPropertyInfo(info, values, nullptr);
    return true;
}

bool VXDeviceResource::translatePageSet(_tagVXPropertyInfo *info)
{
    if (!info)
        return false;
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        page->displayName = tr_(page->displayName);
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            group->displayName = tr_(group->displayName);
            for (_tagVXPropertyItem *item : qAsConst(group->items))
                translateItem(item);
        }
    }
    return true;
}

bool VXDeviceResource::translateItem(_tagVXPropertyItem *item)
{
    if (!item)
        return false;
    item->displayName = tr_(item->displayName);
    item->stringList = tr_(item->stringList);
    return true;
}

// Forced removal only ever adds the owner's write permission, never anyone else's.
void VXDeviceResource::makeOwnerWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

bool VXDeviceResource::removeFileForce(const QString &file, bool continueOnFailure)
{
    QFile f(file);
    if (!QFileInfo(file).exists() && !QFileInfo(file).isSymLink())
        return true;
    if (f.remove())
        return true;
    if (!(f.permissions() & QFileDevice::WriteOwner)) {
        makeOwnerWritable(file);
        if (f.remove())
            return true;
    }
    qCDebug(lcDevice).noquote() << QStringLiteral("Cannot remove file %1, %2")
                                       .arg(QDir::toNativeSeparators(file), f.errorString());
    return continueOnFailure;
}

bool VXDeviceResource::removeFiles(const QString &folder, bool continueOnFailure)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!removeFileForce(entry.filePath(), continueOnFailure) && !continueOnFailure)
            return false;
    }
    return true;
}

bool VXDeviceResource::removeDirRecursive(const QString &folder, bool continueOnFailure)
{
    if (folder.isEmpty())
        return false;
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString sub = it.next();
        folders.prepend(sub);
        if (!removeFiles(sub, continueOnFailure) && !continueOnFailure)
            return false;
    }
    folders.append(folder);
    if (!removeFiles(folder, continueOnFailure) && !continueOnFailure)
        return false;
    for (const QString &dir : qAsConst(folders)) {
        makeOwnerWritable(dir);
        if (QFileInfo::exists(dir) && !QDir().rmdir(dir)) {
            qCDebug(lcDevice).noquote() << QStringLiteral("Cannot remove directory \"%1\"")
                                               .arg(QDir::toNativeSeparators(dir));
            if (!continueOnFailure)
                return false;
        }
    }
    return true;
}

namespace {
const cJSON *member(const cJSON *object, const QString &key)
{
    if (!object)
        return nullptr;
    // Keys are short ASCII names read per record of a result: spelled on the stack, not
    // allocated for every look-up.
    char ascii[64];
    const int n = key.size();
    if (n < int(sizeof ascii)) {
        const QChar *c = key.constData();
        int i = 0;
        for (; i < n && c[i].unicode() < 0x80 && c[i].unicode() != 0; ++i)
            ascii[i] = char(c[i].unicode());
        if (i == n) {
            ascii[n] = '\0';
            return cJSON_GetObjectItem(object, ascii);
        }
    }
    return cJSON_GetObjectItem(object, key.toUtf8().constData());
}
} // namespace

bool VXDeviceResource::cjsonGetInt(const cJSON *object, const QString &key, int &out)
{
    const cJSON *item = member(object, key);
    if (!item)
        return false;
    out = item->valueint;
    return true;
}

bool VXDeviceResource::cjsonGetFloat(const cJSON *object, const QString &key, float &out)
{
    const cJSON *item = member(object, key);
    if (!item)
        return false;
    // A device number beyond the float range (1e+60) is none: converting it is undefined.
    const double d = item->valuedouble;
    if (!(d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max())))
        return false;
    out = float(d);
    return true;
}

bool VXDeviceResource::cjsonGetString(const cJSON *object, const QString &key, QString &out)
{
    const cJSON *item = member(object, key);
    if (!item)
        return false;
    out = QString::fromUtf8(item->valuestring ? item->valuestring : "");
    return true;
}

bool VXDeviceResource::cjsonGetBool(const cJSON *object, const QString &key, bool &out)
{
    const cJSON *item = member(object, key);
    if (!item)
        return false;
    out = item->valueint != 0;
    return true;
}
