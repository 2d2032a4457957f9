/*
 * Lets the user browse, pick, import, capture and delete templates that are kept in groups on a
 * device. The base class provides the group list, the item grid and the record of groups; this
 * class adds the tiles, a second page with a live camera picture and the limit on the number of
 * templates. Imports and captures both end in addTemplate(), which hands a task to the resource
 * service and updates the grid when the result arrives. init() must succeed before the dialog is
 * of use, and setFrameServices() must have supplied a source before a camera picture can be
 * fetched.
 */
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
#include "visionframeservices.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicevalues.h"
#include "vxnotifier.h"
#include "vxsplit.h"
#include "vxstyle.h"
#include "vxtr.h"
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

using VXText::tr_;

namespace {
// Passed to the base class constructor, so that the shared group handling works with the commands
// and texts for templates.
const ResManageDlgBase::Kind kTemplates{"BMILST", "BMINGR", "BMIDGR", "#IDS_TemplateManage", "#IDS_DClicked_SelectTemplate",
                                        "#IDS_GetTemplateGroup_failed"};
}

TemplateManageDlg::TemplateManageDlg(const QString &op, QWidget *parent)
    : ResManageDlgBase(op, QStringLiteral("TemplateManageDlg"), kTemplates, parent)
{
    // Places widgets that the base class has already created, such as the import button and the
    // item grid, beside the new ones. The slots are connected by name afterwards, when the named
    // children exist.
    buildUi();
    QMetaObject::connectSlotsByName(this);
}

TemplateManageDlg::~TemplateManageDlg() { qCDebug(lcVision) << "TemplateManageDlg::~TemplateManageDlg..."; }

ResGroupItem *TemplateManageDlg::createGroupRow() { return new TemplateGroupItem(this); }

void TemplateManageDlg::buildUi()
{
    m_labMaxTips = new QLabel(this);
    m_labMaxTips->setObjectName(QStringLiteral("labMaxTips"));
    m_labMaxTips->setStyleSheet(QStringLiteral("font-size:12px; color:#848484;"));
    m_labMaxTips->hide();
    m_btnGetImage = new QPushButton(this);
    m_btnGetImage->setObjectName(QStringLiteral("btnGetImage"));
    m_btnGetImage->setCheckable(true);
    m_btnGetImage->setText(tr_("#IDS_GetFromDevice"));
    m_btnGetImage->setCursor(Qt::PointingHandCursor);
    m_btnGetImage->setStyleSheet(VXStyle::qssPrimaryButton);
    // Off at first; setAddEnabled() or updateCountLimit() switches it on.
    m_btnGetImage->setEnabled(false);
    QFont font14;
    font14.setPixelSize(14);
    const QFontMetrics metrics(font14);
    // The width is measured from the translated text at 14 pixels plus 24 for padding, so longer
    // translations still fit.
    for (QPushButton *b : {m_btnImport, m_btnGetImage})
        b->setMinimumSize(metrics.horizontalAdvance(b->text()) + 24, 32);
    m_headerLayout->addWidget(m_labMaxTips);
    m_headerLayout->addStretch(1);
    m_headerLayout->addWidget(m_btnGetImage);
    m_headerLayout->addWidget(m_btnImport);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget_2"));
    auto *pageDefault = new QWidget(m_stack);
    pageDefault->setObjectName(QStringLiteral("pageDefault"));
    auto *defaultLayout = new QVBoxLayout(pageDefault);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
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
    // The order fixes the page numbers used elsewhere: 0 is the grid, 1 the camera picture.
    m_stack->addWidget(pageDefault);
    m_stack->addWidget(pageGetImage);
    m_panelLayout->addWidget(m_stack, 1);
    connect(m_btnGetImage, &QPushButton::clicked, this, &TemplateManageDlg::onGetImageToggled);
    // Comes after m_imageView is created, because the toolbar takes it as parent.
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
                                                 QStringLiteral("getimage1.png"), tr_("#IDS_RefreshImage"));
    refresh->setObjectName(QStringLiteral("btnRefreshImage"));
    ToolButtonEx *select = createPlayToolButton(QStringLiteral("select0.png"), QStringLiteral("select1.png"),
                                                QStringLiteral("select1.png"), tr_("#IDS_SetAsTemplate"));
    select->setObjectName(QStringLiteral("btnSetAsTemplate"));
    for (ToolButtonEx *b : {refresh, select}) {
        // Puts the button under the toolbar, which then owns it and deletes it along with itself.
        b->setParent(bar);
        layout->addWidget(b);
    }
    connect(refresh, &QAbstractButton::clicked, this, &TemplateManageDlg::updateImage);
    connect(select, &QAbstractButton::clicked, this, &TemplateManageDlg::setAsTemplate);
    return bar;
}

