/*
 * Runs a modal dialog that lists the solutions held by a device's vision service, shows the name
 * and modification time of the selected one, and lets the user create, delete, refresh, re-sort or
 * apply solutions. exec() takes the service from the connector, ties its change signals to
 * updateSolutionList() and starts the first load once the modal loop is running. The list is never
 * patched in place: actions go to the service, and updateSolutionList() rebuilds the rows from the
 * service's data. Calls that may let events run are followed by a QPointer check, because the
 * dialog can be gone when they return.
 */
#include "solutionmanagedlg.h"

#include "pushbuttonex.h"
#include "solutionmanageitem.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionsolution.h"
#include "wmessagebox.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
const QString kGroup = QStringLiteral("VISION");
// Holds 1 for rows in descending key order, which is also the default when nothing is stored;
// on_btnSort_clicked() writes 0 for ascending.
const QString kOrder = QStringLiteral("sol_manage_asc");
} // namespace

SolutionManageDlg::SolutionManageDlg(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("SolutionManageDlg"));
    initLayout();
    // buildUi() has to precede initUi(), which styles and connects the widgets created here.
    buildUi();
    initUi();
    // Comes last because it pairs on_<object name>_<signal> slots with children that already exist
    // under those names, such as btnSort and btnApply.
    QMetaObject::connectSlotsByName(this);
}

SolutionManageDlg::~SolutionManageDlg() { qCDebug(lcVision) << "SolutionManageDlg::~SolutionManageDlg()..."; }

void SolutionManageDlg::buildUi()
{
    setTitle(tr_("#IDS_SolutionManage"));
    QWidget *main = contentWidget();
    main->setObjectName(QStringLiteral("widgetMain"));
    main->setStyleSheet(QStringLiteral("QWidget#widgetMain{background-color:#f9f9f9;}"));
    auto *layout = new QHBoxLayout(main);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 24, 24, 24);

    // The shared column supplies the list with its New and Refresh buttons; the sort button and
    // the limit notice below are added to it here.
    const ManagerColumn left = addManagerColumn(main, QStringLiteral("listSolutions"), tr_("#IDS_NewSolution"), 0, 32,
                                                QMargins(0, 0, 0, 0), 6);
    m_btnNew = left.newButton;
    m_btnRefresh = left.refreshButton;
    m_list = left.list;
    m_btnSort = new QPushButton(left.tools->parentWidget());
    m_btnSort->setObjectName(QStringLiteral("btnSort"));
    m_btnSort->setFixedSize(32, 32);
    left.tools->addWidget(m_btnSort);
    setTabOrder(m_btnRefresh, m_btnSort); // made after the list: the tool row keeps its order
    m_labMaxTips = new QLabel(left.widget);
    m_labMaxTips->setObjectName(QStringLiteral("labMaxTips"));
    m_labMaxTips->setMinimumHeight(30);
    m_labMaxTips->setStyleSheet(QStringLiteral("font-size:12px; color:#848484;"));
    // Stays hidden until updateSolutionList() finds that the device's limit is reached.
    m_labMaxTips->hide();
    left.layout->addWidget(m_labMaxTips);
    layout->addWidget(left.widget);

    auto *right = new QWidget(main);
    right->setObjectName(QStringLiteral("widgetRight"));
    // The leading dot limits the rule to plain QWidget objects, so the labels, the line edit and
    // the button inside the panel do not pick up its background and rounded corners.
    right->setStyleSheet(QStringLiteral(".QWidget{background-color:#f0f0f0; border-radius:8px;}"));
    auto *rightLayout = new QVBoxLayout(right);
    auto *w2 = new QWidget(right);
    w2->setObjectName(QStringLiteral("widget_2"));
    auto *w2Layout = new QHBoxLayout(w2);
    w2Layout->setSpacing(50);
    w2Layout->setContentsMargins(50, 50, 0, 0);
    auto *image = new QLabel(w2);
    image->setObjectName(QStringLiteral("labSolutionImage"));
    image->setFixedSize(230, 230);
    image->setStyleSheet(QStringLiteral("background-image: url(:/res/images/sol_defaultimage.svg);\nbackground-repeat:no-repeat;\nbackground-position:center;"));
    auto *editBox = new QWidget(w2);
    editBox->setObjectName(QStringLiteral("widgetEdit"));
    editBox->setFixedHeight(100);
    editBox->setStyleSheet(QStringLiteral("font-size:16px;"));
    auto *grid = new QGridLayout(editBox);
    grid->setSpacing(15);
    m_labName = new QLabel(editBox);
    m_labName->setObjectName(QStringLiteral("labName"));
    m_lnedName = new QLineEdit(editBox);
    m_lnedName->setObjectName(QStringLiteral("lnedName"));
    m_lnedName->setMinimumHeight(30);
    m_labModifyTime = new QLabel(editBox);
    m_labModifyTime->setObjectName(QStringLiteral("labModifyTime"));
    m_labBirthTime = new QLabel(QStringLiteral("-"), editBox);
    m_labBirthTime->setObjectName(QStringLiteral("labBirthTime"));
    grid->addWidget(m_labName, 0, 1);
    grid->addWidget(m_lnedName, 0, 3, 1, 2);
    grid->addWidget(m_labModifyTime, 1, 1);
    grid->addWidget(m_labBirthTime, 1, 3);
    w2Layout->addWidget(image, 0, Qt::AlignTop);
    w2Layout->addWidget(editBox, 1, Qt::AlignTop);
    rightLayout->addWidget(w2);
    auto *w4 = new QWidget(right);
    w4->setObjectName(QStringLiteral("widget_4"));
    w4->setFixedHeight(60);
    auto *w4Layout = new QHBoxLayout(w4);
    m_btnApply = new QPushButton(w4);
    m_btnApply->setObjectName(QStringLiteral("btnApply"));
    m_btnApply->setFixedSize(110, 32);
    w4Layout->addWidget(m_btnApply);
    rightLayout->addWidget(w4);
    rightLayout->addSpacerItem(new QSpacerItem(20, 60, QSizePolicy::Minimum, QSizePolicy::Fixed));
    rightLayout->addStretch(1);
    layout->addWidget(right, 1);
    setFixedSize(1021, 694);
}

