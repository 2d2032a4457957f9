#include "workflowstandins.h"

#include "vxdevicecommand.h"

#include <QLineEdit>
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
