/*
 * Provides the statistics mode screen: a tool bar above a grid with one card per chosen reader.
 * Entering rebuilds both from the device list carried in the parameter, and closing stops the
 * cards. The lock flag is read at construction and changed only by the lock and unlock slots,
 * which also pass it to the password helper. Leaving for the home page, opening local settings and
 * unlocking go through the same password check, which the cards call for their own buttons too.
 */
#include "statisticseditframe.h"

#include "passwordchangewidget.h"
#include "passwordvalidationwidget.h"
#include "statisticsdeviceslst.h"
#include "statisticseditwidget.h"
#include "statisticspassword.h"
#include "toolbuttonex.h"
#include "toolslogging.h"
#include "vxeditframes.h"
#include "vxhostwindow.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using VXText::tr_;

void registerStatisticsEditFrame()
{
    // The device list travels inside a QVariant and is unpacked again on entering, so its type is
    // registered together with the frame.
    qRegisterMetaType<StatisticsDevicesLst>("StatisticsDevicesLst");
    VXEditFrames::registerFrame<StatisticsEditFrame>({ DeviceEditMode_Statistics });
}

// Builds only the fixed shell. The tool buttons and the cards come with enter, so the lock and
// unlock buttons must not be used before it has run.
StatisticsEditFrame::StatisticsEditFrame(QWidget *parent)
    : IPluginWidget(parent)
    , m_locked(StatisticsPassword::isLocked())
{
    setObjectName(QStringLiteral("StatisticsEditFrame"));
    resize(1230, 694);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#StatisticsEditFrame{background-color:rgb(217, 217, 217);}"));
    auto *v = new QVBoxLayout(this);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setSpacing(1);
    v->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget_4"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(52);
    strip->setStyleSheet(QStringLiteral("#widget_4{background-color:rgb(240, 240, 240); border-radius:3px;}"));
    auto *h = new QHBoxLayout(strip);
    h->setObjectName(QStringLiteral("horizontalLayout_6"));
    h->setSpacing(6);
    h->setContentsMargins(0, 0, 0, 0);
    m_toolStack = new QStackedWidget(strip);
    m_toolStack->setObjectName(QStringLiteral("stackToolbar"));
    h->addWidget(m_toolStack);
    v->addWidget(strip);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("widget"));
    v->addWidget(m_content, 1);
    m_toolbar = new QWidget(m_toolStack);
    m_toolLayout = new QHBoxLayout(m_toolbar);
    m_toolLayout->setContentsMargins(24, 0, 24, 0);
    m_toolLayout->setSpacing(16);
    m_toolStack->addWidget(m_toolbar);
}

StatisticsEditFrame::~StatisticsEditFrame() = default;

QString StatisticsEditFrame::passwordHash(const QString &text)
{
    return StatisticsPassword::hash(text);
}

// Finds the smallest square grid that holds the count: 4 readers give 2 columns, 5 give 3. A count
// of zero still gives 1, so the column number is never zero.
int StatisticsEditFrame::columnsFor(int count)
{
    int n = 1;
    while (n * n < count)
        ++n;
    return n;
}

// Passes at once while unlocked; while locked it blocks in a modal dialog, and cancelling that
// counts as refusal.
bool StatisticsEditFrame::checkPassword()
{
    if (!m_locked)
        return true;
    PasswordValidationWidget dlg;
    return dlg.exec() == QDialog::Accepted;
}

