#include "sendcmddlg.h"

#include "vxi18nutil.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

SendCmdDlg::SendCmdDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("SendCmdDlg"));
    setModal(true);
    setTitle(VXI18nUtil::translate(QStringLiteral("#IDS_CmdInteraction")));
    auto *lay = new QVBoxLayout(contentWidget());
    auto *text = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    text->setAlignment(Qt::AlignCenter);
    lay->addWidget(text);
    setFooterButtons(false, true, QString(), VXI18nUtil::translate(QStringLiteral("#IDS_Close")));
    resize(420, 220);
}

void SendCmdDlg::noteSentCommand(const QString &command)
{
    if (command.toUpper().contains(QLatin1String("REBOOT")))
        qApp->setProperty("SendRebootCmd", 1);
}
