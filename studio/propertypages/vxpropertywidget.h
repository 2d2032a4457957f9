#pragma once

#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include <QJsonObject>
#include <QWidget>

class VXPropertyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXPropertyWidget(QWidget *parent = nullptr);
    ~VXPropertyWidget() override;

    // Value sets, without a widget.
    static bool exportXml(const VXPropertyValue &values, QString &xml);
    static bool importXml(const QString &xml, VXPropertyValue &values);
    static bool exportJson(const VXPropertyValue &values, QJsonObject &json);
    static bool exportJsonText(const VXPropertyValue &values, QString &text);
    static bool importJson(const QJsonObject &json, VXPropertyValue &values);
    static bool findParam(const VXPropertyValue &values, const QString &paramId, _tagVXPropertyParam &record,
                          const QString &groupId = QString(), const QString &pageId = QString());
    static bool setParam(VXPropertyValue &values, const QString &paramId, const _tagVXPropertyParam &record,
                         const QString &groupId, const QString &pageId, bool replace);
    static bool findParamGroups(const VXPropertyValue &values, const QString &paramId,
                                QMap<QString, QString> &pageGroups);
    static VXPropertyValue collectValues(const _tagVXPropertyInfo *info, bool visibleOnly);
    static QMap<QString, QVariant> itemValues(const _tagVXPropertyInfo *info);
    static bool applyValues(_tagVXPropertyInfo *info, const VXPropertyValue &values);
};
