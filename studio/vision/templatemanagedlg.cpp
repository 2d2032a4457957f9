#include "templatemanagedlg.h"

#include "addtemplatetask.h"
#include "gettemplatetask.h"
#include "imagecliplabel.h"
#include "importtemplatedlg.h"
#include "playtoolbutton.h"
#include "pushbuttonex.h"
#include "templategroupitem.h"
#include "templateitem.h"
#include "toolbuttonex.h"
#include "visioneditframe.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxnotifier.h"
#include "vxsplit.h"
#include "vxstyle.h"
#include "vxuihelper.h"
#include "vxvisionresource.h"
#include "waittingwidget.h"
#include "wmessagebox.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

TemplateManageDlg::TemplateManageDlg(const QString &op, QWidget *parent)
    : WDialogEx(parent)
    , m_op(op)
{
    setObjectName(QStringLiteral("TemplateManageDlg"));
    initLayout();
    buildUi();
    initUi();
    QMetaObject::connectSlotsByName(this);
}

TemplateManageDlg::~TemplateManageDlg() { qCDebug(lcVision) << "TemplateManageDlg::~TemplateManageDlg..."; }

void TemplateManageDlg::buildUi()
{
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    auto *layout = new QHBoxLayout(main);
    layout->setContentsMargins(18, 12, 18, 18);
    auto *left = new QWidget(main);
    left->setObjectName(QStringLiteral("widgetLeft"));
    left->setFixedWidth(300);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 12, 0, 0);
    auto *tools = new QWidget(left);
    tools->setObjectName(QStringLiteral("widgetTools"));
    tools->setFixedHeight(40);
    auto *toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(8, 4, 8, 4);
    m_btnNew = new PushButtonEx(tools);
    m_btnNew->setObjectName(QStringLiteral("btnNew"));
    m_btnRefresh = new QPushButton(tools);
    m_btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    m_btnRefresh->setFixedSize(32, 32);
    toolsLayout->addWidget(m_btnNew);
    toolsLayout->addStretch(1);
    toolsLayout->addWidget(m_btnRefresh);
    leftLayout->addWidget(tools);
    m_listGroups = new QListWidget(left);
    m_listGroups->setObjectName(QStringLiteral("listGroups"));
    leftLayout->addWidget(m_listGroups, 1);
    layout->addWidget(left);

    auto *models = new QWidget(main);
    models->setObjectName(QStringLiteral("widgetModels"));
    models->setStyleSheet(QStringLiteral("QWidget#widgetModels{background-color:#f0f0f0; border-radius:8px;}"));
    auto *modelsLayout = new QVBoxLayout(models);
    modelsLayout->setContentsMargins(6, 6, 6, 0);
    auto *header = new QWidget(models);
    header->setObjectName(QStringLiteral("widget_2"));
    header->setFixedHeight(40);
    header->setStyleSheet(QStringLiteral("QWidget#widget_2{border-radius:0px;  border:0px solid #e6e7eb; border-bottom-width:1px;}"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    m_labMaxTips = new QLabel(header);
    m_labMaxTips->setObjectName(QStringLiteral("labMaxTips"));
    m_btnGetImage = new QPushButton(header);
    m_btnGetImage->setObjectName(QStringLiteral("btnGetImage"));
    m_btnGetImage->setCheckable(true);
    m_btnImport = new QPushButton(header);
    m_btnImport->setObjectName(QStringLiteral("btnImport"));
    headerLayout->addWidget(m_labMaxTips);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_btnGetImage);
    headerLayout->addWidget(m_btnImport);
    modelsLayout->addWidget(header);
    m_stack = new QStackedWidget(models);
    m_stack->setObjectName(QStringLiteral("stackedWidget_2"));
    auto *pageDefault = new QWidget(m_stack);
    pageDefault->setObjectName(QStringLiteral("pageDefault"));
    auto *defaultLayout = new QVBoxLayout(pageDefault);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
    m_listItems = new QListWidget(pageDefault);
    m_listItems->setObjectName(QStringLiteral("listItems"));
    m_label = new QLabel(pageDefault);
    m_label->setObjectName(QStringLiteral("label"));
    QFont f = m_label->font();
    f.setPointSize(11);
    m_label->setFont(f);
    defaultLayout->addWidget(m_listItems, 1);
    defaultLayout->addWidget(m_label);
    auto *pageGetImage = new QWidget(m_stack);
    pageGetImage->setObjectName(QStringLiteral("pageGetImage"));
    auto *imageLayout = new QVBoxLayout(pageGetImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    auto *black = new QWidget(pageGetImage);
    black->setObjectName(QStringLiteral("widget_3"));
    black->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    auto *blackLayout = new QVBoxLayout(black);
    blackLayout->setContentsMargins(0, 0, 0, 0);
    m_imageView = new ImageClipLabel(black);
    m_imageView->setObjectName(QStringLiteral("labImageView"));
    blackLayout->addWidget(m_imageView);
    imageLayout->addWidget(black);
    m_stack->addWidget(pageDefault);
    m_stack->addWidget(pageGetImage);
    modelsLayout->addWidget(m_stack, 1);
    layout->addWidget(models, 1);
}

void TemplateManageDlg::initUi()
{
    setTitle(visionText("#IDS_TemplateManage"));
    setFixedSize(1012, 694);
    m_label->setText(visionText("#IDS_DClicked_SelectTemplate"));
    m_label->hide();
    m_labMaxTips->setStyleSheet(QStringLiteral("font-size:12px; color:#848484;"));
    m_labMaxTips->hide();
    VXUIHelper::setupIconTextButton(m_btnNew, VXStyle::qssOutlineButton, visionText("#IDS_NewGroup"),
                                    QStringLiteral(":/res/images/add.svg"), QStringLiteral(":/res/images/add_hover.svg"),
                                    QStringLiteral(":/res/images/add.svg"));
    VXUIHelper::setupImageButton(m_btnRefresh, VXStyle::qssFramedIconButton, QStringLiteral(":/res/images/refresh.svg"),
                                 QStringLiteral(":/res/images/refresh_hover.svg"), visionText("#IDS_Refresh"));
    connect(m_btnRefresh, &QPushButton::clicked, this, &TemplateManageDlg::updateGroupList);
    setupCardList(m_listGroups);
    m_listGroups->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_listGroups, &QListWidget::itemSelectionChanged, this, &TemplateManageDlg::OnGroupSelectChanged);
    setupTileList(m_listItems);
    QFont font14;
    font14.setPixelSize(14);
    const QFontMetrics metrics(font14);
    for (const auto &b : {qMakePair(m_btnImport, static_cast<const char *>("#IDS_ImportFromPC")),
                          qMakePair(m_btnGetImage, static_cast<const char *>("#IDS_GetFromDevice"))}) {
        const QString text = visionText(b.second);
        b.first->setText(text);
        b.first->setCursor(Qt::PointingHandCursor);
        b.first->setStyleSheet(VXStyle::qssPrimaryButton);
        b.first->setEnabled(false);
        b.first->setMinimumSize(metrics.horizontalAdvance(text) + 24, 32);
    }
    connect(m_btnGetImage, &QPushButton::clicked, this, &TemplateManageDlg::onGetImageToggled);
    m_imageView->setBottomWidget(createImageToolbar());
}

