#pragma once
#include "studio_workflow_global.h"

// "ROI": the regions of interest of a tool node, drawn with a chosen shape or inherited from
// other nodes' regions (a list of the regions offered, "StringList"), with a switch between
// the two when the item allows both ("EditType" -1).

#include "multiselectcombobox.h"
#include "vxroicontrolbase.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

class STUDIO_WORKFLOW_TEST_EXPORT VXROIButton : public VXRoiControlBase
{
    Q_OBJECT
public:
    explicit VXROIButton(QObject *parent = nullptr);
    ~VXROIButton() override;

    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    MultiSelectComboBox *inheritList() const { return m_inheritList; }
    QWidget *inheritPanel() const { return m_inheritPanel; }
    QPushButton *showOptionsButton() const { return m_showOptions; }
    QRadioButton *drawButton() const { return m_draw; }
    QRadioButton *inheritButton() const { return m_inherit; }
    QVariantMap shapeAttributes() const { return m_shapeAttrs; }

public slots:
    void onInheritROISelectionChanged(QStringList ids, QStringList texts);

protected:
    QVariantMap attributeMap(const QString &roiType, const QString &shape) const override;

private:
    void onModeClicked(int id);
    void onShowOptions(bool checked);
    void postInherit();
    void showMode(bool draw);

    int m_editType = -1;
    QVariantMap m_shapeAttrs;
    QPointer<QRadioButton> m_draw;
    QPointer<QRadioButton> m_inherit;
    QPointer<QButtonGroup> m_modes;
    QPointer<QWidget> m_inheritPanel;
    QPointer<MultiSelectComboBox> m_inheritList;
    QPointer<QPushButton> m_showOptions;
};
