#pragma once

// The vision tools a camera offers, read from its resource package every time: the grouped
// tool list, each tool's pages (with the parameter kit's groups merged in), its help and
// sample picture, its function parameters, and the package's common pages.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"
#include "vxtoolcatalogue.h"
#include "vxzqkitutils.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QVector>

class VXDeviceConnector;
class VXDeviceResource;
class VXPropertyValue;
struct _tagVXPropertyInfo;

struct STUDIO_VISION_TEST_EXPORT VXToolGroup
{
    QString id;
    QString displayName;
    QVector<VXToolNode> tools;
};

class STUDIO_VISION_EXPORT VXVisionTools : public VXToolCatalogue
{
    Q_OBJECT
public:
    VXVisionTools(QPointer<VXDeviceResource> resource, QObject *parent = nullptr);
    ~VXVisionTools() override;

    void init(const QString &folder) override;
    QString folder() const { return m_folder; }
    QString toolkitFolder() const { return m_toolkit; }

    QVector<VXToolGroup> loadToolkit() const;
    _tagVXPropertyInfo *loadToolProperty(const QString &toolId) const;
    bool getToolProperty(const QString &toolId, QString &method, VXPropertyValue &values) const;
    QString toolHelpTips(const QString &toolId) const;
    QString sampleImagePath(const QString &toolId) const;
    QPair<VXParamMaps, VXParamMaps> getFunctionParams(const VXToolNode &node) const;
    QPair<VXParamMaps, VXParamMaps> getFunctionParamsOf(const QString &function, const QString &qualifier) const;
    bool loadUILayout(const QString &layoutName, QList<QMap<QString, QString>> &tools) const;
    // The caller owns the page sets.
    _tagVXPropertyInfo *loadCommonPages(const QString &fileName, VXPropertyValue *values) const;
    _tagVXPropertyInfo *loadCommonXml(const QString &name) const override;

    // Property rows asked of the kit per complex parameter.
    static constexpr int KitRows = 300;

private:
    QString commonPath(const QString &fileName) const;
    QString toolFile(const QString &toolId, const char *name) const;
    void mergeKitGroups(_tagVXPropertyInfo *info) const;

    QString m_folder;
    QString m_toolkit;
    QPointer<VXDeviceResource> m_resource;
};
