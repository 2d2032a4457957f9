/*
 * Unpacks an upgrade package into a folder of this process's own, checks that it is complete, and
 * asks its Lua script for a verdict on an upgrade. A lock beside the folder tells other processes
 * that it is in use, and leftovers of ended processes are cleared at start. extract has to succeed
 * before checkUpgrade, which runs the script and hands it the configuration that extract stored.
 * Each new extract drops the previous package.
 */
#include "ifppackage.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include "luasandbox.h"
#include "private/vxlogging_p.h"
#include "vxzip.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// 1,048,576 bytes, applied while unpacking and again before the script is read.
constexpr qint64 kSmallFileCap = 1 << 20; // "cfg.json", "upgrade.lua"

enum { Unknown, Script, Configuration, Firmware };

// Judges by the last part of the path, ignoring case: "pack/Firmware.BIN" is Firmware with suffix
// "BIN". "firmware.tar.gz" has three parts and "firmware." an empty suffix, so both are Unknown.
// The suffix is written for Firmware only and may be null.
int roleOf(const QString &entry, QString *suffix)
{
    const QString base = entry.section('/', -1);
    if (base.compare("upgrade.lua", Qt::CaseInsensitive) == 0)
        return Script;
    if (base.compare("cfg.json", Qt::CaseInsensitive) == 0)
        return Configuration;
    const QStringList parts = base.split('.');
    if (parts.size() == 2 && parts[0].compare("firmware", Qt::CaseInsensitive) == 0
        && !parts[1].isEmpty()) {
        if (suffix)
            *suffix = parts[1];
        return Firmware;
    }
    return Unknown;
}

} // namespace

IfpPackage &IfpPackage::instance()
{
    static IfpPackage package;
    return package;
}

QString IfpPackage::baseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/VXFirmware";
}

IfpPackage::IfpPackage()
{
    clearStale();
    m_folder = baseFolder() + '/' + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(m_folder);
    m_lock = new QLockFile(m_folder + ".lock");
    // Zero turns off expiry by age, so a process that runs for hours keeps its folder. A lock
    // whose process has died can still be taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        qCWarning(lcDeviceKit) << "IfpPackage::IfpPackage..." << "cannot lock" << m_folder;
}

IfpPackage::~IfpPackage()
{
    QDir(m_folder).removeRecursively();
    delete m_lock; // unlocks and removes the lock file
}

void IfpPackage::clearStale()
{
    // Folders of other processes stay while those processes hold their lock.
    QDir base(baseFolder());
    for (const QFileInfo &dir : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QLockFile lock(dir.absoluteFilePath() + ".lock");
        lock.setStaleLockTime(0);
        // Getting the lock means that no running process owns the folder, or that it has no lock
        // file at all. The lock is held until the folder is gone.
        if (!lock.tryLock(0))
            continue;
        QDir(dir.absoluteFilePath()).removeRecursively();
        lock.unlock();
    }
}

bool IfpPackage::isIfp(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : path.mid(dot + 1);
    return suffix.compare("ifp", Qt::CaseInsensitive) == 0;
}

// The lock file lies beside the folder, not in it, so it survives this. The fields are cleared
// along with the files, so no path is left pointing at something deleted.
void IfpPackage::removeUnpacked()
{
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
    m_packagePath.clear();
    m_scriptPath.clear();
    m_configurationPath.clear();
    m_firmwarePath.clear();
    m_firmwareSuffix.clear();
    m_configuration.clear();
    m_configurationHex.clear();
}

