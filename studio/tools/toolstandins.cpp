#include "toolstandins.h"

#include "devicecardwidget.h"
#include "toolslogging.h"
#include "vxdevicekit.h"
#include "vxeditframes.h"
#include "vxi18nutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ToolNotThereDialog::ToolNotThereDialog(const QString &titleKey, QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QString::fromLatin1(metaObject()->className()));
    initLayout();
    setTitle(VXI18nUtil::translate(titleKey));
    auto *lay = new QVBoxLayout(contentWidget());
    auto *text = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    text->setObjectName(QStringLiteral("labNotThere"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    lay->addWidget(text);
    setFooterButtons(false, true, QString(), VXI18nUtil::translate(QStringLiteral("#IDS_Close")));
    resize(420, 220);
}


VXQuickSelectionToolDialog::VXQuickSelectionToolDialog(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_TOOL_QUICK1"), parent)
{
}

VXSyncDlg::VXSyncDlg(QWidget *parent)
    : ToolNotThereDialog(QStringLiteral("#ID_SYNC1"), parent)
{
}
