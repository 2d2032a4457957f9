/*
 * Finds the folder that the services of one device share, and reads common page files from a
 * package folder. visionDeviceFolder maps a connector to a directory under the configured
 * "devices" directory; the solution and resource services keep that path in init and succeed only
 * when it is not empty. The tools class works on the folder passed to its own init, which must
 * come first: commonPath turns a file name into an existing path, and an empty path makes the page
 * loaders return null.
 */
#include "vxvisionresource.h"
#include "vxvisionsolution.h"
#include "vxvisiontools.h"

#include "vxconfig.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxpropertyinfo.h"

#include <QDir>
#include <QFileInfo>

// Creates the folder on first use and returns an empty string when any step fails. An empty serial
// number falls back to the device id.
QString visionDeviceFolder(VXDeviceConnector *connector)
{
    if (!connector)
        return QString();
    QString name = connector->deviceInfo(QStringLiteral("Serial Number"));
    if (name.isEmpty())
        name = connector->deviceId();
    // An empty name has to stop here, because the joined path would otherwise be the "devices"
    // folder that all cameras share.
    name = VXConfig::safeFolderName(name);
    if (name.isEmpty())
        return QString();
    const QString base = VXConfig::instance()->dataSubDir(QStringLiteral("devices"));
    if (base.isEmpty())
        return QString();
    const QString folder = base + QLatin1Char('/') + name;
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

VXVisionSolution::VXVisionSolution(QPointer<VXDeviceConnector> connector, QObject *parent)
    : VXDeviceService(parent)
    , m_connector(connector)
{
}

bool VXVisionSolution::init()
{
    m_folder = visionDeviceFolder(m_connector.data());
    return !m_folder.isEmpty();
}

VXVisionResource::VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent)
    : VXDeviceService(parent)
    , m_connector(connector)
{
}

bool VXVisionResource::init()
{
    m_folder = visionDeviceFolder(m_connector.data());
    return !m_folder.isEmpty();
}

VXVisionTools::VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent)
    : VXToolCatalogue(parent)
    , m_resource(resource)
{
}

void VXVisionTools::init(const QString &folder)
{
    // The camera's package folder holds the catalogue ("common/UILayout.xml" and its pages).
    m_folder = folder;
}

QString VXVisionTools::commonPath(const QString &fileName) const
{
    QString name = fileName;
    if (!name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        name += QLatin1String(".xml");
    // The layout names the file: it stays inside the catalogue's "common" folder.
    if (m_folder.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return QString();
    const QString path = QStringLiteral("%1/common/%2").arg(m_folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

_tagVXPropertyInfo *VXVisionTools::loadCommonXml(const QString &name) const
{
    const QString path = commonPath(name);
    return path.isEmpty() ? nullptr : readPropertyFile(path);
}

bool VXVisionTools::loadUILayout(const QString &layoutName, QList<QMap<QString, QString>> &tools) const
{
    if (m_folder.isEmpty())
        return false;
    return VXDeviceConfig::readUILayout(m_folder + QLatin1String("/common/UILayout.xml"), layoutName, tools);
}

_tagVXPropertyInfo *VXVisionTools::loadCommonPages(const QString &fileName, VXPropertyValue *values) const
{
    if (commonPath(fileName).isEmpty())
        return nullptr;
    // A connector with a command object loads the pages and receives values; without one the file
    // is read directly and values stays untouched.
    QPointer<VXDeviceConnector> connector = m_resource ? m_resource->connector() : nullptr;
    if (connector && connector->command())
        return connector->command()->loadToolPages(fileName, values);
    return loadCommonXml(fileName);
}
