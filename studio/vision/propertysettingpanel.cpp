/*
 * Shows the properties of one tool node in a scrolling form with a title bar above and a button
 * strip below. setParam loads a node, the buttons turn clicks into operationChanged signals
 * carrying the node and, where needed, the current values, and the receiver reports the outcome of
 * a test through OnDoTestResult. The panel runs no test itself: it only locks and unlocks its
 * controls around one. Closing it ends a running test and deletes the panel.
 */
#include "propertysettingpanel.h"

#include "visionframeservices.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxbuttoncontrols.h"
#include "vxcontrolbase.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

PropertySettingPanel::PropertySettingPanel(VXPageDeviceLink *link, VisionFrameServices *services, QWidget *parent)
    : QWidget(parent)
{
    VXPageDeviceLink::handTo(this, link);
    VisionFrameServices::handTo(this, services);
    setObjectName(QStringLiteral("PropertySettingPanel"));
    setStyleSheet(QStringLiteral(".PropertySettingPanel{background-color:#f0f0f0;}"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    VXUIHelper::setMovableFrameless(this, true, false, true);
    setProperty("canMove", false);
    // After close() the panel is deleted, so an owner must drop its pointer or hold it in a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(1, 1, 1, 1);

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("widgetTitle1"));
    titleBar->setFixedHeight(40);
    titleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titleBar->setStyleSheet(QStringLiteral(
        "QWidget#widgetTitle1{background-color:#f0f0f0; border-top-left-radius:8px; border-top-right-radius:8px; "
        "border-bottom:1px solid #d9d9d9;}"));
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(9, 0, 9, 0);
    m_title = new QLabel(titleBar);
    m_title->setObjectName(QStringLiteral("labTitle"));
    // A node's name is free text; without this a name containing markup would be rendered as rich
    // text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStyleSheet(QStringLiteral("color:#000000; font-size:14px; font-weight:bold;"));
    titleLayout->addWidget(m_title);
    titleLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_showMode = new QWidget(titleBar);
    m_showMode->setObjectName(QStringLiteral("widgetShowMode"));
    m_showMode->setStyleSheet(QStringLiteral(
        "QWidget#widgetShowMode{background:transparent; border-bottom:1px solid #d9d9d9;}"
        "QPushButton{border:none; background:transparent; font-size:14px; color:#000000;}"
        "QPushButton:checked{font-weight:bold; color:#0c3484; border-bottom:2px solid #0c3484;}"));
    auto *modeLayout = new QHBoxLayout(m_showMode);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(6);
    auto *modes = new QButtonGroup(m_showMode);
    modes->setExclusive(true);
    const struct {
        const char *name, *key;
        int level;
    } levels[] = {{"btnModeBase", "#IDS_PropertyMode_Base", 1}, {"btnModeAdvance", "#IDS_PropertyMode_Advance", 2}};
    for (const auto &l : levels) {
        auto *b = new QPushButton(tr_(l.key), m_showMode);
        b->setObjectName(QLatin1String(l.name));
        b->setCheckable(true);
        b->setFlat(true);
        b->setChecked(l.level == 1);
        modes->addButton(b);
        modeLayout->addWidget(b);
        // A copy for the lambda, since the levels array is gone once the constructor returns.
        // m_property is still unset at this point, which is fine because the lambda reads it
        // through this only when clicked.
        const int level = l.level;
        connect(b, &QPushButton::clicked, this, [this, level] { m_property->setShowLevel(level); });
    }
    titleLayout->addWidget(m_showMode);
    layout->addWidget(titleBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollAreaClient"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral(".QScrollArea{background-color: #d9d9d9;}"));
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("widgetClient"));
    m_client->setStyleSheet(QStringLiteral(".QWidget{background-color: rgb(240, 240, 240);border-radius:3px;}"));
    auto *clientLayout = new QVBoxLayout(m_client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(6);
    m_property = new VXPropertyWidget;
    m_property->setLabelVisibleFlag(true);
    // The panel is as narrow as the frame's right column: a shorter label column leaves the
    // kit's 200-pixel controls their room (a longer label still widens its own row).
    m_property->setLabelWidth(150);
    clientLayout->addWidget(m_property, 1);
    m_buttons = new QWidget(m_client);
    m_buttons->setObjectName(QStringLiteral("widgetBtns"));
    m_buttons->setFixedHeight(32);
    auto *buttonLayout = new QHBoxLayout(m_buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(6);
    buttonLayout->setAlignment(Qt::AlignRight);
    clientLayout->addWidget(m_buttons);
    m_scroll->setWidget(m_client);
    layout->addWidget(m_scroll, 1);
    connect(m_property, &VXPropertyWidget::valueChanged, this, &PropertySettingPanel::OnPropertyValueChanged);
    connect(m_property, &VXPropertyWidget::customChanged, this, &PropertySettingPanel::OnPropertyCustomChanged);
    // Gives the strip its Cancel and OK buttons even before setParam has been called.
    createButtons({});
}

PropertySettingPanel::~PropertySettingPanel() { qCDebug(lcVision) << "PropertySettingPanel::~PropertySettingPanel..."; }

void PropertySettingPanel::setParam(const VXToolNode &node, _tagVXPropertyInfo *pages, const VXPropertyValue &values)
{
    qCDebug(lcVision) << "PropertySettingPanel::setParam" << node.uuid << node.displayName;
    m_node = node;
    m_title->setText(node.displayName);
    setWindowTitle(node.displayName);
    // Without pages just the node, the titles and the buttons change; the form and both value sets
    // stay as they were.
    if (pages) {
        m_showMode->hide();
        m_property->setObjectName(node.uuid);
        m_property->setProperty(pages, values);
        m_loaded = values;
        // Read back after setProperty, so it holds what the controls report for the loaded values,
        // which may differ from the values passed in. propertyValue() needs this as its baseline:
        // a control that reads the same now as it did here was not edited.
        m_shown = m_property->values();
    }
    createButtons(pages ? pages->buttons : QStringList());
}

void PropertySettingPanel::setImageWidget(VXROIHost *imageWidget) { m_property->setImageView(imageWidget); }

VXPropertyValue PropertySettingPanel::propertyValue() const
{
    if (!m_property)
        return VXPropertyValue();
    // With nothing loaded there is nothing to merge edits into, so the controls' own values are
    // the result. Otherwise the loaded values, the baseline and the current values all go into the
    // merge.
    if (m_loaded.isEmpty())
        return m_property->values();
    return VXPropertyWidget::withEdits(m_loaded, m_shown, m_property->values());
}

// Rebuilds the strip as Cancel, then the test buttons in the order of ids, then OK. For example,
// ids of ID_TEST and ID_TEST_ONCE give four buttons, and an empty list gives two. Ids other than
// the three known ones are skipped.
void PropertySettingPanel::createButtons(const QStringList &ids)
{
    VXUIHelper::clearWidgetLayout(m_buttons);
    // The cast relies on the constructor having given m_buttons a QHBoxLayout; another layout type
    // there must be changed here too.
    auto *layout = static_cast<QHBoxLayout *>(m_buttons->layout());
    auto add = [this, layout](const char *key, const QString &name) {
        auto *b = new QPushButton(tr_(key), m_buttons);
        b->setObjectName(name);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Inside a dialog, push buttons are auto-default and could be triggered by Enter while a
        // value is being typed.
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    connect(add("#IDS_Cancel", QStringLiteral("ID_CLOSE")), &QPushButton::clicked, this, &PropertySettingPanel::OnBtnCancelClicked);
    for (const QString &id : ids) {
        if (id == QLatin1String("ID_TEST")) {
            // The id stays the object name, which is how testButton() finds this button again.
            QPushButton *b = add("#IDS_Run_Test", id);
            b->setCheckable(true);
            // Uses toggled rather than clicked, so that one slot receives both start and stop, and
            // a check state set by code counts as well.
            connect(b, &QPushButton::toggled, this, &PropertySettingPanel::OnBtnTestClicked);
        } else if (id == QLatin1String("ID_TEST_ONE") || id == QLatin1String("ID_TEST_ONCE")) {
            connect(add("#IDS_Test_Once", id), &QPushButton::clicked, this, &PropertySettingPanel::OnBtnTestOnceClicked);
        }
    }
    connect(add("#IDS_OK", QStringLiteral("ID_OK")), &QPushButton::clicked, this, &PropertySettingPanel::OnBtnOkClicked);
    m_buttons->setStyleSheet(VXStyle::qssPrimaryButton);
}

QPushButton *PropertySettingPanel::testButton() const
{
    // Null when the node's pages offer no continuous test, so callers must check.
    return m_buttons->findChild<QPushButton *>(QStringLiteral("ID_TEST"), Qt::FindDirectChildrenOnly);
}

void PropertySettingPanel::OnBtnOkClicked()
{
    qCDebug(lcVision) << "PropertySettingPanel::OnBtnOkClicked()...";
    // The values are read and sent before close(), while the controls still exist. If the test
    // button is still checked, closeEvent sends a stop after this accept.
    emit operationChanged(SOLOperationAccept, m_node, propertyValue());
    close();
}

void PropertySettingPanel::OnBtnCancelClicked()
{
    qCDebug(lcVision) << "PropertySettingPanel::OnBtnCancelClicked()...";
    emit operationChanged(SOLOperationCancel, m_node, VXPropertyValue());
    close();
}

void PropertySettingPanel::OnBtnTestOnceClicked()
{
    qCDebug(lcVision) << "PropertySettingPanel::OnBtnTestOnceClicked";
    // Must come before the emit: a directly connected receiver may answer through OnDoTestResult
    // within the call, and disabling afterwards would then leave the strip locked. The receiver
    // has to answer every single test, since only that answer enables the strip again.
    m_buttons->setEnabled(false);
    emit operationChanged(SOLOperationOnce, m_node, propertyValue());
}

void PropertySettingPanel::OnBtnTestClicked(bool checked)
{
    qCDebug(lcVision) << "PropertySettingPanel::OnBtnTestClicked" << checked;
    if (checked)
        emit operationChanged(SOLOperationStart, m_node, propertyValue());
    else
        emit operationChanged(SOLOperationStop, m_node, VXPropertyValue());
}

void PropertySettingPanel::OnDoTestResult(SOLOperation op, bool ret)
{
    qCDebug(lcVision) << "PropertySettingPanel::OnDoTestResult..." << op << ret;
    // A single test unlocks the strip whether it succeeded or not, so ret is not looked at.
    if (op == SOLOperationOnce) {
        m_buttons->setEnabled(true);
        return;
    }
    if ((op != SOLOperationStart && op != SOLOperationStop) || !ret)
        return;
    QPushButton *test = testButton();
    if (!test)
        return;
    // The locks follow the button's check state and the caption follows op. After a confirmed
    // start the button is checked, so the form and the other buttons are disabled and the caption
    // offers to stop; the test button itself stays enabled, as it is the way to end the test.
    const bool running = test->isChecked();
    m_property->setControlsEnabled(!running);
    for (QPushButton *b : m_buttons->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b != test)
            b->setEnabled(!running);
    test->setText(tr_(op == SOLOperationStart ? "#IDS_Stop_Test" : "#IDS_Run_Test"));
}

void PropertySettingPanel::OnPropertyValueChanged(const QString &changedId)
{
    VXControlBase *control = m_property->findControl(changedId);
    // Only changes of this control type are passed on at once; other edits wait until
    // propertyValue() is read. An id without a control gives null and is ignored.
    if (control && control->controlType() == QLatin1String("ZqKitTmpl"))
        emit propertyValueChanged(QStringLiteral("ZqKitTmpl"), changedId, m_property->value(changedId));
}

void PropertySettingPanel::OnPropertyCustomChanged(const QString &changedId, const QString &type, const QVariant &params)
{
    qCDebug(lcVision) << "PropertySettingPanel::OnPropertyCustomChanged" << changedId << type << params;
}

void PropertySettingPanel::closeEvent(QCloseEvent *e)
{
    // A continuous test must not outlive its panel.
    QPushButton *test = testButton();
    // Covers every way of closing, including the window's own close and the OK and Cancel slots.
    // The stop is emitted directly, without unchecking the button, so OnBtnTestClicked does not
    // send a second one.
    if (test && test->isChecked())
        emit operationChanged(SOLOperationStop, m_node, VXPropertyValue());
    QWidget::closeEvent(e);
    // Comes after the stop, so a listener that lets go of the panel here has already been told to
    // end the test. The panel still exists at this moment, because deletion on close follows the
    // close event.
    emit closed();
}
