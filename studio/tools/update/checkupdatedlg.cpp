/*
 * Runs a whole update from one dialog: the constructor builds the widgets, connects the updater's
 * signals and starts the check, and the rest is driven by those signals. A found package is
 * downloaded without a further click, progress moves the bar, and a finished download reveals the
 * restart button. That button first asks whether the studio may end and only then starts the
 * installer. Each stage reports through the same status label.
 */
#include "checkupdatedlg.h"

#include "vxtrainingentry.h"

#include "toolslogging.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxupdater.h"
#include "wmessagebox.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

CheckUpdateDlg::CheckUpdateDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("CheckUpdateDlg"));
    initLayout();
    setFixedSize(480, 190);
    setTitle(tr_("#IDS_CheckUpgrade"));
    setStyleSheet(QStringLiteral("font-size:14px;"));
    m_updater = new VXUpdater(this);
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(20, 10, 20, 20);
    v->setSpacing(20);
    v->setAlignment(Qt::AlignTop);
    m_status = new QLabel(tr_("#IDS_UpgradeChecking"), contentWidget());
    m_status->setObjectName(QStringLiteral("labStatus"));
    // The label later shows a version from the server's reply and write error text, so any markup
    // in them must appear as plain characters.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFixedHeight(30);
    m_status->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold;"));
    m_bar = new QProgressBar(contentWidget());
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setFixedHeight(20);
    m_bar->setRange(0, 100);
    m_bar->hide();
    v->addWidget(m_status);
    v->addWidget(m_bar);
    v->addStretch(1);
    auto *buttons = new QWidget(contentWidget());
    buttons->setFixedHeight(32);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_handOver = new QPushButton(tr_("#IDS_RebootToUpgrade"), buttons);
    m_handOver->setObjectName(QStringLiteral("IDD_OK"));
    m_handOver->setFixedHeight(32);
    QFont bold = m_handOver->font();
    bold.setBold(true);
    // Measured in bold so that the caption fits when drawn that way, with 34 pixels added around
    // it.
    m_handOver->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(m_handOver->text()) + 10 + 24);
    m_handOver->setStyleSheet(VXStyle::qssPrimaryButton);
    m_handOver->hide();
    m_close = new QPushButton(tr_("#IDS_Close"), buttons);
    m_close->setObjectName(QStringLiteral("IDD_CLOSE"));
    m_close->setFixedSize(80, 32);
    m_close->setStyleSheet(VXStyle::qssButton);
    row->addWidget(m_handOver);
    row->addWidget(m_close);
    v->addWidget(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_handOver, &QPushButton::clicked, this, [this] {
        // The restart ends this studio at once: a run it watches is left to the server unseen.
        const auto how = VXTrainingEntry::StudioEnd::UpdateRestart;
        // A set m_runningWork supplies the run's name for the question; otherwise the overload
        // without a name is used. A refusal leaves the dialog open and the package ready for
        // another click.
        if (!(m_runningWork ? VXTrainingEntry::mayEndStudio(how, m_runningWork(), TrainDetailDialog::RunPhase::OnServer, this)
                            : VXTrainingEntry::mayEndStudio(how, this)))
            return;
        // False means that the updater was not started, so the studio keeps running and the user
        // is told.
        if (!m_updater->startInstaller())
            WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_AppUpgrade_Failed"), tr_("#IDS_OK") + QLatin1Char('|'), 350);
    });
    connect(m_updater, &VXUpdater::checkForUpdateResult, this, &CheckUpdateDlg::OnCheckForUpdateResult);
    connect(m_updater, &VXUpdater::downloadProgressChanged, this, &CheckUpdateDlg::OnDownloadProgressChanged);
    connect(m_updater, &VXUpdater::downloadFinished, this, &CheckUpdateDlg::OnDownloadFinished);
    // Comes last, because the handlers for its results use the widgets and connections made above.
    m_updater->checkForUpdate();
}

CheckUpdateDlg::~CheckUpdateDlg()
{
    qCDebug(lcTools) << "CheckUpdateDlg::~CheckUpdateDlg()...";
}

// Takes 1 for an offered package and 0 for none; the negative results, cancelled or failed, share
// the failure text.
void CheckUpdateDlg::OnCheckForUpdateResult(int result)
{
    if (result == 1) {
        m_close->setText(tr_("#IDS_Cancel"));
        m_updater->downloadInstaller();
    } else if (result == 0) {
        m_close->setText(tr_("#IDS_OK"));
        m_status->setText(tr_("#IDS_AlreadyLatestVersion"));
    } else {
        m_status->setText(tr_("#IDS_UpgradeChecking_Failed"));
    }
}

void CheckUpdateDlg::OnDownloadProgressChanged(int percentage)
{
    m_status->setText(tr_("#IDS_LatestVersionDownloading"));
    // At 49 the bar's text keeps its colour and from 50 on it is white; nothing sets it back.
    if (percentage >= 50) {
        QPalette p = m_bar->palette();
        p.setColor(QPalette::All, QPalette::Text, Qt::white);
        m_bar->setPalette(p);
    }
    m_bar->setValue(percentage);
    // isHidden() tests the bar's own hide() from the constructor, whereas isVisible() would also
    // be false while the dialog itself isn't on screen.
    if (m_bar->isHidden())
        m_bar->show();
}

// Despite the parameter's name, 1 is success. For other values a write error is preferred to the
// general failure text, since it tells the user what went wrong on disk.
void CheckUpdateDlg::OnDownloadFinished(int error)
{
    if (error == 1) {
        m_handOver->show();
        m_status->setText(tr_("#IDS_UpdatePkgDownload_Success_Version").arg(m_updater->updateInfo().displayVersion()));
    } else if (!m_updater->writeError().isEmpty()) {
        m_status->setText(tr_("#IDS_File_Write_Fail").arg(m_updater->writeError()));
    } else {
        m_status->setText(tr_("#IDS_UpdatePkgDownload_Failed"));
    }
}