QWidget *TemplateManageDlg::createImageToolbar()
{
    auto *bar = new QWidget(m_imageView);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setFixedHeight(50);
    bar->setStyleSheet(QStringLiteral(
        "QWidget#toolbar{background-color:rgba(57,58,60,200); border-radius:3px;}QAbstractButton{background:none; border:none;}"
        "QAbstractButton:hover{background:rgba(240, 240, 240, 30);}"
        "QToolTip{border:1px solid #dbdbdb; padding:1px; color:#000000; background:#F0F0F0; font-size:14px;}"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignLeft);
    ToolButtonEx *refresh = createPlayToolButton(QStringLiteral("getimage0.png"), QStringLiteral("getimage1.png"),
                                                 QStringLiteral("getimage1.png"), visionText("#IDS_RefreshImage"));
    refresh->setObjectName(QStringLiteral("btnRefreshImage"));
    ToolButtonEx *select = createPlayToolButton(QStringLiteral("select0.png"), QStringLiteral("select1.png"),
                                                QStringLiteral("select1.png"), visionText("#IDS_SetAsTemplate"));
    select->setObjectName(QStringLiteral("btnSetAsTemplate"));
    for (ToolButtonEx *b : {refresh, select}) {
        b->setParent(bar);
        layout->addWidget(b);
    }
    connect(refresh, &QAbstractButton::clicked, this, &TemplateManageDlg::updateImage);
    connect(select, &QAbstractButton::clicked, this, &TemplateManageDlg::setAsTemplate);
    return bar;
}

bool TemplateManageDlg::init(QPointer<VXDeviceConnector> connector, bool select)
{
    if (!connector)
        return false;
    m_service = connector->visionResource();
    if (!m_service)
        return false;
    const QVariantMap properties = connector->deviceProperties();
    if (properties.contains(QStringLiteral("maxTemplates"))) {
        m_maxTemplates = properties.value(QStringLiteral("maxTemplates")).toInt();
        m_labMaxTips->setText(visionText("#IDS_MaxTemplate_Tips").replace(QLatin1String("%1"), QString::number(m_maxTemplates)));
    }
    // "imgWidht" is the camera's own spelling.
    if (properties.contains(QStringLiteral("imgWidht")) && properties.contains(QStringLiteral("imgHeight"))) {
        m_width = properties.value(QStringLiteral("imgWidht")).toInt();
        m_height = properties.value(QStringLiteral("imgHeight")).toInt();
    }
    if ((m_width <= 0 || m_height <= 0) && connector->command()) {
        const VXSplit split(connector->command()->getOriginalValueString(QStringLiteral("IMGGWH")));
        m_width = split.value(QStringLiteral("W")).toInt();
        m_height = split.value(QStringLiteral("H")).toInt();
    }
    m_select = select;
    m_label->setVisible(select);
    QTimer::singleShot(300, this, &TemplateManageDlg::updateGroupList);
    return true;
}

bool TemplateManageDlg::matches(const VisionResInfo &info) const
{
    return info.op.isEmpty() || info.op.compare(m_op, Qt::CaseInsensitive) == 0;
}

void TemplateManageDlg::updateGroupList()
{
    if (!m_service)
        return;
    QPointer<TemplateManageDlg> self(this);
    bool ok = false;
    const QList<VisionResGroup> groups = m_service->getResourceList(QStringLiteral("BMILST"), &ok);
    if (!self)
        return;
    setGroups(groups);
    if (!m_closing && (!ok || m_listGroups->count() == 0))
        WMessageBox::showMessage(visionText("#IDS_Tips"), visionText("#IDS_GetTemplateGroup_failed"),
                                 visionText("#IDS_OK") + QLatin1Char('|'), 350, this);
}

void TemplateManageDlg::setGroups(const QList<VisionResGroup> &groups)
{
    m_groups = groups;
    m_listGroups->clear();
    for (const VisionResGroup &g : qAsConst(m_groups)) {
        bool listed = g.list.isEmpty();
        for (const VisionResInfo &r : g.list) {
            qCDebug(lcVision) << "TemplateManageDlg::updateGroupList()..." << r.op << r.uuid << r.name << r.path;
            listed = listed || matches(r);
        }
        if (listed)
            addGroupItem(g);
    }
    refreshGroupState();
    updateCountLimit();
}

void TemplateManageDlg::addGroupItem(const VisionResGroup &group)
{
    auto *row = new TemplateGroupItem(this);
    row->setObjectName(group.uuid);
    row->setFixedHeight(80);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(280, 80));
    m_listGroups->addItem(item);
    m_listGroups->setItemWidget(item, row);
    row->setListItem(item);
    row->setName(group.name);
    row->updateStyle();
}

