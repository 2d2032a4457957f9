#pragma once

// "DEFCMD": puts the other controls of its group back to their defaults and writes them to
// the device in one background request.

#include "studio_controls_global.h"
#include "vxcontrolbase.h"
#include "vxdevicecommandtypes.h"

#include <QPointer>
#include <QVector>

#include <QPushButton>
class VXDeviceCommand;
struct ChangedCmdInfo;

class STUDIO_CONTROLS_TEST_EXPORT VXDefaultButton : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXDefaultButton(QObject *parent = nullptr);
    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &) override {}
    QVariant value() const override { return QVariant(); }
    QVariant text() const override;
    bool init(QWidget *parent) override;
    QPushButton *button() const { return m_button; }

    // The entries of the group whose control differs from its default, in the group's order.
    QVector<ChangedCmdInfo> collectDefaults() const;
    static VXJobFunction sendDefaults(const QVector<ChangedCmdInfo> &changes);
    // Whether a factory data-format answer is "label:entries;" lines of readable entries.
    static bool isDataFormatText(const QString &text);

private:
    void onClicked();
    void restoreDataFormats(QPointer<VXDeviceCommand> command);

    QPointer<QWidget> m_container;
    QPointer<QPushButton> m_button;
};

// The right-aligned primary button both command buttons show instead of a title.
STUDIO_CONTROLS_TEST_EXPORT QPushButton *makeCommandButton(
    VXControlBase *control, QWidget *parent, QPointer<QWidget> &container);
