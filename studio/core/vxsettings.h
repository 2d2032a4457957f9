#pragma once
#include "studio_core_global.h"

#include "vxsettingbase.h"

#include <QMap>
#include <QMutex>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>

class QTranslator;

// The studio's settings: "software.ini" in the data folder by group and key (default group
// "default"), the per-user registry key, and the XML defaults of the "models" tree.
class STUDIO_CORE_EXPORT VXSettings : public VXSettingBase
{
    Q_OBJECT
public:
    static VXSettings *instance();

    QVariant value(const QString &key, const QString &group = QStringLiteral("default"),
                   const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value,
                  const QString &group = QStringLiteral("default"));
    void remove(const QString &group, const QString &key);
    // True when the last read of a protected value could not open it with this user's key.
    bool isUnreadableProtected(const QString &key, const QString &group) const;

    static QVariant registryValue(const QString &key, const QVariant &defaultValue = QVariant());
    static void setRegistryValue(const QString &key, const QVariant &value);

    // A value for this run only, never written: "group/key" answers value() of that group
    // and key; a bare key is a local setting.
    void setSessionValue(const QString &key, const QString &value);

    static QString localSetting(const QString &key);
    static int localSettingInt(const QString &key);
    // Publishes a local setting as the application property "localSetting_" + key.
    static void publishLocalSetting(const QString &key, const QString &value);

    void init();
    // The studio's font, palette and application style sheet; tools and tests that show
    // studio widgets call it to look as the studio does.
    static void applyLook();
    static QString styleSheetText();
    bool loadUserDefined();
    void loadLocalSettingDefaults();
    void initFtpDefaults();
    void loadTrainingDeviceList();

    bool changeLanguage(const QVariant &language);
    bool applyLanguage(const QString &language);

    QString iniPath() const { return m_iniPath; }
    QString language() const { return m_language; }
    QMap<QString, QString> userTexts() const { return m_userTexts; }
    QString region() const { return m_region; }
    bool regionGiven() const { return m_regionGiven; }

    // The device kit is told about two settings; main wires these to it.
    using KitHook = std::function<void(int seconds)>;
    static void setKitHooks(const KitHook &setRefreshTime, const KitHook &setCheckDeviceAliveTime);

    static QString ftpDefaultUser();
    static QString ftpDefaultPassword();

    bool event(QEvent *event) override;

signals:
    void updateCmdInputType(const QString &cmdInputType);

private:
    VXSettings();
    static bool isProtectedKey(const QString &key, const QString &group);
    // storedBefore: software.ini was there when the start-up began (not a first run).
    void chooseStartLanguage(bool storedBefore);

    QString m_iniPath;
    QString m_language;
    QTranslator *m_ownTranslator = nullptr;
    QTranslator *m_qtTranslator = nullptr;
    QTranslator *m_qtBaseTranslator = nullptr;
    QMap<QString, QString> m_userTexts;
    QString m_region = QStringLiteral("1");
    bool m_regionGiven = false;
    mutable QReadWriteLock m_sessionLock;
    QMap<QString, QString> m_session;
    // Set once the first session value is stored: reads before that take no lock.
    std::atomic<bool> m_hasSession{false};
    mutable QMutex m_unreadableMutex;
    mutable QSet<QString> m_unreadable;
};
