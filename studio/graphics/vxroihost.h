#pragma once
#include "studio_graphics_global.h"

// What a property page needs of the image its ROI controls draw on: the node whose ROIs are
// edited, the attribute map of the chosen shape, and the notifications back. The vision image
// widget is the one real host; tests record the calls with hosts of their own.

#include <QPointF>
#include <QString>
#include <QVariant>
#include <QWidget>

class STUDIO_GRAPHICS_EXPORT VXROIHost : public QWidget
{
    Q_OBJECT
public:
    explicit VXROIHost(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual bool setNode(const QString &nodeId) = 0;
    virtual void resetROIEdit() = 0;
    virtual void clearMarks() = 0;
    virtual void setROIEditEnabled(bool enabled) = 0;
    virtual bool setROIAttributes(const QVariant &attributes) = 0;

signals:
    void roiChanged(QString nodeId, QString changedId);
    void closed();
    void mouseClickEvent(QPointF pt);
    void mouseDClickEvent(QPointF pt);
};
