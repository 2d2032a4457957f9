#include "workflowstandins.h"

#include "vxdevicecommand.h"
#include "vxi18nutil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

VXPreImageDlg::VXPreImageDlg(QPointer<VXDeviceCommand> command, const PreImageMethodTable *table,
                             QWidget *parent)
    : QWidget(parent), m_command(command), m_table(table ? *table : PreImageMethodTable())
{
    setObjectName(QStringLiteral("VXPreImageDlg"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("editPreImage"));
    v->addWidget(m_edit);
    resize(240, 40);
    // The setting is reported once the user has finished typing, not on every key.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { emit signal_change(m_edit->text()); });
}

void VXPreImageDlg::setValue(const QString &setting)
{
    const QSignalBlocker block(m_edit);
    m_edit->setText(setting);
}

QString VXPreImageDlg::value() const { return m_edit->text(); }

WFEditFrame::WFEditFrame(QWidget *parent)
    : WorkflowEditorFrame(parent)
{
    setStyleSheet(QStringLiteral(".WFEditFrame{background-color:#f0f0f0;}"));
    setAttribute(Qt::WA_StyledBackground);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    m_name = new QLabel(QStringLiteral("-"), this);
    m_name->setObjectName(QStringLiteral("labWorkflowName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("font-size:16px; font-weight:bold;"));
    v->addWidget(m_name);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    auto *back = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_Back")), this);
    back->setObjectName(QStringLiteral("btnBack"));
    auto *save = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_Save")), this);
    save->setObjectName(QStringLiteral("btnSave"));
    h->addWidget(back);
    h->addStretch(1);
    h->addWidget(save);
    v->addLayout(h);
    connect(back, &QPushButton::clicked, this, [this] { emit editFinished(0); });
    connect(save, &QPushButton::clicked, this, [this] { emit editFinished(1); });
}

void WFEditFrame::setWorkflow(QPointer<VXDeviceConnector> device, const WorkflowData &workflow)
{
    m_device = device;
    m_workflow = workflow;
    m_name->setText(workflow.displayName);
}

void registerWorkflowEditor()
{
    WorkflowEditorFrame::setFactory([](QWidget *parent) -> WorkflowEditorFrame * { return new WFEditFrame(parent); });
}
