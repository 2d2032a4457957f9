/*
 * Edits the camera's current solution in step pages and saves, restores or exports it.
 * loadFromDevice() fetches the document and hands each page its element; serializeSolution()
 * gathers the elements again for saving and export. The bottom bar doubles as the record of
 * unsaved changes: checkSolutionChanged() shows it, and canLeave() and canClose() consult it
 * through hasUnsavedChanges(). After a failed load, m_loadFailed blocks saving and export, and the
 * bar offers only ways to get a readable solution. Calls that may outlast the frame are followed
 * by a check of a guarded pointer before members are used.
 */
#include "solutioneditframe.h"

#include "outputconfig.h"
#include "resultdisplaydlg.h"
#include "savechangedtipdlg.h"
#include "visionframeservices.h"
#include "visionimageviewprivate.h"
#include "visionimagewidget.h"
#include "visionlogging.h"
#include "visiontoast.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsolutiondoc.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "vxvisionsolution.h"
#include "wmessagebox.h"
#include "workflowmanage.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
QPushButton *toolButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    button->setToolTipDuration(3000);
    return button;
}
} // namespace

SolutionEditFrame::SolutionEditFrame(QWidget *parent)
    : EditNavFrame(parent)
{
    // buildUi() must run first: initUi() styles and connects the widgets it creates.
    setObjectName(QStringLiteral("SolutionEditFrame"));
    buildUi();
    initUi();
}

SolutionEditFrame::~SolutionEditFrame()
{
    qCDebug(lcVision) << "SolutionEditFrame::~SolutionEditFrame()...";
}

void SolutionEditFrame::setFrameServices(VisionFrameServices *services) { m_services = services; }

// May return null, when none was set or the object is gone, so callers test it on each use.
VisionFrameServices *SolutionEditFrame::frameServices() const { return m_services.data(); }