void SolutionManageDlg::initUi()
{
    VXUIHelper::setupImageButton(m_btnSort, VXStyle::qssFramedIconButton, QStringLiteral(":/res/images/sort.svg"),
                                 QStringLiteral(":/res/images/sort_hover.svg"), tr_("#IDS_SortByTime_Tips"));
    m_btnSort->setMouseTracking(true);
    m_btnSort->setCheckable(false);
    m_btnApply->setStyleSheet(VXStyle::qssPrimaryButton);
    m_btnApply->setText(tr_("#IDS_Apply"));
    // The field displays the selected solution's name and takes no input, so nothing here renames
    // a solution.
    m_lnedName->setReadOnly(true);
    m_lnedName->setStyleSheet(QStringLiteral("border:none; background-color:transparent; color:#545454; font-size:14px; font-weight:bold;"));
    m_labBirthTime->setStyleSheet(QStringLiteral("color:#545454; font-size:14px; font-weight:bold;"));
    m_labName->setText(tr_("#IDS_SolutionName"));
    m_labModifyTime->setText(tr_("#IDS_ModifyTime"));
    for (QLabel *l : {m_labName, m_labModifyTime})
        l->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold;"));
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SolutionManageDlg::OnSolutionSelectChanged);
}

// Returns without opening when the connector or its vision service is missing. The limit is read
// first, since updateSolutionList() depends on it.
void SolutionManageDlg::exec(QPointer<VXDeviceConnector> connector)
{
    if (!connector)
        return;
    const QVariantMap properties = connector->deviceProperties();
    // A device that does not report the property leaves m_maxSolutions as it was; with a value of
    // 0 or less no limit is applied.
    if (properties.contains(QStringLiteral("maxSolutions"))) {
        m_maxSolutions = properties.value(QStringLiteral("maxSolutions")).toInt();
        m_labMaxTips->setText(tr_("#IDS_MaxSolution_Tips").replace(QLatin1String("%1"), QString::number(m_maxSolutions)));
    }
    m_service = connector->visionSolution();
    if (!m_service)
        return;
    connect(m_service, &VXVisionSolution::solutionListChanged, this, &SolutionManageDlg::updateSolutionList);
    connect(m_service, &VXVisionSolution::currentSolutionChanged, this, &SolutionManageDlg::updateSolutionList);
    connect(m_service, &VXVisionSolution::solutionInfoChanged, this, [this] { updateSolutionList(); });
    // Queued before the blocking exec() below, so the load runs inside the dialog's own event loop
    // with the window already up. Having the dialog as context drops the call if the dialog is
    // destroyed first.
    QTimer::singleShot(300, this, &SolutionManageDlg::load);
    QDialog::exec();
}

