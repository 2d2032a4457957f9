/*
 * Builds the window's title strip, with logo, version text, update button, "more" menu and window
 * buttons, and carries out what the menu offers. The menu actions share one slot and are told
 * apart by object name, or by the property "Langs" for languages, so buildMenu and
 * OnMenuActionTriggered have to agree on these. A language choice runs through switchLanguage to a
 * restart, while a LanguageChange event rebuilds the menu in place. The update button stays hidden
 * until a background check, due 60 seconds after construction, reports result 1.
 */
#include "mainframetitle.h"

#include "aboutdlg.h"
#include "checkupdatedlg.h"
#include "mainframe.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxtrainingentry.h"
#include "vxuihelper.h"
#include "vxupdater.h"
#include "wmessagebox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using VXText::tr_;

// A parent of another class leaves m_mainFrame null; the busy and may-close checks in
// switchLanguage and showCheckUpdateDlg are then skipped. The widgets made without a parent get
// one when their layout takes them in.
MainFrameTitle::MainFrameTitle(QWidget *parent)
    : QWidget(parent)
    , m_mainFrame(qobject_cast<MainFrame *>(parent))
{
    setObjectName(QStringLiteral("MainFrameTitle"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("widgetTitle"));
    title->setFixedHeight(56);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(title);
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(24, 0, 0, 0);

    auto *logo = new QWidget;
    logo->setObjectName(QStringLiteral("widgetLogo"));
    logo->setMinimumWidth(400);
    auto *logoLay = new QHBoxLayout(logo);
    logoLay->setSpacing(3);
    logoLay->setContentsMargins(1, 1, 1, 1);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("labIcon"));
    icon->setFixedSize(32, 32);
    icon->setPixmap(QPixmap(QStringLiteral(":/res/icon/logo.svg")));
    icon->setScaledContents(true);
    auto *labTitle = new QLabel;
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labTitle->setStyleSheet(QStringLiteral("font-size:24px;"));
    QFont titleFont(VXUIHelper::defaultFontFamily(), 18, 75);
    labTitle->setFont(titleFont);
    m_labVersion = new QLabel(QStringLiteral("V2.03.006.4"));
    m_labVersion->setObjectName(QStringLiteral("labVersion"));
    m_labVersion->setFont(QFont(VXUIHelper::defaultFontFamily(), 11, 50));
    m_labVersion->setStyleSheet(QStringLiteral("padding-top:7px;"));
    logoLay->addWidget(icon);
    logoLay->addSpacing(10);
    logoLay->addWidget(labTitle);
    logoLay->addWidget(m_labVersion);
    logoLay->addStretch();
    row->addWidget(logo);
    row->addStretch();

    auto *more = new QWidget;
    more->setObjectName(QStringLiteral("widgetMenuMore"));
    auto *moreLay = new QGridLayout(more);
    moreLay->setHorizontalSpacing(16);
    moreLay->setVerticalSpacing(0);
    moreLay->setContentsMargins(0, 0, 12, 0);
    m_btnUpdate = new QToolButton;
    m_btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    m_btnMore = new QToolButton;
    m_btnMore->setObjectName(QStringLiteral("btnMenu_More"));
    for (QToolButton *b : {m_btnUpdate, m_btnMore}) {
        b->setFixedSize(24, 24);
        b->setProperty("HitTest", true);
    }
    moreLay->addWidget(m_btnUpdate, 0, 1);
    moreLay->addWidget(m_btnMore, 0, 2);
    row->addWidget(more);

    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("widgetMenu"));
    auto *menuLay = new QGridLayout(menu);
    menuLay->setHorizontalSpacing(16);
    menuLay->setVerticalSpacing(0);
    menuLay->setContentsMargins(0, 0, 24, 0);
    // addWidget advances the column after using it: Min goes to 1, Max to 2, Close to 3, which
    // leaves 4. The test for 4 therefore picks the close button and has to change when names are
    // added or reordered.
    int column = 1;
    for (const char *name : {"btnMenu_Min", "btnMenu_Max", "btnMenu_Close"}) {
        auto *b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(24, 24);
        b->setFocusPolicy(Qt::NoFocus);
        menuLay->addWidget(b, 0, column++);
        if (column == 4)
            m_btnClose = b;
    }
    row->addWidget(menu);

    m_btnMore->setStyleSheet(QStringLiteral(
        "QToolButton{border-style:none; border-radius:0px; background-color:transparent; "
        "background-image:url(:/res/images/infos.png);}QToolButton:hover{background-color:#333a41;}"));
    // Needs m_btnMore to exist, as buildMenu uses it unchecked.
    buildMenu();
    m_btnUpdate->setToolTip(tr_("#IDS_AppUpgradeTips"));
    m_btnUpdate->setStyleSheet(QStringLiteral(
        "QToolButton{border-style:none; border-radius:0px; background-color:transparent; "
        "background-image:url(:/res/images/upgrade.svg);}QToolButton:hover{background-color:#333a41;}"));
    connect(m_btnUpdate, &QToolButton::clicked, this, &MainFrameTitle::showCheckUpdateDlg);
    m_btnUpdate->hide();
    m_checkUpdateTimer = new QTimer(this);
    // One check per window: the timer does not repeat, and choosing the "Updater" entry before it
    // fires cancels it.
    m_checkUpdateTimer->setSingleShot(true);
    connect(m_checkUpdateTimer, &QTimer::timeout, this, &MainFrameTitle::silentUpdateCheck);
    m_checkUpdateTimer->start(60000);
}