bool IfpPackage::extract(const QString &path)
{
    // A wrong name returns before anything is touched; from here on the earlier package is lost
    // even if the new one is refused.
    if (path.isEmpty() || !isIfp(path))
        return false;
    removeUnpacked();
    const QString sub = m_folder + '/' + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(sub);
    // only the three files, flat, one of each; a second one of a kind refuses the package
    QString firmwareSuffix;
    QString error;
    const QStringList written = VXZip::extractDir(
        path, sub,
        [&firmwareSuffix](const QString &entry, qint64 *cap) {
            QString suffix;
            switch (roleOf(entry, &suffix)) {
            case Script:
                *cap = kSmallFileCap;
                return QString("upgrade.lua");
            case Configuration:
                *cap = kSmallFileCap;
                return QString("cfg.json");
            case Firmware:
                // Kept as spelled in the package while the file gets lower case: "Firmware.BIN" is
                // written as firmware.bin, and m_firmwareSuffix becomes "BIN".
                firmwareSuffix = suffix;
                return "firmware." + suffix.toLower();
            default:
                return QString();
            }
        },
        &error);
    for (const QString &file : written) {
        switch (roleOf(file, nullptr)) {
        case Script:
            m_scriptPath = file;
            break;
        case Configuration:
            m_configurationPath = file;
            break;
        case Firmware:
            m_firmwarePath = file;
            m_firmwareSuffix = firmwareSuffix;
            break;
        default:
            break;
        }
    }
    bool ok = !m_scriptPath.isEmpty() && !m_configurationPath.isEmpty() && !m_firmwarePath.isEmpty();
    if (ok) {
        QFile cfg(m_configurationPath);
        ok = cfg.open(QIODevice::ReadOnly);
        if (ok) {
            // Stored before it is checked; a refusal clears it again through removeUnpacked.
            m_configuration = cfg.readAll();
            QJsonParseError parse {};
            ok = !m_configuration.isEmpty()
                && !QJsonDocument::fromJson(m_configuration, &parse).isNull()
                && parse.error == QJsonParseError::NoError;
        }
    }
    if (!ok) {
        qCWarning(lcDeviceKit) << "IfpPackage::extract..." << "package refused:"
                               << (error.isEmpty() ? QString("missing or bad files") : error);
        removeUnpacked();
        return false;
    }
    m_configurationHex = m_configuration.toHex();
    m_packagePath = path;
    return true;
}

// Returns the script's own number, or 605 without a Lua state, 606 when the script cannot be read
// or run or defines no CheckUpGrade, 607 when the call fails and 608 when the answer is no whole
// number in int range.
int IfpPackage::checkUpgrade(const QString &qrysys, const QString &basqsy, const QString &ifpchk)
{
    vxlua::Sandbox sandbox;
    lua_State *L = sandbox.state();
    if (!L)
        return 605;
    QFile script(m_scriptPath);
    if (!script.open(QIODevice::ReadOnly) || script.size() > kSmallFileCap)
        return 606;
    const QByteArray source = script.readAll();
    std::string error;
    if (!sandbox.run(source.constData(), size_t(source.size()), "=upgrade.lua", &error)) {
        qCWarning(lcDeviceKit) << "IfpPackage::checkUpgrade..." << "upgrade.lua:" << error.c_str();
        return 606;
    }
    if (lua_getglobal(L, "CheckUpGrade") != LUA_TFUNCTION)
        return 606;
    // The function is already on the stack, so the arguments go on top in call order: three UTF-8
    // strings, then the raw configuration, which makes the 4 passed to call.
    for (const QString &arg : { qrysys, basqsy, ifpchk }) {
        const QByteArray utf8 = arg.toUtf8();
        lua_pushlstring(L, utf8.constData(), size_t(utf8.size()));
    }
    lua_pushlstring(L, m_configuration.constData(), size_t(m_configuration.size()));
    if (!sandbox.call(4, 1, &error)) {
        qCWarning(lcDeviceKit) << "IfpPackage::checkUpgrade..." << "CheckUpGrade:" << error.c_str();
        return 607;
    }
    // Stays 608 unless the checks below pass: 2.0 gives 2, while 3e10 is whole but too large for
    // an int.
    int result = 608;
    lua_Integer value = 0;
    // a verdict is a whole number; 2.5 or "0" is no verdict
    if (lua_type(L, -1) == LUA_TNUMBER && lua_numbertointeger(lua_tonumber(L, -1), &value)
        && lua_Number(value) == lua_tonumber(L, -1) && value >= INT_MIN && value <= INT_MAX)
        result = int(value);
    lua_pop(L, 1);
    return result;
}
