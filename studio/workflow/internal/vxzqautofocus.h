#pragma once
#include "studio_workflow_global.h"

// The "ZqAutoFocus" control: a focus position in a spin box and, for a connected device, a
// button that focuses the camera and takes the position it reports.

#include "vxcontrolbase.h"

#include <QPointer>

#include <QPushButton>
#include "spinboxex.h"
#include "vxdeviceconnector.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqAutoFocus : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqAutoFocus(QObject *parent = nullptr);
    ~VXZqAutoFocus() override;

    QWidget *widget() const override { return m_widget; }
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    SpinBoxEx *spinBox() const { return m_spin; }
    QPushButton *focusButton() const { return m_button; }

    // The range a "Limit" text gives: "lo-hi" (anything from "_" on ignored) or "lo|hi".
    static bool limitRange(const QString &limit, int *minimum, int *maximum);

private:
    void openDialog(QPointer<VXDeviceConnector> connector);

    QPointer<SpinBoxEx> m_spin;
    QPointer<QWidget> m_widget;
    QPointer<QPushButton> m_button;
};