QMenu *MainFrameTitle::moreMenu() const { return m_btnMore->menu(); }

// The texts are translated when the actions are made, so a new language needs a whole new menu.
// Pointers from moreMenu() do not outlive a rebuild.
void MainFrameTitle::buildMenu()
{
    // Deleted from the event loop, because one of the old menu's actions may still be running
    // further up the call stack.
    if (QMenu *old = m_btnMore->menu())
        old->deleteLater();
    auto *menu = new QMenu(m_btnMore);
    menu->setStyleSheet(QStringLiteral("font-size:14px;"));
    QMenu *lang = menu->addMenu(tr_("#IDS_Language"));
    lang->setObjectName(QStringLiteral("Language"));
    // The first part of an entry becomes the object name and later the argument of switchLanguage;
    // the second is the text shown.
    for (const auto &entry : VXConfig::languageList()) {
        QAction *a = lang->addAction(entry.second);
        a->setObjectName(entry.first);
        a->setCheckable(true);
        // Only the presence of the property is tested, so the 1 has no meaning of its own.
        a->setProperty("Langs", 1);
        connect(a, &QAction::triggered, this, &MainFrameTitle::OnMenuActionTriggered);
    }
    menu->addSeparator();
    // The name is what OnMenuActionTriggered compares; an entry whose name has no branch there
    // does nothing when chosen.
    const auto add = [&](const char *key, const char *name) {
        QAction *a = menu->addAction(tr_(key));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, &MainFrameTitle::OnMenuActionTriggered);
    };
    add("#IDS_CheckUpgrade", "Updater");
    add("#IDS_DownloadCenter", "Download");
    menu->addSeparator();
    // Read while the menu is built, so a changed setting shows at the next rebuild.
    if (VXSettings::instance()->value(QStringLiteral("openlogdir"), QStringLiteral("DEBUG")).toString()
        == QLatin1String("1"))
        add("#IDS_LogDirectory", "OpenLogDir");
    add("#IDS_UserManual", "Manual");
    add("#IDS_About", "About");
    m_btnMore->setPopupMode(QToolButton::InstantPopup);
    m_btnMore->setMenu(menu);
    // The button is a picture only.
    m_btnMore->setToolTip(tr_("#IDS_MoreMenu_Tips"));
    updateLanguageChecks();
}

// Ticks the language in use and disables it, so it cannot be chosen again.
void MainFrameTitle::updateLanguageChecks()
{
    QMenu *menu = m_btnMore->menu();
    QMenu *lang = menu ? menu->findChild<QMenu *>(QStringLiteral("Language")) : nullptr;
    if (!lang)
        return;
    const QString current = VXSettings::instance()->language();
    for (QAction *a : lang->actions()) {
        const bool isCurrent = a->objectName() == current;
        a->setChecked(isCurrent);
        a->setEnabled(!isCurrent);
    }
}

