/*
 * Wraps the FTP settings form in a modal dialog and tells the caller whether the server's own
 * settings changed. editSettings takes a snapshot of them before and after the dialog; in between,
 * onOk lets the form write its fields.
 */
#include "ftpsettingdialog.h"

#include "ftpsettingwidget.h"
#include "vxsettings.h"
#include "vxtr.h"

#include <QVBoxLayout>

using VXText::tr_;

namespace {

// What the running server was started from; the rest of the group only steers the monitor.
QVariantList serverSettings()
{
    VXSettings *s = VXSettings::instance();
    const QString group = QStringLiteral("ftp");
    QVariantList values;
    // The fixed key order lets two snapshots be compared entry by entry.
    for (const char *key : {"port", "user", "password", "dir"})
        values << s->value(QLatin1String(key), group);
    return values;
}

} // namespace

FtpSettingDialog::FtpSettingDialog(QWidget *parent)
    : WDialogEx(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    initUi();
}

void FtpSettingDialog::initUi()
{
    initLayout();
    setTitle(tr_("#IDS_FTP_Settings"));
    setFixedSize(450, 450);
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_widget = new FtpSettingWidget(this);
    lay->addWidget(m_widget);
    setFooterButtons(true, true, tr_("#IDS_OK"),
                     tr_("#IDS_Cancel"));
}

bool FtpSettingDialog::onOk()
{
    return m_widget->saveSettings();
}

bool FtpSettingDialog::editSettings(QWidget *parent)
{
    const QVariantList before = serverSettings();
    auto *dialog = new FtpSettingDialog(parent);
    dialog->exec();
    // The dialog may already be deleted here, so the answer comes from the stored values. Changing
    // port 21 to 2121 gives true, changing only the maximum count gives false.
    return serverSettings() != before;
}
