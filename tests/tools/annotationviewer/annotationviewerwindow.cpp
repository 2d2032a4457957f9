/*
 * Builds a window in which a picture list, a drawing view and a label tree work together, and
 * writes the drawn shapes out as JSON. A new list row leads to showPicture, which saves the old
 * picture's shapes before loading the next. Signals from the view lead to rebuildLabels, which
 * refills the tree; edits and selections there go back to the view by the shape UUID in column 1.
 * The window registers its own project, palette, store and OCR members as global instances before
 * it makes the view, and clears them after deleting it. Export reads the store, not the view.
 */
#include "annotationviewerwindow.h"

#include "vxconfig.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsroibase.h"
#include "vxgraphicsroikit.h"
#include "vxi18nutil.h"
#include "vximageviewwidget.h"
#include "vxnotifier.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the project's train type and as the view's node while OCR mode is on; an empty
// string stands for off in both places.
const QString kOcrNode = QStringLiteral("OCR_ANNOTATION");

QString tr_(const char *key) { return VXI18nUtil::translate(QLatin1String(key)); }

QPushButton *button(const char *key, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(tr_(key), parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Built once on first use, so the returned reference stays good for the whole run. Each name is
// also the roiShape value handed to the view, and all but "#" go unchanged into a button's object
// name and its translation key.
const QStringList &AnnotationViewerWindow::toolNames()
{
    static const QStringList names{QStringLiteral("#"),    QStringLiteral("rect"),  QStringLiteral("circle"),
                                   QStringLiteral("ring"), QStringLiteral("arc"),   QStringLiteral("line"),
                                   QStringLiteral("lines"), QStringLiteral("pline"), QStringLiteral("point"),
                                   QStringLiteral("polygon")};
    return names;
}

AnnotationViewerWindow::AnnotationViewerWindow(const QStringList &pictures, QWidget *parent)
    : QWidget(parent), m_paths(pictures)
{
    setObjectName(QStringLiteral("annotationviewer"));
    // The four members already exist when the body runs, so they can be registered here, before
    // the view is created and before the first picture is loaded through them.
    VXAnnotationProject::setInstance(&m_project);
    VXAnnotationLabels::setInstance(&m_palette);
    VXAnnotationStore::setInstance(&m_store);
    VXAnnotationOcr::setInstance(&m_ocr);

    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr_("#IDS_Annotation_Pictures"), this));
    m_pictures = new QListWidget(this);
    m_pictures->setObjectName(QStringLiteral("annotation_pictures"));
    m_pictures->setFixedWidth(170);
    for (const QString &p : qAsConst(m_paths))
        m_pictures->addItem(QFileInfo(p).fileName());
    left->addWidget(m_pictures);
    root->addLayout(left);

    auto *centre = new QVBoxLayout;
    auto *toolRow = new QHBoxLayout;
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    for (const QString &name : toolNames()) {
        auto *b = new QToolButton(this);
        b->setCheckable(true);
        // "#" becomes "tool_select" and "rect" becomes "tool_rect". selectTool builds the same
        // string to find its button, so the two must change together.
        b->setObjectName(QStringLiteral("tool_") + (name == QLatin1String("#") ? QStringLiteral("select") : name));
        b->setText(name == QLatin1String("#") ? tr_("#IDS_Annotation_Select")
                                              : VXI18nUtil::translate(QStringLiteral("#IDS_Annotation_") + name));
        b->setChecked(name == QLatin1String("#"));
        m_tools->addButton(b);
        toolRow->addWidget(b);
        // The lambda keeps its own copy of the name, because the loop variable is gone by the time
        // a click arrives.
        connect(b, &QToolButton::clicked, this, [this, name] { selectTool(name); });
    }
    toolRow->addStretch(1);
    centre->addLayout(toolRow);
    m_view = new VXImageViewWidget(this);
    m_view->setObjectName(QStringLiteral("annotation_view"));
    m_view->setMinimumSize(500, 400);
    centre->addWidget(m_view, 1);
    root->addLayout(centre, 1);

    auto *right = new QVBoxLayout;
    auto *edits = new QHBoxLayout;
    QPushButton *undo = button("#IDS_Annotation_Undo", QStringLiteral("annotation_undo"), this);
    QPushButton *redo = button("#IDS_Annotation_Redo", QStringLiteral("annotation_redo"), this);
    QPushButton *clear = button("#IDS_Annotation_ClearAll", QStringLiteral("annotation_clear"), this);
    edits->addWidget(undo);
    edits->addWidget(redo);
    edits->addWidget(clear);
    right->addLayout(edits);
    m_ocrMode = new QCheckBox(tr_("#IDS_Annotation_OCRMode"), this);
    m_ocrMode->setObjectName(QStringLiteral("annotation_ocr"));
    right->addWidget(m_ocrMode);
    right->addWidget(new QLabel(tr_("#IDS_Annotation_Labels"), this));
    m_labels = new QTreeWidget(this);
    m_labels->setObjectName(QStringLiteral("annotation_labels"));
    m_labels->setColumnCount(3);
    m_labels->setHeaderHidden(true);
    m_labels->setRootIsDecorated(false);
    m_labels->setFixedWidth(260);
    // Only the label column is edited, whichever column is double clicked.
    m_labels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    right->addWidget(m_labels, 1);
    QPushButton *exportButton = button("#IDS_Export", QStringLiteral("annotation_export"), this);
    right->addWidget(exportButton);
    root->addLayout(right);

    connect(undo, &QPushButton::clicked, m_view, &VXImageViewWidget::backwardOper);
    connect(redo, &QPushButton::clicked, m_view, &VXImageViewWidget::forwardOper);
    connect(clear, &QPushButton::clicked, m_view, &VXImageViewWidget::cleanAllROI);
    // Connected after the three calls above, and Qt runs direct slots in the order of connection,
    // so the view has already changed its shapes when the list is refilled. The focus goes back
    // from the clicked button to the view.
    for (QPushButton *b : {undo, redo, clear})
        connect(b, &QPushButton::clicked, this, [this] {
            rebuildLabels();
            m_view->setFocus();
        });
    connect(exportButton, &QPushButton::clicked, this, &AnnotationViewerWindow::chooseExportFolder);
    connect(m_ocrMode, &QCheckBox::toggled, this, &AnnotationViewerWindow::setOcrMode);
    connect(m_pictures, &QListWidget::currentRowChanged, this, &AnnotationViewerWindow::showPicture);
    connect(m_view, &VXImageViewWidget::prevImage, this, [this] { step(-1); });
    connect(m_view, &VXImageViewWidget::nextImage, this, [this] { step(1); });
    connect(m_labels, &QTreeWidget::itemChanged, this, &AnnotationViewerWindow::labelEdited);
    // editItem opens the editor by code, which works although the edit triggers are off; column 2
    // holds the label text.
    connect(m_labels, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { m_labels->editItem(item, 2); });
    // The current item also changes when the list is cleared or refilled, and it can be null;
    // neither may select a shape in the view.
    connect(m_labels, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && !m_rebuilding)
            m_view->selectROI(item->text(1));
    });
    connect(m_view, &VXImageViewWidget::scrollToROILabel, this, [this](const QString &uuid) {
        const auto found = m_labels->findItems(uuid, Qt::MatchExactly, 1);
        if (!found.isEmpty())
            m_labels->scrollToItem(found.first());
    });
    // Whatever the view reports, the whole list is built anew from the current shapes, so no
    // handler has to work out which row a signal means.
    auto rebuild = [this] { rebuildLabels(); };
    connect(m_view, &VXImageViewWidget::addImageROILabel, this, rebuild);
    connect(m_view, &VXImageViewWidget::addImageROILabels, this, rebuild);
    connect(m_view, &VXImageViewWidget::removeImageROILabel, this, rebuild);
    connect(m_view, &VXImageViewWidget::removeImageROILabels, this, rebuild);
    connect(m_view, &VXImageViewWidget::forwardROILabel, this, rebuild);
    connect(m_view, &VXImageViewWidget::backwardROILabel, this, rebuild);
    connect(m_view, &VXImageViewWidget::cleanAllROILabel, this, rebuild);
    connect(m_view, &VXImageViewWidget::roiChanged, this, rebuild);

    resize(1280, 760);
    // Selecting row 0 emits currentRowChanged, which loads the first picture through showPicture.
    // This works only after the connections above are made.
    if (!m_paths.isEmpty())
        m_pictures->setCurrentRow(0);
    selectTool(QStringLiteral("#"));
}

