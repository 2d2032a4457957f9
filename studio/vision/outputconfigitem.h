/*
 * Defines the interface through which OutputConfig drives an item: fromXml and toXml are
 * mandatory, the rest have neutral defaults.
 */
#pragma once

// One output item of a solution: owns one "Config" element of the "Outputs" element.

#include "studio_vision_global.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class VXDeviceConnector;

class STUDIO_VISION_EXPORT OutputConfigItem : public QWidget
{
    Q_OBJECT
public:
    explicit OutputConfigItem(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual bool setDevice(QPointer<VXDeviceConnector>) { return true; }
    // Only stores the text; an item that displays its title must override this.
    virtual bool setTitle(const QString &title)
    {
        m_title = title;
        return true;
    }
    virtual void setControlData(const QString &, const QVariant &) {}
    virtual bool fromXml(const QString &xml) = 0;
    virtual void toXml(QString &xml) = 0;
    // An item with editable values must override this together with clearChanged(), or its edits
    // never count as changes of the page.
    virtual bool isChanged() { return false; }
    virtual void clearChanged() {}

    QString title() const { return m_title; }

signals:
    void configChanged();

protected:
    QString m_title;
};
