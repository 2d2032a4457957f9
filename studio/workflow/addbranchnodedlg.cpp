/*
 * Lets the user choose a branch kind and one compare or logic operation, and turns that choice
 * into a branch node with its condition. The constructor builds the widgets, setCondition then
 * fills the combo and the list, onOk refuses an incomplete choice, and branchNode reads the result
 * back. An operation's identity travels in the object name of its row's label, so no separate
 * table of ids is kept. For ELSE the list selection plays no part.
 */
#include "addbranchnodedlg.h"

#include "comboboxex.h"
#include "toastlabel.h"
#include "vxi18nutil.h"
#include "vxtr.h"
#include "workflowlogging.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

namespace {

// The combo entry and the tests in onOk and branchNode must be the same text, since the current
// kind is recognised by comparing strings.
const QString kElse = QStringLiteral("ELSE");

using VXText::tr_;

} // namespace

AddBranchNodeDlg::AddBranchNodeDlg()
    : WDialogEx(nullptr)
{
    setObjectName(QStringLiteral("AddBranchNodeDlg"));
    initLayout();
    initUi();
}

AddBranchNodeDlg::~AddBranchNodeDlg() { qCDebug(lcWorkflow) << "AddBranchNodeDlg::~AddBranchNodeDlg()..."; }

void AddBranchNodeDlg::initUi()
{
    setFixedSize(300, 400);
    setTitle(tr_("#IDS_AddBranch"));
    setFooterButtons(true, true);
    QWidget *main = contentWidget();
    auto *layout = new QVBoxLayout(main);
    layout->setSpacing(6);
    layout->setContentsMargins(6, 6, 6, 6);

    auto *header = new QWidget(main);
    header->setFixedHeight(40);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(1, 1, 1, 1);
    auto *label = new QLabel(tr_("#IDS_Branch_Control"), header);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_kind = new ComboBoxEx(header);
    m_kind->setObjectName(QStringLiteral("cmbBranchKind"));
    m_kind->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_kind->setFixedSize(120, 34);
    headerLayout->addWidget(label);
    headerLayout->addStretch();
    headerLayout->addWidget(m_kind);
    layout->addWidget(header);

    m_list = new QListWidget(main);
    m_list->setObjectName(QStringLiteral("lstOperations"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContentsMargins(6, 6, 6, 6);
    m_list->setSpacing(1);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget::item{background:transparent; padding:3px 12px; height:40px;}"
        "QListWidget::item:hover{background-color:#f0f0f0;}"
        "QListWidget::item:selected{color:white; border-left:4px solid #0c3484; background-color:#d9d9d9;}"));
    layout->addWidget(m_list);
}

// Both widgets are emptied first, so a second call replaces the choices instead of adding to them.
// The first branch is offered IF alone, because ELSE IF and ELSE make sense only after an earlier
// IF.
bool AddBranchNodeDlg::setCondition(const ConditionData &data, bool firstBranch)
{
    m_kind->clear();
    m_kind->addItem(QStringLiteral("IF"));
    if (!firstBranch) {
        m_kind->addItem(QStringLiteral("ELSE IF"));
        m_kind->addItem(kElse);
    }
    m_list->clear();
    auto addEntry = [this, &data](const QString &id, const QString &name) {
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(0, 30));
        auto *label = new QLabel(name);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("font-size:14px;"));
        // branchNode returns this name as the condition's id. With uuid "a1" and operation id "c7"
        // it is "a1#c7", which ties the operation to the condition that owns it.
        label->setObjectName(QStringLiteral("%1#%2").arg(data.uuid, id));
        m_list->setItemWidget(item, label);
    };
    for (const CompareOpData &c : data.compareOps)
        addEntry(c.id, c.name);
    for (const LogicOpData &l : data.logicOps)
        addEntry(l.id, l.name);
    return true;
}

// Returns false when a kind other than ELSE has no selected row, and then leaves both output
// arguments untouched.
bool AddBranchNodeDlg::branchNode(VXToolNode &node, BranchCondition &condition) const
{
    BranchCondition chosen;
    if (m_kind->currentText() != kElse) {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        auto *label = selected.isEmpty() ? nullptr : qobject_cast<QLabel *>(m_list->itemWidget(selected.first()));
        if (!label)
            return false;
        chosen.id = label->objectName();
        chosen.name = label->text();
    }
    // For ELSE this assigns a default BranchCondition, which clears any id and name the caller
    // passed in.
    condition = chosen;
    node.method = QStringLiteral("zqBranchNode");
    node.displayName = m_kind->currentText();
    node.displayNo = 0;
    return true;
}

bool AddBranchNodeDlg::onOk()
{
    if (m_kind->currentText() != kElse && m_list->selectedItems().isEmpty()) {
        ToastLabel::toast(this, tr_("#IDS_SelectBranchCondition_Tips"), 3000, 12);
        return false;
    }
    return true;
}
