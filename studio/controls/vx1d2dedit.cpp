#include "vx1d2dedit.h"

#include "controlslogging.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
QString enableValue(const QString &id, bool checked)
{
    if (!checked)
        return QStringLiteral("0");
    return id == QLatin1String("D12ENA") || id == QLatin1String("D14ENA") ? QStringLiteral("2") : QStringLiteral("1");
}

bool findEnable(const VXPropertyValue &values, const QString &id, _tagVXPropertyParam &record, QString &group,
                QString &page)
{
    for (auto p = values.cbegin(); p != values.cend(); ++p) {
        for (auto g = p.value().cbegin(); g != p.value().cend(); ++g) {
            const auto it = g.value().constFind(id);
            if (it != g.value().cend()) {
                record = it.value();
                group = g.key();
                page = p.key();
                return true;
            }
        }
    }
    return false;
}
} // namespace

// ---- cell --------------------------------------------------------------------------------

VXCodeItem::VXCodeItem(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable, QWidget *parent)
    : QWidget(parent), m_pageFile(pageFile), m_command(command), m_clickable(clickable)
{
    // The look comes from the list's one style sheet: a sheet per cell costs a style
    // computation per cell.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(2);
    m_check = new QCheckBox(this);
    m_check->setFixedWidth(18);
    connect(m_check, &QCheckBox::clicked, this, &VXCodeItem::OnItemEnableClicked);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("ID_CodeName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMargin(2);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_check);
    layout->addWidget(m_name, 1);
    if (clickable) {
        setCursor(Qt::PointingHandCursor);
        m_name->installEventFilter(this);
    }
}

void VXCodeItem::OnItemEnableClicked(bool checked)
{
    qCDebug(lcControls) << "VXCodeItem::OnItemEnableClicked..." << checked;
    emit enableChanged(checked);
    _tagVXPropertyParam record;
    QString group, page;
    if (!findEnable(m_values, objectName(), record, group, page))
        return;
    record.value = enableValue(objectName(), checked);
    VXPropertyWidget::setParam(m_values, objectName(), record, group, page, true);
}

void VXCodeItem::setValues(const VXPropertyValue &values)
{
    m_values = values;
    _tagVXPropertyParam record;
    QString group, page;
    if (findEnable(m_values, objectName(), record, group, page))
        m_check->setChecked(record.value.toString() != QLatin1String("0"));
}

QWidget *VXCodeItem::openPopup(const QPoint &globalPos)
{
    auto *popup = new VXCodePopupWidget(this);
    // The pop-up names the symbology it edits.
    popup->setTitle(m_name ? m_name->text() : QString());
    if (m_command) {
        VXPropertyValue scratch;
        if (_tagVXPropertyInfo *info = m_command->loadBarcodePages(m_pageFile, &scratch, objectName()))
            popup->propertyWidget()->setProperty(info, m_values);
    }
    popup->popupAt(globalPos);
    // The page's own content height: the page is not laid out yet when it is first shown.
    const int content = qMax(popup->propertyWidget()->currentPageSize().height(),
                             popup->propertyWidget()->pageContentHeight());
    const int chrome = popup->height() - popup->propertyWidget()->height();
    popup->resize(popup->width(), content + chrome + 10);
    VXUIHelper::moveInsideScreen(popup);
    return popup;
}

bool VXCodeItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        openPopup(static_cast<QMouseEvent *>(event)->globalPos());
    return QWidget::eventFilter(watched, event);
}

// ---- popup -------------------------------------------------------------------------------

