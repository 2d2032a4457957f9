/*
 * Shows a reader's advanced settings as topic buttons on the left and a stack of command pages on
 * the right. Init with a connector binds the card and the tools, reads the "AdvancedSettings"
 * layout, gives a button to the topics whose page set loads with at least one page, and opens the
 * first. TopicPageStack gets makePage as its page factory, so pages are built in one place and
 * their value changes come back here. The set loaded while checking the first topic is handed to
 * its page through m_probed. A change of IPPOPM leaves as the stream-mode signal that the edit
 * frame listens to.
 */
#include "advancedsettingswidget.h"

#include "barcodelogging.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "devicecardwidget.h"
#include "listingoptions.h"
#include "toolbuttonex.h"
#include "topicpagestack.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconnector.h"
#include "vxdevicepages.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kGreyPanel = QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}");
const QString kTopicStyle = QStringLiteral(
    "ToolButtonEx{border:1px solid #d9d9d9; border-radius:4px; padding:5px; padding-left:24px; padding-right:24px; "
    "font-size:14px; background:#f9f9f9; color:#595959;}QToolButton::menu-button {border: 0px solid gray;width: 16px; }"
    "ToolButtonEx:hover{background:#e7ecf5; border:1px solid #8397bf; color:#0c3484;}"
    // The selected topic stays the solid one, hovered or not: hover only tints.
    "ToolButtonEx:checked,ToolButtonEx:checked:hover{background:#0C3484; border:1px solid #0C3484; color:#ffffff;}");

} // namespace

// Carries the first topic's set and values from the check in init to makePage. It owns the set
// until makePage releases it, and init drops what is left after openFirst, so it does not outlive
// that call.
struct AdvancedSettingsWidget::ProbedTopic
{
    QString pageFile;
    std::unique_ptr<_tagVXPropertyInfo> set;
    VXPropertyValue values;
};

AdvancedSettingsWidget::AdvancedSettingsWidget(QWidget *parent)
    : IPluginWidget(parent)
{
    setObjectName(QStringLiteral("AdvancedSettingsWidget"));
    buildForm();
    // The tools' signals are passed on under this widget's own names, so the frame connects to
    // this widget and need not reach into it.
    connect(m_tools, &BCodeToolsWidget::OnSignalConfigLibStreamMode, this,
            [this](bool stream) { emit OnSignalConfigLibStreamMode(stream); });
    connect(m_tools, &BCodeToolsWidget::OnSignalBtnDeviceLogClick, this,
            &AdvancedSettingsWidget::OnSignalBtnDeviceLogClick);
}

AdvancedSettingsWidget::~AdvancedSettingsWidget()
{
    qCDebug(lcBarcode) << "AdvancedSettingsWidget::~AdvancedSettingsWidget...";
    // Takes the card, buttons, tools and stacked pages down now, while members such as m_topics
    // still exist. Left to the QWidget base class, the form would be deleted after the members
    // were gone.
    delete m_form;
}

