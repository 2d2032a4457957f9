/*
 * Builds the output page of the workflow editor: a column of output items above a bar of test
 * buttons. The items live in m_items under their object names, and device, XML, change state and
 * image options are passed on by looping over that map. A click on a test button goes to
 * WFEditFrame::doTest(), whose callback updates the bar and the item area. While a continuous test
 * runs, the item area is disabled, and canLeavePage() reads that same state to hold the user on
 * the page.
 */
#include "wfoutputconfig.h"

#include "vxpropertyinfo.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wfcommonoutputsetting.h"
#include "wfeditframe.h"
#include "wfnodeedit.h"
#include "wftestbuttons.h"
#include "workflowlogging.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

using VXText::tr_;

WFOutputConfig::WFOutputConfig(QWidget *frame)
    : EditNavPage(frame)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WFOutputConfig"));
    resize(488, 585);
    setWindowTitle(QStringLiteral("Form"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    verticalLayout->addWidget(m_widget);
    // Has to come last: initUi() puts its layout on m_widget and makes its children there.
    initUi();
}

WFOutputConfig::~WFOutputConfig() = default;

void WFOutputConfig::initUi()
{
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_container = new QWidget(m_widget);
    m_container->setObjectName(QStringLiteral("widgetItems"));
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *items = new QVBoxLayout(m_container);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(6);
    items->setAlignment(Qt::AlignTop);
    layout->addWidget(m_container, 1);
    m_buttons = new QWidget(m_widget);
    m_buttons->setObjectName(QStringLiteral("widgetBtns"));
    m_buttons->setFixedHeight(32);
    m_buttons->setStyleSheet(VXStyle::qssPrimaryButton);
    auto *bar = new QHBoxLayout(m_buttons);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    bar->setAlignment(Qt::AlignRight);
    layout->addWidget(m_buttons);

    auto *outputs = new WFCommonOutputSetting(this);
    outputs->setObjectName(QStringLiteral("WorkflowOutputs"));
    outputs->setTitle(tr_("#IDS_OutputConfig_ResultOutput"));
    items->addWidget(outputs);
    // The object name is the map key and also what fromXml() looks up as the "Id" of a Config
    // element, so renaming the item detaches it from stored configurations.
    m_items.insert(outputs->objectName(), outputs);
    connect(outputs, &OutputConfigItem::configChanged, this, &EditNavPage::pageValueChanged);
    // Needs the bar's layout to be in place, since WFTestButtons::create() returns without making
    // buttons for a bar that has none. The buttons are added in the order of the ids.
    createButtons({QStringLiteral("ID_TEST_ONCE"), QStringLiteral("ID_TEST")});
}

void WFOutputConfig::createButtons(const QStringList &ids)
{
    WFTestButtons::create(m_buttons, ids, [this] { OnBtnTestOnceClicked(); },
                          [this](bool checked) { OnBtnTestClicked(checked); });
}

// The items get the device only after the base class has accepted it; on a refusal they keep the
// one they had.
bool WFOutputConfig::setDevice(QPointer<VXDeviceConnector> device)
{
    const bool ok = EditNavPage::setDevice(device);
    if (ok) {
        for (OutputConfigItem *item : qAsConst(m_items))
            item->setDevice(device);
    }
    return ok;
}

// The container is disabled by WFTestButtons::applyResult() once a test has started and enabled
// again once it has stopped.
bool WFOutputConfig::canLeavePage() { return !m_container || m_container->isEnabled(); }

// An item that delivers no text, or text that cannot be appended, turns the result to false but
// does not stop the loop. The xml argument is written in either case and then holds the remaining
// items.
bool WFOutputConfig::toXml(QString &xml, const QVariant &)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Outputs"));
    doc.appendChild(root);
    bool ok = true;
    for (OutputConfigItem *item : qAsConst(m_items)) {
        QString config;
        item->toXml(config);
        if (config.isEmpty() || !VXUIHelper::appendXmlFragment(root, config))
            ok = false;
    }
    xml = doc.toString(1);
    return ok && !xml.isEmpty();
}