TemplateGroupItem *TemplateManageDlg::selectedGroupItem() const
{
    const QList<QListWidgetItem *> rows = m_listGroups->selectedItems();
    return rows.size() == 1 ? qobject_cast<TemplateGroupItem *>(m_listGroups->itemWidget(rows.first())) : nullptr;
}

void TemplateManageDlg::OnGroupSelectChanged()
{
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<TemplateGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            row->updateStyle();
    if (TemplateGroupItem *row = selectedGroupItem())
        updateTemplates(row->objectName());
}

void TemplateManageDlg::selectGroup(const QString &uuid)
{
    {
        const QSignalBlocker blocker(m_listGroups);
        for (int i = 0; i < m_listGroups->count(); ++i)
            m_listGroups->item(i)->setSelected(m_listGroups->itemWidget(m_listGroups->item(i))->objectName() == uuid);
    }
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<TemplateGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            row->updateStyle();
    updateTemplates(uuid);
}

void TemplateManageDlg::updateTemplates(const QString &groupId)
{
    m_listItems->clear();
    for (const VisionResGroup &g : qAsConst(m_groups)) {
        if (g.uuid != groupId)
            continue;
        for (const VisionResInfo &r : g.list)
            addTemplateItem(groupId, r);
        return;
    }
}

void TemplateManageDlg::addTemplateItem(const QString &groupUuid, const VisionResInfo &info)
{
    if (!m_service || !matches(info))
        return;
    auto *tile = new TemplateItem(m_listItems);
    tile->setObjectName(info.uuid);
    tile->installEventFilter(this);
    connect(tile, &TemplateItem::remove, this, &TemplateManageDlg::deleteTemplate);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(135, 135));
    m_listItems->addItem(item);
    m_listItems->setItemWidget(item, tile);
    tile->setInfo(groupUuid, info, m_service->templateCachePath(info.uuid, true));
    // Thumbnails are fetched lazily: one task per tile whose cached picture is missing.
    if (!tile->hasImage())
        requestImage(tile, true);
}

