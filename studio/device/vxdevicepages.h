#pragma once

#include "studio_device_global.h"

#include "vxdevicecommandtypes.h"
#include "vxpageitem.h"

#include <QMap>
#include <QStringList>
#include <QVector>

class ConfigLib;
class VXDeviceValues;
class VXEditJournal;
class VXModelLink;
class VXPropertyValue;
struct _tagVXPropertyInfo;
struct _tagVXPropertyItem;
struct _tagVXPropertyParam;

// A device's settings pages: the page sets of its model read and bound to its values,
// ranges and defaults, and the index of every command the pages show.
class STUDIO_DEVICE_EXPORT VXDevicePages
{
public:
    VXDevicePages(VXModelLink &link, const VXDeviceValues &values, const VXEditJournal &journal)
        : m_link(link), m_values(values), m_journal(journal)
    {
    }
    VXDevicePages(const VXDevicePages &) = delete;
    VXDevicePages &operator=(const VXDevicePages &) = delete;

    QStringList pageNames() const;
    bool bindPropertyItem(_tagVXPropertyItem *item, _tagVXPropertyParam &out, ConfigLib *lib = nullptr);
    bool bindPropertyInfo(_tagVXPropertyInfo *info, VXPropertyValue *values, ConfigLib *lib = nullptr);
    _tagVXPropertyInfo *loadBarcodePages(const QString &fileName, VXPropertyValue *values,
                                         const QString &pageId = QString(), ConfigLib *lib = nullptr);
    _tagVXPropertyInfo *loadRfidPages(const QString &fileName, VXPropertyValue *values,
                                      const QString &pageId = QString());
    _tagVXPropertyInfo *loadToolPages(const QString &fileName, VXPropertyValue *values);
    _tagVXPropertyInfo *readBarcodePageSet(const QString &fileName, const QString &pageId);
    bool hasSupportedItems(const QString &fileName);
    bool loadPropertyInfos(QVector<ChangedCmdInfo> &records);
    // Built on first use, and again once the device's values name other commands.
    QMap<QString, VXPageItem> &pageItems();
    // As built so far.
    const QMap<QString, VXPageItem> &builtPageItems() const { return m_pageItems; }
    bool buildPageItems();
    bool collectExportableCmds(QMap<QString, VXPageItem> &exportable,
                               QMap<QString, VXPageItem> &restricted);

private:
    int supportedCount() const;

    VXModelLink &m_link;
    const VXDeviceValues &m_values;
    const VXEditJournal &m_journal;
    QMap<QString, VXPageItem> m_pageItems;
    // The number of commands the device's values held when the items were built; -1 none yet.
    // An empty build is a build too: a device none of whose commands a page shows would
    // otherwise read every page file again at each look-up.
    int m_builtFrom = -1;
    bool m_builtEmpty = false;
};
