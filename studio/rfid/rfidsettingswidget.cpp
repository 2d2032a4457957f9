/*
 * Shows a reader's RFID settings pages beside a live tag table and runs inventories as jobs on the
 * device's command queue. A start button prepares a round and queues a job, which shares a block
 * of flags with the widget through m_state; tags arrive separately by signal, are merged in
 * m_tags, and then refresh the table and statistics. A job's end counts only while its flag block
 * is still the current m_state. init must supply a connector before pages or runs can work, and
 * losing the link in mid-run replaces the flag block and leaves a stop to send on reconnection.
 */
#include "rfidsettingswidget.h"

#include "devicecardwidget.h"
#include "listingoptions.h"
#include "resultoutputbasewidget.h"
#include "resultoutputtableviewmodel.h"
#include "rfidlogging.h"
#include "rfidpropertywidget.h"
#include "rfidtagtable.h"
#include "rfidtoolswidget.h"
#include "toolbuttonex.h"
#include "topicpagestack.h"
#include "vxdevicecommand.h"
#include "vxdeviceconfig.h"
#include "vxdeviceconnector.h"
#include "customheaderview.h"
#include "vxdevicepages.h"
#include "vxdevicequeue.h"
#include "vxnotifier.h"
#include "vxpageitem.h"
#include "vxpropertyinfo.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxxls.h"

#include <QDateTime>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

// The leading dot in .QWidget matches plain QWidget objects but not subclasses, so the grey
// reaches the containers made by box() and leaves buttons, labels and tables inside them alone.
const QString kGreyPanel = QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}");
const QString kNavStyle = QStringLiteral(
    "ToolButtonEx{border:1px solid #d9d9d9; border-radius:4px; padding:5px; padding-left:24px; padding-right:24px; "
    "font-size:14px; background:#f9f9f9; color:#595959;}QToolButton::menu-button {border: 0px solid gray;width: 16px; }"
    "ToolButtonEx:hover{background:#0C3484; color:#ffffff;}ToolButtonEx:checked{background:#0C3484; color:#ffffff;}");
const QString kTableStyle = QStringLiteral(
    "QTableView {background-color:#ffffff;border:1px solid #d8d8d8;gridline-color:#d8d8d8;selection-color:#000000;"
    "selection-background-color: transparent; }QTableView::item{font-size:14px; text-align:center; padding-left:5px;}"
    "QTableView::item:hover{background-color:#F5F5F5; color:#000000; border-image:none;}");
const QString kScrollH = QStringLiteral(
    "QScrollBar{background:#F5F5F5;height:10px;}QScrollBar::handle{background:lightgray; border:2px solid transparent; "
    "border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{background:transparent;}"
    "QScrollBar::add-line{background:transparent;}");
const QString kSectionStyle = QStringLiteral(
    "QHeaderView::section{color:#000000;background:transparent;border:0px solid #d8d8d8;border-right-width:1px;"
    "border-bottom-width:1px;padding:5px;}");
const QString kStatisticsStyle = QStringLiteral(
    "QTableWidget {background-color: #F0F0F0;gridline-color: #CCCCCC;border: 1px solid #CCCCCC;border-radius: 4px;}"
    "QHeaderView::section {background-color: #E3E3E3;color: #8d8d8d;padding: 4px;border: 1px solid #CCCCCC;"
    "min-height: 25px;}QTableWidget::item {color: #8d8d8d;}QTableWidget::item:selected {background-color: #F0F0F0;"
    "color: #8d8d8d;}");
const QString kRfidGroup = QStringLiteral("rfid");