// Qt would delete the child view in the QWidget destructor, which runs after the members of this
// class are destroyed. The view is therefore deleted by hand while the store, palette, project and
// OCR members still exist.
AnnotationViewerWindow::~AnnotationViewerWindow()
{
    // The lists tell of their last changes while they go; nothing here listens by then.
    m_labels->disconnect(this);
    m_pictures->disconnect(this);
    // The view's shapes go before the interfaces they were filled from.
    delete m_view;
    m_view = nullptr;
    // The members go as soon as this body ends, so the global pointers are cleared first and do
    // not outlive them.
    VXAnnotationProject::setInstance(nullptr);
    VXAnnotationLabels::setInstance(nullptr);
    VXAnnotationStore::setInstance(nullptr);
    VXAnnotationOcr::setInstance(nullptr);
}

// Clamps at both ends instead of wrapping: with three pictures and row 2 current, step(1) gives
// qBound(0, 3, 2) = 2 and nothing changes. The empty list returns early because the upper bound
// would be -1, below the lower one.
void AnnotationViewerWindow::step(int by)
{
    if (m_paths.isEmpty())
        return;
    const int row = qBound(0, m_pictures->currentRow() + by, m_paths.size() - 1);
    m_pictures->setCurrentRow(row);
}

// Ignores rows out of range, including the -1 a list reports for no current row, and the picture
// already shown. The old shapes are saved while the view still has the old path; setting the new
// path first would break that pairing.
void AnnotationViewerWindow::showPicture(int row)
{
    if (row < 0 || row >= m_paths.size() || m_paths.at(row) == m_current)
        return;
    if (!m_current.isEmpty())
        m_view->saveImageROIs();
    m_current = m_paths.at(row);
    m_view->setImagePath(m_current);
    m_view->loadImageFile(m_current);
    m_view->loadImageROIs();
    m_view->zoom(3);
    rebuildLabels();
    m_view->setFocus();
}

