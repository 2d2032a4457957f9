#pragma once

#include "studio_device_global.h"

#include "vxdatastreamtypes.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QDomElement;
class VXPropertyWidget;

using VXValueDescriptions = QMap<QString, QString>;

// One condition over a command's value description, evaluated once when read.
struct STUDIO_DEVICE_EXPORT VXLayoutCondition
{
    QString cmd;
    QString range;
    bool bNot = false;
    bool result = false;
    bool enqReturn = false;
};

// Conditions joined by "or" or by "and", with nested groups.
struct STUDIO_DEVICE_TEST_EXPORT VXConditionGroup
{
    QString op;
    int cached = -1;
    std::vector<std::unique_ptr<VXConditionGroup>> groups;
    std::vector<std::unique_ptr<VXLayoutCondition>> conditions;
    bool evaluate();
};

struct STUDIO_DEVICE_TEST_EXPORT VXLayoutExtend
{
    QList<QPair<QString, QString>> conditions;
    QList<QPair<QString, QString>> actions;
};

// Which items and options a device's pages show, from "LayoutCondition.xml".
class STUDIO_DEVICE_EXPORT VXLayoutConditionStore : public QObject
{
    Q_OBJECT
public:
    static VXLayoutConditionStore *instance();
    static void release();

    bool load(const TagList &rangeList);
    // Loading from another rule file (tests and tools).
    bool load(const TagList &rangeList, const QString &path);
    void setValueDescriptions(const TagList &rangeList);
    void clear();
    bool isEventSatisfied(const QString &event);
    bool applyExtend(const QString &controlId, VXPropertyWidget *widget);
    int eventCount() const { return int(m_events.size()); }
    int extendCount() const { return int(m_extends.size()); }

private:
    std::unique_ptr<VXConditionGroup> readGroup(const QDomElement &element) const;

    std::map<QString, std::unique_ptr<VXConditionGroup>> m_events;
    VXValueDescriptions m_descriptions;
    std::map<QString, VXLayoutExtend> m_extends;
};

STUDIO_DEVICE_TEST_EXPORT VXLayoutConditionStore *layoutConditionStore();
