#include "vxsettings.h"

#include "corelogging.h"
#include "os/nativesettings.h"
#include "os/secretprotector.h"
#include "vxappglobals.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxresources.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QStandardPaths>
#include <QTranslator>

namespace {
VXSettings *g_settings = nullptr;
VXSettings::KitHook g_refreshHook;
VXSettings::KitHook g_aliveHook;

QReadWriteLock &localSettingLock()
{
    static QReadWriteLock lock;
    return lock;
}

const QString kDefault = QStringLiteral("default");
const QString kFtp = QStringLiteral("ftp");

// Reads one of the studio's XML data files: missing files are silent, damaged ones warn once.
bool loadXml(const QString &path, const QString &rootName, QDomDocument *doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString error;
    if (!doc->setContent(&file, &error)) {
        qCWarning(lcCore) << "VXSettings: malformed XML file" << path << error;
        return false;
    }
    if (doc->documentElement().tagName() != rootName) {
        qCWarning(lcCore) << "VXSettings: unexpected root element in" << path;
        return false;
    }
    return true;
}

QString downloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
} // namespace

VXSettings::VXSettings() : m_iniPath(VXConfig::instance()->softwareIniPath()) {}

VXSettings *VXSettings::instance()
{
    if (!g_settings) {
        QMutexLocker lock(&vxSingletonMutex(VXSingleton::Settings));
        if (!g_settings)
            g_settings = new VXSettings;
    }
    return g_settings;
}

bool VXSettings::isProtectedKey(const QString &key, const QString &group)
{
    return group == kFtp && (key == QLatin1String("password") || key == QLatin1String("tlsPassphrase"));
}

QVariant VXSettings::value(const QString &key, const QString &group,
                           const QVariant &defaultValue) const
{
    // Mostly empty: then neither a lock is taken nor a key joined for it.
    if (m_hasSession.load(std::memory_order_acquire)) {
        QReadLocker lock(&m_sessionLock);
        const auto session = m_session.constFind(group + QLatin1Char('/') + key);
        if (session != m_session.cend())
            return *session;
    }
    // Not const: returned by move, not copied again.
    QVariant stored = VXSettingBase::value(m_iniPath, key, group, defaultValue);
    if (!isProtectedKey(key, group))
        return stored;
    const QString text = stored.toString();
    const QString id = group + QLatin1Char('/') + key;
    QMutexLocker lock(&m_unreadableMutex);
    if (!SecretProtector::isProtected(text)) {
        m_unreadable.remove(id);
        return stored;
    }
    QString clear;
    if (!SecretProtector::unprotect(text, id, &clear)) {
        if (!m_unreadable.contains(id))
            qCWarning(lcCore) << "VXSettings: cannot unprotect the stored value of" << group << key;
        m_unreadable.insert(id);
        return QString();
    }
    m_unreadable.remove(id);
    return clear;
}

bool VXSettings::isUnreadableProtected(const QString &key, const QString &group) const
{
    value(key, group, QString());
    QMutexLocker lock(&m_unreadableMutex);
    return m_unreadable.contains(group + QLatin1Char('/') + key);
}

void VXSettings::setValue(const QString &key, const QVariant &value, const QString &group)
{
    if (isProtectedKey(key, group)) {
        const QString id = group + QLatin1Char('/') + key;
        const QString sealed = SecretProtector::protect(value.toString(), id);
        if (sealed.isEmpty()) {
            // Never fall back to clear text on disk.
            qCWarning(lcCore) << "VXSettings: no key to protect" << group << key << "- not stored";
            return;
        }
        VXSettingBase::setValue(m_iniPath, key, sealed, group);
        QMutexLocker lock(&m_unreadableMutex);
        m_unreadable.remove(id);
        return;
    }
    VXSettingBase::setValue(m_iniPath, key, value, group);
    if (group != kDefault)
        return;
    if (key == QLatin1String("cmdInputType"))
        emit updateCmdInputType(value.toString());
    else if (key == QLatin1String("netDevFreshTimes") && g_refreshHook)
        g_refreshHook(value.toInt());
    else if (key == QLatin1String("deviceAliveTimes") && g_aliveHook)
        g_aliveHook(value.toInt());
}