// Called by a button click and also directly from code, so it sets the button state itself as well
// as the view's attributes.
void AnnotationViewerWindow::selectTool(const QString &name)
{
    m_tool = name;
    const QString object = QStringLiteral("tool_") + (name == QLatin1String("#") ? QStringLiteral("select") : name);
    // In an exclusive group the checked button ignores setChecked(false). It goes off when the
    // loop checks the wanted button, so the order of the buttons does not matter.
    for (QAbstractButton *b : m_tools->buttons())
        b->setChecked(b->objectName() == object);
    // The attribute map of the training tool buttons.
    m_view->setROIAttributes(QVariantMap{{QStringLiteral("changedId"), QStringLiteral("zqROI")},
                                         {QStringLiteral("inheritVisible"), false},
                                         {QStringLiteral("maxCount"), 0},
                                         {QStringLiteral("roiMutex"), true},
                                         {QStringLiteral("roiType"), QStringLiteral("ROI")},
                                         {QStringLiteral("roiShape"), name},
                                         {QStringLiteral("roiText"), QString()}});
    m_view->setFocus();
}

// Can be called from code or by the check box. If the box differs, setChecked emits toggled and
// this method runs once more inside itself; there the box already agrees, so the recursion stops
// after one level. The outer call then repeats the steps with the same values.
void AnnotationViewerWindow::setOcrMode(bool on)
{
    if (m_ocrMode->isChecked() != on)
        m_ocrMode->setChecked(on);
    // The train type is set before refreshMode, so the project already reports the new mode when
    // the refresh runs.
    m_project.setTrainType(on ? kOcrNode : QString());
    VXGraphicsROIBase::refreshMode();
    m_view->setNode(on ? kOcrNode : QString());
    // Sends the attributes of the current tool to the view again after the node has changed, so
    // the chosen tool carries over between modes.
    selectTool(m_tool);
    m_view->zoom(3);
    rebuildLabels();
}

