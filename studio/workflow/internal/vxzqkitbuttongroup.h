#pragma once
#include "studio_workflow_global.h"

// A grid of push buttons, one per permitted option ("ZqKitButtonGroup"): checkable and
// exclusive when the item says so (the value is then the checked option), and every click
// reported to the page as the custom change "ButtonClicked" with the button's id and text.

#include "vxcontrolbase.h"

#include <QPointer>

class QPushButton;

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitButtonGroup : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitButtonGroup(QObject *parent = nullptr);
    ~VXZqKitButtonGroup() override;

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    QVariant text() const override;
    bool init(QWidget *parent) override;

    bool isCheckable() const { return m_checkable; }
    QList<QPushButton *> buttons() const;

private:
    QPushButton *checkedButton() const;

    bool m_checkable = false;
    QPointer<QWidget> m_editor;
};