void VXSettings::remove(const QString &group, const QString &key)
{
    VXSettingBase::remove(m_iniPath, group, key);
}

QVariant VXSettings::registryValue(const QString &key, const QVariant &defaultValue)
{
    return vxRegistryValue(key, defaultValue);
}

void VXSettings::setRegistryValue(const QString &key, const QVariant &value)
{
    vxSetRegistryValue(key, value);
}

QString VXSettings::localSetting(const QString &key)
{
    QReadLocker lock(&localSettingLock());
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return QString();
    return app->property(("localSetting_" + key).toLocal8Bit().constData()).toString();
}

int VXSettings::localSettingInt(const QString &key)
{
    const int stored = localSetting(key).toInt();
    if (key == QLatin1String("miniFreeReservedSpace")) {
        static const int table[] = {1, 2, 5, 10};
        return stored >= 0 && stored < 4 ? table[stored] : 1;
    }
    if (key == QLatin1String("imageSaveDate")) {
        static const int table[] = {1, 3, 7, 10, 15, 30, 60, 90};
        return stored >= 0 && stored < 8 ? table[stored] : 3;
    }
    if (key == QLatin1String("statisticsSaveDate")) {
        static const int table[] = {30, 60, 180, 360, 720};
        return stored >= 0 && stored < 5 ? table[stored] : 30;
    }
    return stored;
}

void VXSettings::setSessionValue(const QString &key, const QString &value)
{
    if (!key.contains(QLatin1Char('/'))) {
        publishLocalSetting(key, value);
        return;
    }
    QWriteLocker lock(&m_sessionLock);
    m_session.insert(key, value);
    m_hasSession.store(true, std::memory_order_release);
}

void VXSettings::publishLocalSetting(const QString &key, const QString &value)
{
    QWriteLocker lock(&localSettingLock());
    // Also runs in programs without widgets (the FTP host), so no qApp cast here.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(("localSetting_" + key).toLocal8Bit().constData(), value);
}

void VXSettings::setKitHooks(const KitHook &setRefreshTime, const KitHook &setCheckDeviceAliveTime)
{
    g_refreshHook = setRefreshTime;
    g_aliveHook = setCheckDeviceAliveTime;
}

QString VXSettings::ftpDefaultUser() { return QStringLiteral(QUORBIX_FTP_DEFAULT_USER); }
QString VXSettings::ftpDefaultPassword() { return QStringLiteral(QUORBIX_FTP_DEFAULT_PASSWORD); }

bool VXSettings::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        return true;
    return QObject::event(event);
}

