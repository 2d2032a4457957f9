#pragma once

#include "studio_device_global.h"

#include "vxdeviceconfig.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

struct _tagVXPropertyInfo;
struct VXPageItem;

struct STUDIO_DEVICE_TEST_EXPORT VXModelInfo
{
    QString id;
    QString name;
    QString icon;
    QString xml;
    QString set;
    QString cmpkey;
    bool hide = false;
    // A smart camera ("vision"="1"): its virtual row logs in as a camera.
    bool vision = false;
};

struct STUDIO_DEVICE_TEST_EXPORT VXSymbologyInfo
{
    QString type;
    QString name;
};

using VXModelMap = QMap<QString, QMap<QString, VXModelInfo>>;

// The catalogue of known device models, their symbologies and the two command-rule
// families. Loaded once from the application folder.
class STUDIO_DEVICE_EXPORT VXDeviceConfigs : public QObject
{
    Q_OBJECT
public:
    static VXDeviceConfigs *instance(QObject *parent = nullptr);
    static void initInstance();
    static void release();

    bool init();
    bool isInitialized() const { return m_initialized; }
    bool readDevices(const QString &path);
    bool readSymbologies(const QString &path);

    static QString normalizeModelName(const QString &name);
    bool findDevice(const QString &name, VXModelInfo &info) const;
    // The commands a model's description file (root "DeviceConfiguration") marks Composed="1":
    // their values run to the ";" of their group, "," included. Empty for no or a bad file.
    static QStringList composedCommandsIn(const QString &descriptionFile);
    QString findDevicePicture(const QString &name) const;
    QString devicePicture(const QString &productName, const QString &altName) const;
    bool isModelCompatible(const QString &firmwareModel, const QString &productName,
                           const QString &altName) const;
    bool isDeviceAllowed(const QString &productName, const QString &visionFlag) const;
    const VXModelMap &models() const { return m_models; }
    int typeCode() const { return m_type; }
    bool modelFilter() const { return m_filter; }

    QString symbologyName(const QString &id) const;
    // The name of a code whose symbology the catalogue does not list, or that came without one.
    static QString unknownSymbology() { return QStringLiteral("Unknown"); }
    // The symbology table's ids, ascending.
    QList<int> symbologyIds() const { return m_symbologies.keys(); }
    bool isSymbology2D(const QString &id) const;
    const QMap<int, VXSymbologyInfo> &symbologies() const { return m_symbologies; }

    // Command rules of a family (the RFID family when rfid is set).
    VXDeviceConfig &family(bool rfid) { return rfid ? m_rfidRules : m_barcodeRules; }
    const VXDeviceConfig &family(bool rfid) const { return rfid ? m_rfidRules : m_barcodeRules; }
    bool refOf(const QString &cmd, QString &ref, bool rfid) const;
    bool isRestrictExportCmd(const QString &cmd, bool rfid) const;
    // False for a command that holds no setting: an action of the family (ActionCmds) or the
    // command of a command control on one of the family's pages. What leaves the studio as
    // settings (exports, imports, compares, libraries, code sheets, pending edits) asks this.
    bool isSettingCmd(const QString &cmd, bool rfid) const;
    // The GetLenCmds ids; lengths are kept by each device's command model.
    QStringList getLenCmds(bool rfid);
    bool isLenCmd(const QString &cmd, bool rfid) const;
    // The length the given device values hold for cmd (first table entry naming it).
    bool findLenValue(const QString &cmd, const QMap<QString, QString> &lenValues,
                      QString &value, bool rfid) const;
    QStringList scriptCmds(const QString &cmd) const;
    QStringList endCmds(bool rfid) const { return family(rfid).endCmds(); }
    QStringList syncCmds(bool rfid) const { return family(rfid).syncCmds(); }
    QStringList syncExtendData(bool rfid) const { return family(rfid).syncExtendData(); }
    QStringList resizeCmds(bool rfid) const { return family(rfid).resizeCmds(); }

    bool frequencyList(const QString &region, QStringList &entries);
    bool readFrequencyTables();
    bool readFrequencyTables(const QString &path);

    bool applyRules(_tagVXPropertyInfo *info, bool rfid,
                    const QMap<QString, QString> &lenValues = {}) const;
    bool collectExportItems(const QString &pageName, const QString &folder,
                            QMap<QString, VXPageItem> &exportable,
                            QMap<QString, VXPageItem> &restricted) const;

    // Tests drive the loading state and the rule records directly.
    void setInitializedForTest(bool on) { m_initialized = on; }

private:
    explicit VXDeviceConfigs(QObject *parent);
    static QString modelKey(const QString &id);
    bool lookup(const QString &name, bool cutFromEnd, VXModelInfo &info, QString &category) const;

    VXModelMap m_models;
    QMap<int, VXSymbologyInfo> m_symbologies;
    bool m_initialized = false;
    int m_type = 0;
    bool m_filter = false;
    VXDeviceConfig m_barcodeRules;
    VXDeviceConfig m_rfidRules;
    QMap<QString, QStringList> m_frequencies;
    // Commands of command controls per family, read from its pages when first asked and
    // again when controls registered since.
    struct CommandControlCmds
    {
        int registered = -1;
        QStringList cmds;
    };
    mutable CommandControlCmds m_commandControlCmds[2];
};