void AdvancedSettingsWidget::buildForm()
{
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("AdvancedSettingsWidgetForm"));
    m_form->setWindowTitle(QStringLiteral("Form"));
    resize(960, 672);
    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_5"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_form);
    auto *formLay = new QVBoxLayout(m_form);
    formLay->setSpacing(0);
    formLay->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(m_form);
    panel->setObjectName(QStringLiteral("widgetPanel"));
    formLay->addWidget(panel);
    auto *row = new QHBoxLayout(panel);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    auto *left = new QWidget(panel);
    left->setObjectName(QStringLiteral("widgetLeft"));
    left->setFixedWidth(280);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setObjectName(QStringLiteral("verticalLayout_7"));
    leftLay->setSpacing(1);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_card = new DeviceCardWidget(left);
    m_card->setObjectName(QStringLiteral("widgetDeviceCard"));
    m_card->setFixedHeight(80);
    leftLay->addWidget(m_card);
    auto *toolbar = new QWidget(left);
    toolbar->setObjectName(QStringLiteral("widgetToolbar"));
    toolbar->setStyleSheet(kGreyPanel);
    auto *toolbarLay = new QVBoxLayout(toolbar);
    toolbarLay->setObjectName(QStringLiteral("verticalLayout_4"));
    toolbarLay->setSpacing(2);
    toolbarLay->setContentsMargins(0, 0, 0, 0);
    m_nav = new ListingOptions(toolbar);
    m_nav->setObjectName(QStringLiteral("navToolbar"));
    toolbarLay->addWidget(m_nav);
    // Stretch 1 gives the topic list the height left under the 80 pixel card.
    leftLay->addWidget(toolbar, 1);
    row->addWidget(left);

    auto *right = new QWidget(panel);
    right->setObjectName(QStringLiteral("widgetRight"));
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setObjectName(QStringLiteral("verticalLayout"));
    rightLay->setSpacing(16);
    rightLay->setContentsMargins(24, 16, 24, 16);
    m_tools = new BCodeToolsWidget(right);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    m_tools->setFixedHeight(64);
    rightLay->addWidget(m_tools);
    auto *property = new QWidget(right);
    property->setObjectName(QStringLiteral("widgetProperty"));
    property->setStyleSheet(kGreyPanel);
    auto *propertyLay = new QVBoxLayout(property);
    propertyLay->setObjectName(QStringLiteral("verticalLayout_2"));
    propertyLay->setContentsMargins(70, 40, 70, 0);
    m_stack = new QStackedWidget(property);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    propertyLay->addWidget(m_stack);
    rightLay->addWidget(property, 1);
    row->addWidget(right, 1);

    m_nav->setStyleSheet(QStringLiteral("ListingOptions{background-color: rgb(255, 0, 0);}"));
    m_nav->setLayoutMode(1);
    m_nav->setContentsMargins(16, 16, 16, 16);
    m_nav->setSpacing(24);
    // Comes last because it needs m_nav and m_stack, both made above.
    m_topics.reset(new TopicPageStack(m_nav, m_stack, [this](const QString &name, const QString &pageFile) {
        return makePage(name, pageFile);
    }));
}

// This page opens by connector, so a bare device id is refused.
bool AdvancedSettingsWidget::init(const QString &device_id, const QVariant &param)
{
    Q_UNUSED(device_id)
    Q_UNUSED(param)
    return false;
}

// Topics and probe go together: a set loaded for one device must not be taken up by a page of the
// next.
void AdvancedSettingsWidget::clearPages()
{
    m_topics->clear();
    m_probed.reset();
}

// False means a null connector. A layout that cannot be read still gives true: the card and the
// tools are bound, and the topic list stays empty.
bool AdvancedSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &param)
{
    Q_UNUSED(param)
    if (!connector)
        return false;
    // BCodeEditFrame::showPage calls this at each showing. For the same device the pages already
    // made are kept, with the topic the user had open.
    if (connector == m_connector)
        return true;
    m_connector = connector;
    m_card->setConnector(connector);
    QPointer<VXDeviceCommand> command = connector->command();
    m_tools->init(command);
    // Done before the layout is read, so a failed read cannot leave the former device's pages on
    // screen.
    clearPages();
    QList<QMap<QString, QString>> topics;
    if (!VXDeviceConfig::readUILayout(QStringLiteral("AdvancedSettings"), topics, false))
        return true;
    QWidget *buttonParent = m_topics->buttonParent();
    for (const QMap<QString, QString> &topic : qAsConst(topics)) {
        const QString pageFile = topic.value(QStringLiteral("property"));
        if (!command || pageFile.isEmpty())
            continue;
        VXPropertyValue probe;
        // The pointer owns the probe set: unless it is moved into m_probed below, the set is freed
        // at the end of this pass.
        std::unique_ptr<_tagVXPropertyInfo> set(
            command->pages().loadBarcodePages(pageFile, &probe, QString(), nullptr));
        // A topic with nothing to show for this reader gets no button. Of five topics with two
        // empty sets, three buttons remain.
        if (!set || set->pages.isEmpty())
            continue;
        // The first topic is shown right after: its probe is the page, not loaded twice.
        if (m_topics->buttons().isEmpty())
            m_probed.reset(new ProbedTopic{pageFile, std::move(set), probe});
        ToolButtonEx *button = TopicPageStack::makeTopicButton(topic, pageFile, kTopicStyle, buttonParent);
        const QString icon = topic.value(QStringLiteral("icon"));
        // An icon named "roi" gives ":/res/control/roi0.svg" for the normal and hover states and
        // "roi1.svg" when checked.
        button->setNormalIcon(QStringLiteral(":/res/control/%1%2.svg").arg(icon).arg(0));
        button->setHoverIcon(QStringLiteral(":/res/control/%1%2.svg").arg(icon).arg(0));
        button->setCheckedIcon(QStringLiteral(":/res/control/%1%2.svg").arg(icon).arg(1));
        connect(button, &QAbstractButton::clicked, this, &AdvancedSettingsWidget::OnBtnToolClicked);
        m_topics->addTopic(button);
    }
    m_topics->openFirst();
    // If openFirst did not use the probe it is dropped here, so a topic opened later loads its
    // values afresh instead of getting these.
    m_probed.reset();
    return true;
}