// Returns false, with nothing scheduled, when the connector or its resource service is missing.
// Otherwise it reads the limit and the picture size and loads the groups a little later, so the
// caller can show the dialog first.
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
        m_labMaxTips->setText(tr_("#IDS_MaxTemplate_Tips").replace(QLatin1String("%1"), QString::number(m_maxTemplates)));
    }
    // "imgWidht" is the camera's own spelling.
    if (properties.contains(QStringLiteral("imgWidht")) && properties.contains(QStringLiteral("imgHeight"))) {
        m_width = properties.value(QStringLiteral("imgWidht")).toInt();
        m_height = properties.value(QStringLiteral("imgHeight")).toInt();
    }
    // Falls back to the W and H parts of the device value when the properties give no usable size.
    // Text that is not a number turns into 0, so the size can still be 0 after this.
    if ((m_width <= 0 || m_height <= 0) && connector->command()) {
        const VXSplit split(
            connector->command()->values().getOriginalValueString(QStringLiteral("IMGGWH")));
        m_width = split.value(QStringLiteral("W")).toInt();
        m_height = split.value(QStringLiteral("H")).toInt();
    }
    setPickMode(select);
    QTimer::singleShot(300, this, &TemplateManageDlg::updateGroupList);
    return true;
}

// Fills the grid from the groups already in memory, without asking the device. An unknown group id
// leaves the grid empty.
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
    // A template that does not pass the base class's matches() gets no tile, though it still
    // counts towards the limit in updateCountLimit().
    if (!m_service || !matches(info))
        return;
    auto *tile = new TemplateItem(m_listItems);
    tile->setObjectName(info.uuid);
    // Sends the tile's events through the dialog; pickTile() is what turns a watched tile into the
    // chosen template.
    tile->installEventFilter(this);
    connect(tile, &TemplateItem::remove, this, &TemplateManageDlg::deleteTemplate);
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(135, 135));
    m_listItems->addItem(item);
    m_listItems->setItemWidget(item, tile);
    // setInfo() tries the cached picture at once, so hasImage() below already tells whether one
    // was found.
    tile->setInfo(groupUuid, info, m_service->templateCachePath(info.uuid, true));
    // Thumbnails are fetched lazily: one task per tile whose cached picture is missing.
    if (!tile->hasImage())
        requestImage(tile, true);
}

// Queues a fetch for one template's picture. The result carries ids and no picture: the matching
// tile loads it again from the path it was given in setInfo(). After a failed fetch the tile
// simply stays without a picture.
void TemplateManageDlg::requestImage(TemplateItem *item, bool small)
{
    if (!m_service || !item)
        return;
    auto *task = new GetTemplateTask(m_service, item->groupUuid(), item->info().uuid, small);
    // Connected before the task is queued so that no result is missed. With the dialog as context,
    // a result that comes after its destruction is dropped.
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

// Counts the templates of all groups together, not just the group on show. With a limit of 100,
// groups of 60 and 40 reach it, so both ways of adding are disabled and the notice appears. A
// limit of 0 or less means no limit and leaves the buttons alone.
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
        // setChecked() does not emit clicked, so onGetImageToggled() will not run; the lines below
        // undo by hand what it did on entering the camera page.
        m_btnGetImage->setChecked(false);
        m_btnNew->setEnabled(true);
        m_btnRefresh->setEnabled(true);
        m_listGroups->setEnabled(true);
        m_stack->setCurrentIndex(0);
    }
}

// Reads the names from the tiles in the grid, so a group that is not on show yields an empty list.
// The import dialog receives them as the names already taken.
QStringList TemplateManageDlg::templateNames(const QString &groupUuid) const
{
    QStringList names;
    for (int i = 0; i < m_listItems->count(); ++i)
        if (auto *tile = qobject_cast<TemplateItem *>(m_listItems->itemWidget(m_listItems->item(i))))
            if (tile->groupUuid() == groupUuid)
                names << tile->info().name;
    return names;
}

