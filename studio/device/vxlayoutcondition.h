#pragma once

#include <QObject>
#include <QString>

class VXPropertyWidget;

// Layout-condition rules: which controls and options a device's pages show.
class VXLayoutConditionStore : public QObject
{
    Q_OBJECT
public:
    static VXLayoutConditionStore *instance();
    bool isEventSatisfied(const QString &event) const;
    void applyExtend(const QString &controlId, VXPropertyWidget *widget);
};

VXLayoutConditionStore *layoutConditionStore();
