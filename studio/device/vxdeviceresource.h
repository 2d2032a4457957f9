#pragma once

#include "studio_device_global.h"

#include "vxtoolcatalogue.h"

#include <QObject>
#include <QPointer>
#include <QString>

class VXDeviceConnector;
class VXPropertyValue;
class VXVisionTools;
struct _tagVXPropertyInfo;
struct _tagVXPropertyItem;
struct cJSON;

// A device's settings resources: the package a camera delivers, and the studio's own
// page files for every device.
class STUDIO_DEVICE_EXPORT VXDeviceResource : public QObject
{
    Q_OBJECT
public:
    VXDeviceResource(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr);
    ~VXDeviceResource() override;

    bool init();
    QString resourceId() const { return m_resId; }
    QString resourceFolder() const { return m_folder; }
    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The tool catalogue the vision module registers (VXDeviceServices); its type is complete
    // only where the vision module's header is included.
    VXToolCatalogue *toolCatalogue() const { return m_tools.data(); }
    template<typename T = VXVisionTools> QPointer<T> visionTools() const
    {
        return qobject_cast<T *>(toolCatalogue());
    }

    _tagVXPropertyInfo *readBarcodePage(const QString &fileName, const QString &pageId) const;
    _tagVXPropertyInfo *readRfidPage(const QString &fileName, const QString &pageId) const;
    QString barcodeFilePath(const QString &fileName, const QString &subFolder) const;
    QString rfidFilePath(const QString &fileName, const QString &subFolder) const;
    bool bindPages(_tagVXPropertyInfo *info, VXPropertyValue *values, bool rfid);
    static bool translatePageSet(_tagVXPropertyInfo *info);
    static bool translateItem(_tagVXPropertyItem *item);

    static bool removeDirRecursive(const QString &folder, bool continueOnFailure);
    static bool removeFiles(const QString &folder, bool continueOnFailure);
    static bool removeFileForce(const QString &file, bool continueOnFailure);

    static bool cjsonGetInt(const cJSON *object, const QString &key, int &out);
    static bool cjsonGetFloat(const cJSON *object, const QString &key, float &out);
    static bool cjsonGetString(const cJSON *object, const QString &key, QString &out);
    static bool cjsonGetBool(const cJSON *object, const QString &key, bool &out);

signals:
    void resourceChanged(QString resourceName);

private:
    _tagVXPropertyInfo *readPage(const QString &fileName, const QString &pageId, bool rfid) const;
    QString filePath(const QString &fileName, const QString &subFolder, bool rfid) const;
    bool reload();
    bool fetchPackage();
    static void makeOwnerWritable(const QString &path);

    QString m_resId;
    QString m_folder;
    QPointer<VXDeviceConnector> m_connector;
    QPointer<VXToolCatalogue> m_tools;
};
