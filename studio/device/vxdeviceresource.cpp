#include "vxdeviceresource.h"

#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxvisiontools.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

VXDeviceResource::VXDeviceResource(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
    m_tools = new VXVisionTools(QPointer<VXDeviceResource>(this), this);
}

VXDeviceResource::~VXDeviceResource()
{
    qDebug() << "VXDeviceResource::~VXDeviceResource...";
}

bool VXDeviceResource::init()
{
    if (!m_connector)
        return false;
    if (!m_connector->isVisionDevice())
        return true;
    const QVariantMap props = m_connector->deviceProperties();
    if (props.contains(QStringLiteral("resId"))) {
        m_resId = props.value(QStringLiteral("resId")).toString();
    } else {
        qDebug() << "VXDeviceResource::init(), resId isEmpty!";
        m_resId = m_connector->productName();
    }
    m_resId = VXConfig::safeFolderName(m_resId);
    m_folder = VXConfig::instance()->findModelsSubDir(m_resId);
    qDebug() << "VXDeviceResource::init(), " << m_resId << m_folder;
    if (m_folder.isEmpty())
        return false; // seam
    return reload();
}

bool VXDeviceResource::reload()
{
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists() || dir.isEmpty())
        return false;
    qDebug() << "VXDeviceResource::reload..." << m_resId << m_folder;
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
                                            model ? model->lenValues() : QMap<QString, QString>());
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
    VXDeviceConfigs::instance()->applyRules(info, rfid, model->lenValues());
    translatePageSet(info);
    model->bindPropertyInfo(info, values, nullptr);
    return true;
}

bool VXDeviceResource::translatePageSet(_tagVXPropertyInfo *info)
{
    if (!info)
        return false;
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        page->displayName = VXI18nUtil::translate(page->displayName);
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            group->displayName = VXI18nUtil::translate(group->displayName);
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
    item->displayName = VXI18nUtil::translate(item->displayName);
    item->stringList = VXI18nUtil::translate(item->stringList);
    return true;
}

bool VXDeviceResource::removeDirRecursive(const QString &, bool) // seam
{
    return false;
}

bool VXDeviceResource::removeFiles(const QString &, bool) // seam
{
    return false;
}

bool VXDeviceResource::removeFileForce(const QString &, bool) // seam
{
    return false;
}

bool VXDeviceResource::cjsonGetInt(const cJSON *, const QString &, int &) // seam
{
    return false;
}

bool VXDeviceResource::cjsonGetFloat(const cJSON *, const QString &, float &) // seam
{
    return false;
}

bool VXDeviceResource::cjsonGetString(const cJSON *, const QString &, QString &) // seam
{
    return false;
}

bool VXDeviceResource::cjsonGetBool(const cJSON *, const QString &, bool &) // seam
{
    return false;
}
