#pragma once

// Property pages of kit controls built from page XML, as the node page builds them.

#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "workflowcontrolsregistration.h"

#include <QDomDocument>
#include <QString>

namespace kitpagetest {

// The studio's English texts and every control type, the page framework's and ours.
inline bool setUp()
{
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    VXControlsMnt::instance()->registerDefaultControls();
    registerWorkflowControls();
    return VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
}

// One item; attrs are written into the element as they stand, body inside it.
inline QString item(const QString &id, const QString &type, const QString &attrs = QString(),
                    const QString &body = QString())
{
    return QStringLiteral("<Item Id=\"%1\" DisplayName=\"%1\" ControlType=\"%2\" %3>%4</Item>").arg(id, type, attrs, body);
}

inline _tagVXPropertyInfo *page(const QString &items)
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<r><Pages><Page Id=\"P\"><Group Id=\"G\" Layout=\"VLayout\">%1</Group></Page></Pages></r>")
                       .arg(items));
    return readPropertyDocument(doc);
}

} // namespace kitpagetest
