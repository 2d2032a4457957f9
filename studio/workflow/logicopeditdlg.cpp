/*
 * Builds the dialog that puts together one AND or OR over operations that already exist.
 * setOperations() fills the list with a check box per operation and keeps the operation's id in
 * the box's object name; checkedIds() reads the ticked ids back from there. onOk() agrees once
 * there is a name and at least one ticked box.
 */
#include "logicopeditdlg.h"

#include "comboboxex.h"
#include "toastlabel.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "workflowlogging.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
using VXText::tr_;
} // namespace

LogicOpEditDlg::LogicOpEditDlg()
    : WDialogEx(nullptr)
{
    setObjectName(QStringLiteral("LogicOpEditDlg"));
    initLayout();
    initUi();
}

LogicOpEditDlg::~LogicOpEditDlg() { qCDebug(lcWorkflow) << "LogicOpEditDlg::~LogicOpEditDlg()..."; }

void LogicOpEditDlg::initUi()
{
    setFixedSize(480, 400);
    setTitle(tr_("#IDS_Logic_Editor"));
    setFooterButtons(true, true);
    QWidget *main = contentWidget();
    auto *layout = new QVBoxLayout(main);
    layout->setSpacing(6);
    layout->setContentsMargins(6, 12, 6, 6);

    auto *header = new QWidget(main);
    header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(1, 1, 1, 1);
    auto *label = new QLabel(tr_("#IDS_LogicName"), header);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_name = new QLineEdit(header);
    m_name->setObjectName(QStringLiteral("lnedName"));
    m_name->setFixedHeight(35);
    m_name->setMaxLength(15);
    VXUIHelper::setNoLeadingSpaceValidator(m_name);
    m_operator = new ComboBoxEx(header);
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_operator->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_operator->setFixedSize(80, 34);
    // These texts are also what operatorText() returns, so they are not translated. AND, added
    // first, is preselected.
    m_operator->addItems({QStringLiteral("AND"), QStringLiteral("OR")});
    headerLayout->addWidget(label);
    headerLayout->addWidget(m_name, 1);
    headerLayout->addWidget(m_operator);
    layout->addWidget(header);

    m_list = new QListWidget(main);
    m_list->setObjectName(QStringLiteral("lstOperands"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setContentsMargins(9, 6, 9, 6);
    m_list->setSpacing(3);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list);
}

// Appends to the rows already there, so a second call would list the operations again. Compare
// operations come before logic ones and checkedIds() keeps that row order: offered c1, c2 and l1,
// ticking l1 first and then c1 still gives c1, l1.
bool LogicOpEditDlg::setOperations(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic)
{
    auto addBox = [this](const QString &id, const QString &name) {
        // Built with the list as parent, the item is a row at once, as setItemWidget() needs. The
        // row takes its height from the size hint, not from the check box.
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(0, 40));
        auto *box = new QCheckBox(name);
        box->setObjectName(id);
        box->setStyleSheet(QStringLiteral(
            "QCheckBox{padding-left:6px; padding-right:6px; font-size:14px;}QCheckBox:focus{border:none;}"));
        m_list->setItemWidget(item, box);
    };
    for (const CompareOpData &c : compare)
        addBox(c.id, c.name);
    for (const LogicOpData &l : logic)
        addBox(l.id, l.name);
    return true;
}

QString LogicOpEditDlg::operatorText() const { return m_operator->currentText(); }

QStringList LogicOpEditDlg::checkedIds() const
{
    QStringList ids;
    for (int row = 0; row < m_list->count(); ++row) {
        auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)));
        if (box && box->isChecked())
            ids << box->objectName();
    }
    return ids;
}

bool LogicOpEditDlg::onOk()
{
    // One message covers both a missing name and a missing operand. With two empty lists there is
    // nothing to tick, so the answer stays false.
    if (!m_name->text().isEmpty() && !checkedIds().isEmpty())
        return true;
    ToastLabel::toast(this, tr_("#IDS_Logic_Edit_Failed"), 3000, 12);
    return false;
}
