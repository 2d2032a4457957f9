/*
 * Builds a scrolling form from the entries of an XML file, choosing each row's widget by the
 * entry's type text. The constructor reads the file and creates the rows once, so an override path
 * has to be set before the dialog is constructed. The rows are kept in display order, and
 * confirming walks them twice, first to validate and then to save.
 */
#include "vxloaclsettingdlg.h"

#include "toolslogging.h"
#include "vxconfig.h"
#include "vxlocalcheckbox.h"
#include "vxlocalcombobox.h"
#include "vxlocalfileselect.h"
#include "vxlocalgroupitem.h"
#include "vxlocallineedit.h"
#include "vxtr.h"
#include "wmessagebox.h"

#include <QDebug>
#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
QString &fileOverride()
{
    // Shared by the whole process: an override stays in force for later dialogs until it is
    // replaced.
    static QString path;
    return path;
}
} // namespace

void VXLoaclSettingDlg::setFileOverride(const QString &path)
{
    fileOverride() = path;
}

QString VXLoaclSettingDlg::filePath()
{
    // An empty override counts as none, so setting an empty path brings the default back.
    return fileOverride().isEmpty() ? VXConfig::localSettingDir() + QStringLiteral("/localsetting.xml") : fileOverride();
}

VXLoaclSettingDlg::VXLoaclSettingDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("VXLoaclSettingDlg"));
    initLayout();
    // The dialog deletes itself on closing, so create it with new and don't use the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    initUi();
}

void VXLoaclSettingDlg::loadControls()
{
    m_infos = VXLocalCtrlInfo::load(filePath());
}

void VXLoaclSettingDlg::initUi()
{
    loadControls();
    setTitle(tr_("#IDS_Local_Settings"));
    setMinimumSize(500, 600);
    setStyleSheet(QStringLiteral("font-size:14px;"));
    auto *outer = new QVBoxLayout(contentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(contentWidget());
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("rows"));
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(6, 0, 6, 0);
    v->setSpacing(0);
    for (const VXLocalCtrlInfo &info : qAsConst(m_infos)) {
        VXLocalCtrlBase *row = nullptr;
        if (info.Type == QLatin1String("PathSelect"))
            row = new VXLocalFileSelect(info, content);
        else if (info.Type == QLatin1String("ComboBox"))
            row = new VXLocalComboBox(info, content);
        else if (info.Type == QLatin1String("LineEdit"))
            row = new VXLocalLineEdit(info, content);
        else if (info.Type == QLatin1String("CheckBox"))
            row = new VXLocalCheckBox(info, content);
        else if (info.Type == QLatin1String("GroupItem"))
            row = new VXLocalGroupItem(info, content);
        // An entry of any other type gets no row, so m_rows can be shorter than m_infos; don't
        // pair them by index.
        if (!row)
            continue;
        v->addWidget(row);
        m_rows.append(row);
    }
    v->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    setFooterButtons(true, true, tr_("#IDS_OK"), tr_("#IDS_Cancel"));
}

bool VXLoaclSettingDlg::onOk()
{
    // Every row is checked before the first is saved: if the third is invalid, the first two stay
    // unsaved too. Only the first reason found is shown.
    for (VXLocalCtrlBase *row : qAsConst(m_rows)) {
        const QString reason = row->invalidReason();
        if (!reason.isEmpty()) {
            WMessageBox::showPlainMessage(tr_("#IDS_Tips"), reason, tr_("#IDS_OK") + QLatin1Char('|'), 350);
            return false;
        }
    }
    for (VXLocalCtrlBase *row : qAsConst(m_rows))
        row->saveValue();
    qCInfo(lcTools) << "local settings written," << m_rows.size() << "rows";
    return true;
}