// Refills the tree with type, UUID and text in columns 0, 1 and 2. The other handlers depend on
// this layout: column 1 finds the shape and column 2 is the editable label.
void AnnotationViewerWindow::rebuildLabels()
{
    // Setting flags or colour on an item already in the tree emits itemChanged, and clearing can
    // move the current item. The flag keeps labelEdited and the selection handler quiet, so it
    // must be reset on every way out.
    m_rebuilding = true;
    m_labels->clear();
    for (VXGraphicsROIBase *s : m_view->item()->roiKit()->currentROIs()) {
        auto *item = new QTreeWidgetItem(m_labels, {s->typeName(), s->roiUUID(), s->roiText()});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setForeground(2, QColor(s->textColor()));
    }
    m_labels->resizeColumnToContents(0);
    m_labels->resizeColumnToContents(1);
    m_rebuilding = false;
}

// Passes on the user's edits only: changes made during a rebuild and changes to other columns are
// dropped.
void AnnotationViewerWindow::labelEdited(QTreeWidgetItem *item, int column)
{
    if (m_rebuilding || column != 2)
        return;
    emit m_view->setROIGraphicsText(item->text(1), item->text(2));
    // Queued because rebuildLabels deletes all items, including the one whose change signal is
    // still being handled. The rebuild waits for the event loop.
    QMetaObject::invokeMethod(this, [this] { rebuildLabels(); }, Qt::QueuedConnection);
}

// Exports only when exactly one folder comes back. No message is needed here for a failure, since
// exportTo shows its own.
void AnnotationViewerWindow::chooseExportFolder()
{
    const QStringList folder = VXUIHelper::showFileDialog(QStringLiteral("opendir"), tr_("#IDS_Export"), QString(), this);
    if (folder.size() == 1 && exportTo(folder.first()))
        VXNotifier::toast(tr_("#IDS_Annotation_Exported"));
}

// Stops at the first file that fails; documents written before it stay in the folder.
bool AnnotationViewerWindow::exportTo(const QString &folder)
{
    // The store receives a picture's shapes when showPicture leaves it, so the shapes on screen
    // have to be saved here or the export would miss their latest changes.
    m_view->saveImageROIs();
    for (const QString &path : qAsConst(m_paths)) {
        // A picture with nothing stored gives an empty snapshot and still gets a document, with an
        // empty shapes list.
        const VXRoiSnapshot shapes = m_store.current(path);
        QJsonArray list;
        for (const auto &nodes : shapes) {
            for (const auto &node : nodes) {
                for (const VXGraphicsROIBase *s : node) {
                    QJsonObject o = s->toLabelMeShape();
                    // insert replaces a "label" already in the object, so the shape's text is what
                    // counts.
                    o.insert(QStringLiteral("label"), s->roiText());
                    list.append(o);
                }
            }
        }
        // Asks the reader for the size without loading the pixels. If the size cannot be read,
        // both values are written as -1.
        const QSize size = QImageReader(path).size();
        const QJsonObject doc{{QStringLiteral("version"), QStringLiteral("5.0.1")},
                              {QStringLiteral("flags"), QJsonObject()},
                              {QStringLiteral("shapes"), list},
                              {QStringLiteral("imagePath"), QFileInfo(path).fileName()},
                              {QStringLiteral("imageData"), QJsonValue()},
                              {QStringLiteral("imageHeight"), size.height()},
                              {QStringLiteral("imageWidth"), size.width()}};
        // completeBaseName drops only the last suffix, so "scan.v2.png" gives "scan.v2" before the
        // name is made fit for a file.
        const QString name = VXConfig::safeFolderName(QFileInfo(path).completeBaseName());
        QSaveFile file(folder + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("picture") : name)
                       + QStringLiteral(".json"));
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves an existing document as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(doc).toJson()) < 0 || !file.commit()) {
            VXNotifier::toast(tr_("#IDS_SaveFile_Failed"));
            return false;
        }
    }
    return true;
}
