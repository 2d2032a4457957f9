/*
 * Works out where the studio keeps its files. init() picks the data folder into m_dataPath and
 * derives the dump and log locations from it; until then dataSubDir(), modelsDir() and
 * devicesDir() return empty text. Those three create missing folders on the way, while the static
 * folder getters only put a path together from appDir() and check nothing. The dump root and
 * version suffix sit in file-level variables because the static crashDumpPath() has no object to
 * read them from.
 */
#include "vxconfig.h"

#include "corelogging.h"
#include "os/crash.h"
#include "vxappglobals.h"
#include "vxsavelog.h"
#include "vxsettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {
VXConfig *g_config = nullptr;
QString g_dumpRoot;
QString g_versionSuffix;
QString g_appDirOverride;

bool ensurePath(const QString &path)
{
    // QDir takes an empty path as the current folder, which would pass the test below.
    if (path.isEmpty())
        return false;
    QDir dir(path);
    // mkpath(".") creates the folder itself with all missing parents. The last test accepts a
    // folder that is there although mkpath failed, for example because another process made it
    // meanwhile.
    return dir.exists() || dir.mkpath(QStringLiteral(".")) || QFileInfo(path).isDir();
}
} // namespace

VXConfig::VXConfig() : QObject(nullptr) {}

VXConfig *VXConfig::instance()
{
    if (!g_config) {
        QMutexLocker lock(&vxSingletonMutex(VXSingleton::Config));
        // Checked again under the lock, as another thread may have created the object while this
        // one waited.
        if (!g_config)
            g_config = new VXConfig;
    }
    return g_config;
}

QString VXConfig::chooseDataFolder()
{
    const QString appName = QCoreApplication::applicationName();
    // The first entry that exists or can be created wins. An unset VX_DATA_PATH is empty, so
    // ensurePath() turns it down and the next entry is tried.
    const QStringList candidates = {
        qEnvironmentVariable("VX_DATA_PATH"),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        appDir(),
    };
    QString chosen;
    for (const QString &candidate : candidates) {
        if (ensurePath(candidate)) {
            chosen = QDir::cleanPath(QDir(candidate).absolutePath());
            break;
        }
    }
    // The folder should end in the application's name, in any letter case. With the name "Studio",
    // "/data" becomes "/data/Studio" while "/data/studio" stays as it is. If the subfolder cannot
    // be made, the parent is used.
    if (QFileInfo(chosen).fileName().compare(appName, Qt::CaseInsensitive) != 0) {
        const QString sub = chosen + QLatin1Char('/') + appName;
        if (ensurePath(sub))
            chosen = sub;
    }
    return chosen;
}

// The folder has to be chosen first, since the dump root and the log path are built from it. The
// logger gets its path and level before start().
void VXConfig::init()
{
    const QString appName = QCoreApplication::applicationName();
    m_dataPath = chooseDataFolder();
    qCDebug(lcCore) << "VXConfig::init..." << appName << m_dataPath;

    g_dumpRoot = m_dataPath;
    g_versionSuffix = programVersion().toLower();
    vxInstallCrashHandler(g_dumpRoot, g_versionSuffix,
                          appDir() + QStringLiteral("/VXQuorbixCrashReporter"));

    VXSaveLog::instance()->setPath(m_dataPath + QStringLiteral("/log"));
    const QString level =
        VXSettings::instance()->value(QStringLiteral("appLogLevel"), QStringLiteral("default"),
                                      QString()).toString();
    // An empty stored level leaves the logger's own level untouched.
    if (!level.isEmpty())
        VXSaveLog::instance()->setMsgLevel(level);
    VXSaveLog::instance()->start();
}

QString VXConfig::dataPath() const { return m_dataPath; }

// Creates the subfolder on demand, with parents, and returns empty text when that fails. An empty
// name gives the data folder itself.
QString VXConfig::dataSubDir(const QString &name) const
{
    if (m_dataPath.isEmpty())
        return QString();
    if (name.isEmpty())
        return m_dataPath;
    const QString path = m_dataPath + QLatin1Char('/') + name;
    return ensurePath(path) ? path : QString();
}

QString VXConfig::modelsDir(const QString &name) const
{
    const QString models = dataSubDir(QStringLiteral("models"));
    if (models.isEmpty())
        return QString();
    const QString path = models + QLatin1Char('/') + name;
    QDir dir(models);
    // mkdir makes a single level only: "a/b" gives empty text as long as "a" is missing.
    if (!QFileInfo(path).isDir() && !dir.mkdir(name))
        return QString();
    return QFileInfo(path).isDir() ? path : QString();
}

