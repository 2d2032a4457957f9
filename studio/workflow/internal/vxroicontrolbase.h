#pragma once
#include "studio_workflow_global.h"

// What the ROI, SOI and TOI controls of a tool node share: the item's parameters, the panel
// of shape buttons, and the attribute map each choice posts to the property widget, which
// hands it to the vision image widget. The controls hold no geometry: the regions drawn
// travel in the workflow's ROIs XML.

#include "vxcontrolbase.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class PushButtonEx;
class QBoxLayout;

class STUDIO_WORKFLOW_TEST_EXPORT VXRoiControlBase : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXRoiControlBase(QObject *parent = nullptr);

    QWidget *widget() const override { return m_container; }
    // The empty text once built: the regions travel in the ROIs XML, not in the value.
    QVariant value() const override;
    void updateEnabledState() override;
    void setLimit(const QString &key, const QVariant &value) override;

    // The shape names a "ShapeType" value offers, in the panel's fixed order.
    static QStringList offeredShapes(const QString &shapeType, const QString &whenEmpty, const QString &forAll);
    QList<PushButtonEx *> shapeButtons() const { return m_buttons; }
    QWidget *shapePanel() const { return m_shapePanel; }
    int maxCount() const { return m_maxCount; }

public slots:
    void onShapeClicked(bool checked);

protected:
    // The item's "Param" children, name and text, in order.
    QList<QPair<QString, QString>> params() const;
    // The last parameter of that name (any case).
    QString param(const QString &name, bool *found = nullptr) const;
    QWidget *buildContainer(QWidget *parent, bool vertical);
    QWidget *buildShapePanel(const QStringList &shapes);
    // The base's init, then the item's stored value; the base's result.
    bool finishInit(QWidget *parent);
    // A row of shape buttons alone, for the search and template controls.
    bool initShapeRow(QWidget *parent, const QString &whenEmpty, const QString &forAll);
    // The map of the current choice; the ROI control adds its own keys.
    virtual QVariantMap attributeMap(const QString &roiType, const QString &shape) const;
    void post(const QVariantMap &map);
    // The name of the first checked shape button, empty when none.
    QString checkedShape(bool *any = nullptr) const;

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_shapePanel;
    QList<PushButtonEx *> m_buttons;
    int m_maxCount = 0;
    bool m_mutex = true;
    QString m_text;
    // The "origin" button (no name) stands for the whole picture, "#".
    bool m_originIsWhole = false;
};