void StatisticsEditFrame::buildToolBar()
{
    VXUIHelper::clearLayoutWidget(m_toolLayout);
    // The button group is a child of the tool bar, not an item of its layout, so clearing the
    // layout does not reach it. Without this, another group would stay behind on each entry.
    if (auto *old = m_toolbar->findChild<QButtonGroup *>())
        delete old;
    auto *group = new QButtonGroup(m_toolbar);
    const QString settings = QStringLiteral(":/res/images/settings.png");
    const QString settingsOn = QStringLiteral(":/res/images/settings_checked.png");
    // One row per button, in display order. The object names matter beyond styling: the loop below
    // picks out special buttons by them, and the shared click slot recognises the home button by
    // its name.
    const struct
    {
        const char *name, *key;
        QString normal, active;
        void (StatisticsEditFrame::*slot)();
    } rows[] = {
        { "Id_Btn_MainPage", "#IDS_MainPage", QStringLiteral(":/res/images/home.png"),
          QStringLiteral(":/res/images/home_checked.png"), &StatisticsEditFrame::OnToolBarBtnClicked },
        { "Id_Btn_Settings", "#IDS_Settings", settings, settingsOn, &StatisticsEditFrame::OnToolBarBtnClicked },
        { "Id_Btn_Statistics", "#ID_STATISTICS", QStringLiteral(":/res/images/statistics.png"),
          QStringLiteral(":/res/images/statistics_checked.png"), &StatisticsEditFrame::OnToolBarBtnClicked },
        { "ID_Btn_PwdEdt", "#ID_PWD_EDT", settings, settingsOn, &StatisticsEditFrame::OnToolBarBtnClickedPwdEdt },
        { "ID_Btn_Lock", "#ID_LOCK", settings, settingsOn, &StatisticsEditFrame::OnToolBarBtnClickedLock },
        { "ID_Btn_UnLock", "#ID_UNLOCK", settings, settingsOn, &StatisticsEditFrame::OnToolBarBtnClickedUnLock },
    };
    for (const auto &r : rows) {
        ToolButtonEx *b = VXUIHelper::createIconToolButton(QLatin1String(r.name), tr_(r.key), r.normal, r.active);
        b->setParent(m_toolbar);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_toolLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, r.slot);
        const QString name = QLatin1String(r.name);
        if (name == QLatin1String("Id_Btn_Settings")) {
            auto *menu = new QMenu(b);
            menu->setStyleSheet(QStringLiteral("font-size:14px;"));
            QAction *local = menu->addAction(tr_("#IDS_Local_Settings"));
            local->setObjectName(QStringLiteral("menu_local_setting"));
            connect(local, &QAction::triggered, this, &StatisticsEditFrame::OnMenuActionTriggered_localSetting);
            b->setMenu(menu);
            b->setPopupMode(QToolButton::InstantPopup);
        } else if (name == QLatin1String("Id_Btn_Statistics")) {
            b->setCheckable(true);
            // This is the only member of an exclusive group, so clicking it cannot uncheck it and
            // it keeps marking the current page.
            group->addButton(b);
            b->setChecked(true);
        } else if (name == QLatin1String("ID_Btn_Lock")) {
            m_lockButton = b;
        } else if (name == QLatin1String("ID_Btn_UnLock")) {
            m_unlockButton = b;
        }
    }
    m_toolLayout->addStretch(1);
    // Exactly one of the two lock buttons is visible, matching the flag; the lock and unlock slots
    // keep it so.
    m_unlockButton->setVisible(m_locked);
    m_lockButton->setVisible(!m_locked);
}

bool StatisticsEditFrame::enter(const QVariant &param)
{
    setStyleSheet(QStringLiteral("#StatisticsEditFrame{background-color:rgb(240, 240, 240); font-size:14px;}"));
    buildToolBar();
    const StatisticsDevicesLst devices = param.value<StatisticsDevicesLst>();
    m_columns = columnsFor(devices.size());
    // Deleting the cards of an earlier entry runs their shutdown, which saves their counters and
    // ends their jobs before new cards open connections.
    qDeleteAll(m_cards);
    m_cards.clear();
    // A widget accepts no second layout while it has one, so the old grid must be gone before the
    // new one is created.
    delete m_content->layout();
    auto *grid = new QGridLayout(m_content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0, col = 0;
    for (const auto &d : devices) {
        auto *card = new StatisticsEditWidget(d.first, d.second, m_content);
        grid->addWidget(card, row, col);
        m_cards.append(card);
        // Filling goes row by row: 5 readers in 3 columns take (0,0) to (0,2), then (1,0) and
        // (1,1).
        if (++col == m_columns) {
            col = 0;
            ++row;
        }
    }
    qCInfo(lcTools) << "statistics mode with" << devices.size() << "readers";
    return true;
}

bool StatisticsEditFrame::close(const QVariant &)
{
    for (StatisticsEditWidget *card : qAsConst(m_cards))
        card->stop();
    return true;
}

void StatisticsEditFrame::OnToolBarBtnClicked()
{
    // Three buttons share this slot, and only the home button acts here; a direct call without a
    // sender does nothing.
    if (!sender() || sender()->objectName() != QLatin1String("Id_Btn_MainPage"))
        return;
    // The password comes first, so canLeave is not asked when it is refused. The cards are stopped
    // before the home page appears.
    if (!checkPassword() || !canLeave())
        return;
    close(QVariant());
    VXAppVerbs::verbs().showHomePage();
}

void StatisticsEditFrame::OnMenuActionTriggered_localSetting()
{
    if (!checkPassword())
        return;
    VXAppVerbs::verbs().openLocalSettings();
}

void StatisticsEditFrame::OnToolBarBtnClickedPwdEdt()
{
    // The lock is not consulted here because the dialog itself demands the old password.
    PasswordChangeWidget dlg;
    dlg.exec();
}

// Locking needs no password, unlike unlocking.
void StatisticsEditFrame::OnToolBarBtnClickedLock()
{
    m_locked = true;
    StatisticsPassword::setLocked(true);
    m_unlockButton->show();
    m_lockButton->hide();
}

void StatisticsEditFrame::OnToolBarBtnClickedUnLock()
{
    // The flag is still set at this point, so the check really asks; a refusal leaves flag and
    // buttons as they were.
    if (!checkPassword())
        return;
    m_locked = false;
    StatisticsPassword::setLocked(false);
    m_unlockButton->hide();
    m_lockButton->show();
}
