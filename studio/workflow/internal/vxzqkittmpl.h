#pragma once
#include "studio_workflow_global.h"

// A template image of the camera for a kit tool ("ZqKitTmpl"): the name shown read-only,
// picked in the template manager (for the item's "moType") and cleared with two buttons
// that exist only while a device is being edited. The value is the template's JSON with
// its group's uuid; an empty text when none is picked.

#include "visionresinfo.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "lineeditex.h"
#include "pushbuttonex.h"
class VXDeviceConnector;

class STUDIO_WORKFLOW_TEST_EXPORT VXZqKitTmpl : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqKitTmpl(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    QString modelType() const { return m_moType; }
    QString groupUuid() const { return m_groupUuid; }
    VisionResInfo templateInfo() const { return m_template; }
    LineEditEx *nameEdit() const { return m_nameEdit; }
    PushButtonEx *selectButton() const { return m_select; }
    PushButtonEx *deleteButton() const { return m_delete; }

private:
    void pick(const QPointer<VXDeviceConnector> &connector);
    void clearChoice();
    void showName();

    QString m_moType;
    QString m_groupUuid;
    VisionResInfo m_template;
    QPointer<LineEditEx> m_nameEdit;
    QPointer<PushButtonEx> m_select;
    QPointer<PushButtonEx> m_delete;
    QPointer<QWidget> m_container;
};
