#include "vxvisionresource.h"
#include "vxvisionsolution.h"
#include "vxvisiontools.h"

#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxpropertyinfo.h"

#include <QDir>
#include <QFileInfo>

QString visionDeviceFolder(VXDeviceConnector *connector)
{
    if (!connector)
        return QString();
    QString name = connector->deviceInfo(QStringLiteral("Serial Number"));
    if (name.isEmpty())
        name = connector->deviceId();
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
    : QObject(parent), m_connector(connector)
{
}

bool VXVisionSolution::init()
{
    m_folder = visionDeviceFolder(m_connector.data());
    return !m_folder.isEmpty();
}

VXVisionResource::VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent)
    : QObject(parent), m_connector(connector)
{
}

bool VXVisionResource::init()
{
    m_folder = visionDeviceFolder(m_connector.data());
    return !m_folder.isEmpty();
}

VXVisionTools::VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent)
    : QObject(parent), m_resource(resource)
{
}

void VXVisionTools::init(const QString &folder)
{
    m_folder = folder + QLatin1String("/toolkit");
}

_tagVXPropertyInfo *VXVisionTools::loadCommonXml(const QString &name) const
{
    const QString path = QStringLiteral("%1/common/%2.xml").arg(m_folder, name);
    if (m_folder.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    return readPropertyFile(path);
}