void MainFrameTitle::OnMenuActionTriggered()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString name = action->objectName();
    if (action->property("Langs").isValid()) {
        switchLanguage(name);
        // The click has already ticked the chosen entry by itself. After a cancelled switch this
        // takes the tick away again, because the marks are worked out anew from the settings.
        updateLanguageChecks();
    } else if (name == QLatin1String("Manual")) {
        // The file name is a translated text too, so each language can have its own manual.
        const QString path = QStringLiteral("%1/doc/%2").arg(VXConfig::resourcesDir(), tr_("#IDS_UserManual_File"));
        if (QFileInfo::exists(path))
            VXUIHelper::openLocalFile(path);
    } else if (name == QLatin1String("Updater")) {
        m_checkUpdateTimer->stop();
        showCheckUpdateDlg();
    } else if (name == QLatin1String("Download")) {
        VXUIHelper::openUrl(tr_("#IDS_DownloadCenter_URL"));
    } else if (name == QLatin1String("About")) {
        AboutDlg dlg;
        dlg.exec();
    } else if (name == QLatin1String("OpenLogDir")) {
        const QString dir = VXConfig::instance()->dataSubDir();
        if (QDir(dir).exists())
            VXUIHelper::openLocalFile(dir);
    }
}

// The conditions run from harmless to lasting: busy, may close, the user's consent, mayEndStudio
// and last applyLanguage. A refusal at any step stops the rest, so the language is not applied
// unless the studio may really end.
void MainFrameTitle::switchLanguage(const QString &language)
{
    if (m_mainFrame && m_mainFrame->isBusy()) {
        MainFrame::toast(tr_("#IDS_RUNNING_Tips"), 3000, 12, -1, -1);
        return;
    }
    if (m_mainFrame && !m_mainFrame->canClose())
        return;
    if (WMessageBox::showMessage(tr_("#IDS_ChangeLanguage"), tr_("#IDS_ChangeLanguage_Tips"), QString(), 350)
            == 1
        && VXTrainingEntry::mayEndStudio(VXTrainingEntry::StudioEnd::LanguageRestart, m_mainFrame)
        && VXSettings::instance()->applyLanguage(language)) {
        // The new studio starts once this one has let go of its port and its devices.
        MainFrame::requestRestart();
        // quit() only asks the event loop to end; this call still returns to
        // OnMenuActionTriggered.
        QCoreApplication::quit();
    }
}

// Serves both the update button and the menu entry, with the same busy and may-close checks as a
// language switch.
void MainFrameTitle::showCheckUpdateDlg()
{
    if (m_mainFrame && m_mainFrame->isBusy()) {
        MainFrame::toast(tr_("#IDS_RUNNING_Tips"), 3000, 12, -1, -1);
        return;
    }
    if (m_mainFrame && !m_mainFrame->canClose())
        return;
    CheckUpdateDlg dlg;
    dlg.exec();
}

// Shows nothing unless the result is 1; any other result leaves the button hidden.
void MainFrameTitle::silentUpdateCheck()
{
    auto *updater = new VXUpdater(this);
    connect(updater, &VXUpdater::checkForUpdateResult, this, [this, updater](int result) {
        if (result == 1) {
            m_btnUpdate->setProperty("enable", true);
            m_btnUpdate->show();
        }
        // Cut off first, so a second result cannot run this lambda again. The updater is still
        // emitting here and may not be deleted directly.
        updater->disconnect(this);
        updater->deleteLater();
    });
    // Started after the connection is made, so a result reported during the call is not missed.
    updater->checkForUpdate();
}

void MainFrameTitle::setButtonsEnabled(bool more, bool close)
{
    m_btnMore->setEnabled(more);
    if (m_btnClose)
        m_btnClose->setEnabled(close);
}

void MainFrameTitle::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        m_btnUpdate->setToolTip(tr_("#IDS_AppUpgradeTips"));
        buildMenu();
    }
    QWidget::changeEvent(e);
}
