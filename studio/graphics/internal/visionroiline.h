#pragma once
#include "studio_graphics_global.h"

// "line" (one) and "line_line" (two): each line by a first press (start) and a second
// release (end), with a band of half-thickness width while the border is on.

#include "visionroiband.h"
#include "visionroibase.h"

#include <QVector>

class STUDIO_GRAPHICS_TEST_EXPORT VisionROILine : public VisionROIBase
{
    Q_OBJECT
public:
    VisionROILine(int code, const QString &name, int count, QObject *parent = nullptr);

    int typeCode() const override { return m_code; }
    QString typeName() const override { return m_name; }
    QString infoText() const override { return QString(); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    void setAttribute(const QString &name, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void mouseRelease(VisionGraphicsItem *item, const QPointF &pos) override;

    QVector<VisionROIBand> lines() const { return m_lines; }

    // One band: its outline (or the line with the border off), arrows and handles.
    static void paintBand(const VisionROIBase *shape, QPainter *painter, const VisionROIBand &band, bool selected);

protected:
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;

private:
    void rebuild();

    int m_pressCount = 0;
    QPointF m_createStart;
    int m_active = -1;
    QVector<VisionROIBand> m_lines;
    int m_code;
    QString m_name;
    int m_count;
};