QString VXSettings::styleSheetText()
{
    vxInitResources();
    QFile css(QStringLiteral(":/qss/wsdefault.css"));
    if (!css.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = css.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

void VXSettings::applyLook()
{
    vxInitResources();
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Our default family is not on Linux desktops; give it a look-alike with CJK glyphs.
    QFont::insertSubstitution(VXUIHelper::defaultFontFamily(),
                              QStringLiteral("WenQuanYi Micro Hei"));
    if (!app)
        return;
    QApplication::setFont(QFont(VXUIHelper::defaultFontFamily()));
    const QString text = styleSheetText();
    if (!text.isEmpty()) {
        QApplication::setPalette(QPalette(QColor(text.mid(20, 7))));
        app->setStyleSheet(text);
    }
}

void VXSettings::init()
{
    // Reading userdefined.xml below stores its region, which creates software.ini: whether
    // this is a first run is known only before that.
    const bool storedBefore = fileExists(m_iniPath);
    applyLook();

    if (!loadUserDefined()) {
        const QVariant region = VXSettingBase::value(m_iniPath, QStringLiteral("region"),
                                                     QStringLiteral("userdefined"));
        if (region.isValid()) {
            m_region = region.toString();
            m_regionGiven = true;
        }
    }

    if (QCoreApplication::instance()) {
        for (QTranslator **translator : {&m_ownTranslator, &m_qtTranslator, &m_qtBaseTranslator}) {
            if (!*translator) {
                *translator = new QTranslator;
                QCoreApplication::installTranslator(*translator);
            }
        }
    }

    chooseStartLanguage(storedBefore);
    loadLocalSettingDefaults();
    initFtpDefaults();
    loadTrainingDeviceList();
}

void VXSettings::chooseStartLanguage(bool storedBefore)
{
    if (storedBefore) {
        applyLanguage(value(QStringLiteral("language"), kDefault, QStringLiteral("zh_cn")).toString());
        return;
    }
    QString code = registryValue(QStringLiteral("language"), QString()).toString();
    const QString configIni = VXConfig::appDir() + QStringLiteral("/config.ini");
    if (code.isEmpty() && fileExists(configIni))
        code = VXSettingBase::value(configIni, QStringLiteral("language"), kDefault,
                                    QStringLiteral("en")).toString();
    if (!code.isEmpty()) {
        qCDebug(lcCore) << "VXSettings::init...language..." << code;
        applyLanguage(code);
        return;
    }
    applyLanguage(QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh_cn")
                                                                    : QStringLiteral("en"));
}

bool VXSettings::loadUserDefined()
{
    QDomDocument doc;
    if (!loadXml(VXConfig::appDir() + QStringLiteral("/models/userdirectory/userdefined.xml"),
                 QStringLiteral("userdefined"), &doc))
        return false;
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull();
         node = node.nextSibling()) {
        if (node.nodeName() == QLatin1String("language")) {
            m_userTexts.clear();
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
                const QDomElement element = child.toElement();
                if (element.tagName() != QLatin1String("property"))
                    continue;
                const QString id = element.attribute(QStringLiteral("id"));
                if (!id.isEmpty())
                    m_userTexts.insert(id, element.text());
            }
        } else if (node.nodeName() == QLatin1String("Upgrade")) {
            m_region = node.toElement().attribute(QStringLiteral("region"));
            VXSettingBase::setValue(m_iniPath, QStringLiteral("region"), m_region,
                                    QStringLiteral("userdefined"));
        }
    }
    if (!m_region.isEmpty())
        m_regionGiven = true;
    return true;
}

void VXSettings::loadLocalSettingDefaults()
{
    QDomDocument doc;
    if (!loadXml(VXConfig::localSettingDir() + QStringLiteral("/localsetting.xml"),
                 QStringLiteral("Controls"), &doc))
        return;
    const QDomNodeList controls = doc.documentElement().elementsByTagName(QStringLiteral("Control"));
    for (int i = 0; i < controls.size(); ++i) {
        const QDomElement control = controls.at(i).toElement();
        const QString key = control.firstChildElement(QStringLiteral("ConfigNode")).text();
        const QString def = control.firstChildElement(QStringLiteral("Default")).text();
        if (key.isEmpty())
            continue;
        QString stored = value(key, kDefault, QString()).toString();
        if (stored.isEmpty()) {
            if (def == QLatin1String("%USERDOWNLOAD%") && key == QLatin1String("imagePath")) {
                stored = downloadFolder();
                QDir().mkpath(stored);
            } else {
                stored = def;
            }
            setValue(key, stored, kDefault);
        } else if (key == QLatin1String("imagePath")) {
            if (stored.size() > 300) {
                stored = downloadFolder();
                setValue(key, stored, kDefault);
            }
            QDir().mkpath(stored);
        }
        publishLocalSetting(key, stored);
    }
}

