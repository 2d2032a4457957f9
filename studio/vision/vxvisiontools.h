#pragma once

// Stand-in: the per-device tool catalogue as the device model reaches it. The vision model
// replaces this file.

#include "studio_vision_global.h"
#include "vxtoolcatalogue.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class VXDeviceResource;
class VXPropertyValue;
struct _tagVXPropertyInfo;

class STUDIO_VISION_EXPORT VXVisionTools : public VXToolCatalogue
{
    Q_OBJECT
public:
    VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent = nullptr);
    void init(const QString &folder) override;
    QString folder() const { return m_folder; }
    _tagVXPropertyInfo *loadCommonXml(const QString &name) const override;
    // The tools of one layout of the catalogue's "common/UILayout.xml": maps with "id" and,
    // where given, "text" (translated), "icon" and "property"; false when there is none.
    bool loadUILayout(const QString &layoutName, QList<QMap<QString, QString>> &tools) const;
    // A page set of the catalogue's "common" folder (".xml" added when missing), bound to the
    // device's command object while the device is there; the caller owns it.
    _tagVXPropertyInfo *loadCommonPages(const QString &fileName, VXPropertyValue *values) const;

private:
    QString commonPath(const QString &fileName) const;

    QPointer<VXDeviceResource> m_resource;
    QString m_folder;
};