// Needs a selected group as the target. The chosen file is read whole into memory; a file that
// cannot be opened ends the import without a message.
void TemplateManageDlg::on_btnImport_clicked()
{
    ResGroupItem *row = selectedGroupRow();
    if (!row) {
        showToast(this, tr_("#IDS_SelectGroup_Tips"));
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

// Locks the group list and the other buttons while the camera page is open, so the group that
// setAsTemplate() will add to cannot be changed there. Entering the page fetches a picture at
// once.
void TemplateManageDlg::onGetImageToggled(bool checked)
{
    for (QWidget *w : {static_cast<QWidget *>(m_btnImport), static_cast<QWidget *>(m_btnNew),
                       static_cast<QWidget *>(m_btnRefresh), static_cast<QWidget *>(m_listGroups)})
        w->setEnabled(!checked);
    m_stack->setCurrentIndex(checked ? 1 : 0);
    if (checked)
        updateImage();
}

void TemplateManageDlg::setFrameServices(VisionFrameServices *services) { m_services = services; }

VisionFrameServices *TemplateManageDlg::frameServices() const { return m_services.data(); }

// Fetches one camera picture without blocking. The waiting display opened here is closed in the
// callback on success and on failure alike.
void TemplateManageDlg::updateImage()
{
    VisionFrameServices *view = frameServices();
    if (!view) {
        VXNotifier::toast(tr_("#IDS_GetImage_Failed"), 3000, 12);
        return;
    }
    showWaiting(tr_("#IDS_GetImage_ing"), m_imageView);
    QPointer<TemplateManageDlg> self(this);
    // The callback may run after the dialog is destroyed, so it reaches the dialog through the
    // guarded pointer alone.
    view->getImageAsync(true, [self](bool ok, const QByteArray &reply) {
        if (!self)
            return;
        // A failed request and a reply without the imgData field both give empty bytes, so one
        // test covers the two cases.
        const QByteArray bytes = ok ? VXUIHelper::parseNamedFields(reply).value(QStringLiteral("imgData")) : QByteArray();
        if (!bytes.isEmpty())
            self->m_imageView->setImageData(bytes, QRect());
        else
            VXNotifier::toast(tr_("#IDS_GetImage_Failed"), 3000, 12);
        self->closeWaiting();
    }, this);
}

// Does nothing without a selected group or before a picture has arrived.
void TemplateManageDlg::setAsTemplate()
{
    ResGroupItem *row = selectedGroupRow();
    if (!row || m_imageView->imageBytes().isEmpty())
        return;
    ImportTemplateDlg dialog(this);
    dialog.setup(templateNames(row->objectName()), false, 0, 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name, path;
    // Only the name is used here; the picture comes from the view and not from a file.
    dialog.values(name, path);
    addTemplate(row->objectName(), name, m_imageView->imageBytes());
}

// Common end of importing and capturing. An empty group, name or picture is ignored, as is a
// missing service. The result arrives later through the task's signal, and the waiting display
// stays up until then.
void TemplateManageDlg::addTemplate(const QString &groupUuid, const QString &name, const QByteArray &bytes)
{
    if (groupUuid.isEmpty() || name.isEmpty() || bytes.isEmpty() || !m_service)
        return;
    showWaiting(tr_("#IDS_ImportTemplate_ing_Tips"), m_imageView);
    auto *task = new AddTemplateTask(m_service, m_op, groupUuid, name, bytes);
    connect(task, &AddTemplateTask::onResult, this, [this](bool ok, const QString &group, const VisionResInfo &info) {
        qCDebug(lcVision) << "TemplateManageDlg::addTemplate...onResult..." << ok << group << info.uuid << info.name
                          << QThread::currentThreadId();
        closeWaiting();
        if (ok) {
            // The record is updated whichever group is selected now, but a tile is added only if
            // the template's group is still the one on show; otherwise it appears when that group
            // is next opened.
            rememberItem(group, info);
            if (selectedGroupUuid() == group)
                addTemplateItem(group, info);
            if (m_btnGetImage->isChecked())
                m_btnGetImage->click();
        }
        // Shown last, so the grid and buttons are already up to date behind the message.
        WMessageBox::showMessage(tr_("#IDS_Tips"),
                                 tr_(ok ? "#IDS_ImportTemplate_success" : "#IDS_ImportTemplate_failed"),
                                 tr_("#IDS_OK") + QLatin1Char('|'), 350, this);
    });
    m_service->addTask(task);
}

void TemplateManageDlg::setAddEnabled(bool enabled)
{
    m_btnImport->setEnabled(enabled);
    m_btnGetImage->setEnabled(enabled);
}

// Records the tile's group and template as the dialog's choice. False means the object was not a
// template tile and the previous choice stands.
bool TemplateManageDlg::pickTile(QObject *watched)
{
    auto *tile = qobject_cast<TemplateItem *>(watched);
    if (!tile)
        return false;
    selectedGroupId = tile->groupUuid();
    selectedTemplate = tile->info();
    return true;
}

// Removes the cached pictures of the templates that went with the group.
void TemplateManageDlg::groupDeleted(const VisionResGroup &group)
{
    for (const VisionResInfo &r : group.list)
        if (m_service)
            m_service->deleteTemplateCache(r.uuid);
}

// Receives the tile's remove signal and asks for confirmation before anything is sent to the
// service.
void TemplateManageDlg::deleteTemplate(const QString &groupId, const QString &templateId, const QString &templateName)
{
    if (!m_service || !confirmDelete("#IDS_DelTemplate_Tips", templateName))
        return;
    QPointer<TemplateManageDlg> self(this);
    bool ok = false;
    const bool deleted = m_service && m_service->deleteTemplate(groupId, templateId, &ok);
    // The template leaves the record only after the service reports the deletion, so a failed
    // attempt leaves it in place.
    if (self && deleted)
        forgetItem(groupId, templateId);
}