// Asks the service for a fresh list but fills no rows itself; those come from
// updateSolutionList(), which the service's signals trigger.
void SolutionManageDlg::load()
{
    if (!m_service)
        return;
    // The dialog may be destroyed while the refresh is running, so no member may be touched before
    // this pointer is checked.
    QPointer<SolutionManageDlg> self(this);
    const bool ok = m_service->refreshSolutionList();
    if (!self)
        return;
    // m_closing is raised by onClose(); a failure that arrives after that is not reported, as the
    // user has already left.
    if (!ok && !m_closing)
        WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_GetSolutionList_Failed"), tr_("#IDS_MessageBox_OK"), 350, this);
    qCDebug(lcVision) << "SolutionManageDlg::exec...singleShot...end...";
}

// Rebuilds every row, so widgets and row pointers from before the call are invalid afterwards. The
// user's selection is not kept: the row of the solution in use becomes the selected one.
void SolutionManageDlg::updateSolutionList()
{
    // Cleared before the service check, so a vanished service leaves an empty list rather than
    // stale rows.
    m_list->clear();
    const bool newestFirst = VXSettings::instance()->value(kOrder, kGroup, 1).toInt() == 1;
    if (!m_service)
        return;
    const QString currentId = m_service->queryCurrentSolution(false);
    // A QMultiMap is walked in ascending key order. With keys 10, 20 and 30, inserting each row at
    // the top shows 30, 20, 10, while appending shows 10, 20, 30.
    const QMultiMap<quint32, SolutionInfo> solutions = m_service->solutionList();
    for (const SolutionInfo &info : solutions) {
        const bool isCurrent = info.solId == currentId;
        auto *row = new QListWidgetItem;
        row->setSizeHint(QSize(280, 80));
        // The dialog must be the parent when setupUi() runs, because setupUi() installs the parent
        // as event filter on the delete button. setItemWidget() later moves the item under the
        // list, but the filter stays.
        auto *item = new SolutionManageItem(this);
        item->setupUi();
        item->setObjectName(info.solId);
        item->setFixedHeight(80);
        // The number is taken before the row is inserted, so it follows key order and not screen
        // position: three solutions shown in descending order read 3, 2, 1 from the top.
        item->setSolution(info, isCurrent, m_list->count() + 1, row);
        // The row is not in a list yet and reports itself as unselected, so this gives the plain
        // look.
        item->updateSelectionStyle();
        if (newestFirst)
            m_list->insertItem(0, row);
        else
            m_list->addItem(row);
        // Must follow the insertion, since a row outside the list has no place for a widget, and
        // must precede setSelected(): selecting fires OnSolutionSelectChanged(), which finds the
        // solution through the row's widget.
        m_list->setItemWidget(row, item);
        if (isCurrent)
            row->setSelected(true);
        item->updateSelectionStyle();
    }
    qCDebug(lcVision) << "SolutionManageDlg::updateSolutionList..." << m_maxSolutions << m_list->count();
    // With a limit of 5, four rows leave New enabled and the notice hidden; the fifth disables New
    // and shows the notice.
    if (m_maxSolutions > 0) {
        m_btnNew->setEnabled(m_list->count() < m_maxSolutions);
        m_labMaxTips->setVisible(m_list->count() >= m_maxSolutions);
    }
}

// Gives null unless exactly one row is selected, so callers need a single check for both no
// selection and a row without its widget.
SolutionManageItem *SolutionManageDlg::selectedItem() const
{
    const QList<QListWidgetItem *> rows = m_list->selectedItems();
    return rows.size() == 1 ? qobject_cast<SolutionManageItem *>(m_list->itemWidget(rows.first())) : nullptr;
}