VXCodePopupWidget::VXCodePopupWidget(VXCodeItem *owner) : WPopupWidget(nullptr), m_owner(owner)
{
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(1, 1, 1, 1);
    setStyleSheet(QStringLiteral(".VXCodePopupWidget{border:1px solid #B6B6B6;border-radius:2px;}"));
    setFixedWidth(380);
    setMaximumHeight(450);
    auto *layout = new QVBoxLayout(contentWidget() ? contentWidget() : this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_property = new VXPropertyWidget(this);
    m_property->setStyleSheet(QStringLiteral("border-radius:0px;"));
    layout->addWidget(m_property);
    connect(m_property, &VXPropertyWidget::valueChanged, this, &VXCodePopupWidget::OnPropertyValueChanged);
}

VXCodePopupWidget::~VXCodePopupWidget()
{
    if (!m_owner || !m_property->pageSet())
        return;
    m_owner->setValues(m_property->values(false));
}

void VXCodePopupWidget::OnPropertyValueChanged(QString changedId)
{
    VXControlBase *control = m_property->findControl(changedId);
    if (!control || !m_owner)
        return;
    if (control->id() != m_owner->objectName())
        return;
    const bool enabled = control->value().toString() != QLatin1String("0");
    if (!m_owner->checkBox()->isHidden())
        m_owner->checkBox()->setChecked(enabled);
    emit m_owner->enableChanged(enabled);
}

// ---- list --------------------------------------------------------------------------------

void VXCodeSettingWidget::initLayout()
{
    setStyleSheet(QStringLiteral(".VXCodeItem{border:1px solid #B6B6B6;border-radius:3px;} "
                                 "QLabel#ID_CodeName{border:0; font-size:14px;} "
                                 "QListWidget{border-style:none;background:transparent;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(10);
    m_selectAll = new QCheckBox(VXI18nUtil::translate(QStringLiteral("#IDS_SelectAll")), this);
    connect(m_selectAll, &QCheckBox::clicked, this, &VXCodeSettingWidget::OnSelectAllClicked);
    layout->addWidget(m_selectAll);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setContentsMargins(0, 2, 0, 2);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSpacing(7);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    layout->addWidget(m_list);
    layout->addStretch();
}

QList<VXCodeItem *> VXCodeSettingWidget::items() const
{
    QList<VXCodeItem *> cells;
    for (int i = 0; m_list && i < m_list->count(); ++i) {
        if (auto *cell = qobject_cast<VXCodeItem *>(m_list->itemWidget(m_list->item(i))))
            cells << cell;
    }
    return cells;
}

void VXCodeSettingWidget::loadCodes(QPointer<VXDeviceCommand> command, const QString &pageFile, bool clickable)
{
    if (!command)
        return;
    setObjectName(pageFile);
    // One read gives every cell's values: a page filter per cell would read the file again.
    VXPropertyValue all;
    _tagVXPropertyInfo *info = command->loadBarcodePages(pageFile, &all);
    if (!info)
        return;
    // One layout of the list for all cells, not one per inserted row.
    m_list->setUpdatesEnabled(false);
    for (const _tagVXPropertyPage *page : qAsConst(info->pages)) {
        bool visible = false;
        for (const _tagVXPropertyGroup *group : page->groups)
            visible = visible || group->visible;
        if (!visible)
            continue;
        // Made where the list keeps its item widgets: adopted from elsewhere, a cell and all
        // it holds would take the style sheets a second time.
        auto *cell = new VXCodeItem(command, pageFile, clickable, m_list->viewport());
        cell->setObjectName(page->id);
        cell->nameLabel()->setText(page->displayName);
        cell->nameLabel()->setToolTip(page->displayName.toHtmlEscaped());
        // The box has no caption of its own: its tip says what ticking it does.
        cell->checkBox()->setToolTip(
            VXI18nUtil::translate(QStringLiteral("#IDS_ReadCode_Tip")).arg(page->displayName).toHtmlEscaped());
        if (!command->isCmdSupported(page->id)) {
            cell->checkBox()->hide();
            cell->checkBox()->setProperty("Checkable", false);
        }
        VXPropertyValue values;
        if (all.contains(page->id))
            values.insert(page->id, all.value(page->id));
        // The box shows what the device has enabled.
        cell->setValues(values);
        connect(cell, &VXCodeItem::enableChanged, this, &VXCodeSettingWidget::OnCodeItemEnableChanged);
        auto *row = new QListWidgetItem(m_list);
        row->setSizeHint(QSize(120, 60));
        m_list->setItemWidget(row, cell);
    }
    m_list->setUpdatesEnabled(true);
    const int cells = m_list->count();
    m_list->setFixedHeight((cells + 2) / 3 * 68 + 10);
    m_list->setVisible(cells > 0);
    delete info;
    refreshSelectAll();
}

void VXCodeSettingWidget::OnSelectAllClicked(bool checked)
{
    for (VXCodeItem *cell : items()) {
        if (cell->checkBox()->isHidden())
            continue;
        cell->checkBox()->setChecked(checked);
        cell->OnItemEnableClicked(checked);
    }
}

void VXCodeSettingWidget::OnCodeItemEnableChanged(bool)
{
    if (qobject_cast<VXCodeItem *>(sender()))
        refreshSelectAll();
}

void VXCodeSettingWidget::refreshSelectAll()
{
    bool all = true;
    for (VXCodeItem *cell : items()) {
        const QVariant checkable = cell->checkBox()->property("Checkable");
        if (checkable.isValid() && !checkable.toBool())
            continue;
        all = all && cell->checkBox()->isChecked();
    }
    m_selectAll->setChecked(all);
}

void VXCodeSettingWidget::setValue(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    VXPropertyValue values;
    if (!doc.isObject() || !VXPropertyWidget::importJson(doc.object(), values))
        return;
    const QList<VXCodeItem *> cells = items();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        for (VXCodeItem *cell : cells) {
            if (cell->objectName() == it.key()) {
                VXPropertyValue one;
                one.insert(it.key(), it.value());
                cell->setValues(one);
            }
        }
    }
    refreshSelectAll();
}

QString VXCodeSettingWidget::saveAsJson() const
{
    QJsonObject all;
    for (VXCodeItem *cell : items()) {
        QJsonObject one;
        if (!VXPropertyWidget::exportJson(cell->values(), one)) {
            qCDebug(lcControls) << "VXCodeSettingWidget::saveAsJson fail!" << cell->objectName();
            continue;
        }
        for (auto it = one.constBegin(); it != one.constEnd(); ++it)
            all.insert(it.key(), it.value());
    }
    if (all.isEmpty())
        return QString();
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

// ---- control -----------------------------------------------------------------------------

bool VX1D2DEdit::init(QWidget *parent)
{
    m_container = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    m_setting = new VXCodeSettingWidget(m_container);
    m_setting->initLayout();
    layout->addWidget(m_setting);
    QString pageFile;
    if (m_item) {
        for (auto it = m_item->attributes.cbegin(); it != m_item->attributes.cend(); ++it) {
            if (isStringEqual(it.key(), QStringLiteral("Xml")))
                pageFile = it.value().toString();
        }
    }
    // The device of the frame that holds the page: the camera's or the reader's.
    const QPointer<VXDeviceConnector> connector = VXDeviceContext::connectorOf(this);
    if (connector && connector->command())
        m_setting->loadCodes(connector->command(), pageFile, true);
    const bool ok = VXControlBase::init(parent);
    if (m_item && m_item->value.isValid())
        setValue(m_item->value);
    return ok;
}

QVariant VX1D2DEdit::value() const { return m_setting ? QVariant(m_setting->saveAsJson()) : QVariant(); }

void VX1D2DEdit::setValue(const QVariant &value)
{
    VXControlBase::setValue(value);
    if (m_setting && value.isValid())
        m_setting->setValue(value.toString());
}
