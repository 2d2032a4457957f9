#pragma once
#include "studio_graphics_global.h"

// Stand-in for the vision image view: it has the signals and calls the property pages use
// and records what it was asked, until the region editing view replaces it.

#include <QPointF>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class STUDIO_GRAPHICS_EXPORT VisionImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VisionImageWidget(QWidget *parent = nullptr) : QWidget(parent) {}

    // No image item in the stand-in.
    bool setNode(const QString &nodeId)
    {
        m_calls << QStringLiteral("setNode:") + nodeId;
        m_node = nodeId;
        return false;
    }
    void resetROIEdit() { m_calls << QStringLiteral("resetROIEdit"); }
    void clearMarks() { m_calls << QStringLiteral("clearMarks"); }
    void setROIEditEnabled(bool enabled)
    {
        m_calls << QStringLiteral("setROIEditEnabled:%1").arg(enabled ? 1 : 0);
    }
    bool setROIAttributes(const QVariantMap &attributes)
    {
        m_calls << QStringLiteral("setROIAttributes");
        m_attributes = attributes;
        return true;
    }

    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    QString node() const { return m_node; }
    QVariantMap roiAttributes() const { return m_attributes; }

signals:
    void roiChanged(QString nodeId, QString changedId);
    void closed();
    void mouseClickEvent(QPointF pt);
    void mouseDClickEvent(QPointF pt);

private:
    QStringList m_calls;
    QString m_node;
    QVariantMap m_attributes;
};
