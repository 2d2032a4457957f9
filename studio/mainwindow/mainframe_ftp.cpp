#include "mainframe.h"

#include "ftpserverstart.h"
#include "ftpsettingdialog.h"
#include "mainwindowlogging.h"
#include "vxsettings.h"
#include "vxsiblinglibrary.h"
#include "vxtr.h"

#include <QDebug>
#include <QDir>
#include <QThread>

using VXText::tr_;

namespace {

struct FtpSettings {
    int port = 0;
    QString user;
    QString password;
    QString dir;
    bool operator==(const FtpSettings &o) const
    {
        return port == o.port && user == o.user && password == o.password && dir == o.dir;
    }
};

FtpSettings readFtpSettings()
{
    VXSettings *s = VXSettings::instance();
    const QString group = QStringLiteral("ftp");
    FtpSettings f;
    f.port = s->value(QStringLiteral("port"), group).toInt();
    f.user = s->value(QStringLiteral("user"), group).toString();
    f.password = s->value(QStringLiteral("password"), group).toString();
    f.dir = s->value(QStringLiteral("dir"), group).toString();
    return f;
}

} // namespace

void MainFrame::startPendingFtpServer()
{
    if (m_ftpPending)
        startFtpServer();
}

FtpServer *MainFrame::ftpServer()
{
    startPendingFtpServer();
    return m_ftpServer;
}

void MainFrame::startFtpServer()
{
    m_ftpPending = false;
    const FtpSettings f = readFtpSettings();
    if (!QDir(f.dir).exists() && !QDir().mkpath(f.dir)) {
        toast(QStringLiteral("FTP:") + tr_("#IDS_Create_Dir_Error")
                  + QStringLiteral(":") + f.dir,
              3000, 12, -1, -1);
        return;
    }
    if (f.user.isEmpty() || f.password.isEmpty()) {
        // An empty password would let anyone in who knows the user name (or none at all).
        qCWarning(lcMainWindow)
            << "MainFrame::startFtpServer... no FTP user or password, server not started";
        toast(QStringLiteral("FTP:") + tr_("#IDS_FTP_Password_Unreadable"),
              3000, 12, -1, -1);
        return;
    }
    stopFtpServer();
    QString error;
    static const auto start = reinterpret_cast<VXFtpServerStart>(
        vxSiblingLibraryFunction(QStringLiteral("libstudio_core_ftp.so"), VX_FTP_SERVER_START_SYMBOL, &error));
    auto *thread = new QThread(this);
    FtpServer *server = start ? start(f.dir, f.port, f.user, f.password, thread, &error) : nullptr;
    if (!server) {
        delete thread;
        qCWarning(lcMainWindow) << "MainFrame::startFtpServer... cannot listen on port" << f.port << error;
        // Says what to do: the menu path is built from the menu's own texts.
        toast(QStringLiteral("FTP: ") + tr_("#IDS_FTP_Listen_Error")
                  + QStringLiteral(" ") + QString::number(f.port) + QStringLiteral(": ")
                  + tr_("#IDS_FTP_Listen_Hint")
                        .arg(tr_("#IDS_Settings"),
                             tr_("#IDS_FTP_Settings")),
              5000, 12, -1, -1);
        return;
    }
    m_ftpThread = thread;
    m_ftpThread->setObjectName(QStringLiteral("FtpServer"));
    m_ftpServer = server;
    m_ftpThread->start(QThread::InheritPriority);
}

void MainFrame::stopFtpServer()
{
    if (!m_ftpThread)
        return;
    m_ftpThread->quit();
    // Never terminate: a thread killed inside a transfer leaves its sockets and files behind.
    if (!m_ftpThread->wait(3000)) {
        qCWarning(lcMainWindow)
            << "MainFrame::stopFtpServer... still stopping after 3000 ms, waiting";
        m_ftpThread->wait();
    }
    delete m_ftpThread;
    m_ftpThread = nullptr;
    m_ftpServer = nullptr;
}

void MainFrame::settingFtp()
{
    // A restart cuts running transfers: only a changed account, port or folder needs one,
    // or a server that is not running (a failed start is retried).
    startPendingFtpServer();
    if (FtpSettingDialog::editSettings(nullptr) || !m_ftpServer)
        startFtpServer();
}
