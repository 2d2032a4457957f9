#pragma once

// A camera's resources: model and template groups, uploads, template downloads with their
// local cache, and the thread that runs the long transfers one after another. One per
// logged-in camera, a child of its connector.

#include "studio_vision_global.h"
#include "visionresinfo.h"
#include "vxdeviceservice.h"

#include <QPointer>

class ResTaskBase;
class ResTaskThread;
class VXDeviceConnector;

class STUDIO_VISION_EXPORT VXVisionResource : public VXDeviceService
{
    Q_OBJECT
public:
    VXVisionResource(QPointer<VXDeviceConnector> connector, QObject *parent = nullptr,
                     int idleMs = 5000);
    ~VXVisionResource() override;

    bool init() override;
    QString folder() const { return m_folder; }
    void addTask(ResTaskBase *task);
    ResTaskThread *taskThread() const { return m_thread; }

    QList<VisionResGroup> getResourceList(const QString &command, bool *ok);
    VisionResGroup newGroup(const QString &command, const QString &name, bool *ok);
    bool deleteGroup(const QString &command, const QString &groupUuid, bool *ok);
    bool deleteResource(const QString &command, const QString &groupUuid, const QString &uuid, bool *ok);
    VisionResInfo uploadModel(const QString &command, const QString &op, const QString &groupUuid,
                              const QString &name, const QString &uuid, const QString &path,
                              const QByteArray &data, bool *ok);
    VisionResInfo uploadTemplate(const QString &op, const QString &groupUuid, const QString &name,
                                 const QByteArray &data, bool *ok);
    bool getTemplate(const QString &groupUuid, const QString &uuid, bool small, const QString &imageType,
                     bool *ok);
    bool deleteTemplate(const QString &groupUuid, const QString &uuid, bool *ok);

    QString templateCachePath(const QString &uuid, bool small, const QString &extension = QString()) const;
    QString cachedTemplatePath(const QString &uuid, bool small, const QString &extension = QString()) const;
    void deleteTemplateCache(const QString &uuid) const;

    static bool parseVisionResList(const QByteArray &answer, QList<VisionResGroup> &list);

    static constexpr int ListTimeoutMs = 60000;
    static constexpr int TransferTimeoutMs = 300000;
    // How long list and group commands and the transfers wait for the camera (tests shorten
    // them); set before tasks are queued, the task thread reads them.
    void setTimeouts(int listMs, int transferMs)
    {
        m_listTimeoutMs = listMs;
        m_transferTimeoutMs = transferMs;
    }

private:
    bool send(const QString &command, const QByteArray &payload, int timeoutMs, QByteArray *answer);
    bool readModelReply(const QByteArray &answer, VisionResInfo &info) const;
    // Stores an image answer in the cache under the requested uuid; an answer naming
    // another template is refused.
    bool saveTemplateReply(const QByteArray &answer, bool small, const QString &expectedUuid,
                           VisionResInfo &info) const;

    QString m_folder;
    int m_listTimeoutMs = ListTimeoutMs;
    int m_transferTimeoutMs = TransferTimeoutMs;
    ResTaskThread *m_thread = nullptr;
    QPointer<VXDeviceConnector> m_connector;
};
