/*
 * Lets the user choose a template from the device and stores it, with its group, as JSON text. The
 * button handlers replace the template and group members together, showName puts the name in a
 * disabled field, and value and setValue convert through VisionResInfo. The field's text signal
 * refreshes the label, while pick and clearChoice notify separately because an equal name raises
 * no signal.
 */
#include "vxzqkittmpl.h"

#include "lineeditex.h"
#include "pushbuttonex.h"
#include "templatemanagedlg.h"
#include "visionframeservices.h"
#include "vxdeviceconnector.h"
#include "vxkititem.h"
#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QHBoxLayout>

using VXText::tr_;

VXZqKitTmpl::VXZqKitTmpl(QObject *parent) : VXControlBase(parent) {}

QWidget *VXZqKitTmpl::widget() const { return m_container; }

bool VXZqKitTmpl::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    m_container->setMinimumWidth(200);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_nameEdit = new LineEditEx(m_container);
    m_nameEdit->setEnabled(false);
    layout->addWidget(m_nameEdit);

    const QPointer<VXDeviceConnector> connector = VisionFrameServices::connectorOf(this);
    // The select and delete buttons exist only with a connector; otherwise the control merely
    // displays the stored name.
    if (connector) {
        const auto iconButton = [this, layout](const char *tip, const QString &icon, const QString &hover) {
            auto *b = new PushButtonEx(m_container);
            b->setToolTip(tr_(tip));
            VXUIHelper::setupIconTextButton(b, VXStyle::qssButton, QString(), icon, hover, icon);
            b->setFixedHeight(30);
            layout->addWidget(b);
            return b;
        };
        m_select = iconButton("#IDS_SelectTemplate", QStringLiteral(":/res/images/add.svg"),
                              QStringLiteral(":/res/images/add_hover.svg"));
        connect(m_select, &QPushButton::clicked, this, [this, connector] { pick(connector); });
        m_delete = iconButton("#IDS_Delete", QStringLiteral(":/res/images/del.svg"),
                              QStringLiteral(":/res/images/del_hover.svg"));
        connect(m_delete, &QPushButton::clicked, this, &VXZqKitTmpl::clearChoice);
    }

    // Read after the buttons are built, which is early enough because m_moType is first used when
    // a click opens the manager. If moType occurs more than once, the last entry counts.
    for (const auto &p : VXKitItem::params(item()))
        if (p.first == QLatin1String("moType"))
            m_moType = p.second;

    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] {
        updateLabel(value());
        notifyValueChanged(false);
    });
    // Set after the textChanged connection, so the stored name reaches the label during setup.
    if (item())
        setValue(item()->value);
    connect(m_nameEdit, &QLineEdit::editingFinished, this, [this] { notifyValueChanged(false); });
    return VXControlBase::init(parent);
}

void VXZqKitTmpl::showName()
{
    m_nameEdit->setText(m_template.name);
    m_nameEdit->setToolTip(m_template.name);
}

void VXZqKitTmpl::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (!m_nameEdit || !value.isValid())
        return;
    // Parsed into locals first, so text that fails to parse or has no uuid leaves the current
    // template and group as they were; a good one replaces both.
    VisionResInfo info;
    QString group;
    if (!VisionResInfo::fromJson(value.toString(), info, group) || info.uuid.isEmpty())
        return;
    m_template = info;
    m_groupUuid = group;
    showName();
}

QVariant VXZqKitTmpl::value() const
{
    // No uuid means no choice, given as an empty string rather than as JSON with blank fields.
    if (m_template.uuid.isEmpty())
        return QString();
    QString text;
    VisionResInfo::toJson(m_template, m_groupUuid, text);
    return text;
}

void VXZqKitTmpl::pick(const QPointer<VXDeviceConnector> &connector)
{
    // The page may go while the manager is up (the node closed under it): check after exec.
    const QPointer<VXZqKitTmpl> self(this);
    QPointer<TemplateManageDlg> dialog = new TemplateManageDlg(m_moType);
    dialog->init(connector, true);
    dialog->setFrameServices(VisionFrameServices::of(this));
    const int result = dialog->exec();
    // The dialog is guarded as well as the control: if it was destroyed during exec, its selection
    // can no longer be read and there is nothing left to release.
    if (!dialog)
        return;
    if (self && result == 1) {
        m_groupUuid = dialog->selectedGroupId;
        m_template = dialog->selectedTemplate;
        if (m_nameEdit)
            showName();
        notifyValueChanged(true);
    }
    dialog->deleteLater();
}

void VXZqKitTmpl::clearChoice()
{
    // The members are emptied before showName, since the resulting textChanged handler calls
    // value() immediately.
    m_groupUuid.clear();
    m_template = VisionResInfo();
    showName();
    notifyValueChanged(true);
}
