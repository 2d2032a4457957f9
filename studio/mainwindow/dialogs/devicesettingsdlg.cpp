/*
 * Shows the device's settings as a column of navigation buttons beside a stack of property pages.
 * The constructor only builds the widgets; init() must follow with a connector, whose layout
 * entries become the buttons, and it ends by clicking the first one. A click leads to showPage(),
 * which builds a page on first use and finds it again by object name later. Cancel, Save and
 * closing the window all end in doSaveChangedCmds(), which works on the changes listed in the
 * command's journal and decides whether the dialog may finish.
 */
#include "devicesettingsdlg.h"

#include "devsettingspropertywidget.h"
#include "listingoptions.h"
#include "mainframe.h"
#include "mainwindowlogging.h"
#include "navbutton.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfig.h"
#include "vxdevicecontext.h"
#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxeditjournal.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"
#include "vxsavesequence.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxvisiontools.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QComboBox>
#include <QFontMetrics>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// The "common" folders of the camera's package: the tool catalogue's first, then the
// package root's.
// The camera's tool catalogue, which reads the package's layout and common pages.
QPointer<VXVisionTools> visionToolsOf(VXDeviceConnector *connector)
{
    // A null result covers both a missing connector and a connector without a resource, so callers
    // test only the returned pointer.
    if (!connector || !connector->deviceResource())
        return nullptr;
    return connector->deviceResource()->visionTools();
}
} // namespace

DeviceSettingsDlg::DeviceSettingsDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initUi();
}

DeviceSettingsDlg::~DeviceSettingsDlg()
{
    qCDebug(lcMainWindow) << "DeviceSettingsDlg::~DeviceSettingsDlg()...";
}

