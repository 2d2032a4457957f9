#include "addwfnodedlg.h"

#include "addnodeitem.h"
#include "listingoptions.h"
#include "navbutton.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdeviceresource.h"
#include "vxtr.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

AddWFNodeDlg::AddWFNodeDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("AddWFNodeDlg"));
    initLayout();
    setTitle(tr_("#IDS_AddWorkflowNode"));
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(24, 24, 24, 24);
    auto *stack = new QStackedWidget(main);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    stack->setStyleSheet(QStringLiteral(".QStackedWidget{border-radius:8px; border:1px solid #d5d5d5;}"));
    mainLayout->addWidget(stack);
    auto *page = new QWidget(stack);
    page->setObjectName(QStringLiteral("pageSelect"));
    stack->addWidget(page);
    auto *row = new QHBoxLayout(page);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_groups = new ListingOptions(page);
    m_groups->setObjectName(QStringLiteral("navToolGroups"));
    m_groups->setFixedWidth(300);
    m_groups->setLayoutMode(1);
    m_groups->removeSpacers();
    m_groups->setContentsMargins(16, 16, 16, 16);
    m_groups->setSpacing(6);
    row->addWidget(m_groups);
    auto *nodes = new QWidget(page);
    nodes->setObjectName(QStringLiteral("widgetNodes"));
    nodes->setStyleSheet(QStringLiteral(
        ".QWidget{background-color:#f9fafc; border-radius:1px;  border:0px solid #d5d5d5; border-left-width:1px;"
        "border-top-right-radius: 8px; border-bottom-right-radius: 8px;}"));
    auto *nodesLayout = new QVBoxLayout(nodes);
    nodesLayout->setContentsMargins(6, 0, 0, 0);
    m_list = new QListWidget(nodes);
    m_list->setObjectName(QStringLiteral("listToolNodes"));
    setupTileList(m_list);
    m_label = new QLabel(tr_("#IDS_AddWorkflowNode_Tips"), nodes);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMinimumHeight(30);
    m_label->setWordWrap(true);
    QFont f = m_label->font();
    f.setPointSize(11);
    m_label->setFont(f);
    nodesLayout->addWidget(m_list, 1);
    nodesLayout->addWidget(m_label);
    row->addWidget(nodes, 1);
    m_tips = new QWidget(page);
    m_tips->setObjectName(QStringLiteral("widgetNodeTips"));
    auto *tipsLayout = new QVBoxLayout(m_tips);
    m_name = new QLabel(m_tips);
    m_name->setObjectName(QStringLiteral("labNodeName"));
    m_name->setTextFormat(Qt::PlainText);
    QFont nameFont = m_name->font();
    nameFont.setPointSize(12);
    m_name->setFont(nameFont);
    m_tip = new QLabel(m_tips);
    m_tip->setObjectName(QStringLiteral("labNodeTip"));
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setWordWrap(true);
    m_help = new QLabel(m_tips);
    m_help->setObjectName(QStringLiteral("labNodeHelp"));
    tipsLayout->addWidget(m_name);
    tipsLayout->addWidget(m_tip);
    tipsLayout->addWidget(m_help, 1);
    row->addWidget(m_tips);
    m_tips->hide();
    setFixedSize(1012, 694);
}

VXVisionTools *AddWFNodeDlg::tools() const
{
    return m_resource ? qobject_cast<VXVisionTools *>(m_resource->toolCatalogue()) : nullptr;
}