// Collects the Config children by their Id first and then hands each item its own text. Text that
// does not parse, or has another root element, leaves the collection empty, so the items receive
// an empty string and decide themselves whether that is acceptable. The first item to refuse ends
// the loop, with those before it already loaded.
bool WFOutputConfig::fromXml(const QString &xml, const QVariant &)
{
    QMap<QString, QString> configs;
    QDomDocument doc;
    if (doc.setContent(xml) && doc.documentElement().tagName() == QLatin1String("Outputs")) {
        for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
            const QDomElement e = n.toElement();
            if (e.isNull() || e.tagName() != QLatin1String("Config") || !e.hasAttribute(QStringLiteral("Id")))
                continue;
            QString text;
            QTextStream stream(&text);
            e.save(stream, 4);
            // If two elements share an Id, the later one replaces the earlier.
            configs.insert(e.attribute(QStringLiteral("Id")), text);
        }
    }
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (!it.value()->fromXml(configs.value(it.key())))
            return false;
    }
    return true;
}

bool WFOutputConfig::isChanged()
{
    for (OutputConfigItem *item : qAsConst(m_items)) {
        if (item->isChanged())
            return true;
    }
    return false;
}

void WFOutputConfig::clearChanged()
{
    for (OutputConfigItem *item : qAsConst(m_items))
        item->clearChanged();
}

// The button has already toggled when this runs, so checked is the state the user asks for: true
// starts the test, false stops it.
void WFOutputConfig::OnBtnTestClicked(bool checked)
{
    qCDebug(lcWorkflow) << "WFOutputConfig::OnBtnTestClicked" << checked;
    QPointer<QPushButton> button = m_buttons->findChild<QPushButton *>(QStringLiteral("ID_TEST"));
    auto *wf = qobject_cast<WFEditFrame *>(frame());
    if (!wf)
        return;
    // The callback can run after the page or the button is gone. The QPointer copies turn null
    // then, which is why it captures them and not the plain pointers.
    QPointer<WFOutputConfig> self(this);
    wf->doTest(checked ? SOLOperationStart : SOLOperationStop, VXNodeData(),
               [self, button, checked](const QString &, bool ok, QObject *) {
                   if (self)
                       WFTestButtons::applyResult(self->m_buttons, button, self->m_container, checked, ok);
               },
               [](int attempt, const QString &id) {
                   qCDebug(lcWorkflow) << "WFOutputConfig::OnBtnTestClicked...retry..." << attempt << id;
               },
               this);
}

void WFOutputConfig::OnBtnTestOnceClicked()
{
    qCDebug(lcWorkflow) << "WFOutputConfig::OnBtnTestOnceClicked";
    auto *wf = qobject_cast<WFEditFrame *>(frame());
    if (!m_buttons || !wf)
        return;
    // The whole bar stays locked until the callback comes, so no second test can be started from
    // it meanwhile. The callback unlocks it whether the run succeeded or not.
    m_buttons->setEnabled(false);
    QPointer<WFOutputConfig> self(this);
    wf->doTest(SOLOperationOnce, VXNodeData(), [self](const QString &, bool, QObject *) {
        if (self)
            self->m_buttons->setEnabled(true);
    }, {}, this);
}

// Works only as a slot connected to a WFNodeEdit: the options are taken from sender(), and for a
// direct call or another sender nothing happens.
void WFOutputConfig::OnNodeEditChanged()
{
    qCDebug(lcWorkflow) << "WFOutputConfig::OnNodeEditChanged()...";
    auto *nodes = qobject_cast<WFNodeEdit *>(sender());
    if (!nodes)
        return;
    const QVariantList options = nodes->imageOutputOptions();
    for (const QVariant &v : options) {
        const VXFeatureInfo info = v.value<VXFeatureInfo>();
        qCDebug(lcWorkflow) << info.name << info.value << info.text;
    }
    for (OutputConfigItem *item : qAsConst(m_items))
        item->setControlData(QStringLiteral("output_image"), options);
}