// Returns a plain QWidget, not a subclass, which is what the .QWidget style rules in this file
// match. The parent owns it.
QWidget *box(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

RFIDSettingsWidget::RFIDSettingsWidget(QWidget *parent)
    : IPluginWidget(parent), m_state(std::make_shared<RfidInventoryState>())
{
    // A name given before this point is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RFIDSettingsWidget"));
    resize(1118, 592);
    buildForm();
    // The period is shorter than the second being displayed: ticks at 900, 1800 and 2700 ms show
    // 0, 1 and 2, so the clock does not skip a value as a period slightly over a second would.
    m_refreshTimer.setInterval(900);
    connect(&m_refreshTimer, &QTimer::timeout, this,
            [this] { updateStatistics(m_elapsedClock.isValid() ? m_elapsedClock.elapsed() / 1000 : 0); });
    // The signal is emitted from inside the inventory job. The queued connection makes onStarted
    // run later from the widget's own event loop, where the timer and the clock may be touched,
    // whichever thread the job runs on.
    connect(this, &RFIDSettingsWidget::requestStartTimer, this, &RFIDSettingsWidget::onStarted, Qt::QueuedConnection);
}

// The flags live in a shared block that the job also holds, so the value raised here can still be
// read after the widget is gone.
RFIDSettingsWidget::~RFIDSettingsWidget()
{
    // A job still queued ends at its next look at the flags.
    m_state->closing = true;
    qCDebug(lcRfid) << "RFIDSettingsWidget::~RFIDSettingsWidget";
}

// Lays out a fixed 280 pixel column with the device card and the topic buttons, and next to it the
// tools bar above the tag view and a fixed 450 pixel page stack. The tag view takes the width that
// is left. No device is needed yet; init connects one later.
void RFIDSettingsWidget::buildForm()
{
    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_3"));
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    QWidget *panel = box(this, "widgetPanel");
    top->addWidget(panel);
    auto *row = new QHBoxLayout(panel);
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    QWidget *left = box(panel, "widgetLeft");
    left->setFixedWidth(280);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setObjectName(QStringLiteral("verticalLayout_7"));
    leftLay->setSpacing(1);
    leftLay->setContentsMargins(0, 0, 0, 0);
    m_card = new DeviceCardWidget(left);
    m_card->setObjectName(QStringLiteral("widgetDeviceCard"));
    m_card->setFixedHeight(80);
    leftLay->addWidget(m_card);
    QWidget *toolbar = box(left, "widgetToolbar");
    toolbar->setStyleSheet(kGreyPanel);
    auto *toolbarLay = new QVBoxLayout(toolbar);
    toolbarLay->setObjectName(QStringLiteral("verticalLayout_4"));
    toolbarLay->setSpacing(2);
    toolbarLay->setContentsMargins(0, 0, 0, 0);
    m_nav = new ListingOptions(toolbar);
    m_nav->setObjectName(QStringLiteral("navToolbar"));
    toolbarLay->addWidget(m_nav);
    leftLay->addWidget(toolbar, 1);
    row->addWidget(left);

    QWidget *right = box(panel, "widgetRight");
    auto *rightLay = new QVBoxLayout(right);
    rightLay->setObjectName(QStringLiteral("verticalLayout"));
    rightLay->setSpacing(16);
    rightLay->setContentsMargins(10, 10, 10, 0);
    m_tools = new RfidToolsWidget(right);
    m_tools->setObjectName(QStringLiteral("widgetBarcodeTools"));
    // The search tool reports a found item through this callback. It is wrapped in a QVariant
    // because refreshPages takes that type and unwraps it again.
    m_tools->setSearchLocator([this](const VXPageItem &item) { refreshPages(QVariant::fromValue(item)); });
    m_tools->setFixedHeight(64);
    rightLay->addWidget(m_tools);
    QWidget *property = box(right, "widgetProperty");
    property->setStyleSheet(kGreyPanel);
    auto *propertyLay = new QHBoxLayout(property);
    propertyLay->setObjectName(QStringLiteral("horizontalLayout"));
    propertyLay->setSpacing(0);
    propertyLay->setContentsMargins(0, 0, 0, 0);
    QWidget *view = buildTagView(property);
    propertyLay->addWidget(view, 1);
    QWidget *pages = box(property, "widget_2");
    pages->setFixedWidth(450);
    pages->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(217, 217, 217);border-radius: 3px;}"));
    auto *pagesLay = new QHBoxLayout(pages);
    pagesLay->setObjectName(QStringLiteral("horizontalLayout_4"));
    pagesLay->setSpacing(0);
    pagesLay->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(pages);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setFixedWidth(450);
    pagesLay->addWidget(m_stack);
    propertyLay->addWidget(pages);
    rightLay->addWidget(property, 1);
    row->addWidget(right, 1);

    setStyleSheet(QStringLiteral("font-size:14px;"));
    m_nav->setStyleSheet(QStringLiteral("ListingOptions{background-color: rgb(255, 0, 0);}"));
    m_nav->setLayoutMode(1);
    m_nav->setContentsMargins(16, 16, 16, 16);
    m_nav->setSpacing(24);
    // Created last because it works on both m_nav and m_stack. Pages come from makePage through
    // the callback, which gives null while there is no connector.
    m_topics.reset(new TopicPageStack(m_nav, m_stack, [this](const QString &name, const QString &pageFile) {
        return makePage(name, pageFile);
    }));
}