bool AddWFNodeDlg::init(QPointer<VXDeviceResource> resource, const QMap<QString, int> &counts, const QString &anchor)
{
    m_resource = resource;
    if (!m_resource)
        return false;
    m_counts = counts;
    m_anchor = anchor;
    qCDebug(lcVision) << "AddWFNodeDlg::init..." << counts;
    VXVisionTools *catalogue = tools();
    m_toolGroups = catalogue ? catalogue->loadToolkit() : QVector<VXToolGroup>();
    int id = 0;
    QAbstractButton *first = nullptr;
    for (const VXToolGroup &g : qAsConst(m_toolGroups)) {
        auto *button = new NavButton(this);
        button->setFixedHeight(64);
        button->setObjectName(g.id);
        button->setText(g.displayName);
        button->setStyleSheet(QStringLiteral("font-size:14px;"));
        button->setCornerRadius(8);
        button->setShowLine(false);
        button->setShowIcon(true);
        button->setIconSize(QSize(40, 40));
        button->setIconSpace(10);
        button->setPaddingLeft(64);
        button->setIconNormal(QPixmap(QStringLiteral(":/res/images/addtool_listitem.svg")));
        button->setIconHover(QPixmap(QStringLiteral(":/res/images/addtool_listitem_hover.svg")));
        button->setIconChecked(QPixmap(QStringLiteral(":/res/images/addtool_listitem_hover.svg")));
        button->setNormalBgColor(QColor(243, 245, 249));
        button->setHoverBgColor(QColor(12, 52, 132));
        button->setCheckedBgColor(QColor(12, 52, 132));
        button->setNormalTextColor(Qt::black);
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        connect(button, &QAbstractButton::clicked, this, &AddWFNodeDlg::OnGroupClicked);
        m_groups->addButton(button, id++);
        // The picker opens on the first group with a tool left to add.
        if (!first && !offeredTools(g).isEmpty())
            first = button;
    }
    m_groups->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    if (!first && !m_groups->buttons().isEmpty())
        first = m_groups->buttons().first();
    if (first)
        first->click();
    return true;
}

QVector<VXToolNode> AddWFNodeDlg::offeredTools(const VXToolGroup &group) const
{
    QVector<VXToolNode> offered;
    for (const VXToolNode &tool : group.tools) {
        if (tool.maxCount >= 1 && m_counts.contains(tool.method) && m_counts.value(tool.method) >= tool.maxCount)
            continue;
        offered.append(tool);
    }
    return offered;
}

void AddWFNodeDlg::OnGroupClicked()
{
    if (QObject *button = sender())
        showGroupTools(button->objectName());
}

void AddWFNodeDlg::showGroupTools(const QString &groupId)
{
    const VXToolGroup *group = nullptr;
    for (const VXToolGroup &g : qAsConst(m_toolGroups))
        if (g.id == groupId) {
            group = &g;
            break;
        }
    if (!group || group->id.isEmpty())
        return;
    m_list->clear();
    const QVector<VXToolNode> offered = offeredTools(*group);
    for (const VXToolNode &tool : offered) {
        auto *tile = new AddNodeItem(m_list);
        tile->installEventFilter(this);
        tile->setTool(tool, QStringLiteral(":/res/images/addtool_icon_default.svg"));
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(135, 135));
        m_list->addItem(item);
        m_list->setItemWidget(item, tile);
    }
    clearNodeTips();
    // An empty group says why instead of showing nothing.
    m_label->setText(tr_(offered.isEmpty() ? "#IDS_ToolGroup_Nothing_To_Add" : "#IDS_AddWorkflowNode_Tips"));
}

void AddWFNodeDlg::showNodeTips(const VXToolNode &tool)
{
    m_name->setText(tool.displayName);
    VXVisionTools *catalogue = tools();
    if (!catalogue)
        return;
    m_tip->setText(catalogue->toolHelpTips(tool.method));
    QPixmap picture;
    if (picture.load(catalogue->sampleImagePath(tool.method)))
        m_help->setPixmap(picture.scaled(m_help->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AddWFNodeDlg::clearNodeTips()
{
    m_name->clear();
    m_tip->setText(tr_("#IDS_ShowWorkflowNode_Tips"));
    m_help->clear();
}

bool AddWFNodeDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->inherits("AddNodeItem")) {
        auto *tile = static_cast<AddNodeItem *>(watched);
        if (event->type() == QEvent::MouseButtonDblClick) {
            selectedNode = tile->toolNode();
            accept();
        } else if (event->type() == QEvent::HoverEnter) {
            showNodeTips(tile->toolNode());
        } else if (event->type() == QEvent::HoverLeave) {
            clearNodeTips();
        }
    }
    return WDialogEx::eventFilter(watched, event);
}