void TemplateManageDlg::requestImage(TemplateItem *item, bool small)
{
    if (!m_service || !item)
        return;
    auto *task = new GetTemplateTask(m_service, item->groupUuid(), item->info().uuid, small);
    connect(task, &GetTemplateTask::onResult, this, [this](bool ok, const QString &group, const QString &uuid) {
        qCDebug(lcVision) << "TemplateManageDlg...requestImage..." << ok << group << uuid << QThread::currentThreadId();
        // The grid may have been rebuilt meanwhile: the tile that shows it now.
        for (int i = 0; ok && i < m_listItems->count(); ++i) {
            auto *tile = qobject_cast<TemplateItem *>(m_listItems->itemWidget(m_listItems->item(i)));
            if (tile && tile->info().uuid == uuid && tile->groupUuid() == group) {
                tile->reloadImage();
                break;
            }
        }
    });
    m_service->addTask(task);
}

void TemplateManageDlg::refreshGroupState()
{
    if (m_listGroups->count() == 0) {
        m_btnImport->setEnabled(false);
        m_btnGetImage->setEnabled(false);
        m_listItems->clear();
        return;
    }
    m_btnImport->setEnabled(true);
    m_btnGetImage->setEnabled(true);
    if (m_listGroups->selectedItems().isEmpty())
        selectGroup(m_listGroups->itemWidget(m_listGroups->item(0))->objectName());
}

void TemplateManageDlg::updateCountLimit()
{
    if (m_maxTemplates <= 0)
        return;
    int count = 0;
    for (const VisionResGroup &g : qAsConst(m_groups))
        count += g.list.size();
    const bool allowed = count < m_maxTemplates;
    m_btnGetImage->setEnabled(allowed);
    m_btnImport->setEnabled(allowed);
    m_labMaxTips->setVisible(!allowed);
    if (!allowed && m_btnGetImage->isChecked()) {
        m_btnGetImage->setChecked(false);
        m_btnNew->setEnabled(true);
        m_btnRefresh->setEnabled(true);
        m_listGroups->setEnabled(true);
        m_stack->setCurrentIndex(0);
    }
}

QStringList TemplateManageDlg::templateNames(const QString &groupUuid) const
{
    QStringList names;
    for (int i = 0; i < m_listItems->count(); ++i)
        if (auto *tile = qobject_cast<TemplateItem *>(m_listItems->itemWidget(m_listItems->item(i))))
            if (tile->groupUuid() == groupUuid)
                names << tile->info().name;
    return names;
}