// Builds the title row, the table and the inventory panel, and fills the members that the run and
// tag methods use later. The order matters: the model comes before m_tags, and both m_tags and
// m_statistics come before the closing updateStatistics call.
QWidget *RFIDSettingsWidget::buildTagView(QWidget *parent)
{
    QWidget *view = box(parent, "widgetView");
    view->setMinimumWidth(300);
    auto *v = new QVBoxLayout(view);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(8);

    // Title row: the caption, then clear and export.
    auto *titleRow = new QHBoxLayout;
    auto *caption = new QLabel(tr_("#ID_TAG_RESULT"), view);
    caption->setObjectName(QStringLiteral("label_TagResult"));
    caption->setTextFormat(Qt::PlainText);
    titleRow->addWidget(caption);
    titleRow->addStretch(1);
    // The icon name is a stem: "clear" gives :/res/output/clear0.png for the normal and disabled
    // states and clear1.png for hover and checked.
    auto iconButton = [view](const char *name, const char *icon, const char *tip) {
        auto *b = new ToolButtonEx(view);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(24, 24);
        b->setIconSize(QSize(24, 24));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("ToolButtonEx{background:transparent; border:0px solid #FFFFFF; border-radius:3px;}"));
        const QString base = QStringLiteral(":/res/output/%1").arg(QLatin1String(icon));
        b->setNormalIcon(base + QStringLiteral("0.png"));
        b->setDisabledIcon(base + QStringLiteral("0.png"));
        b->setHoverIcon(base + QStringLiteral("1.png"));
        b->setCheckedIcon(base + QStringLiteral("1.png"));
        b->setToolTip(tr_(tip));
        return b;
    };
    // showRunning searches this widget for the two title buttons by object name, so they must stay
    // its descendants.
    m_tableTools = view;
    ToolButtonEx *clear = iconButton("toolButton_Clear", "clear", "#IDS_Clear");
    ToolButtonEx *exportButton = iconButton("toolButton_Export", "report", "#IDS_ExportExcel");
    connect(clear, &QAbstractButton::clicked, this, &RFIDSettingsWidget::onBtnClickedClear);
    connect(exportButton, &QAbstractButton::clicked, this, &RFIDSettingsWidget::onBtnClickedExport);
    titleRow->addWidget(clear);
    titleRow->addWidget(exportButton);
    v->addLayout(titleRow);

    for (const QString &key : RfidTagTable::headerKeys())
        m_headers << tr_(key);
    m_tableView = new QTableView(view);
    // The row header is replaced before verticalHeader() is configured below. Settings made
    // earlier would have gone to the header that is being replaced.
    m_tableView->setVerticalHeader(new ResultRowHeader(m_tableView));
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->setHighlightSections(false);
    m_tableView->verticalHeader()->setHighlightSections(false);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setSortingEnabled(false);
    m_model = new ResultOutputTableViewModel(this);
    m_model->setHeaders(m_headers);
    m_tableView->setModel(m_model);
    // A view does not take ownership of its delegate, so the widget is made the parent here, as it
    // is for the model above.
    m_delegate = new ResultOutputTableViewDelegate(this);
    m_tableView->setItemDelegate(m_delegate);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->horizontalHeader()->setMinimumSectionSize(100);
    m_tableView->horizontalHeader()->setStyleSheet(QStringLiteral(".QHeaderView{background:#f0f0f0;}") + kSectionStyle);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_tableView->verticalHeader()->setDefaultSectionSize(35);
    m_tableView->setStyleSheet(kTableStyle);
    m_tableView->horizontalScrollBar()->setStyleSheet(kScrollH);
    // The vertical bar reuses the horizontal style with its height swapped for a width. The
    // replacement looks for the exact text "height:10px;", so editing that part of kScrollH would
    // leave the vertical bar without its width.
    m_tableView->verticalScrollBar()->setStyleSheet(QString(kScrollH).replace(QStringLiteral("height:10px;"),
                                                                              QStringLiteral(" width: 10px;")));
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setWordWrap(true);
    // Widths are set after setModel because a header has no sections to size until a model
    // supplies the columns.
    const QVector<int> widths = RfidTagTable::columnWidths();
    for (int c = 0; c < widths.size(); ++c)
        m_tableView->setColumnWidth(c, widths.at(c));
    m_tags = std::make_unique<RfidTagTable>(m_model);
    v->addWidget(m_tableView, 1);

    // The inventory panel: the two runs and the statistics.
    QWidget *inventory = box(view, "widgetInventory");
    inventory->setFixedHeight(140);
    auto *invLay = new QHBoxLayout(inventory);
    invLay->setContentsMargins(0, 0, 0, 0);
    QWidget *controls = box(inventory, "widget");
    controls->setStyleSheet(qssButton);
    auto *grid = new QGridLayout(controls);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto label = [controls](const char *name, const char *key) {
        auto *l = new QLabel(tr_(key) + QLatin1Char(':'), controls);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Makes a spin box whose value is loaded from the settings and written back on each change.
    // The key is captured as a bare pointer and read again at every change, so callers must pass a
    // string literal or other text that outlives the spin box.
    auto spin = [controls](const char *name, int lo, const char *key, int fallback) {
        auto *s = new QSpinBox(controls);
        s->setObjectName(QLatin1String(name));
        // The range has to come first: a new QSpinBox stops at 99, so setting a stored 30000
        // before this line would leave 99. Afterwards a stored value outside the range is pulled
        // to the nearest limit.
        s->setRange(lo, 60000);
        s->setValue(VXSettings::instance()->value(QLatin1String(key), kRfidGroup, fallback).toInt());
        // Connected after setValue, so loading the stored value does not write it straight back to
        // the settings.
        connect(s, qOverload<int>(&QSpinBox::valueChanged), s,
                [key](int value) { VXSettings::instance()->setValue(QLatin1String(key), value, kRfidGroup); });
        return s;
    };
    auto button = [controls](const char *name, const char *key) {
        auto *b = new QPushButton(tr_(key), controls);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(80);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_spinAsyn = spin("spinBox_Asyn", 0, "tmAsyn", 0);
    m_spinSyn = spin("spinBox_Syn", 100, "tmSyn", 30000);
    QPushButton *asyn = button("pushButton_Asyn", "#ID_TAG_ASYN_START");
    QPushButton *syn = button("pushButton_Syn", "#ID_TAG_SYN_START");
    m_startAsyn = asyn;
    m_startSyn = syn;
    m_stop = button("pushButton_Stop", "#IDS_StopInventory");
    // Nothing is running yet. showRunning enables this button for an asynchronous run and disables
    // it again at the end.
    m_stop->setEnabled(false);
    grid->addWidget(label("label_Asyn", "#ID_INVENTORY_SETTINGS_PARA2"), 0, 0);
    grid->addWidget(m_spinAsyn, 0, 1);
    grid->addWidget(m_stop, 1, 0);
    grid->addWidget(asyn, 1, 1);
    grid->addWidget(label("label_Syn", "#ID_INVENTORY_SETTINGS_PARA1"), 2, 0);
    grid->addWidget(m_spinSyn, 2, 1);
    grid->addWidget(syn, 3, 1);
    connect(asyn, &QPushButton::clicked, this, &RFIDSettingsWidget::onBtnClickedAsyn);
    connect(syn, &QPushButton::clicked, this, &RFIDSettingsWidget::onBtnClickedSyn);
    // The stop only raises the flag: the job sends the stop itself.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_state->stopRequested = true; });
    invLay->addWidget(controls, 1);

    m_statistics = new QTableWidget(3, 1, inventory);
    m_statistics->setObjectName(QStringLiteral("tableWidget"));
    m_statistics->setSelectionMode(QAbstractItemView::NoSelection);
    m_statistics->setEnabled(false);
    m_statistics->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_statistics->horizontalHeader()->hide();
    m_statistics->setStyleSheet(kStatisticsStyle);
    m_statistics->setFixedWidth(250);
    auto *rowHeader = new CustomHeaderView(Qt::Vertical, m_statistics);
    // The custom header is installed first, so the width, resize mode and section size below apply
    // to the header that is shown.
    m_statistics->setVerticalHeader(rowHeader);
    rowHeader->setFixedWidth(155);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(36);
    const char *rowKeys[] = {"#ID_TAG_OUTPUT_1", "#ID_TAG_OUTPUT_2", "#ID_TAG_OUTPUT_3"};
    QStringList rowLabels;
    for (const char *key : rowKeys)
        rowLabels << QStringLiteral("%1:").arg(tr_(key));
    m_statistics->setVerticalHeaderLabels(rowLabels);
    m_statistics->setFixedHeight(110);
    invLay->addWidget(m_statistics);
    v->addWidget(inventory);
    // Creates the three cells with zero values. It reads its counts from m_tags, which therefore
    // has to exist by now.
    updateStatistics(0);
    return view;
}

// This overload accepts nothing and reports failure; the device is attached through the overload
// that takes a connector.
bool RFIDSettingsWidget::init(const QString &, const QVariant &) { return false; }

void RFIDSettingsWidget::clearPages() { m_topics->clear(); }

// Attaches the widget to a device. A null connector is refused and leaves the previous one in
// place, and the current connector is accepted without rebuilding, so open pages survive a
// repeated call.
bool RFIDSettingsWidget::init(QPointer<VXDeviceConnector> connector, const QVariant &)
{
    if (!connector)
        return false;
    if (connector == m_connector)
        return true;
    // Connector and command are stored before buildNavigation, which loads page files through
    // m_command and whose pages are made by makePage from m_connector.
    m_connector = connector;
    m_command = connector->command();
    m_card->setConnector(connector);
    m_tools->init(m_command);
    buildNavigation();
    // The handles of the previous connector's signals are kept so that a switch can drop them.
    // Otherwise the old device's link changes would still end runs and rebuild pages here.
    // Disconnecting an empty handle, as on the first call, does nothing.
    for (const QMetaObject::Connection &c : qAsConst(m_linkConnections))
        disconnect(c);
    m_linkConnections = {
        connect(connector.data(), &VXDeviceConnector::deviceConnectChanged, this, &RFIDSettingsWidget::onLinkChanged),
        connect(connector.data(), &VXDeviceConnector::settingsReread, this,
                [this](bool ok, const QStringList &) { onSettingsReread(ok); })};
    disconnect(m_tagConnection);
    // Tags have their own handle for the same reason: batches from the former device must not be
    // merged into the table of the new one.
    m_tagConnection = connect(connector.data(), &VXDeviceConnector::tagsReceived, this,
                              &RFIDSettingsWidget::slotTagsReceived);
    return true;
}

// Replaces the topic buttons with those in the RfidSettings layout whose page file this device can
// fill. Entries without a file, or met while there is no command, are skipped, and a layout that
// cannot be read leaves the navigation empty.
void RFIDSettingsWidget::buildNavigation()
{
    clearPages();
    QList<QMap<QString, QString>> entries;
    if (VXDeviceConfig::readUILayout(QStringLiteral("RfidSettings"), entries, true)) {
        for (const QMap<QString, QString> &entry : qAsConst(entries)) {
            const QString pageFile = entry.value(QStringLiteral("property"));
            if (!m_command || pageFile.isEmpty())
                continue;
            VXPropertyValue probe;
            // A trial load that decides whether the topic gets a button: a null result or a
            // description without pages drops it. The description belongs to the caller, so it is
            // deleted once the answer is known, and the page loads its own copy when it is made.
            _tagVXPropertyInfo *set = m_command->pages().loadRfidPages(pageFile, &probe, QString());
            const bool usable = set && !set->pages.isEmpty();
            delete set;
            if (!usable)
                continue;
            ToolButtonEx *b = TopicPageStack::makeTopicButton(entry, pageFile, kNavStyle);
            const QString icon = entry.value(QStringLiteral("icon"));
            // The second number picks the state: for an icon called "tag" the normal image is
            // tag0.png, while hover and checked both use tag1.png.
            b->setNormalIcon(QStringLiteral(":/res/control/%1%2.png").arg(icon).arg(0));
            b->setHoverIcon(QStringLiteral(":/res/control/%1%2.png").arg(icon).arg(1));
            b->setCheckedIcon(QStringLiteral(":/res/control/%1%2.png").arg(icon).arg(1));
            connect(b, &QAbstractButton::clicked, this, &RFIDSettingsWidget::OnBtnToolClicked);
            m_topics->addTopic(b);
        }
    }
    m_topics->openFirst();
}

// Handles both directions of a link change. Losing the link during a run ends the run on the page
// and records that the reader is owed a stop; the next connection pays that debt. A connection
// with nothing owed, a loss while idle and any change after closing do nothing.
void RFIDSettingsWidget::onLinkChanged(bool connected)
{
    if (connected && m_stopOwed && m_command && !m_state->closing) {
        // The stop the run sent went nowhere: a reader keeps inventorying until it hears one.
        m_stopOwed = false;
        m_command->queue().processAsync(
            [](VXDeviceCommandPtr command) { return RfidInventoryJob::stopReader(command); },
            [](VXDeviceCommandPtr, const VXJobResult &) {});
        return;
    }
    if (connected || !m_inventoryRunning || m_state->closing)
        return;
    // Set for timed and endless runs alike, since m_inventoryRunning covers both.
    m_stopOwed = true;
    // The job cannot reach the reader any more: it ends at its next look at the flag, which
    // may take until the reader is back. The page leaves the run now, as the toast says; the
    // job keeps its own flags and its end finds the page on another round.
    m_state->stopRequested = true;
    // The old block must be flagged before it is replaced. In the opposite order the flag would
    // land on the new block, and the cut-off job would never see it. When that job does end, its
    // block no longer equals m_state and its result is ignored.
    m_state = std::make_shared<RfidInventoryState>();
    m_refreshTimer.stop();
    m_inventoryRunning = false;
    // With running false the second argument has no effect, so this call also suits a timed run.
    showRunning(false, true);
    VXNotifier::toast(tr_("#IDS_RfidLinkLost"), 6000, 12, -1, -1);
}

// Rebuilds the pages after the device's settings were read again and reopens the topic the user
// was on. A failed reread, or one that arrives after closing, leaves the existing pages as they
// are.
void RFIDSettingsWidget::onSettingsReread(bool ok)
{
    if (!ok || m_state->closing)
        return;
    // The reader may come back with other settings (a restart, another configuration): the
    // pages are built again from what it holds now.
    const QString current = m_stack->currentWidget() ? m_stack->currentWidget()->objectName() : QString();
    buildNavigation();
    const QList<ToolButtonEx *> buttons = m_topics->buttons();
    for (ToolButtonEx *b : buttons)
        if (b->objectName() == current) {
            // setChecked alone does not emit clicked, so the signal is sent by hand to reach
            // OnBtnToolClicked with the button as its sender. If the topic is no longer offered,
            // no button matches and the choice made by openFirst stands.
            b->setChecked(true);
            emit b->clicked(true);
        }
    VXNotifier::toast(tr_("#IDS_RfidPagesRebuilt"), 6000, 12, -1, -1);
}

void RFIDSettingsWidget::OnBtnToolClicked()
{
    // Works when reached through a signal: called directly, sender() is null and the method
    // returns. The button carries both parts of the request, the page name as its object name and
    // the page file as its propertyId property.
    auto *b = qobject_cast<QToolButton *>(sender());
    if (!m_connector || !b)
        return;
    showPage(b->objectName(), b->property("propertyId").toString());
}

// Gives null when the stack returns no page or one of another class.
RfidPropertyWidget *RFIDSettingsWidget::showPage(const QString &name, const QString &pageFile)
{
    return qobject_cast<RfidPropertyWidget *>(m_topics->showPage(name, pageFile));
}

// Factory that m_topics calls for a page. The object name set here is what onSettingsReread later
// compares with the buttons to find the open topic again.
RfidPropertyWidget *RFIDSettingsWidget::makePage(const QString &name, const QString &pageFile)
{
    if (!m_connector)
        return nullptr;
    auto *page = new RfidPropertyWidget(this);
    page->setObjectName(name);
    page->initRfidPages(m_connector->command(), pageFile);
    connect(page, qOverload<QString>(&VXPropertyWidget::valueChanged), this, &RFIDSettingsWidget::OnPropertyValueChanged);
    return page;
}

void RFIDSettingsWidget::OnPropertyValueChanged(QString) {}

void RFIDSettingsWidget::refreshPages(const QVariant &param)
{
    // A parameter that holds no page item leaves this one default-constructed, and it is still
    // passed on.
    VXPageItem item;
    if (param.canConvert<VXPageItem>())
        item = param.value<VXPageItem>();
    m_topics->locate(item);
}

// Never refuses. The flag makes later link changes and rereads do nothing and silences the
// refused-start message.
bool RFIDSettingsWidget::close(const QVariant &)
{
    m_state->closing = true;
    return true;
}

// Returns column 0 of the selected row, which is where RfidTagTable puts the tag key. An empty
// result means either that no row is selected or that the selected row belongs to tags without a
// key.
QString RFIDSettingsWidget::selectedTagKey() const
{
    const QModelIndexList rows = m_tableView->selectionModel() ? m_tableView->selectionModel()->selectedRows()
                                                               : QModelIndexList();
    if (rows.isEmpty())
        return QString();
    return m_model->data(m_model->index(rows.first().row(), 0), Qt::DisplayRole).toString();
}

// ---- inventory ------------------------------------------------------------------------

void RFIDSettingsWidget::updateStatistics(qint64 seconds)
{
    const QString texts[] = {RfidTagTable::elapsedText(seconds), QString::number(m_tags->uniqueTagCount()),
                             QString::number(m_tags->readCount())};
    for (int r = 0; r < 3; ++r) {
        QTableWidgetItem *item = m_statistics->item(r, 0);
        // The cells are created on the first call and then reused. The table widget owns them.
        if (!item) {
            item = new QTableWidgetItem(texts[r]);
            item->setTextAlignment(Qt::AlignCenter);
            m_statistics->setItem(r, 0, item);
        } else {
            item->setText(texts[r]);
        }
    }
}

// Prepares for a new round of tags. With keepCounts the rows and totals stay and just the flags
// and the clock start again, which is what tags arriving outside a run need.
void RFIDSettingsWidget::resetRound(bool keepCounts)
{
    m_state->stopRequested = false;
    if (!keepCounts)
        m_tags->clear();
    m_state->endSeen = false;
    m_state->tagSeen = false;
    m_refreshTimer.stop();
    m_elapsedClock.invalidate();
    updateStatistics(0);
}

void RFIDSettingsWidget::onBtnClickedClear()
{
    m_tags->clear();
    m_state->endSeen = false;
    m_state->tagSeen = false;
    m_state->stopRequested = false;
    m_refreshTimer.stop();
    // An invalid clock shows as zero and lets the next start signal or tag batch begin the time
    // afresh.
    m_elapsedClock.invalidate();
    updateStatistics(0);
}

// Readies the shared block for a run. It must finish before the job is queued, since the job is
// handed this same block. The previous tags are dropped and the flags lowered first, so a stop
// left from an earlier round cannot end the new one.
void RFIDSettingsWidget::prepareRun(int durationMs)
{
    onBtnClickedClear();
    m_state->durationMs = durationMs;
    VXSettings *s = VXSettings::instance();
    m_state->syncEndWaitMs = s->value(QStringLiteral("syncEndWaitMs"), kRfidGroup, 5000).toInt();
    m_state->asyncQuietMs = s->value(QStringLiteral("asyncQuietMs"), kRfidGroup, 10000).toInt();
    // Set before any tag of the run can be handled: accumulateTag takes a first tag that arrives
    // while this is false as the start of a separate round.
    m_inventoryRunning = true;
}

// Starts the timed run. A click without a device or during another run is ignored. The stop button
// stays disabled, because this run ends by itself.
void RFIDSettingsWidget::onBtnClickedSyn()
{
    if (!m_command || m_inventoryRunning)
        return;
    prepareRun(m_spinSyn->value());
    showRunning(true, false);
    // The job may outlive the widget, so the callbacks hold a guarded pointer and test it, while
    // the flag block is held by shared ownership and stays valid in either case.
    const QPointer<RFIDSettingsWidget> self(this);
    RfidInventoryStatePtr state = m_state;
    m_command->queue().processAsync(
        [state, self](VXDeviceCommandPtr command) {
            return RfidInventoryJob::runSync(command, state, [self] {
                if (self)
                    emit self->requestStartTimer();
            });
        },
        [self, state](VXDeviceCommandPtr, const VXJobResult &result) {
            // The comparison rejects a run that was cut off by a lost link: m_state was replaced
            // then, and the late result must not end a newer run or unlock its controls.
            if (self && state == self->m_state)
                self->onInventoryDone(result, false);
        });
}

// Same course as the timed run, but showRunning is told that the run is asynchronous, which
// enables the stop button. That button raises stopRequested in the block the job is watching.
void RFIDSettingsWidget::onBtnClickedAsyn()
{
    if (!m_command || m_inventoryRunning)
        return;
    prepareRun(m_spinAsyn->value());
    RfidInventoryStatePtr state = m_state;
    showRunning(true, true);
    const QPointer<RFIDSettingsWidget> self(this);
    m_command->queue().processAsync(
        [state, self](VXDeviceCommandPtr command) {
            return RfidInventoryJob::runAsync(command, state, [self] {
                if (self)
                    emit self->requestStartTimer();
            });
        },
        [self, state](VXDeviceCommandPtr, const VXJobResult &result) {
            if (self && state == self->m_state)
                self->onInventoryDone(result, true);
        });
}

// Counts the elapsed time from the moment the job reports its start rather than from the click. A
// tag batch may already have started the clock in refreshTable, in which case it is set back to
// zero.
void RFIDSettingsWidget::onStarted()
{
    if (m_refreshTimer.isActive())
        m_refreshTimer.stop();
    m_refreshTimer.start();
    // restart() is undefined on an invalid QElapsedTimer, so a clock that was never started or has
    // been invalidated takes the other branch.
    if (m_elapsedClock.isValid())
        m_elapsedClock.restart();
    else
        m_elapsedClock.start();
}

// Ends a run whose flag block is still current, and returns the controls to the user whether the
// job succeeded or not.
void RFIDSettingsWidget::onInventoryDone(const VXJobResult &result, bool async)
{
    m_refreshTimer.stop();
    m_inventoryRunning = false;
    showRunning(false, async);
    if (async)
        m_state->stopRequested = false;
    // A refused start used to look like an empty field.
    if (result.value(QStringLiteral("result")) != "1" && !m_state->closing)
        VXNotifier::toast(tr_("#IDS_RfidInventory_Refused"), 3000, 12, -1, -1);
}

// Locks the pages, tools, start buttons, durations, clear and export while a run is on, and
// releases them afterwards. Clearing in mid-run would also lower the job's flags, a pending stop
// among them.
void RFIDSettingsWidget::showRunning(bool running, bool async)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_stack, m_tools, m_startAsyn, m_startSyn, m_spinAsyn,
                                                        m_spinSyn})
        w->setEnabled(!running);
    for (const char *name : {"toolButton_Clear", "toolButton_Export"})
        if (auto *b = m_tableTools->findChild<QWidget *>(QLatin1String(name)))
            b->setEnabled(!running);
    // A timed run ends by itself; the endless one waits for this.
    m_stop->setEnabled(running && async);
}