// The button carries what is needed to open its page: the topic name as object name and the page
// file in "propertyId".
void AdvancedSettingsWidget::OnBtnToolClicked()
{
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!m_connector || !button)
        return;
    showCommandPage(button->objectName(), button->property("propertyId").toString());
}

CommandPropertyWidget *AdvancedSettingsWidget::showCommandPage(const QString &name, const QString &pageFile)
{
    return qobject_cast<CommandPropertyWidget *>(m_topics->showPage(name, pageFile));
}

CommandPropertyWidget *AdvancedSettingsWidget::makePage(const QString &name, const QString &pageFile)
{
    // Made inside the stack: built under another parent, every control it holds would take its
    // style sheet twice, once more when the stack adopts it.
    auto *page = new CommandPropertyWidget(m_stack);
    page->setMaxPageWidth(700);
    page->setLabelWidth(300);
    page->setTabBarAutoHide(false);
    page->updateTabStyle();
    page->setObjectName(name);
    // Without a connector the command is null; initPages then refuses it and the page is returned
    // empty.
    const QPointer<VXDeviceCommand> command = m_connector ? m_connector->command() : QPointer<VXDeviceCommand>();
    if (m_probed && m_probed->pageFile == pageFile) {
        // Moving the probe out empties m_probed first, so another page made for the same file
        // loads its own set.
        const std::unique_ptr<ProbedTopic> probed = std::move(m_probed);
        // The release hands the set over to initPages, which deletes it if the command cannot be
        // bound.
        page->initPages(command, pageFile, probed->set.release(), probed->values);
    } else {
        page->initPages(command, pageFile);
    }
    // Connected after initPages, so signals raised while the controls are filled do not reach
    // OnPropertyValueChanged.
    connect(page, qOverload<QString>(&VXPropertyWidget::valueChanged), this,
            &AdvancedSettingsWidget::OnPropertyValueChanged);
    return page;
}

void AdvancedSettingsWidget::OnPropertyValueChanged(QString changedId)
{
    if (changedId != QLatin1String("IPPOPM"))
        return;
    // Only an IPPOPM control on the shown page with value 1 means stream mode. Value 0 or 2, or no
    // such control, emits false.
    bool stream = false;
    if (auto *page = qobject_cast<CommandPropertyWidget *>(m_stack->currentWidget()))
        if (VXControlBase *control = page->findControl(QStringLiteral("IPPOPM")))
            stream = control->value().toInt() == 1;
    emit OnSignalConfigLibStreamMode(stream);
}

void AdvancedSettingsWidget::refreshPages(const QVariant &param)
{
    // A param of another type leaves the default item, which is still passed to locate.
    VXPageItem item;
    if (param.canConvert<VXPageItem>())
        item = param.value<VXPageItem>();
    m_topics->locate(item);
}