void DeviceSettingsDlg::initUi()
{
    initLayout();
    setObjectName(QStringLiteral("DeviceSettingsDlg"));
    setModal(true);
    setTitle(tr_("#IDS_DeviceSettings"));
    setFixedSize(1021, 694);
    setStyleSheet(QStringLiteral("font-size:14px;"));

    auto *outer = new QVBoxLayout(contentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("stackedWidget"));
    auto *pageSelect = new QWidget;
    pageSelect->setObjectName(QStringLiteral("pageSelect"));
    auto *pageWizard = new QWidget;
    pageWizard->setObjectName(QStringLiteral("pageWizard"));
    stack->addWidget(pageSelect);
    stack->addWidget(pageWizard);
    stack->setCurrentWidget(pageSelect);
    outer->addWidget(stack);

    // The navigation keeps a fixed 300 px; the stretch of 1 on the settings side gives it whatever
    // width is left.
    auto *selectLay = new QHBoxLayout(pageSelect);
    selectLay->setContentsMargins(0, 0, 0, 0);
    selectLay->setSpacing(0);
    m_nav = new ListingOptions;
    m_nav->setObjectName(QStringLiteral("navSettings"));
    m_nav->setLayoutMode(1);
    m_nav->setFixedWidth(300);
    m_nav->removeSpacers();
    m_nav->setContentsMargins(16, 16, 16, 16);
    m_nav->setSpacing(6);
    selectLay->addWidget(m_nav);

    auto *settings = new QWidget;
    settings->setObjectName(QStringLiteral("widgetSettings"));
    auto *settingsLay = new QVBoxLayout(settings);
    settingsLay->setContentsMargins(10, 10, 10, 10);
    settingsLay->setSpacing(8);
    // Starts empty. showPage() adds pages on demand and never takes one out.
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("widgetPropertys"));
    settingsLay->addWidget(m_pages, 1);
    auto *footer = new QHBoxLayout;
    m_tips = new QLabel(tr_("#IDS_DeviceSettings_Tips"));
    m_tips->setObjectName(QStringLiteral("labTips"));
    m_tips->setWordWrap(true);
    m_btnCancel = new QPushButton(tr_("#IDS_Cancel"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setStyleSheet(VXStyle::qssButton);
    m_btnSave = new QPushButton(tr_("#IDS_Save"));
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSave->setStyleSheet(VXStyle::qssPrimaryButton);
    for (QPushButton *b : {m_btnCancel, m_btnSave}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(100, 32);
    }
    footer->addWidget(m_tips, 1);
    footer->addWidget(m_btnCancel);
    footer->addWidget(m_btnSave);
    settingsLay->addLayout(footer);
    selectLay->addWidget(settings, 1);

    connect(m_btnCancel, &QPushButton::clicked, this, &DeviceSettingsDlg::on_btnCancel_clicked);
    connect(m_btnSave, &QPushButton::clicked, this, &DeviceSettingsDlg::on_btnSave_clicked);
}

bool DeviceSettingsDlg::loadUILayout(VXDeviceConnector *connector, const QString &name,
                                     QList<QMap<QString, QString>> &entries)
{
    QPointer<VXVisionTools> tools = visionToolsOf(connector);
    return tools && tools->loadUILayout(name, entries);
}

// Returns null when there is no catalogue or the file name is empty. The result needs an owner:
// init() deletes the one it gets, showPage() passes its own to the page.
_tagVXPropertyInfo *DeviceSettingsDlg::loadCommonPages(VXDeviceConnector *connector, const QString &file,
                                                       VXPropertyValue *values)
{
    // The catalogue keeps the name inside the package's "common" folder.
    QPointer<VXVisionTools> tools = visionToolsOf(connector);
    return tools && !file.isEmpty() ? tools->loadCommonPages(file, values) : nullptr;
}

// Meant to run once per dialog: buttons and the closing spacer are appended without removing
// earlier ones.
void DeviceSettingsDlg::init(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return;
    m_connector = connector;
    // A window of its own: the walk from its pages does not reach the opener's frame, so the
    // dialog holds the camera's context itself.
    auto *context = new VXDeviceContext(VXDeviceContext::Editor::Vision, this);
    context->setConnector(connector);
    // Has to happen before the first button is clicked at the end, because that click already
    // builds a page that looks for the context.
    VXPageDeviceLink::handTo(this, context);
    QList<QMap<QString, QString>> entries;
    // Without layout entries the dialog stays open with an empty navigation column.
    if (!loadUILayout(connector.data(), QStringLiteral("DeviceSettings"), entries) || entries.isEmpty())
        return;
    int added = 0;
    for (const QMap<QString, QString> &entry : qAsConst(entries)) {
        // The id becomes the key of the page and the text its caption, so an entry lacking either
        // is skipped. A missing "property" is caught just below: it gives an empty file name,
        // hence no page set.
        if (!entry.contains(QStringLiteral("id")) || !entry.contains(QStringLiteral("text")))
            continue;
        // A trial load, made only to learn whether the entry has pages and then deleted. The real
        // load waits for the first click, so entries that would open an empty page get no button.
        VXPropertyValue probe;
        _tagVXPropertyInfo *test = loadCommonPages(connector.data(), entry.value(QStringLiteral("property")), &probe);
        const bool usable = test && !test->pages.isEmpty();
        delete test;
        if (!usable)
            continue;
        auto *button = new NavButton;
        button->setFixedHeight(64);
        // The object name and the "propertyId" property carry the entry to OnSettingsClicked(),
        // which has nothing but the button to go by.
        button->setObjectName(entry.value(QStringLiteral("id")));
        button->setText(entry.value(QStringLiteral("text")));
        button->setProperty("propertyId", entry.value(QStringLiteral("property")));
        button->setStyleSheet(QStringLiteral("font-size:14px;"));
        // Icon 10 px in, text after it.
        button->setPaddingLeft(64);
        button->setShowLine(false);
        button->setShowIcon(true);
        // The picture spans 10 to 50 px, which leaves 14 px before the text at 64.
        button->setIconSize(QSize(40, 40));
        button->setIconSpace(10);
        // Each page its own picture: the settings topics' glyphs where one fits the page.
        const QString id = entry.value(QStringLiteral("id")).toLower();
        // The first match wins, and the id is already in lower case. An id "NetConfig" gives
        // "network" and so topic_network0.svg at rest and topic_network1.svg when hovered or
        // checked; an id with neither word falls back to the general list picture.
        const QString topic = id.contains(QLatin1String("net")) ? QStringLiteral("network")
            : id.contains(QLatin1String("image"))               ? QStringLiteral("imagesave")
                                                                : QString();
        const QString normal = topic.isEmpty()
            ? QStringLiteral(":/res/images/addtool_listitem.svg")
            : QStringLiteral(":/res/control/topic_") + topic + QStringLiteral("0.svg");
        const QString lit = topic.isEmpty()
            ? QStringLiteral(":/res/images/addtool_listitem_hover.svg")
            : QStringLiteral(":/res/control/topic_") + topic + QStringLiteral("1.svg");
        button->setIconNormal(QPixmap(normal));
        button->setIconHover(QPixmap(lit));
        button->setIconChecked(QPixmap(lit));
        button->setNormalBgColor(QColor(243, 245, 249));
        button->setHoverBgColor(QColor(12, 52, 132));
        button->setCheckedBgColor(QColor(12, 52, 132));
        button->setNormalTextColor(Qt::black);
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        connect(button, &QAbstractButton::clicked, this, &DeviceSettingsDlg::OnSettingsClicked);
        // Counts only the entries kept, so positions have no gaps: with the second of three
        // entries skipped, the buttons get 0 and 1.
        m_nav->addButton(button, added++);
    }
    // The expanding spacer takes the spare height and holds the buttons at the top.
    m_nav->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // A real click, so the first page is built and shown the same way as when the user picks it.
    if (added > 0)
        m_nav->buttons().first()->click();
}

void DeviceSettingsDlg::OnSettingsClicked()
{
    // sender() is set only while a signal is being delivered; called directly, this slot finds no
    // button and does nothing.
    auto *button = qobject_cast<NavButton *>(sender());
    if (!button)
        return;
    showPage(button->objectName(), button->property("propertyId").toString());
}

void DeviceSettingsDlg::showPage(const QString &name, const QString &file)
{
    // A page built earlier is reused with whatever its controls hold, and this works even after
    // the connector has gone. Only building a new page needs the connector.
    for (int i = 0; i < m_pages->count(); ++i) {
        auto *page = qobject_cast<DevSettingsPropertyWidget *>(m_pages->widget(i));
        if (page && page->objectName() == name) {
            m_pages->setCurrentWidget(page);
            return;
        }
    }
    if (!m_connector)
        return;
    auto *page = new DevSettingsPropertyWidget(this);
    page->setChangedTips(true);
    // The page listens to its own signals: an edit in a control comes back to the page's slots,
    // which turn it into a command for the device.
    connect(page, &VXPropertyWidget::valueChanged, page, &DevSettingsPropertyWidget::OnPropertyValueChanged);
    connect(page, &VXPropertyWidget::customChanged, page, &DevSettingsPropertyWidget::OnPropertyCustomChanged);
    page->setTabBarAutoHide(false);
    page->updateTabStyle();
    page->setObjectName(name);
    // Set before the properties are, because the page's value() and visibility checks consult the
    // command and would otherwise answer without the device.
    page->setDeviceCommand(m_connector->command());
    // If the load fails, the page is still added, empty, under its name; later clicks find it
    // there and do not load again.
    VXPropertyValue values;
    if (_tagVXPropertyInfo *info = loadCommonPages(m_connector.data(), file, &values))
        page->setProperty(info, values);
    // Must follow setProperty(), since it measures the combo boxes found in the page at this
    // moment.
    fitChoices(page);
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

// The page controls are only as wide as their shortest limit: a choice such as "Continuous"
// would run into the arrow. Each list is made wide enough for its longest entry.
void DeviceSettingsDlg::fitChoices(QWidget *page)
{
    for (QComboBox *combo : page->findChildren<QComboBox *>()) {
        // Polishing applies the style sheet first; without it the font measured below might not be
        // the one finally drawn.
        combo->ensurePolished();
        const QFontMetrics fm(combo->font());
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = qMax(longest, fm.horizontalAdvance(combo->itemText(i)));
        // A trial box 200 px wide is laid out by the style, and what its edit field does not get
        // is taken as arrow and frame. With a field of 170 px that is 30, so a longest entry of 90
        // px asks for 90 + 30 + 16 = 136 px.
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.rect = QRect(0, 0, 200, qMax(combo->height(), 28));
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const int chrome = opt.rect.width() - field.width();
        // Only ever widens: a larger minimum set before is kept.
        combo->setMinimumWidth(qMax(combo->minimumWidth(), longest + chrome + 16));
    }
}

// Saves the recorded changes when bSave is true and restores the former values when it is false.
// True means done or nothing to do. False means the connector or command is gone, or the user gave
// up, in which case reject() has already been called here.
bool DeviceSettingsDlg::doSaveChangedCmds(bool bSave)
{
    qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...start..." << bSave;
    if (!m_connector)
        return false;
    // Held in a QPointer because the message boxes below let events run, and the command can be
    // destroyed meanwhile. For the same reason each pass of the loop tests it again.
    QPointer<VXDeviceCommand> cmd = m_connector->command();
    if (!cmd || cmd->journal().changedCmds().isEmpty())
        return true;
    qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...1...";
    for (;;) {
        QString error;
        bool ok = false;
        if (bSave) {
            MainFrame::showWaitting(tr_("#IDS_SaveChangedCmds_ing"), QString());
            QString message;
            ok = cmd && cmd->saveSequence().saveChangedCmds(&message, false);
            // Closed before the message box opens, so that the wait window is not still up while
            // the user has to answer.
            MainFrame::closeWaitting();
            if (!message.isEmpty())
                WMessageBox::showPlainMessage(tr_("#IDS_Tips"), message, tr_("#IDS_MessageBox_OK"), 350);
            if (!ok)
                error = tr_("#IDS_SaveChangedCmds_Failed");
        } else {
            MainFrame::showWaitting(tr_("#IDS_RestoreChangedCmds_ing"), QString());
            QString message;
            ok = cmd && cmd->saveSequence().restoreChangedCmds(&message, false);
            if (!ok)
                error = tr_("#IDS_RestoreChangedCmds_Failed");
        }
        qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...2...";
        // Ends the wait window of the restore branch, and does so before the question about a
        // retry.
        MainFrame::closeWaitting();
        qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...3..." << ok << error;
        if (ok)
            break;
        // Answer 1 goes round the loop again; any other answer leaves it.
        if (WMessageBox::showMessage(tr_("#IDS_Tips"), error, tr_("#IDS_DeviceSettings_Restry|Exit"), 350) != 1) {
            // Left unsaved: the dialog ends rejected with the edits still recorded.
            qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...end... (exit)";
            reject();
            return false;
        }
        // Either object may have gone while the question was open, and then there is nothing to
        // retry on.
        if (!m_connector || !cmd)
            return false;
    }
    qCDebug(lcMainWindow) << "doSaveChangedCmds::Step...end...";
    return true;
}

void DeviceSettingsDlg::on_btnCancel_clicked()
{
    // Rejects only after a successful restore. When the user gave up, doSaveChangedCmds() has
    // rejected already.
    if (doSaveChangedCmds(false))
        reject();
}

void DeviceSettingsDlg::on_btnSave_clicked()
{
    if (doSaveChangedCmds(true))
        accept();
}

// Lets the window close at once when there is nothing recorded to lose. Otherwise the user is
// asked: answer 1 saves the changes, any other answer restores the former values, and the outcome
// of that step is returned.
bool DeviceSettingsDlg::onClose()
{
    qCDebug(lcMainWindow) << "DeviceSettingsDlg::onClose...start...";
    if (!m_connector)
        return true;
    QPointer<VXDeviceCommand> cmd = m_connector->command();
    if (!cmd || cmd->journal().changedCmds().isEmpty())
        return true;
    const int answer = WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_DeviceSettings_SaveTips"),
                                                tr_("#IDS_YES|NO"), 350);
    return doSaveChangedCmds(answer == 1);
}
