#include "quicksettingswidget.h"

#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "devicecardwidget.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxpageitem.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

const QString kPanelStyle = QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}");

// A tab's container: the panel style, a margin-free layout holding the page.
QWidget *container(QWidget *parent, const char *name, QWidget *page)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    box->setStyleSheet(kPanelStyle);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    page->setParent(box);
    v->addWidget(page);
    return box;
}
} // namespace

QuickSettingsWidget::QuickSettingsWidget(QWidget *parent)
    : IPluginWidget(parent)
{
    setObjectName(QStringLiteral("QuickSettingsWidget"));
    setStyleSheet(QStringLiteral(
        "QTabWidget:pane {border:none; background: #f0f0f0;}"
        "QTabBar::tab {background:none; color:#000000; border:none; border-top-left-radius:4px; "
        "border-top-right-radius:4px; padding:1px 2px 1px 2px; font-size:14px; min-width:100px; min-height:40px;}"
        "QTabBar::tab:hover {background: #f2f2f2;}"
        "QTabBar::tab:selected {background: #f0f0f0; font-weight:bold;}"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("widgetLeft"));
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(1);
    m_card = new DeviceCardWidget(left);
    m_card->setObjectName(QStringLiteral("widgetDeviceCard"));
    m_card->setFixedHeight(80);
    lv->addWidget(m_card);
    auto *image = new QWidget(left);
    image->setObjectName(QStringLiteral("widgetImage"));
    image->setStyleSheet(kPanelStyle);
    auto *iv = new QVBoxLayout(image);
    auto *note = new QLabel(tr_("#IDS_EditFrameNotThere"), image);
    note->setObjectName(QStringLiteral("labNotThere"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-size:14px; color:#595959;"));
    iv->addWidget(note);
    lv->addWidget(image, 1);
    h->addWidget(left, 1);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("widgetRight"));
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(24, 16, 24, 16);
    rv->setSpacing(16);
    m_tools = new BCodeToolsWidget(right);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    m_tools->setFixedHeight(64);
    rv->addWidget(m_tools);
    m_chooser = new QComboBox(right);
    m_chooser->setObjectName(QStringLiteral("comboConfigLib"));
    m_chooser->setFixedHeight(32);
    rv->addWidget(m_chooser);
    m_tabs = new QTabWidget(right);
    m_tabs->setObjectName(QStringLiteral("tabWidgetProperty"));
    rv->addWidget(m_tabs, 1);
    h->addWidget(right, 1);

    m_current = new ConfigLibPropertyWidget;
    m_currentBox = container(m_tabs, "widgetCurrentSettings", m_current);
    m_currentBox->hide();
    m_global = new CommandPropertyWidget;
    m_globalBox = container(m_tabs, "widgetGlobalSettings", m_global);

    connect(m_tools, &BCodeToolsWidget::OnSignalConfigLibStreamMode, this,
            &QuickSettingsWidget::OnSignalConfigLibStreamMode);
    connect(m_tools, &BCodeToolsWidget::OnSignalBtnDeviceLogClick, this,
            &QuickSettingsWidget::OnSignalBtnDeviceLogClick);
}

QuickSettingsWidget::~QuickSettingsWidget() { qDebug() << "QuickSettingsWidget::~QuickSettingsWidget"; }

bool QuickSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &)
{
    if (!connector)
        return false;
    if (connector == m_connector)
        return true;
    m_connector = connector;
    m_card->setConnector(connector);
    QPointer<VXDeviceCommand> command = connector->command();
    m_tools->init(command);
    m_chooser->clear();
    m_chooser->addItem(tr_("#IDS_CurrentSettings"), 255);
    if (command) {
        const QMap<int, QString> names = command->configLibNames();
        for (auto it = names.constBegin(); it != names.constEnd(); ++it)
            m_chooser->addItem(it.value(), it.key());
    }
    m_chooser->setVisible(m_chooser->count() > 1);
    m_current->initPages(command, 255);
    m_global->initPages(command, QStringLiteral("Page Global Settings.xml"));
    updatePropertyTabs();
    return true;
}

void QuickSettingsWidget::updatePropertyTabs()
{
    const int currentAt = m_tabs->indexOf(m_currentBox);
    if (!m_current->hasNonSymbologyItems()) {
        if (currentAt >= 0)
            m_tabs->removeTab(currentAt);
    } else if (currentAt < 0) {
        m_tabs->insertTab(0, m_currentBox, tr_("#IDS_CurrentSettings"));
        m_tabs->setCurrentIndex(0);
    }
    const int globalAt = m_tabs->indexOf(m_globalBox);
    if (!m_global->hasNonSymbologyItems()) {
        if (globalAt >= 0)
            m_tabs->removeTab(globalAt);
        else
            m_globalBox->hide();
    } else if (globalAt < 0) {
        m_tabs->addTab(m_globalBox, tr_("#IDS_GlobalSettings"));
    }
}

bool QuickSettingsWidget::close(const QVariant &)
{
    ++m_closes;
    return true;
}

void QuickSettingsWidget::refreshPages(const QVariant &value)
{
    if (!value.canConvert<VXPageItem>())
        return;
    const VXPageItem item = value.value<VXPageItem>();
    QWidget *box = nullptr;
    if (item.pageName == QLatin1String("Page Exposure Settings"))
        box = m_currentBox;
    else if (item.pageName == QLatin1String("Page Global Settings"))
        box = m_globalBox;
    const int at = box ? m_tabs->indexOf(box) : -1;
    if (at >= 0)
        m_tabs->setCurrentIndex(at);
}

void QuickSettingsWidget::setConfigLibName(int id, const QString &name)
{
    const int at = m_chooser->findData(id);
    if (at >= 0)
        m_chooser->setItemText(at, name);
    if (m_connector)
        m_connector->setConfigLibName(id, name);
}

void QuickSettingsWidget::OnSlotConfigLibStreamMode(bool bStream) { m_streamCalls.append(bStream); }
