/*
 * Asks for a new workflow name in a small dialog of fixed size with a single line edit. onOk()
 * turns down an empty field with a toast, and the caller reads the entered text through name().
 */
#include "renamewfdlg.h"

#include "visionlogging.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowdialogform.h"

using VXText::tr_;

using namespace workflowdialog;

RenameWFDlg::RenameWFDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("RenameWFDlg"));
    initLayout();
    setWindowFlags(windowFlags() | Qt::Dialog);
    setTitle(tr_("#IDS_RenameWorkflow"));
    setFooterButtons(true, true, tr_("#IDS_OK"), tr_("#IDS_Cancel"));
    setFixedSize(350, 160);
    auto *layout = new QVBoxLayout(contentWidget());
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(10);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lnedName"));
    // The edit itself cuts typed or pasted text at 10 characters, so onOk() has no length to test.
    m_name->setMaxLength(10);
    sayLengthLimit(m_name);
    m_name->setFixedHeight(40);
    m_name->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_name->setPlaceholderText(tr_("#IDS_InputNewWorkflowName_Tips"));
    layout->addWidget(m_name);
    m_name->setFocus();
}

RenameWFDlg::~RenameWFDlg() { qCDebug(lcVision) << "RenameWFDlg::~RenameWFDlg()..."; }

// Gives the text exactly as typed, with any spaces at its ends.
QString RenameWFDlg::name() const { return m_name->text(); }

bool RenameWFDlg::onOk()
{
    if (m_name->text().isEmpty()) {
        showToast(this, tr_("#IDS_WorkflowName_EmptyTips"));
        return false;
    }
    return true;
}
