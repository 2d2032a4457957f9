/*
 * Keeps the device names in a map that is loaded from the alias file on creation and written back
 * on each setAlias(). Look-ups work on the map alone, so changes made to the file by others show
 * only after reload(). VXConfig::init() must run before the first instance() call, because the
 * file path is taken once in the constructor.
 */
#include "vxdevicealias.h"

#include "corelogging.h"
#include "vxappglobals.h"
#include "vxconfig.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
VXDeviceAlias *g_alias = nullptr;
}

VXDeviceAlias::VXDeviceAlias() : QObject(nullptr), m_filePath(VXConfig::instance()->aliasFilePath())
{
    reload();
}

VXDeviceAlias *VXDeviceAlias::instance()
{
    if (!g_alias) {
        // The constructor calls VXConfig::instance(), which may lock as well; this works because
        // each singleton has its own mutex, as a QMutex locked twice by one thread would deadlock.
        QMutexLocker lock(&vxSingletonMutex(VXSingleton::DeviceAlias));
        if (!g_alias)
            g_alias = new VXDeviceAlias;
    }
    return g_alias;
}

void VXDeviceAlias::reload()
{
    // Emptied first, so a missing or malformed file leaves no aliases from an earlier load.
    m_aliases.clear();
    QFile file(m_filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcCore) << "VXDeviceAlias: ignoring malformed alias file" << m_filePath;
        return;
    }
    const QJsonObject obj = doc.object();
    // A value that is not text stays in the map with an empty alias.
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
        m_aliases.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
}

QString VXDeviceAlias::alias(const QString &serialNumber) const
{
    return m_aliases.value(serialNumber);
}

bool VXDeviceAlias::isAliasTaken(const QString &serialNumber, const QString &alias) const
{
    for (auto it = m_aliases.constBegin(); it != m_aliases.constEnd(); ++it) {
        qCDebug(lcCore) << "VXDeviceAlias::isAliasTaken..." << it.key() << it.value();
        // The device's own entry is skipped, so giving it its present name again is no clash. The
        // comparison is case-sensitive.
        if (it.key() != serialNumber && it.value() == alias)
            return true;
    }
    return false;
}

void VXDeviceAlias::setAlias(const QString &serialNumber, const QString &alias)
{
    m_aliases.insert(serialNumber, alias);
    save();
}

bool VXDeviceAlias::save() const
{
    // An empty map is not written, so it cannot replace a file that has content.
    if (m_aliases.isEmpty() || m_filePath.isEmpty())
        return false;
    QJsonObject obj;
    for (auto it = m_aliases.constBegin(); it != m_aliases.constEnd(); ++it)
        obj.insert(it.key(), it.value());
    // Written whole into a temporary file and renamed, so a failed write keeps the old file.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(QJsonDocument(obj).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcCore) << "VXDeviceAlias: cannot write" << m_filePath;
        return false;
    }
    return true;
}