void RFIDSettingsWidget::slotTagsReceived(QList<STRUCT_TAG_INFO> lstTagsInfo)
{
    // One time stamp a batch: the reader's batches come within a second, and reading the
    // local time for each tag cost more than the rest of its merge.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const STRUCT_TAG_INFO &tag : qAsConst(lstTagsInfo))
        accumulateTag(tag, now);
    // Called once for the whole batch. The table object remembers which rows were touched, so a
    // tag reported five times in a batch is merged five times but has its row written once.
    refreshTable();
}

void RFIDSettingsWidget::accumulateTag(const STRUCT_TAG_INFO &tag, const QString &now)
{
    // Such an entry marks the end and is not counted as a tag: it just raises the flag in the
    // shared block and adds no row.
    if (tag.hasEE) {
        m_state->endSeen = true;
        return;
    }
    // A first tag that comes while the page is not running an inventory opens a round of its own,
    // with the earlier counts kept. Later tags find tagSeen set and join that round, so the clock
    // is not reset for each of them.
    if (!m_state->tagSeen && !m_inventoryRunning)
        resetRound(true);
    // Every tag restarts the asynchronous job's quiet clock, so a stopped reader still
    // reporting is waited for.
    m_state->idleTagSeen = true;
    m_state->tagSeen = true;
    m_tags->accumulate(tag, now);
}

