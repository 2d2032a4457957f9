/*
 * Supplies stateless helpers for network group dialogs: checking a group name, building tree items
 * and spreading ticks between them. The tree items carry their identity in whatsThis, and both the
 * tick rules and the calling widget rely on that text. The functions that set check states make
 * the model emit itemChanged, so a slot on that signal has to disconnect before calling them.
 */
#include "netgroupsui.h"

#include "netgroupattr.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxnotifier.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wdialogex.h"

#include <QIcon>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStandardItem>
#include <QTextDocument>
#include <QVBoxLayout>

using VXText::tr_;

namespace NetGroupsUi {

void notice(const char *key)
{
    VXNotifier::toast(tr_(key), 3000, 12, -1, -1);
}

// Adding the content to the layout reparents it, so the dialog's content widget then owns and
// deletes it.
void setupDialog(WDialogEx *dialog, QWidget *content, const char *titleKey, const QSize &size)
{
    dialog->initLayout();
    dialog->setTitle(tr_(titleKey));
    dialog->setFixedSize(size);
    auto *lay = new QVBoxLayout(dialog->contentWidget());
    lay->setSpacing(0);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(content);
}

// An empty name passes here; acceptGroupName turns it down first.
bool isValidGroupName(const QString &name)
{
    for (const QChar c : name)
        if (c == QLatin1Char(';') || c == QLatin1Char('=') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void setupGroupNameEdit(QLineEdit *edit)
{
    edit->setMaxLength(30);
    // Typing refuses the characters; a pasted name is checked again on OK.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^;=\\x00-\\x1f\\x7f]*")), edit));
}

QStandardItem *deviceTreeItem(const NetGroupAttr &record)
{
    auto *item
        = new QStandardItem(record.getProductName() + QLatin1Char('_') + record.getIpAddress()
            + QStringLiteral("(SN:") + record.getSerialNumber() + QLatin1Char(')'));
    const QString picture = VXDeviceConfigs::instance()->devicePicture(
        record.getProductName(), record.getProductCode());
    item->setIcon(QIcon(picture));
    item->setWhatsThis(record.getSN());
    item->setEditable(false);
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    return item;
}

QStandardItem *ungroupedTreeItem()
{
    auto *top
        = new QStandardItem(QIcon(QStringLiteral(":/res/icon/icon_group_tree_view_normal.png")),
            tr_("#IDS_DeviceGroup_Unknow"));
    // applyCheckRules recognises the top item by this exact text when byTristate is false.
    top->setWhatsThis(QStringLiteral("ungroupItem"));
    top->setEditable(false);
    top->setCheckable(true);
    top->setCheckState(Qt::Unchecked);
    return top;
}

void setChildCheckState(QStandardItem *item, int state)
{
    for (int i = 0; i < item->rowCount(); ++i) {
        QStandardItem *child = item->child(i);
        if (!child)
            continue;
        child->setCheckState(Qt::CheckState(state));
        setChildCheckState(child, state);
    }
}

// Walks up from the item and recounts the children at each level. Of three children, two ticked
// give PartiallyChecked, three give Checked and none gives Unchecked; one partly ticked child
// makes the parent partial whatever the count. The walk ends at the first parent that is not
// checkable or, with onlyTristateParents, not auto-tristate.
void updateParentCheckState(QStandardItem *item, bool onlyTristateParents)
{
    for (QStandardItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (!parent->isCheckable() || (onlyTristateParents && !parent->isAutoTristate()))
            return;
        int checked = 0;
        bool partial = false;
        for (int i = 0; i < parent->rowCount(); ++i) {
            const Qt::CheckState s = parent->child(i)->checkState();
            partial |= s == Qt::PartiallyChecked;
            checked += s == Qt::Checked;
        }
        Qt::CheckState state = Qt::PartiallyChecked;
        if (!partial && checked == parent->rowCount())
            state = Qt::Checked;
        else if (!partial && checked == 0)
            state = Qt::Unchecked;
        parent->setCheckState(state);
    }
}

void applyCheckRules(QStandardItem *item, bool byTristate)
{
    if (!item->isCheckable())
        return;
    const bool top
        = byTristate ? item->isAutoTristate() : item->whatsThis() == QLatin1String("ungroupItem");
    if (!top) {
        updateParentCheckState(item, byTristate);
        return;
    }
    // A partial state reflects mixed children, so pushing it down would wipe out their single
    // ticks.
    if (item->checkState() == Qt::PartiallyChecked)
        return;
    const Qt::CheckState s = item->checkState() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    setChildCheckState(item, s);
    item->setCheckState(s);
}

bool acceptGroupName(const QString &name, const char *emptyKey)
{
    if (name.isEmpty()) {
        notice(emptyKey);
        return false;
    }
    if (!isValidGroupName(name)) {
        notice("#IDS_NetGroup_NameInvalid_Tips");
        return false;
    }
    // The readers keep the name in their code page; what it cannot hold would arrive as "?".
    const QString refused = VXDeviceKit::charactersDevicesCannotHold(name);
    if (!refused.isEmpty()) {
        VXNotifier::toast(tr_("#IDS_AliasCodePage_Tips").arg(VXUIHelper::charactersForMessage(refused)), 3000, 12, -1, -1);
        return false;
    }
    return true;
}

// Qt shows a tool tip as rich text when it looks like markup, so tags within a name would vanish.
// Escaping shows them literally, and white-space:pre keeps the spaces and line breaks.
QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

} // namespace NetGroupsUi
