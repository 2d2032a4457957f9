#include "vxsearchcmd.h"

#include "readerpageslogging.h"
#include "vxcontrolcreator.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconfigs.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxdevicepages.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxtr.h"

#include <QCursor>
#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using VXText::tr_;

VXSearchCmd::VXSearchCmd(QWidget *parent)
    : WPopupWidget(parent)
{
    setObjectName(QStringLiteral("VXSearchCmd"));
    setAttribute(Qt::WA_StyledBackground, true);
    setContentsMargins(1, 1, 1, 1);
    setStyleSheet(QStringLiteral(".VXSearchCmd{border:1px solid #B6B6B6;border-radius:2px;}"));
    setFixedSize(380, 400);
    setTitleBarVisible(false);
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    m_edit = new QLineEdit(contentWidget());
    m_edit->setObjectName(QStringLiteral("lineSearch"));
    m_edit->setFixedHeight(30);
    m_edit->setStyleSheet(QStringLiteral("font-size:14px;"));
    m_edit->setPlaceholderText(tr_("#IDS_Device_Searsh"));
    v->addWidget(m_edit);
    m_list = new QListWidget(contentWidget());
    m_list->setObjectName(QStringLiteral("listResults"));
    m_list->setStyleSheet(QStringLiteral("QListWidget::item:selected{color:#FFFFFF;background:#0c3484;}"
                                         "QListWidget::item:hover{padding:3px;background:none;color:#0c3484;}"));
    v->addWidget(m_list);
    connect(m_edit, &QLineEdit::textChanged, this, &VXSearchCmd::onSearchTextChanged);
    // Activation is a double click or Return in the list; Return in the field opens the
    // highlighted hit, the first when none is.
    connect(m_list, &QListWidget::itemActivated, this, &VXSearchCmd::openHit);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        openHit(m_list->currentItem() ? m_list->currentItem() : m_list->item(0));
    });
    m_edit->setFocus();
}

VXSearchCmd::~VXSearchCmd()
{
    qCDebug(lcReaderPages) << "VXSearchCmd::~VXSearchCmd";
}

void VXSearchCmd::showForCommand(QPointer<VXDeviceCommand> command)
{
    setCommand(command);
    popupAt(QCursor::pos());
    m_edit->setFocus();
}

const QSet<QString> &VXSearchCmd::hiddenCmds() const
{
    // Items and groups the page files mark as never shown (a symbology kept out of the
    // tiles), read once per popup.
    if (m_hiddenRead || !m_command)
        return m_hidden;
    m_hiddenRead = true;
    if (!m_scope.hiddenItems)
        return m_hidden;
    QSet<QString> files{QStringLiteral("1D.xml"), QStringLiteral("2D.xml"), QStringLiteral("OCR.xml"),
                        QStringLiteral("Postal.xml")};
    for (const VXPageItem &entry : qAsConst(m_command->pages().pageItems()))
        files.insert(entry.pageName + QStringLiteral(".xml"));
    for (const QString &file : qAsConst(files)) {
        _tagVXPropertyInfo *info = m_command->pages().readBarcodePageSet(file, QString());
        if (!info)
            continue;
        for (const _tagVXPropertyPage *page : qAsConst(info->pages))
            for (const _tagVXPropertyGroup *group : qAsConst(page->groups))
                for (const _tagVXPropertyItem *item : qAsConst(group->items))
                    if (!group->visible || !item->visible)
                        m_hidden.insert(item->id);
        delete info;
    }
    return m_hidden;
}

bool VXSearchCmd::isShownNow(const VXPageItem &entry) const
{
    // The index holds every item of the device's pages; one whose kind of control the studio
    // cannot make, or whose show rules the values in use do not meet (the serial settings on
    // a TCP interface), has no row to jump to.
    if (!m_command || !VXControlCreator::instance()->contains(entry.controlType))
        return false;
    // A label shows a value; there is nothing to set at it.
    if (entry.controlType == QLatin1String("Label") || hiddenCmds().contains(entry.cmd))
        return false;
    const QString &cmd = entry.cmd;
    const QMap<QString, _tagVXPropertyTriggers> &rules =
        (m_scope.rules ? *m_scope.rules : VXDeviceConfigs::instance()->family(false)).triggerSets();
    const auto rule = rules.constFind(cmd);
    if (rule == rules.constEnd() || rule->isEmpty())
        return true;
    QMap<QString, QVariant> values;
    const QVariantMap edited = m_command->journal().getEditedValues(rule->links);
    for (auto it = edited.constBegin(); it != edited.constEnd(); ++it)
        values.insert(it.key(), it.value());
    return evaluateTriggers(rule->conditions, values);
}

void VXSearchCmd::onSearchTextChanged(const QString &text)
{
    m_list->clear();
    const QString needle = text.trimmed();
    if (!m_command || needle.isEmpty())
        return;
    // The index is keyed by command name, so hits come in command order.
    for (const VXPageItem &entry : qAsConst(m_command->pages().pageItems())) {
        if (!entry.displayName.contains(needle, Qt::CaseInsensitive)
            && !entry.cmd.contains(needle, Qt::CaseInsensitive))
            continue;
        if (!isShownNow(entry))
            continue;
        // An item without a display name shows its command alone.
        const QString text =
            entry.displayName.isEmpty() ? entry.cmd : entry.displayName + QLatin1Char('_') + entry.cmd;
        auto *row = new QListWidgetItem(text, m_list);
        // Page texts may carry markup: the tool tip shows them literally.
        row->setToolTip(row->text().toHtmlEscaped());
        row->setData(Qt::UserRole, QVariant::fromValue(entry));
    }
}

void VXSearchCmd::openHit(QListWidgetItem *item)
{
    if (!m_command || !item)
        return;
    const VXPageItem entry = item->data(Qt::UserRole).value<VXPageItem>();
    // The page the hit opens replaces the one shown: a value typed there is settled first.
    m_command->edits().settleEdits();
    if (!m_command)
        return;
    // A page that reads its hits its own way locates them itself; else the frame that opened
    // the search shows the hit.
    if (m_locator)
        m_locator(entry);
    else if (const VXDeviceContext *context = VXDeviceContext::of(this))
        context->locateSetting(entry);
    close();
}