void SolutionEditFrame::buildUi()
{
    setMinimumWidth(434);
    setMaximumWidth(434);
    resize(434, 650);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Two stacks are nested: this outer one holds the editing page and any popup panels over it,
    // while m_stackedWidgetEdit inside the editing page is for the steps.
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    outer->addWidget(m_stackedWidget);
    m_pageEdit = new QWidget(m_stackedWidget);
    m_pageEdit->setObjectName(QStringLiteral("pageEdit"));
    // The leading dot limits the style to plain QWidget objects, so buttons and other subclasses
    // do not get the grey background.
    m_pageEdit->setStyleSheet(QStringLiteral(".QWidget{background-color:#f0f0f0; border-radius:8px;}"));
    m_stackedWidget->addWidget(m_pageEdit);
    auto *edit = new QVBoxLayout(m_pageEdit);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(0);

    auto *top = new QWidget(m_pageEdit);
    top->setObjectName(QStringLiteral("widgetTop"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_widgetTitle = new QWidget(top);
    m_widgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    m_widgetTitle->setFixedHeight(45);
    topLayout->addWidget(m_widgetTitle);
    auto *title = new QHBoxLayout(m_widgetTitle);
    title->setContentsMargins(16, 0, 16, 0);
    m_btnWorkflowManage = new QPushButton(m_widgetTitle);
    m_btnWorkflowManage->setObjectName(QStringLiteral("btnWorkflowManage"));
    m_btnOutputConfig = new QPushButton(m_widgetTitle);
    m_btnOutputConfig->setObjectName(QStringLiteral("btnOutputConfig"));
    for (QPushButton *b : {m_btnWorkflowManage, m_btnOutputConfig}) {
        b->setCheckable(true);
        // Qt checks the clicked button and unchecks its sibling before the click is handled, so
        // the buttons can run ahead of the page shown; OnChangePageBtnClicked() corrects that.
        b->setAutoExclusive(true);
        QFont f = b->font();
        f.setPointSize(10);
        b->setFont(f);
        b->setMinimumHeight(44);
        title->addWidget(b);
    }
    title->addStretch(1);
    m_widgetTools = new QWidget(m_widgetTitle);
    m_widgetTools->setObjectName(QStringLiteral("widgetTools"));
    auto *tools = new QHBoxLayout(m_widgetTools);
    tools->setContentsMargins(0, 0, 0, 0);
    m_btnResultDisplay = toolButton("btnResultDisplay", m_widgetTools);
    m_btnExport = toolButton("btnExport", m_widgetTools);
    tools->addWidget(m_btnResultDisplay);
    tools->addWidget(m_btnExport);
    title->addWidget(m_widgetTools);
    edit->addWidget(top);

    auto *center = new QWidget(m_pageEdit);
    center->setObjectName(QStringLiteral("widgetCenter"));
    auto *centerLayout = new QVBoxLayout(center);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    m_labLoadFailed = new QLabel(center);
    m_labLoadFailed->setObjectName(QStringLiteral("labLoadFailed"));
    m_labLoadFailed->setTextFormat(Qt::PlainText);
    m_labLoadFailed->setWordWrap(true);
    m_labLoadFailed->setAlignment(Qt::AlignCenter);
    m_labLoadFailed->setStyleSheet(QStringLiteral("color:#b94024; font-size:14px; padding:12px;"));
    m_labLoadFailed->hide();
    centerLayout->addWidget(m_labLoadFailed);
    m_stackedWidgetEdit = new QStackedWidget(center);
    m_stackedWidgetEdit->setObjectName(QStringLiteral("stackedWidgetEdit"));
    centerLayout->addWidget(m_stackedWidgetEdit, 1);
    edit->addWidget(center, 1);

    m_widgetBottom = new QWidget(m_pageEdit);
    m_widgetBottom->setObjectName(QStringLiteral("widgetBottom"));
    m_widgetBottom->setFixedHeight(40);
    auto *bottom = new QHBoxLayout(m_widgetBottom);
    bottom->setContentsMargins(16, 0, 16, 6);
    m_btnRestore = new QPushButton(m_widgetBottom);
    m_btnRestore->setObjectName(QStringLiteral("btnRestore"));
    m_btnSave = new QPushButton(m_widgetBottom);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnSolutions = new QPushButton(m_widgetBottom);
    m_btnSolutions->setObjectName(QStringLiteral("btnSolutions"));
    m_btnSolutions->hide();
    for (QPushButton *b : {m_btnRestore, m_btnSolutions, m_btnSave}) {
        QFont f = b->font();
        f.setPointSize(12);
        b->setFont(f);
        b->setMinimumHeight(32);
        bottom->addWidget(b);
    }
    edit->addWidget(m_widgetBottom);
}

void SolutionEditFrame::initUi()
{
    setStyleSheet(QStringLiteral("QPushButton,QLabel{font-size:14px;}"));
    m_widgetTitle->setStyleSheet(QStringLiteral(
        "QWidget#widgetTitle{border-radius:0px; border-bottom-width:1px; border-bottom-style:solid; border-color:#d9d9d9;}"
        "QPushButton{font-size:14px; background-color:transparent; border-radius:0px; border:0px solid #0c3484; color:#000000;}"
        "QPushButton:checked{font-weight:bold; color:#0c3484; border-bottom-width:2px;}"));
    m_widgetTools->setStyleSheet(VXStyle::qssPrimaryButton);
    m_widgetBottom->hide();
    VXUIHelper::setupImageButton(m_btnResultDisplay, VXStyle::qssIconButton, QStringLiteral(":/res/images/icon_resultdisplay.svg"),
                                 QStringLiteral(":/res/images/icon_resultdisplay_hover.svg"), tr_("#IDS_ResultDisplay"),
                                 QStringLiteral(":/res/images/icon_resultdisplay_disable.svg"));
    m_btnResultDisplay->hide();
    VXUIHelper::setupImageButton(m_btnExport, VXStyle::qssIconButton, QStringLiteral(":/res/images/icon_export.svg"),
                                 QStringLiteral(":/res/images/icon_export_hover.svg"), tr_("#IDS_ExportToLocal"),
                                 QStringLiteral(":/res/images/icon_export_disable.svg"));
    m_btnRestore->setText(tr_("#IDS_DontChange"));
    m_btnRestore->setStyleSheet(VXStyle::qssHoverOutlineButton);
    m_btnSolutions->setText(tr_("#IDS_SolutionManage"));
    m_btnSolutions->setStyleSheet(VXStyle::qssHoverOutlineButton);
    m_btnSave->setText(tr_("#IDS_SaveToDevice"));
    // The accent style: white on the confirm green is too faint to read.
    m_btnSave->setStyleSheet(VXStyle::qssPrimaryButton);
    m_btnWorkflowManage->setText(tr_("#IDS_Step_WorkflowManage"));
    m_btnOutputConfig->setText(tr_("#IDS_Step_OutputConfig"));
    if (VXI18nUtil::isCurrentLanguage(QStringLiteral("en"))) {
        m_btnWorkflowManage->setMinimumWidth(140);
        m_btnOutputConfig->setMinimumWidth(170);
    }
    connect(m_btnResultDisplay, &QPushButton::clicked, this, &SolutionEditFrame::OnResultDisplayBtnClicked);
    connect(m_btnExport, &QPushButton::clicked, this, &SolutionEditFrame::doExportSolution);
    connect(m_btnRestore, &QPushButton::clicked, this, &SolutionEditFrame::doRestoreSolution);
    connect(m_btnSave, &QPushButton::clicked, this, &SolutionEditFrame::doSaveSolution);
    // The services are looked up at the click, as they may be set or go away after this connection
    // is made.
    connect(m_btnSolutions, &QPushButton::clicked, this, [this] {
        if (VisionFrameServices *view = frameServices())
            view->openSolutionManager();
    });
    connect(m_btnWorkflowManage, &QPushButton::clicked, this, &SolutionEditFrame::OnChangePageBtnClicked);
    connect(m_btnOutputConfig, &QPushButton::clicked, this, &SolutionEditFrame::OnChangePageBtnClicked);
    setDeviceContext(m_stackedWidgetEdit, m_stackedWidget);
    auto *workflows = new WorkflowManage(this);
    auto *outputs = new OutputConfig(this);
    // The order fixes the page numbers used elsewhere: 0 is the workflow page, which page(0) is
    // cast to, and 1 is the output page. Each page reports its edits to checkSolutionChanged().
    for (EditNavPage *p : {static_cast<EditNavPage *>(workflows), static_cast<EditNavPage *>(outputs)}) {
        connect(p, &EditNavPage::pageValueChanged, this, &SolutionEditFrame::checkSolutionChanged);
        addPage(p);
    }
    // The output step has no visible button or page, yet loading, checking and saving still walk
    // over it with the other pages.
    m_btnOutputConfig->hide();
    outputs->hide();
}

// A null device is refused and the former one stays. True means that the device was taken, not
// that its solution could be read: the result of loadFromDevice() is not passed on, and a bad
// document shows in m_loadFailed.
bool SolutionEditFrame::setDevice(QPointer<VXDeviceConnector> device)
{
    if (!device)
        return false;
    m_device = device;
    // The pages need the device before the first of them is shown and filled.
    for (EditNavPage *p : pages())
        p->setDevice(device);
    switchToPage(0, true);
    loadFromDevice();
    return true;
}

// Switches the frame between editing and the failed state. Called with false it also hides the
// bottom bar, which is right straight after a load because nothing has been edited yet.
void SolutionEditFrame::setLoadFailed(bool failed)
{
    m_loadFailed = failed;
    m_labLoadFailed->setText(failed ? tr_("#IDS_LoadSolution_Failed") : QString());
    m_labLoadFailed->setVisible(failed);
    m_stackedWidgetEdit->setEnabled(!failed);
    m_btnExport->setEnabled(!failed);
    // The way out: Restore reads the camera's solution again, Solutions picks another one.
    // Nothing is there to save over it.
    m_btnSave->setVisible(!failed);
    m_btnSolutions->setVisible(failed);
    m_widgetBottom->setVisible(failed);
}

// Reads name, id and document of the solution in use and fills the pages, dropping any edits.
// False means there was no device or solution, or that one vanished on the way. An unreadable
// document still returns true and is reported through setLoadFailed().
bool SolutionEditFrame::loadFromDevice()
{
    if (!m_device)
        return false;
    if (VisionFrameServices *view = frameServices())
        view->setSolutionChanged(false);
    m_widgetBottom->hide();
    QPointer<VXVisionSolution> solution = m_device->visionSolution();
    if (!solution)
        return false;
    // The frame or the solution may be gone when a call to the camera returns. Results therefore
    // go into locals first and reach the members only after the check; writing m_name before it
    // could touch a deleted frame.
    QPointer<SolutionEditFrame> self(this);
    const QString name = solution->currentSolution();
    if (!self || !solution)
        return false;
    m_name = name;
    const QString id = solution->queryCurrentSolution(false);
    if (!self || !solution)
        return false;
    // An empty id means no solution is in use. That is no failure: the pages simply get empty
    // texts.
    const QString xml = id.isEmpty() ? QString() : solution->getSolutionData(id);
    if (!self)
        return false;
    // Saving goes to this id later, even if the camera has changed its current solution by then.
    m_loadedId = id;
    // A solution in use whose document cannot be read must not be overwritten by the
    // nearly empty one the pages would write; Restore tries again.
    QDomDocument doc;
    // setContent() has to come first, as it fills the document that VXSolution_Check() examines.
    // With a non-empty id and an empty text it returns false, so the load counts as failed; with
    // an empty id nothing is parsed at all.
    setLoadFailed(!id.isEmpty() && !(doc.setContent(xml) && VXSolution_Check(doc)));
    // Runs after a failed load too, so the pages are handed the new content in either case.
    deserializedSolution(xml);
    updateTriggerIds();
    return true;
}

bool SolutionEditFrame::deserializedSolution(const QString &xml)
{
    // Each page gets the text of its element (a later one of a name wins), read in one pass.
    QMap<QString, QString> parts;
    VXSolution_SolutionParts(xml, parts);
    // An element missing from the document reaches its page as an empty string. A page that
    // rejects its text is logged and the remaining pages are still filled, so the result is true
    // regardless.
    for (EditNavPage *p : pages())
        if (!p->fromXml(parts.value(p->elementName()), QVariant()))
            qCDebug(lcVision) << "SolutionEditFrame::deserializedSolution...page deserialized fail..." << p->elementName();
    return true;
}

// Returns 1 with the text in out, 0 when a page gives no valid element, and -1 when a page's own
// check refuses. With 0 and -1 out is left untouched. The document may then be half filled, which
// does no harm because the next call empties it first.
int SolutionEditFrame::serializeSolution(QString &out)
{
    // One document for every save: the workflows' elements, copied in once, are reused.
    QDomDocument &doc = m_saveDoc;
    if (doc.documentElement().isNull())
        VXSolution_New(doc);
    QDomElement root = doc.documentElement();
    // The last save's page elements go; the workflows in them are taken out one by one while
    // their parent lives, or they would keep their old siblings (a freed parent leaves them
    // linked).
    for (QDomNode page = root.firstChild(); !page.isNull(); page = root.firstChild()) {
        while (!page.firstChild().isNull())
            page.removeChild(page.firstChild());
        root.removeChild(page);
    }
    // The elements appear in the file in page order. A page is checked right before it is written,
    // so a refusal by the second page comes after the first has been added.
    for (EditNavPage *p : pages()) {
        if (!p->check())
            return -1;
        // A page whose text does not parse would silently drop its element from the file.
        QDomElement element;
        if (!p->toElement(doc, element, QVariant()))
            return 0;
        root.appendChild(element);
    }
    out = VXSolution_Text(doc);
    return 1;
}

// Uses the codes of serializeSolution(): 1 saved, 0 failed, -1 refused by a page. Callers report 0
// to the user but stay silent on -1.
int SolutionEditFrame::saveSolution(const QString &solId)
{
    if (!m_device)
        return 0;
    QString text;
    const int serialized = serializeSolution(text);
    if (serialized == -1)
        return -1;
    // Shown only after the pages have been checked, so the early return above has no waiting
    // notice to close.
    VXNotifier::showWaitting(tr_("#IDS_SaveSolution_ing"), QString());
    QPointer<SolutionEditFrame> self(this);
    int result = 0;
    if (serialized == 1) {
        QPointer<VXVisionSolution> solution = m_device->visionSolution();
        // The order matters: self is tested after the save has returned, so a frame deleted
        // meanwhile counts as a failure and not as a success.
        result = solution && solution->saveSolution(solId, text) && self ? 1 : 0;
    }
    VXNotifier::closeWaitting();
    if (result != 1)
        qCDebug(lcVision) << "SolutionEditFrame::saveSolution...fail..." << solId;
    return result;
}

// Returns true only when the camera took the document, which canClose() relies on to decide
// whether the frame may close. Refusals before the save and a -1 from a page emit no
// saveSolutionResult.
bool SolutionEditFrame::doSaveSolution()
{
    qCDebug(lcVision) << "SolutionEditFrame::doSaveSolution...";
    if (!m_device || !m_device->visionSolution())
        return false;
    // The pages do not hold the camera's real content after a failed load, and saving them would
    // replace it.
    if (m_loadFailed) {
        showToast(this, tr_("#IDS_LoadSolution_Failed"));
        return false;
    }
    // The pages hold the document of the solution they were read from: never written over
    // another one that came into use meanwhile.
    QPointer<SolutionEditFrame> self(this);
    const int result = saveSolution(m_loadedId);
    // Once the frame is gone no member may be touched, so this test precedes all the clean-up.
    if (!self || result == -1)
        return false;
    if (result == 1) {
        // The pages take their present values as the saved state. Without this the next edit
        // signal would find them still changed and bring the bar back, even if that edit was
        // undone.
        for (EditNavPage *p : pages())
            p->clearChanged();
        if (VisionFrameServices *view = frameServices())
            view->setSolutionChanged(false);
        m_widgetBottom->hide();
        updateTriggerIds();
        VXNotifier::toast(tr_("#IDS_SaveSolution_Success"), 3000);
    } else {
        // A lost session gets its own text, because the document was then not sent at all. The
        // edits and the bar stay, so the user can try again.
        WMessageBox::showMessage(tr_("#IDS_Tips"),
                                 m_device && m_device->sessionLost() ? tr_("#IDS_Vision_NotSent_NoSession")
                                                                     : tr_("#IDS_SaveSolution_Failed"),
                                 tr_("#IDS_MessageBox_OK"), 350);
    }
    // The message box runs its own event loop, in which the frame may be deleted; emitting from it
    // afterwards would be invalid.
    if (!self)
        return false;
    emit saveSolutionResult(result == 1);
    return result == 1;
}

// Reading the camera's solution again is the whole restore: edits are dropped without a question,
// and after a failed load this is the retry.
void SolutionEditFrame::doRestoreSolution()
{
    qCDebug(lcVision) << "SolutionEditFrame::doRestoreSolution...";
    if (!loadFromDevice())
        qCDebug(lcVision) << "SolutionEditFrame::doRestoreSolution...fail!!!";
}

// Writes what the pages hold now, unsaved edits included, to a local file. The camera is not
// involved and the edits still count as unsaved afterwards.
void SolutionEditFrame::doExportSolution()
{
    if (m_loadFailed) {
        showToast(this, tr_("#IDS_LoadSolution_Failed"));
        return;
    }
    QString text;
    const int serialized = serializeSolution(text);
    if (serialized == -1)
        return;
    if (serialized == 0) {
        showToast(this, tr_("#IDS_ExportSolution_Failed"));
        return;
    }
    // Always asked (the dialog confirms an overwrite), proposed in the documents folder
    // under a name made safe for a file.
    const QString base = VXConfig::safeFolderName(m_name.isEmpty() ? QStringLiteral("RVision") : m_name);
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(base + QStringLiteral(".zq"));
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_ExportSolution"),
                                                          QStringLiteral("Corvath Vision (*.zq)"), this, proposed);
    if (chosen.isEmpty())
        return;
    QString target = chosen.first();
    // Adds the extension unless it is there in any case: "line.v2" has the suffix "v2" and becomes
    // "line.v2.zq", while "line.ZQ" stays as it is.
    if (QFileInfo(target).suffix().compare(QLatin1String("zq"), Qt::CaseInsensitive) != 0)
        target += QStringLiteral(".zq");
    if (VXUIHelper::writeFileAtomically(target, text.toUtf8()))
        showToast(this, tr_("#IDS_ExportSolution_Success"));
    else
        showToast(this, tr_("#IDS_ExportSolution_Failed"));
}

// Uses isHidden() and not isVisible(), because the latter is also false while the frame itself is
// not shown, and edits would then be overlooked. The bar is shown after a failed load as well,
// hence the first test.
bool SolutionEditFrame::hasUnsavedChanges() const { return !m_loadFailed && !m_widgetBottom->isHidden(); }

// One changed page is enough. The state is worked out afresh on each call, so an edit that is
// taken back hides the bar again.
void SolutionEditFrame::checkSolutionChanged()
{
    bool changed = false;
    for (EditNavPage *p : pages()) {
        if (p->isChanged()) {
            changed = true;
            break;
        }
    }
    // A solution that could not be read has nothing to save: its bar keeps Restore.
    if (VisionFrameServices *view = frameServices())
        view->setSolutionChanged(changed && !m_loadFailed);
    m_widgetBottom->setVisible(changed || m_loadFailed);
}

// Unsaved edits simply refuse the leave; unlike canClose(), no question is asked here.
bool SolutionEditFrame::canLeave()
{
    if (hasUnsavedChanges())
        return false;
    return EditNavFrame::canLeave();
}

// The base class decides first, so the question appears only if nothing else prevents closing.
bool SolutionEditFrame::canClose()
{
    if (!EditNavFrame::canClose())
        return false;
    if (!hasUnsavedChanges())
        return true;
    SaveChangedTipDlg dialog;
    dialog.setTipText(tr_("#IDS_SaveSolution_Tips"));
    switch (dialog.exec()) {
    case SaveChangedTipDlg::Save:
        // A failed or refused save returns false and keeps the frame open, so the edits are not
        // lost.
        return doSaveSolution();
    case SaveChangedTipDlg::NotSave:
        return true;
    default:
        return false;
    }
}

bool SolutionEditFrame::closeAllPopupPanels()
{
    // The editing page under the popups holds the step pages the frame points at: it stays.
    QStringList names;
    // The names are collected before anything is closed, since closing a panel may take it out of
    // the stack and shift the indexes. Panels without an object name are skipped, as closing goes
    // by name.
    for (int i = 0; i < m_stackedWidget->count(); ++i)
        if (m_stackedWidget->widget(i) != m_pageEdit && !m_stackedWidget->widget(i)->objectName().isEmpty())
            names << m_stackedWidget->widget(i)->objectName();
    for (const QString &name : qAsConst(names))
        closePopupPanel(name);
    checkSolutionChanged();
    return true;
}

// Also copes with a call that did not come from one of the two buttons: no page is switched and
// the buttons are set to match the current page.
void SolutionEditFrame::OnChangePageBtnClicked()
{
    QObject *s = sender();
    bool switched = false;
    if (s == m_btnWorkflowManage)
        switched = switchToPage(0);
    else if (s == m_btnOutputConfig)
        switched = switchToPage(1);
    // The click has already checked the new button. If the page did not change, the button of the
    // page still shown must be checked again.
    if (!switched)
        onCurrentPageChanged(currentPage());
}

void SolutionEditFrame::onCurrentPageChanged(EditNavPage *p)
{
    if (!p)
        return;
    // Page ids other than 0 and 1 have no button and leave the buttons alone.
    QPushButton *button = p->pageId() == 0 ? m_btnWorkflowManage : p->pageId() == 1 ? m_btnOutputConfig : nullptr;
    // setChecked() emits no clicked signal, so this does not lead back into
    // OnChangePageBtnClicked(). The other button is released by the exclusive pair.
    if (button && !button->isChecked())
        button->setChecked(true);
}

// Empty when page 0 is absent or is not the workflow page.
QString SolutionEditFrame::getCameraSettings() const
{
    auto *workflows = qobject_cast<WorkflowManage *>(page(0));
    return workflows ? workflows->getCameraSettings() : QString();
}

QVector<WorkflowData> SolutionEditFrame::workflows() const
{
    auto *workflows = qobject_cast<WorkflowManage *>(page(0));
    return workflows ? workflows->workflows() : QVector<WorkflowData>();
}

// Called after a load and after a successful save, so the ids passed on follow the saved solution
// and not edits in progress.
void SolutionEditFrame::updateTriggerIds()
{
    auto *workflows = qobject_cast<WorkflowManage *>(page(0));
    if (!workflows)
        return;
    if (VisionFrameServices *view = frameServices())
        view->setTriggerIds(workflows->triggerMap().keys());
}

// Offers the nodes as they stand in the workflow page, including unsaved edits. Without an image
// widget the dialog still opens, but with nothing ticked, and its result is not used.
void SolutionEditFrame::OnResultDisplayBtnClicked()
{
    auto *workflows = qobject_cast<WorkflowManage *>(page(0));
    VisionFrameServices *view = frameServices();
    if (!workflows)
        return;
    VisionImageWidget *image = view ? view->getImageWidget() : nullptr;
    auto *dialog = new ResultDisplayDlg(this);
    dialog->setSolution(m_device, workflows->workflows(), image ? image->visibleMarkIds() : QStringList());
    if (dialog->exec() == QDialog::Accepted && image) {
        // The choice names nodes; the verdict is no node's and stays drawn.
        QStringList ids = dialog->selectedIds();
        // With nothing ticked the list is passed on empty, without the verdict's id.
        if (!ids.isEmpty() && !ids.contains(VisionImageViewPrivate::kJudgmentId))
            ids << VisionImageViewPrivate::kJudgmentId;
        image->setVisibleMarkIds(ids);
    }
    // Reached on OK and on cancel. The dialog is a child of the frame, so without this each
    // opening would leave one behind until the frame goes.
    dialog->deleteLater();
}