// Restyles all rows and not just the new one, because the row that lost the selection must change
// back too. Without a selection the details on the right keep their last content.
void SolutionManageDlg::OnSolutionSelectChanged()
{
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *item = qobject_cast<SolutionManageItem *>(m_list->itemWidget(m_list->item(i))))
            item->updateSelectionStyle();
    SolutionManageItem *selected = selectedItem();
    if (!selected)
        return;
    const SolutionInfo info = selected->solutionInfo();
    m_lnedName->setText(info.solName);
    // A time of 0 counts as unknown and shows a dash; other values are seconds since the epoch,
    // shown in local time.
    m_labBirthTime->setText(info.modifyTime == 0
                                ? QStringLiteral("-")
                                : QDateTime::fromSecsSinceEpoch(info.modifyTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // The solution already in use cannot be applied again.
    m_btnApply->setEnabled(!selected->isCurrent());
}

// Handles deletion for the rows: SolutionManageItem installs the dialog as filter on its delete
// button, and the button's parent leads back to the row. It acts on the left press, not on the
// finished click, and ignores the solution in use.
bool SolutionManageDlg::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = watched ? qobject_cast<SolutionManageItem *>(watched->parent()) : nullptr;
    if (item && event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("ID_Delete")
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_service && !item->isCurrent()) {
        // Copied before the question opens, because the list may be rebuilt while it is up and the
        // item deleted with it.
        const SolutionInfo info = item->solutionInfo();
        // The name is the camera's text: escaped inside the markup.
        const QString text = tr_("#IDS_DeleteSolution_Question")
                                 .toHtmlEscaped()
                                 .replace(QLatin1String("%1"), QStringLiteral("<font color=red><b>{%1}</b></font>")
                                                                   .arg(info.solName.toHtmlEscaped()));
        // Both the question and the deletion can outlive the dialog, hence a check after each. A
        // result of 1 is the confirmation; only then is the service asked to delete, and only a
        // failure is reported.
        QPointer<SolutionManageDlg> self(this);
        if (WMessageBox::showMessage(tr_("#IDS_Tips"), text, QString(), 350, this) == 1 && self && m_service
            && !m_service->deleteSolution(info.solId) && self)
            showToast(this, tr_("#IDS_DeleteSolution_Failed"));
        // With the dialog gone the base class can no longer be called, so the event ends here.
        if (!self)
            return true;
    }
    return WDialogEx::eventFilter(watched, event);
}

// Collects the names now in the list so that the input dialog can turn down a duplicate. The new
// row is not added here; it appears when the service reports its change.
void SolutionManageDlg::on_btnNew_clicked()
{
    if (!m_service)
        return;
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *item = qobject_cast<SolutionManageItem *>(m_list->itemWidget(m_list->item(i))))
            names << item->solutionInfo().solName;
    QString name;
    const int result = WInputDialog::getText(tr_("#IDS_NewSolution"), &name, tr_("#IDS_InputSolutionName_Tips"),
                                             tr_("#IDS_SolutionName_Empty_Tips"), 20, names,
                                             tr_("#IDS_SolutionName_Exist_Tips"), QSize(350, 160), this);
    // The service is checked a second time because it may have gone away while the input dialog
    // was open.
    if (result != 1 || !m_service)
        return;
    QPointer<SolutionManageDlg> self(this);
    if (!m_service->newSolution(name.trimmed()) && self)
        showToast(this, tr_("#IDS_NewSolution_Failed"));
}

void SolutionManageDlg::on_btnRefresh_clicked()
{
    if (!m_service)
        return;
    QPointer<SolutionManageDlg> self(this);
    if (!m_service->refreshSolutionList() && self)
        showToast(this, tr_("#IDS_RefreshSolutionListFail_Tips"));
}

// Flips the stored order and rebuilds from the service's present list, without asking for a
// refresh. A stored value other than 1 turns into 1.
void SolutionManageDlg::on_btnSort_clicked()
{
    const int order = VXSettings::instance()->value(kOrder, kGroup, 1).toInt();
    VXSettings::instance()->setValue(kOrder, order == 1 ? 0 : 1, kGroup);
    updateSolutionList();
}

void SolutionManageDlg::on_btnApply_clicked()
{
    SolutionManageItem *selected = selectedItem();
    if (!m_service || !selected)
        return;
    // The id is copied because switching solutions can trigger updateSolutionList(), which deletes
    // the row widget; the selected pointer must not be used after useSolution().
    const QString id = selected->solutionInfo().solId;
    QPointer<SolutionManageDlg> self(this);
    const bool ok = m_service->useSolution(id);
    if (!self)
        return;
    // Success records the change and closes the dialog; a failure leaves it open so that another
    // solution can be tried.
    if (ok) {
        m_applied = true;
        accept();
    }
    else
        showToast(this, tr_("#IDS_SetCurSolutionFail_Tips"));
}

// Raises the flag that load() reads, so that a refresh still under way does not put its failure
// message over a closing dialog.
bool SolutionManageDlg::onClose()
{
    qCDebug(lcVision) << "SolutionManageDlg::onClose...";
    m_closing = true;
    return true;
}