// Writes the merged tags to the table, follows new rows by scrolling to the end, and brings the
// statistics up to date at once instead of waiting for the next timer tick.
void RFIDSettingsWidget::refreshTable()
{
    // The table repaints the rows the refresh changed, not the whole view and its headers.
    bool appended = false;
    bool full = false;
    m_tags->refresh(&appended, &full);
    if (appended)
        m_tableView->scrollToBottom();
    if (full)
        VXNotifier::toast(tr_("#IDS_TagTableFull"), 3000, 12, -1, -1);
    // Covers tags that arrive before the start signal was handled, or with no run at all: their
    // time counts from the first batch.
    if (!m_elapsedClock.isValid())
        m_elapsedClock.start();
    updateStatistics(m_elapsedClock.elapsed() / 1000);
}

bool RFIDSettingsWidget::exportTo(const QString &path) const
{
    // Cells come as one flat list, row after row, and are split by the number of headers. They are
    // taken from m_tags and not from the view, so tags beyond the table's row limit are exported
    // too.
    return VXXls::exportExcel(path, m_headers, m_tags->exportCells(), RfidTagTable::numberColumns());
}

void RFIDSettingsWidget::onBtnClickedExport()
{
    // The widget may be destroyed before the callback is used; the export then reports false
    // instead of touching it.
    const QPointer<const RFIDSettingsWidget> self(this);
    ResultOutputBaseWidget::exportWithDialog(QStringLiteral("excel (*.xlsx)"), QStringLiteral("xlsx"),
                                             [self](const QString &path) { return self && self->exportTo(path); });
}