void TemplateManageDlg::on_btnNew_clicked()
{
    if (!m_service)
        return;
    QStringList names;
    for (int i = 0; i < m_listGroups->count(); ++i)
        if (auto *row = qobject_cast<TemplateGroupItem *>(m_listGroups->itemWidget(m_listGroups->item(i))))
            names << row->name();
    QString name;
    if (WInputDialog::getText(visionText("#IDS_NewGroup"), &name, visionText("#IDS_InputGroupName_Tips"),
                              visionText("#IDS_GroupNameIsEmpty"), 10, names, visionText("#IDS_GroupName_Exist_Tips"),
                              QSize(350, 160), this)
        != 1)
        return;
    QPointer<TemplateManageDlg> self(this);
    bool ok = false;
    const VisionResGroup group = m_service ? m_service->newGroup(QStringLiteral("BMINGR"), name.trimmed(), &ok) : VisionResGroup();
    if (!self)
        return;
    if (!group.uuid.isEmpty()) {
        m_groups << group;
        addGroupItem(group);
        selectGroup(group.uuid);
    }
    refreshGroupState();
    updateCountLimit();
}

bool TemplateManageDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_btnNew->isEnabled())
        if (auto *row = qobject_cast<TemplateGroupItem *>(watched->parent()))
            deleteGroup(watched->objectName(), row);
    if (event->type() == QEvent::MouseButtonDblClick && m_select) {
        if (auto *tile = qobject_cast<TemplateItem *>(watched)) {
            selectedGroupId = tile->groupUuid();
            selectedTemplate = tile->info();
            accept();
        }
    }
    return WDialogEx::eventFilter(watched, event);
}

bool TemplateManageDlg::deleteGroup(const QString &name, TemplateGroupItem *row)
{
    if (!m_service || !row || name != QLatin1String("ID_Delete"))
        return false;
    // The name is the camera's text: escaped inside the markup.
    const QString text = QStringLiteral("%1 <font color=red><b>{%2}</b></font>")
                             .arg(visionText("#IDS_DeleteGroup_Tips"), row->name().toHtmlEscaped());
    if (WMessageBox::showMessage(visionText("#IDS_Tips"), text, QString(), 350, this) != 1)
        return false;
    QPointer<TemplateManageDlg> self(this);
    const QString uuid = row->objectName();
    bool ok = false;
    const bool deleted = m_service && m_service->deleteGroup(QStringLiteral("BMIDGR"), uuid, &ok);
    if (!self)
        return false;
    if (!deleted) {
        showToast(this, visionText("#IDS_DeleteGroup_Failed"));
        return false;
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).uuid != uuid)
            continue;
        for (const VisionResInfo &r : m_groups.at(i).list)
            if (m_service)
                m_service->deleteTemplateCache(r.uuid);
        m_groups.removeAt(i);
        break;
    }
    for (int i = 0; i < m_listGroups->count(); ++i) {
        if (m_listGroups->itemWidget(m_listGroups->item(i))->objectName() == uuid) {
            delete m_listGroups->takeItem(i);
            break;
        }
    }
    refreshGroupState();
    updateCountLimit();
    return true;
}

void TemplateManageDlg::deleteTemplate(const QString &groupId, const QString &templateId, const QString &templateName)
{
    if (!m_service)
        return;
    const QString text = QStringLiteral("%1 <font color=red><b>{%2}</b></font>")
                             .arg(visionText("#IDS_DelTemplate_Tips"), templateName.toHtmlEscaped());
    if (WMessageBox::showMessage(visionText("#IDS_Tips"), text, QString(), 350, this) != 1)
        return;
    QPointer<TemplateManageDlg> self(this);
    bool ok = false;
    const bool deleted = m_service && m_service->deleteTemplate(groupId, templateId, &ok);
    if (!self || !deleted)
        return;
    for (VisionResGroup &g : m_groups) {
        if (g.uuid != groupId)
            continue;
        for (int i = 0; i < g.list.size(); ++i)
            if (g.list.at(i).uuid == templateId) {
                g.list.removeAt(i);
                break;
            }
        break;
    }
    for (int i = 0; i < m_listItems->count(); ++i) {
        if (m_listItems->itemWidget(m_listItems->item(i))->objectName() == templateId) {
            delete m_listItems->takeItem(i);
            break;
        }
    }
    updateCountLimit();
}

