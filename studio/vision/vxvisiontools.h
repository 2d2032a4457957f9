#pragma once

// Stand-in: the per-device tool catalogue as the device model reaches it. The vision model
// replaces this file.

#include <QObject>
#include <QPointer>

class VXDeviceResource;
struct _tagVXPropertyInfo;

class VXVisionTools : public QObject
{
    Q_OBJECT
public:
    VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent = nullptr);
    void init(const QString &folder);
    QString folder() const { return m_folder; }
    _tagVXPropertyInfo *loadCommonXml(const QString &name) const;

private:
    QPointer<VXDeviceResource> m_resource;
    QString m_folder;
};