void VXSettings::initFtpDefaults()
{
    auto isEmpty = [this](const QString &key) {
        return value(key, kFtp, QString()).toString().isEmpty();
    };
    if (isEmpty(QStringLiteral("port")))
        setValue(QStringLiteral("port"), 34210, kFtp);
    if (isEmpty(QStringLiteral("user")))
        setValue(QStringLiteral("user"), ftpDefaultUser(), kFtp);
    // A password sealed for another user stays as it is; the user decides what replaces it.
    // A sealed one that holds text is not empty, whoever's it is: it is not opened here, so
    // neither the key nor the cipher is fetched before the first window.
    bool sessionPassword = false;
    {
        QReadLocker lock(&m_sessionLock);
        sessionPassword = m_session.contains(kFtp + QStringLiteral("/password"));
    }
    const bool sealedText = !sessionPassword
        && SecretProtector::sealedSize(
               VXSettingBase::value(m_iniPath, QStringLiteral("password"), kFtp, QString()).toString())
            > 0;
    if (!sealedText && isEmpty(QStringLiteral("password"))
        && !isUnreadableProtected(QStringLiteral("password"), kFtp))
        setValue(QStringLiteral("password"), ftpDefaultPassword(), kFtp);
    const QString dir = value(QStringLiteral("dir"), kFtp, QString()).toString();
    if (dir.isEmpty() || dir.size() > 300)
        setValue(QStringLiteral("dir"), downloadFolder() + QStringLiteral("/ftp"), kFtp);
    QDir().mkpath(value(QStringLiteral("dir"), kFtp, QString()).toString());
    if (isEmpty(QStringLiteral("ftpRemoveStrategy")))
        setValue(QStringLiteral("ftpRemoveStrategy"), 0, kFtp);
    if (isEmpty(QStringLiteral("ftpSaveDate")))
        setValue(QStringLiteral("ftpSaveDate"), 7, kFtp);
    if (isEmpty(QStringLiteral("ftpSaveMaxCount")))
        setValue(QStringLiteral("ftpSaveMaxCount"), 50000, kFtp);
}

void VXSettings::loadTrainingDeviceList()
{
    QStringList names;
    QDomDocument doc;
    if (loadXml(VXConfig::trainingSettingDir() + QStringLiteral("/devices.xml"),
                QStringLiteral("Devices"), &doc)) {
        const QDomNodeList devices = doc.documentElement().elementsByTagName(QStringLiteral("Device"));
        for (int i = 0; i < devices.size(); ++i) {
            if (devices.at(i).isElement())
                names << devices.at(i).toElement().text().trimmed();
        }
    } else {
        // Missing or damaged: the property still exists, empty.
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty("Training_DevPNameList", names);
}

bool VXSettings::changeLanguage(const QVariant &language)
{
    return applyLanguage(language.toString());
}

bool VXSettings::applyLanguage(const QString &language)
{
    QString chosen;
    for (const auto &entry : VXConfig::languageList()) {
        if (entry.first == language) {
            chosen = language;
            break;
        }
    }
    VXI18nUtil *i18n = VXI18nUtil::instance();
    bool loaded = i18n->loadLanguage(chosen);
    if (!loaded) {
        chosen = QStringLiteral("en");
        loaded = i18n->loadLanguage(chosen);
    }
    i18n->mergeTexts(m_userTexts);
    const QString qm = VXConfig::resourcesDir() + QStringLiteral("/qm");
    const QString lower = chosen.toLower();
    if (chosen != QLatin1String("en")) {
        if (m_qtTranslator)
            m_qtTranslator->load(QStringLiteral("%1/qt_%2.qm").arg(qm, lower));
        if (m_qtBaseTranslator)
            m_qtBaseTranslator->load(QStringLiteral("%1/qtbase_%2.qm").arg(qm, lower));
    }
    if (m_ownTranslator)
        m_ownTranslator->load(QStringLiteral("%1/kv_%2.qm").arg(qm, lower));
    if (loaded) {
        m_language = chosen;
        setValue(QStringLiteral("language"), chosen, kDefault);
    }
    return loaded;
}

QString VXUIHelper::defaultFontFamily() { return QStringLiteral("Microsoft Yahei"); }