// The id is turned into one folder name first, so "AA:01" lives in "devices/AA_01". An id without
// a usable name gives empty text.
QString VXConfig::devicesDir(const QString &deviceId) const
{
    const QString base = dataSubDir(QStringLiteral("devices"));
    const QString name = safeFolderName(deviceId);
    if (base.isEmpty() || name.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // The added slash makes this a test for a real child; without it a sibling such as "devices2"
    // would pass as well.
    if (!path.startsWith(QDir::cleanPath(base) + QLatin1Char('/')))
        return QString();
    return ensurePath(path) ? path : QString();
}

// Builds the path only; the folder is not created here.
QString VXConfig::databaseDir() const { return m_dataPath + QStringLiteral("/database"); }

QString VXConfig::softwareIniPath() const
{
    return m_dataPath.isEmpty() ? QString() : m_dataPath + QStringLiteral("/software.ini");
}

QString VXConfig::aliasFilePath() const
{
    return m_dataPath.isEmpty() ? QString() : m_dataPath + QStringLiteral("/alias.ini");
}

QString VXConfig::appDir()
{
    // applicationDirPath() needs the application object, so without an override this must not be
    // called before it exists.
    return g_appDirOverride.isEmpty() ? QCoreApplication::applicationDirPath() : g_appDirOverride;
}

void VXConfig::setAppDirOverride(const QString &path) { g_appDirOverride = path; }
QString VXConfig::barcodeSettingDir() { return appDir() + QStringLiteral("/models/barcodesetting"); }
QString VXConfig::offlineSettingDir()
{
    return appDir() + QStringLiteral("/models/barcodesetting/offline");
}
QString VXConfig::rfidSettingDir() { return appDir() + QStringLiteral("/models/rfidsetting"); }
QString VXConfig::resourcesDir() { return appDir() + QStringLiteral("/models/resources"); }
QString VXConfig::localSettingDir() { return appDir() + QStringLiteral("/models/localsetting"); }
QString VXConfig::trainingSettingDir()
{
    return appDir() + QStringLiteral("/models/trainingsetting");
}

// Looks in the user's models first and then in the application's. A folder without entries is
// passed over, so an empty one in the data folder does not hide the one beside the program; hidden
// and system files count as content.
QString VXConfig::findModelsSubDir(const QString &name) const
{
    const QStringList bases = {dataSubDir(QStringLiteral("models")),
                               appDir() + QStringLiteral("/models")};
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        const QString path = base + QLatin1Char('/') + name;
        QDir dir(path);
        if (dir.exists()
            && !dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty())
            return path;
    }
    return QString();
}

QString VXConfig::imagesDir(const QString &relative, const QString &base)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the application path
    // is left alone.
    if (base.isEmpty())
        return QStringLiteral("%1/images/%2").arg(appDir(), relative);
    // Either separator at the end is accepted, so "D:/a" and "D:/a/" both give "D:/a/x.png" for
    // "x.png".
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        return base + relative;
    return base + QLatin1Char('/') + relative;
}

QString VXConfig::tempDir() { return QDir::tempPath(); }

QList<QPair<QString, QString>> VXConfig::languageList()
{
    QList<QPair<QString, QString>> list;
    const QString path = resourcesDir() + QStringLiteral("/languages.json");
    QFile file(path);
    // A file that cannot be opened gives an empty list without a warning; malformed content also
    // gives an empty list but is logged.
    if (!file.open(QIODevice::ReadOnly))
        return list;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcCore) << "VXConfig::languageList...malformed" << path;
        return list;
    }
    for (const QJsonValue &item : doc.object().value(QStringLiteral("languages")).toArray()) {
        const QJsonObject obj = item.toObject();
        // An entry without "enable" counts as switched on.
        if (obj.contains(QStringLiteral("enable"))) {
            // A boolean means what it says; anything else counts as a whole number.
            const QJsonValue enable = obj.value(QStringLiteral("enable"));
            // toInt(0) falls back to 0 for anything but a whole number, so 1 switches the entry on
            // while 0.5 and the text "1" switch it off.
            const bool on = enable.isBool() ? enable.toBool() : enable.toInt(0) != 0;
            if (!on)
                continue;
        }
        // Going through QVariant lets a numeric id such as 7 arrive as "7". Entries lacking an id
        // or a display text are left out.
        const QString id = obj.value(QStringLiteral("id")).toVariant().toString();
        const QString display = obj.value(QStringLiteral("display")).toVariant().toString();
        if (!id.isEmpty() && !display.isEmpty())
            list.append(qMakePair(id, display));
    }
    return list;
}

QString VXConfig::crashDumpPath()
{
    QString name = QStringLiteral("crash_%1")
                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hh.mm.ss")));
    if (!g_versionSuffix.isEmpty())
        name = QStringLiteral("%1_%2").arg(name, g_versionSuffix);
    name += QStringLiteral(".dmp");
    const QString folder = g_dumpRoot + QStringLiteral("/dump");
    // When the dump folder cannot be made, the dump goes straight into the root.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return QStringLiteral("%1/%2").arg(g_dumpRoot, name);
    return QStringLiteral("%1/%2").arg(folder, name);
}

QString VXConfig::safeFolderName(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return QString();
    QString out = text;
    // Replaces one for one, so the length is kept: "SN:12/3" becomes "SN_12_3". Letters outside
    // ASCII are replaced too.
    for (QChar &c : out) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                        || u == '.' || u == '_' || u == '-';
        if (!ok)
            c = QLatin1Char('_');
    }
    return out;
}

QString VXConfig::programVersion() { return QStringLiteral(QUORBIX_VERSION_TEXT); }