void TemplateManageDlg::on_btnImport_clicked()
{
    TemplateGroupItem *row = selectedGroupItem();
    if (!row) {
        showToast(this, visionText("#IDS_SelectGroup_Tips"));
        return;
    }
    const QString group = row->objectName();
    ImportTemplateDlg dialog(this);
    dialog.setup(templateNames(group), true, m_width, m_height);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name, path;
    dialog.values(name, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    addTemplate(group, name, file.readAll());
}

void TemplateManageDlg::onGetImageToggled(bool checked)
{
    for (QWidget *w : {static_cast<QWidget *>(m_btnImport), static_cast<QWidget *>(m_btnNew),
                       static_cast<QWidget *>(m_btnRefresh), static_cast<QWidget *>(m_listGroups)})
        w->setEnabled(!checked);
    m_stack->setCurrentIndex(checked ? 1 : 0);
    if (checked)
        updateImage();
}

void TemplateManageDlg::updateImage()
{
    VisionEditFrame *view = VisionEditFrame::instance();
    if (!view) {
        VXNotifier::toast(visionText("#IDS_GetImage_Failed"), 3000, 12);
        return;
    }
    showWaiting(visionText("#IDS_GetImage_ing"));
    QPointer<TemplateManageDlg> self(this);
    view->getImageAsync(true, [self](bool ok, const QByteArray &reply) {
        if (!self)
            return;
        const QByteArray bytes = ok ? VXUIHelper::parseNamedFields(reply).value(QStringLiteral("imgData")) : QByteArray();
        if (!bytes.isEmpty())
            self->m_imageView->setImageData(bytes, QRect());
        else
            VXNotifier::toast(visionText("#IDS_GetImage_Failed"), 3000, 12);
        self->closeWaiting();
    }, this);
}

void TemplateManageDlg::setAsTemplate()
{
    TemplateGroupItem *row = selectedGroupItem();
    if (!row || m_imageView->imageBytes().isEmpty())
        return;
    ImportTemplateDlg dialog(this);
    dialog.setup(templateNames(row->objectName()), false, 0, 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name, path;
    dialog.values(name, path);
    addTemplate(row->objectName(), name, m_imageView->imageBytes());
}

void TemplateManageDlg::addTemplate(const QString &groupUuid, const QString &name, const QByteArray &bytes)
{
    if (groupUuid.isEmpty() || name.isEmpty() || bytes.isEmpty() || !m_service)
        return;
    showWaiting(visionText("#IDS_ImportTemplate_ing_Tips"));
    auto *task = new AddTemplateTask(m_service, m_op, groupUuid, name, bytes);
    connect(task, &AddTemplateTask::onResult, this, [this](bool ok, const QString &group, const VisionResInfo &info) {
        qCDebug(lcVision) << "TemplateManageDlg::addTemplate...onResult..." << ok << group << info.uuid << info.name
                          << QThread::currentThreadId();
        closeWaiting();
        if (ok) {
            for (VisionResGroup &g : m_groups)
                if (g.uuid == group) {
                    g.list << info;
                    break;
                }
            if (TemplateGroupItem *row = selectedGroupItem())
                if (row->objectName() == group)
                    addTemplateItem(group, info);
            updateCountLimit();
            if (m_btnGetImage->isChecked())
                m_btnGetImage->click();
        }
        WMessageBox::showMessage(visionText("#IDS_Tips"),
                                 visionText(ok ? "#IDS_ImportTemplate_success" : "#IDS_ImportTemplate_failed"),
                                 visionText("#IDS_OK") + QLatin1Char('|'), 350, this);
    });
    m_service->addTask(task);
}

void TemplateManageDlg::showWaiting(const QString &text)
{
    if (!m_waiting) {
        m_waiting = new WaittingWidget(QStringLiteral("TemplateManageDlg"), this);
        m_waiting->setHostWidget(this, m_imageView);
        connect(m_waiting, &WaittingWidget::closed, this, [this] { m_waiting = nullptr; });
    }
    m_waiting->setTexts(text, QString());
}

void TemplateManageDlg::closeWaiting()
{
    if (m_waiting)
        m_waiting->close();
    m_waiting = nullptr;
}

bool TemplateManageDlg::onClose()
{
    qCDebug(lcVision) << "TemplateManageDlg::onClose...";
    m_closing = true;
    return true;
}
