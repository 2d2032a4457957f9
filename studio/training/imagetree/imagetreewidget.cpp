/*
 * Shows images as a two-level tree of folders and files and keeps it in step with the records
 * behind it. Mode 0 shows the project's images, recorded in TrainImageList; mode 1 shows
 * augmentation results, recorded in m_resultEntries. The view works on m_proxyModel, which applies
 * the search, so its indexes go through mapToSource() before itemAt(). A change of the current row
 * opens the image through selectImageFile, while selection changes are copied to the records, and
 * deletion reads those. Bulk changes disconnect both handlers first and reconnect them at the end.
 */
#include "imagetreewidget.h"

#include "filefilterproxymodel.h"
#include "importimageannotation.h"
#include "traininglogging.h"
#include "trainimagelist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "trainingfiles.h"
#include "vxbatchlabeldlg.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The kind of a row is stored in its whatsThis text, and the handlers compare it with these
// constants to tell folders, images and label cells apart.
const QString kDirItem = QStringLiteral("dirItem");
const QString kImageItem = QStringLiteral("imageItem");
const QString kLabelItem = QStringLiteral("labelItem");
const QString kMarkedIcon = QStringLiteral(":/res/training/icon_image_marked.png");
// An item's identity (folder path, full image path). Kept apart from the tool tip, which is
// escaped when the text could pass for markup.
constexpr int PathRole = Qt::UserRole + 1;

// Shared by all trees in the process, not held per widget.
ImageTreeWidget::MenuHook g_menuHook;

using VXText::tr_;

void toast(const char *key)
{
    VXNotifier::toast(tr_(key), 3000, 12, -1, -1);
}

bool isClassification()
{
    // Asked again on each call, so the answer follows the project's current type.
    return TrainProjectInfo::instance()->trainType() == QLatin1String("IMAGE_CLASSIFICATION");
}

bool isDetection()
{
    const QString type = TrainProjectInfo::instance()->trainType();
    return type == QLatin1String("OBJECT_DETECTION")
           || type == QLatin1String("ROTATED_OBJ_DETECTION");
}

// Plain texts (paths, user labels) never show as markup in a tool tip.
void setPlainToolTip(QStandardItem *item, const QString &text)
{
    item->setToolTip(Qt::mightBeRichText(text)
                         ? QStringLiteral("<span>%1</span>").arg(text.toHtmlEscaped())
                         : text);
}

// The file name without its last suffix, as the annotation file beside an image is named.
QString baseName(const QString &fileName)
{
    // "a.b.png" gives "a.b". A name without a dot comes back whole, and ".png" gives an empty
    // text.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QStandardItem *newItem(const QString &kind, const QString &text, const QString &path)
{
    auto *item = new QStandardItem(text);
    item->setWhatsThis(kind);
    item->setEditable(false);
    // The path in PathRole is what lookups and the records use; the tool tip below may hold an
    // escaped form of it.
    item->setData(path, PathRole);
    setPlainToolTip(item, path);
    return item;
}

QString pathOf(const QStandardItem *item)
{
    // Accepts null, so the result of itemAt() can be passed on unchecked; the answer is then an
    // empty text.
    return item ? item->data(PathRole).toString() : QString();
}

// The augmentation library's sub-folders and the names it gives its copies there; only
// such files are deleted from a result folder.
bool isLibraryCopy(const QString &folder, const QString &fileName)
{
    // Folder and file prefix can differ: "rotate" holds "rotation-3.png", while "rotate-3.png" is
    // not accepted there. The patterns are anchored and allow a single suffix, so
    // "rotation-3.old.png" fails as well.
    static const QHash<QString, QRegularExpression> names = {
        {QStringLiteral("translation"), QRegularExpression(QStringLiteral("^translation-\\d+\\.[^./]+$"))},
        {QStringLiteral("rotate"), QRegularExpression(QStringLiteral("^rotation-\\d+\\.[^./]+$"))},
        {QStringLiteral("perspective"), QRegularExpression(QStringLiteral("^perspective-\\d+\\.[^./]+$"))},
        {QStringLiteral("brightness"), QRegularExpression(QStringLiteral("^brightness-\\d+\\.[^./]+$"))},
        {QStringLiteral("contrast"), QRegularExpression(QStringLiteral("^contrast-\\d+\\.[^./]+$"))},
        {QStringLiteral("noise"),
         QRegularExpression(QStringLiteral(
             "^noise-(gaussian|uniform|poisson|salt-and-pepper)-\\d+\\.[^./]+$"))},
    };
    const auto it = names.constFind(folder);
    // An unknown folder is refused whatever the file is called.
    return it != names.constEnd() && it.value().match(fileName).hasMatch();
}

} // namespace

// The widgets of the tree's form, named as the studio's other training forms name theirs.
struct ImageTreeWidget::Form
{
    // These pointers own nothing. The widgets belong to the widget given to setupUi(), the layouts
    // to the widget or layout they are placed in.
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *addDirBtn = nullptr;
    QPushButton *addImageBtn = nullptr;
    QPushButton *removeImageBtn = nullptr;
    QWidget *searchWidget = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *searchImageLabel = nullptr;
    QLineEdit *searchLineEdit = nullptr;
    QCheckBox *openAllDirCheckBox = nullptr;
    QTreeView *imageTreeView = nullptr;
    QLabel *markedCountLabel = nullptr;

    void setupUi(QWidget *w)
    {
        w->setObjectName(QStringLiteral("ImageTreeWidget"));
        w->resize(347, 748);
        w->setAutoFillBackground(false);
        w->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(w);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 10, 0, 10);
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(5);
        // Keeps the top and bottom margins the layout already has and replaces only left and
        // right.
        const QMargins m = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(3, m.top(), 0, m.bottom());
        auto button = [w](const char *name) {
            auto *b = new QPushButton(w);
            b->setObjectName(QString::fromLatin1(name));
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            return b;
        };
        addDirBtn = button("addDirBtn");
        addImageBtn = button("addImageBtn");
        removeImageBtn = button("removeImageBtn");
        horizontalLayout->addWidget(addDirBtn);
        horizontalLayout->addWidget(addImageBtn);
        horizontalLayout->addWidget(removeImageBtn);
        verticalLayout->addLayout(horizontalLayout);

        searchWidget = new QWidget(w);
        searchWidget->setObjectName(QStringLiteral("searchWidget"));
        horizontalLayout_2 = new QHBoxLayout(searchWidget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        searchImageLabel = new QLabel(searchWidget);
        searchImageLabel->setObjectName(QStringLiteral("searchImageLabel"));
        searchImageLabel->setMinimumSize(30, 30);
        searchImageLabel->setAlignment(Qt::AlignCenter);
        searchLineEdit = new QLineEdit(searchWidget);
        searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
        horizontalLayout_2->addWidget(searchImageLabel);
        horizontalLayout_2->addWidget(searchLineEdit);
        verticalLayout->addWidget(searchWidget);

        openAllDirCheckBox = new QCheckBox(w);
        openAllDirCheckBox->setObjectName(QStringLiteral("openAllDirCheckBox"));
        verticalLayout->addWidget(openAllDirCheckBox);
        imageTreeView = new QTreeView(w);
        imageTreeView->setObjectName(QStringLiteral("imageTreeView"));
        imageTreeView->header()->setVisible(false);
        verticalLayout->addWidget(imageTreeView);
        markedCountLabel = new QLabel(w);
        markedCountLabel->setObjectName(QStringLiteral("markedCountLabel"));
        markedCountLabel->setMinimumSize(0, 20);
        markedCountLabel->setMaximumSize(16777215, 20);
        verticalLayout->addWidget(markedCountLabel);
    }
};

ImageTreeWidget::ImageTreeWidget(int mode, QWidget *parent)
    : QWidget(parent), ui(new Form), m_model(new QStandardItemModel(this)),
      m_proxyModel(new FileFilterProxyModel(this)), m_mode(mode)
{
    // The widgets must exist first, as initialize() fills them with texts, icons and connections.
    ui->setupUi(this);
    initialize();
}

ImageTreeWidget::~ImageTreeWidget()
{
    // Frees only the struct of pointers; the widgets themselves are children of this one and go
    // with it.
    delete ui;
}

void ImageTreeWidget::setMenuHook(const MenuHook &hook) { g_menuHook = hook; }

QTreeView *ImageTreeWidget::treeView() const { return ui->imageTreeView; }
QLineEdit *ImageTreeWidget::searchLineEdit() const { return ui->searchLineEdit; }
QLabel *ImageTreeWidget::markedCountLabel() const { return ui->markedCountLabel; }
QPushButton *ImageTreeWidget::addDirButton() const { return ui->addDirBtn; }
QPushButton *ImageTreeWidget::addImageButton() const { return ui->addImageBtn; }
QPushButton *ImageTreeWidget::removeImageButton() const { return ui->removeImageBtn; }

QStandardItem *ImageTreeWidget::itemAt(const QModelIndex &source) const
{
    // QStandardItemModel::itemFromIndex would make an item for an empty cell.
    if (!source.isValid() || source.model() != m_model)
        return nullptr;
    // Top-level rows are read from the model, deeper ones through their parent item. An index of
    // the proxy model is turned away above, and an empty cell gives null.
    if (!source.parent().isValid())
        return m_model->item(source.row(), source.column());
    QStandardItem *parent = itemAt(source.parent());
    return parent ? parent->child(source.row(), source.column()) : nullptr;
}

QString ImageTreeWidget::currentImage() const
{
    // The persistent index turns invalid when its row is removed, so a deleted image gives an
    // empty path here.
    return m_currentIndex.isValid() ? pathOf(itemAt(m_currentIndex)) : QString();
}

void ImageTreeWidget::initialize()
{
    ui->searchImageLabel->setPixmap(QPixmap(QStringLiteral(":/res/training/icon_image_search.png")));
    ui->searchLineEdit->setPlaceholderText(tr_("#IDS_Search"));
    for (QPushButton *b : {ui->addDirBtn, ui->addImageBtn, ui->removeImageBtn})
        b->setStyleSheet(VXStyle::qssButton);
    ui->addDirBtn->setText(tr_("#ID_ADD_FOLDERS"));
    ui->addImageBtn->setText(tr_("#ID_ADD_FILES"));
    ui->removeImageBtn->setText(tr_("#ID_DELETE_FILES"));
    ui->markedCountLabel->setText(tr_("#IDS_Marked") + QStringLiteral(": 0 / 0"));
    const QSize iconSize(16, 16);
    ui->addDirBtn->setIcon(QIcon(QPixmap(QStringLiteral(":/res/training/icon_project_path.png"))));
    ui->addImageBtn->setIcon(QIcon(QPixmap(QStringLiteral(":/res/training/icon_add_image.png"))));
    ui->removeImageBtn->setIcon(QIcon(QPixmap(QStringLiteral(":/res/training/icon_del_image.png"))));
    for (QPushButton *b : {ui->addDirBtn, ui->addImageBtn, ui->removeImageBtn})
        b->setIconSize(iconSize);
    ui->openAllDirCheckBox->setText(tr_("#IDS_All_Folders"));
    ui->openAllDirCheckBox->hide();

    // Clearing also resets the columns, so their number is set afterwards.
    m_model->clear();
    m_model->setColumnCount(2);
    m_proxyModel->setSourceModel(m_model);
    QTreeView *view = ui->imageTreeView;
    // The view gets its selection model here. suspendSelection() and suspendCurrent() connect to
    // that object, so they must not be called earlier.
    view->setModel(m_proxyModel);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // Wide enough for what the column shows: the marked badge, or a class label.
    view->header()->setMinimumSectionSize(10);
    // Mode 0 gives the second column 90 pixels for a class label and 24 for the badge; in the
    // other modes 10 will do.
    view->header()->resizeSection(1, m_mode != 0 ? 10 : isClassification() ? 90 : 24);
    view->header()->hide();
    view->setStyleSheet(QStringLiteral(
        "QTreeView {background-color: rgb(240, 240, 240);}"
        "QTreeView::item {background-color: rgb(240, 240, 240);}"
        "QTreeView::branch {background-color: rgb(240, 240, 240);}"
        "QTreeView::item:selected {background-color: #0c3484;color: white;}"
        "QTreeView::branch:has-children:closed {image: url(:/res/training/icon_branch_closed.png);}"
        "QTreeView::branch:has-children:open {image: url(:/res/training/icon_branch_open.png);}"));
    // Long folder paths keep their last folder in sight.
    view->setTextElideMode(Qt::ElideMiddle);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(ui->addDirBtn, &QPushButton::clicked, this, &ImageTreeWidget::onAddDirBtnClick);
    connect(ui->addImageBtn, &QPushButton::clicked, this, &ImageTreeWidget::onAddImageBtnClick);
    connect(ui->removeImageBtn, &QPushButton::clicked, this, &ImageTreeWidget::onRemoveImageBtnClick);
    connect(ui->openAllDirCheckBox, &QCheckBox::stateChanged, this,
            &ImageTreeWidget::onOpenAllDirCheckBox);
    // Called with false, these two make the first connections. The disconnect inside has nothing
    // to undo yet.
    suspendSelection(false);
    suspendCurrent(false);
    // textEdited reports the user's typing only; a text set by the program does not start a
    // search.
    connect(ui->searchLineEdit, &QLineEdit::textEdited, this, &ImageTreeWidget::textEditedSlot);

    m_contextMenu = new QMenu(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &ImageTreeWidget::showContextMenu);

    if (m_mode == 1) {
        // Results have no label cell: their names get the room.
        view->setColumnHidden(1, true);
        view->setIndentation(12);
        ui->addDirBtn->hide();
        ui->markedCountLabel->hide();
        ui->addImageBtn->hide();
    } else if (m_mode == 0) {
        ui->addDirBtn->show();
        ui->markedCountLabel->show();
        ui->addImageBtn->show();
        // The batch entry joins the menu only when the project is a classification project while
        // the widget is being built.
        if (isClassification()) {
            m_batchAnnotationAction = new QAction(tr_("#IDS_Batch_Annotation"), this);
            m_contextMenu->addAction(m_batchAnnotationAction);
        }
        // A project made in this run may already hold images (the main dialog opened
        // again): the list is the project's truth either way.
        loadImageList();
    }
    m_deleteImageAction = new QAction(tr_("#IDS_Delete_Image"), this);
    m_contextMenu->addAction(m_deleteImageAction);
}

void ImageTreeWidget::suspendSelection(bool suspend)
{
    // Disconnects in either case, so resuming twice still leaves one connection. Calls do not
    // nest: one resume ends any number of suspends.
    QObject::disconnect(m_selectionConn);
    if (!suspend)
        m_selectionConn = connect(ui->imageTreeView->selectionModel(),
                                  &QItemSelectionModel::selectionChanged, this,
                                  &ImageTreeWidget::selectionChanged);
}

void ImageTreeWidget::suspendCurrent(bool suspend)
{
    // Kept apart from the selection handler, since removing one missing image needs only this one
    // suspended.
    QObject::disconnect(m_currentConn);
    if (!suspend)
        m_currentConn = connect(ui->imageTreeView->selectionModel(),
                                &QItemSelectionModel::currentChanged, this,
                                &ImageTreeWidget::onCurrentChanged);
}

// ---- population ---------------------------------------------------------------------

QStringList ImageTreeWidget::listImages(const QString &folder, QSet<QString> *jsonNames)
{
    // One pass over the folder for the images and the annotation files beside them; the
    // suffixes compared directly (QDir's name filters match a pattern per filter per file).
    static const QStringList suffixes{QStringLiteral(".bmp"), QStringLiteral(".jpg"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".png")};
    QStringList images;
    const QStringList all = QDir(folder).entryList(QDir::Files, QDir::NoSort);
    for (const QString &name : all) {
        // Collected only when the caller passes a set. The match is case-sensitive, so "a.JSON" is
        // not counted as an annotation file.
        if (jsonNames && name.endsWith(QLatin1String(".json")))
            jsonNames->insert(name);
        for (const QString &suffix : suffixes) {
            // The size test keeps out a file called just ".png". Image suffixes match in any case,
            // so "A.PNG" is listed.
            if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
                images << name;
                break;
            }
        }
    }
    // Ignores case first and uses it only to break ties, so "A.png" comes before "a.png". The
    // order is therefore the same whatever order the directory listing had.
    std::sort(images.begin(), images.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return images;
}

QStandardItem *ImageTreeWidget::findFolderRow(const QString &folderPath) const
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStandardItem *item = m_model->item(r, 0);
        // Compares the text exactly, so callers must pass the folder in the form it was stored in,
        // without a trailing slash.
        if (pathOf(item) == folderPath)
            return item;
    }
    return nullptr;
}

QStandardItem *ImageTreeWidget::appendFolderRow(const QString &text, const QString &folderPath)
{
    QStandardItem *item = newItem(kDirItem, text, folderPath);
    // The row joins the model at once, and the model owns the item from here on.
    m_model->appendRow(item);
    return item;
}

QList<QStandardItem *> ImageTreeWidget::appendImageRow(QStandardItem *folder, const QString &name,
                                                       const QString &fullPath)
{
    QList<QStandardItem *> row{newItem(kImageItem, name, fullPath)};
    // Mode 0 rows have two cells, other rows one. Callers that use the second cell depend on this.
    if (m_mode == 0) {
        auto *label = new QStandardItem(QIcon(), QString());
        label->setWhatsThis(kLabelItem);
        // Not to be chosen, but read like the rest of the row.
        label->setEnabled(false);
        label->setForeground(QColor(0x33, 0x33, 0x33));
        row << label;
    }
    // The folder takes over the items, whether or not it is in the model yet; onAddDirBtnClick()
    // and loadImageList() fill folders before they add them.
    folder->appendRow(row);
    return row;
}

void ImageTreeWidget::setMarkedIcon(QStandardItem *labelItem, bool marked)
{
    if (!labelItem)
        return;
    if (marked) {
        // The picture is loaded on first use, and all marked rows then share the icon.
        if (m_markedIcon.isNull()) {
            // The cell is disabled; the badge keeps its colour.
            const QPixmap pm(kMarkedIcon);
            m_markedIcon.addPixmap(pm, QIcon::Normal);
            m_markedIcon.addPixmap(pm, QIcon::Disabled);
        }
        labelItem->setIcon(m_markedIcon);
    } else {
        // Removes the decoration altogether. showMarkIcon() reads the missing value back as a null
        // icon and so knows the row is unmarked.
        labelItem->setData(QVariant(), Qt::DecorationRole);
    }
}

QString ImageTreeWidget::annotationName(const QString &fullPath)
{
    // The suffix is cut from the part after the last slash, so a dot in a folder name does no
    // harm: "/d.v2/img" gives "/d.v2/img.json" and "/d/a.b.png" gives "/d/a.b.json".
    const int slash = fullPath.lastIndexOf(QLatin1Char('/'));
    return fullPath.left(slash + 1) + baseName(fullPath.mid(slash + 1)) + QStringLiteral(".json");
}

void ImageTreeWidget::rebuildAnnotationNames()
{
    // Built anew from the list before images are added, because forgetImage() and forgetImages()
    // do not update this map.
    m_annotationNames.clear();
    TrainImageList *list = TrainImageList::instance();
    m_annotationNames.reserve(list->count());
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->imageAt(i).imageFilePathName;
        m_annotationNames.insert(annotationName(path), path);
    }
}

void ImageTreeWidget::showRecordState(QStandardItem *labelItem, const QString &fullPath)
{
    TrainImageList *list = TrainImageList::instance();
    if (isClassification()) {
        const QString label = list->labelOf(fullPath);
        // Without a label the cell is left as it was made, empty.
        if (!label.isEmpty()) {
            labelItem->setText(label);
            setPlainToolTip(labelItem, label);
        }
    } else if (isDetection()) {
        // Sets or clears the badge, while the label branch above only ever writes a text.
        setMarkedIcon(labelItem, list->isChecked(fullPath));
    }
}

void ImageTreeWidget::importAnnotation(QStandardItem *labelItem, const QString &fullPath,
                                       const QString &uuid)
{
    // If nothing was imported, the record and the cell stay as they are.
    if (!importImageAnnotation(fullPath, uuid))
        return;
    TrainImageList *list = TrainImageList::instance();
    if (isDetection()) {
        // Both stores load by uuid, and only after the import has reported success.
        TrainRoiStore::instance()->loadImageFile(uuid);
        TrainRoiLabelStore::instance()->loadImageFile(uuid);
        list->setMarked(fullPath, true);
        setMarkedIcon(labelItem, true);
    } else if (isClassification()) {
        // The label comes from the record in the list, not from a file read here.
        const QString label = list->labelOf(fullPath);
        labelItem->setText(label);
        setPlainToolTip(labelItem, label);
    }
}

bool ImageTreeWidget::addProjectImage(QStandardItem *folder, const QString &folderPath,
                                      const QString &name, bool mayHaveAnnotation)
{
    const QString full = folderPath + QLatin1Char('/') + name;
    TrainImageList *list = TrainImageList::instance();
    // A uuid means the list already knows the path. Returning true keeps the caller from counting
    // a repeated image as refused.
    if (!list->uuidOf(full).isEmpty()) {
        // Already in the project (a folder added again): its record, uuid and annotation
        // files stay; only its row is made anew.
        const QList<QStandardItem *> row = appendImageRow(folder, name, full);
        showRecordState(row.value(1), full);
        return true;
    }
    // "a.png" and "a.jpeg" would share "a.json", each save overwriting the other's.
    const QString annotation = annotationName(full);
    const auto owner = m_annotationNames.constFind(annotation);
    // False is returned only here, when the annotation name belongs to another image. Nothing has
    // been added at this point, neither a record nor a row.
    if (owner != m_annotationNames.constEnd() && owner.value() != full) {
        qCInfo(lcTraining) << "not added, annotation name in use:" << full << owner.value();
        return false;
    }
    TrainImageInfo info;
    info.imageFileName = name;
    info.imageFilePath = folderPath;
    info.imageFilePathName = full;
    // The record comes first, because importAnnotation() marks the image or reads its label
    // through the list by path.
    list->addImage(info);
    // Entered at once, so that the next file of the same batch is checked against this one too.
    m_annotationNames.insert(annotation, full);
    const QList<QStandardItem *> row = appendImageRow(folder, name, full);
    if (mayHaveAnnotation)
        importAnnotation(row.value(1), full, info.uuid);
    return true;
}

void ImageTreeWidget::dropCurrentIfGone()
{
    // The index is invalid once its row is gone. Without this, stepImage() would take the flag as
    // proof of an open image.
    if (!m_currentIndex.isValid())
        m_hasCurrentImage = false;
}

void ImageTreeWidget::onAddDirBtnClick()
{
    qCDebug(lcTraining) << "View model:" << ui->imageTreeView->model() << "Actual model:" << m_model;
    const QStringList dirs = VXUIHelper::showFileDialog(QStringLiteral("opendirs"),
                                                        tr_("#ID_ADD_FOLDERS"), QString(), this,
                                                        QDir::homePath());
    if (dirs.isEmpty())
        return;
    // Needed once for the whole batch; addProjectImage() then keeps the map up to date.
    rebuildAnnotationNames();
    // A plain index would go wrong when a later folder in the loop removes an earlier row.
    QPersistentModelIndex lastCreated;
    bool refused = false;
    for (QString path : dirs) {
        if (path.isEmpty())
            continue;
        // "/data/" becomes "/data", the form findFolderRow() compares with. The root "/" is left
        // whole.
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        QSet<QString> annotated;
        const QStringList files = listImages(path, &annotated);
        if (files.isEmpty()) {
            toast("#IDS_NoImage_In_Dir");
            continue;
        }
        QStringList gone;
        if (QStandardItem *old = findFolderRow(path)) {
            const QSet<QString> listed(files.cbegin(), files.cend());
            // The vanished images are noted before the old row goes, as its items are deleted with
            // it.
            for (int r = 0; r < old->rowCount(); ++r) {
                if (!listed.contains(old->child(r, 0)->text()))
                    gone << pathOf(old->child(r, 0));
            }
            // Only the row is removed here, not the records. addProjectImage() finds those by path
            // and gives the new row its label or badge back.
            m_model->removeRow(old->row());
            dropCurrentIfGone();
        }
        // The row is filled before it joins the model: one insertion for the view and the
        // search, not one per image. Only images with an annotation file beside them have
        // anything to import.
        QStandardItem *folder = newItem(kDirItem, path, path);
        for (const QString &name : files) {
            // For "a.png" this looks for "a.json" among the names gathered in the same directory
            // listing, which saves a file check per image.
            const bool hasFile = annotated.contains(baseName(name) + QStringLiteral(".json"));
            // The operator |= does not short-circuit, so the image is added even when an earlier
            // one was already refused.
            refused |= !addProjectImage(folder, path, name, hasFile);
        }
        // Images deleted outside since the folder was added leave the project with their row.
        for (const QString &p : gone)
            forgetImage(p);
        // Each image was refused. The folder item was never given to the model, so it has to be
        // deleted by hand.
        if (folder->rowCount() == 0) {
            delete folder;
            continue;
        }
        m_model->appendRow(folder);
        lastCreated = m_model->indexFromItem(folder);
    }
    if (refused)
        toast("#IDS_Annotation_Name_Collision");
    updateMarkedCount();
    if (lastCreated.isValid()) {
        // Expanding waits until control is back in the event loop. The index is tested again
        // because the row may be gone by then, and passing this as context drops the call if the
        // widget has been destroyed.
        QTimer::singleShot(0, this, [this, lastCreated]() {
            if (lastCreated.isValid())
                ui->imageTreeView->expand(m_proxyModel->mapFromSource(lastCreated));
        });
    }
}

void ImageTreeWidget::onAddImageBtnClick()
{
    const QStringList files = VXUIHelper::showFileDialog(
        QStringLiteral("openfiles"), tr_("#IDS_SelectFile"),
        QStringLiteral("Image Files (*.bmp *.jpg *.jpeg *.png)"), this);
    static const QStringList suffixes{QStringLiteral("bmp"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("png")};
    if (!files.isEmpty())
        rebuildAnnotationNames();
    bool refused = false;
    for (const QString &file : files) {
        const QFileInfo fi(file);
        // Does not rely on the dialog's filter: anything that is not a regular file with one of
        // the four suffixes is skipped.
        if (!fi.isFile() || !suffixes.contains(fi.suffix().toLower()))
            continue;
        const QString folderPath = fi.path();
        const QString name = fi.fileName();
        QStandardItem *folder = findFolderRow(folderPath);
        bool listed = false;
        // The tests in the loop condition cover a missing folder row and end the search at the
        // first equal name.
        for (int r = 0; folder && r < folder->rowCount() && !listed; ++r)
            listed = folder->child(r, 0)->text() == name;
        if (listed)
            continue;
        // Remembered so that a refusal removes the folder row only if this very image had caused
        // it to be made.
        const bool created = !folder;
        if (created)
            folder = appendFolderRow(folderPath, folderPath);
        if (!addProjectImage(folder, folderPath, name)) {
            refused = true;
            if (created)
                m_model->removeRow(folder->row());
        }
    }
    if (refused)
        toast("#IDS_Annotation_Name_Collision");
    if (m_model->rowCount() > 0) {
        // Expands the last folder in the tree, even if the new files went into an earlier one.
        // Folder rows pass the search filter, so the mapping finds it.
        const QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
        ui->imageTreeView->expand(m_proxyModel->mapFromSource(last));
    }
    updateMarkedCount();
}

void ImageTreeWidget::loadImageList()
{
    TrainImageList *list = TrainImageList::instance();
    // Spares a walk over the folder rows for each image: findFolderRow() is asked once per folder,
    // and later images find the item here.
    QHash<QString, QStandardItem *> folders;
    // New folder rows are filled first and join the model together, in first-seen order.
    QList<QStandardItem *> fresh;
    for (int i = 0; i < list->count(); ++i) {
        const TrainImageInfo info = list->imageAt(i);
        QStandardItem *folder = folders.value(info.imageFilePath);
        if (!folder) {
            folder = findFolderRow(info.imageFilePath);
            if (!folder) {
                folder = newItem(kDirItem, info.imageFilePath, info.imageFilePath);
                fresh << folder;
            }
            folders.insert(info.imageFilePath, folder);
        }
        // The second cell is used below with at(1), so this relies on mode 0, the mode in which
        // initialize() calls it.
        const QList<QStandardItem *> row =
            appendImageRow(folder, info.imageFileName, info.imageFilePathName);
        // Label and mark come straight from the record in hand, without a lookup by path as in
        // showRecordState().
        if (isClassification() && !info.imageLabel.isEmpty()) {
            row.at(1)->setText(info.imageLabel);
            setPlainToolTip(row.at(1), info.imageLabel);
        } else if (isDetection()) {
            setMarkedIcon(row.at(1), info.bIsMarked);
        }
    }
    for (QStandardItem *folder : qAsConst(fresh))
        m_model->appendRow(folder);
    ui->imageTreeView->expandAll();
    // Comes after the rows are in place, but the numbers are taken from the list and not from the
    // tree.
    updateMarkedCount();
}

void ImageTreeWidget::updateMarkedCount()
{
    if (m_mode != 0)
        return;
    TrainImageList *list = TrainImageList::instance();
    ui->markedCountLabel->setText(tr_("#IDS_Marked") + QStringLiteral(": %1 / %2")
                                                           .arg(list->annotatedCount())
                                                           .arg(list->count()));
}

void ImageTreeWidget::addDataEnhanceResult(const QString &resultPath)
{
    // Clearing the selection and the rows would otherwise reach the handlers, which would open
    // images and change selection records in the middle of the rebuild.
    suspendSelection(true);
    suspendCurrent(true);
    ui->imageTreeView->selectionModel()->clear();
    m_model->removeRows(0, m_model->rowCount());
    m_resultEntries.clear();
    m_selectedResultEntries.clear();
    // Resets everything that refers to the old rows, so no entry of the previous result survives.
    m_currentIndex = QPersistentModelIndex();
    m_hasCurrentImage = false;
    m_resultRoot = resultPath;
    // The closing slash lets sub-folder names be appended directly: "/out" and "rotate" give
    // "/out/rotate".
    if (!m_resultRoot.isEmpty() && !m_resultRoot.endsWith(QLatin1Char('/')))
        m_resultRoot += QLatin1Char('/');
    // An empty path must not reach QDir, which would take it as the current directory. The tree
    // then simply stays empty.
    const QStringList subs = m_resultRoot.isEmpty()
                                 ? QStringList()
                                 : QDir(m_resultRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subs) {
        const QString sub = m_resultRoot + name;
        qCDebug(lcTraining) << "ImageTreeWidget::addDataEnhanceResult" << "fullPath=" << sub;
        QStandardItem *folder = appendFolderRow(name, sub);
        // Only images inside sub-folders are listed; those lying directly in the result folder are
        // not.
        for (const QString &file : listImages(sub)) {
            TrainImageInfo info;
            info.imageFileName = file;
            info.imageFilePath = sub;
            info.imageFilePathName = sub + QLatin1Char('/') + file;
            // The entry and the row are made together with the same path, which is how deletion
            // and selection later match one to the other.
            m_resultEntries.append(info);
            appendImageRow(folder, file, info.imageFilePathName);
        }
    }
    ui->imageTreeView->expandAll();
    suspendSelection(false);
    suspendCurrent(false);
}

bool ImageTreeWidget::saveDataEnhanceResult()
{
    if (m_mode != 1)
        return false;
    const QString path = TrainProjectInfo::instance()->dataEnhanceImageListPath();
    if (path.isEmpty())
        return false;
    // Writes the entries still held. Results deleted in the tree were taken out of m_resultEntries
    // and so are missing from the file.
    QJsonArray array;
    for (const TrainImageInfo &info : m_resultEntries)
        array.append(info.toJson());
    return TrainingFiles::writeJson(path, QJsonDocument(array));
}

// ---- opening, navigation ------------------------------------------------------------

void ImageTreeWidget::onCurrentChanged(QModelIndex current, QModelIndex previous)
{
    Q_UNUSED(previous)
    qCDebug(lcTraining) << "ImageTreeWidget::onCurrentChanged";
    // The index belongs to the proxy model, as the signal comes from the view's selection model;
    // the called method maps it.
    onImageTreeWidgetClicked(current);
}

void ImageTreeWidget::onImageTreeWidgetClicked(QModelIndex index)
{
    qCDebug(lcTraining) << "ImageTreeWidget::onImageTreeWidgetClicked";
    const QModelIndex source = m_proxyModel->mapToSource(index);
    QStandardItem *item = itemAt(source.siblingAtColumn(0));
    // A folder or a label cell opens nothing, and the image opened before stays the current one.
    if (!item || source.column() != 0 || item->whatsThis() != kImageItem)
        return;
    // Fetched now, because removing the row further down deletes the item and with it the way to
    // its parent.
    QStandardItem *folder = item->parent();
    m_currentIndex = QPersistentModelIndex(source);
    const QString file = pathOf(item);
    QString label;
    if (m_mode == 0 && isClassification() && folder && folder->child(item->row(), 1))
        label = folder->child(item->row(), 1)->text();
    // The file may have vanished since it was listed. Then the image leaves the records and the
    // tree instead of being opened.
    if (QFile::exists(file)) {
        m_hasCurrentImage = true;
        emit selectImageFile(file, label);
        return;
    }
    toast("#IDS_Image_Is_Not_Exist");
    if (m_mode == 0) {
        forgetImage(file);
    } else {
        // Goes backwards so that removeAt() does not shift entries still to be looked at.
        for (int i = m_resultEntries.size() - 1; i >= 0; --i)
            if (m_resultEntries.at(i).imageFilePathName == file)
                m_resultEntries.removeAt(i);
    }
    // Removing the current row makes the view choose another one, which onCurrentChanged() would
    // open unasked.
    suspendCurrent(true);
    if (folder) {
        folder->removeRow(item->row());
        // A folder that has just lost its last image goes too.
        if (folder->whatsThis() == kDirItem && folder->rowCount() == 0)
            m_model->removeRow(folder->row());
    }
    suspendCurrent(false);
    m_hasCurrentImage = false;
    updateMarkedCount();
}

QModelIndex ImageTreeWidget::visibleImage(const QModelIndex &folder, bool last) const
{
    // Counts proxy rows, so images hidden by the search are left out. A folder with nothing shown
    // gives an invalid index, which makes stepImage() try the next one.
    const int n = m_proxyModel->rowCount(folder);
    if (n == 0)
        return QModelIndex();
    return m_proxyModel->index(last ? n - 1 : 0, 0, folder);
}

void ImageTreeWidget::nextImage() { stepImage(true); }

void ImageTreeWidget::prevImage() { stepImage(false); }

void ImageTreeWidget::stepImage(bool forward)
{
    if (!m_hasCurrentImage)
        return;
    // The mapping gives an invalid index when the search hides the current image; stepping then
    // does nothing.
    const QModelIndex cur = m_proxyModel->mapFromSource(m_currentIndex);
    if (!cur.isValid() || m_proxyModel->data(cur, Qt::WhatsThisRole).toString() != kImageItem)
        return;
    // Proxy rows: images hidden by the search are passed over, and so are folders with none
    // shown. No wrap at either end.
    const QModelIndex folder = cur.parent();
    QModelIndex target;
    // Stays in the folder while there is a neighbour. With 3 images shown, forward from row 1 goes
    // to row 2, and forward from row 2 leaves the folder.
    if (forward ? cur.row() < m_proxyModel->rowCount(folder) - 1 : cur.row() > 0) {
        target = m_proxyModel->index(cur.row() + (forward ? 1 : -1), 0, folder);
    } else {
        const int step = forward ? 1 : -1;
        // The loop ends at the first folder that has an image to show. Forward takes that folder's
        // first image, backward its last.
        for (int f = folder.row() + step; f >= 0 && f < m_proxyModel->rowCount() && !target.isValid();
             f += step)
            target = visibleImage(m_proxyModel->index(f, 0), !forward);
    }
    if (!target.isValid())
        return;
    // Read before the move, since afterwards the current index is the target in either case.
    const QModelIndex before = ui->imageTreeView->selectionModel()->currentIndex();
    // Both ways the selection moves with the image: a later delete removes the image on
    // screen, not every image passed on the way.
    ui->imageTreeView->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current-index change already opened it; open it here only when it did not.
    if (before == target)
        onImageTreeWidgetClicked(target);
}

// ---- selection, search ----------------------------------------------------------------

void ImageTreeWidget::selectionChanged(QItemSelection selected, QItemSelection deselected)
{
    qCDebug(lcTraining) << "ImageTreeWidget::selectionChanged";
    TrainImageList *list = TrainImageList::instance();
    // Folder rows are only collected here and handled last, once the images of this change have
    // been recorded.
    QStringList folders;
    for (const QModelIndex &index : selected.indexes()) {
        QStandardItem *item = itemAt(m_proxyModel->mapToSource(index));
        if (!item)
            continue;
        qCDebug(lcTraining) << "item->whatsThis()=" << item->whatsThis();
        if (item->whatsThis() == kDirItem) {
            folders << pathOf(item);
        } else if (item->whatsThis() == kImageItem) {
            const QString path = pathOf(item);
            qCDebug(lcTraining) << "selected=" << path;
            if (m_mode == 0) {
                list->addSelected(path);
            } else {
                for (const TrainImageInfo &info : qAsConst(m_resultEntries))
                    if (info.imageFilePathName == path)
                        m_selectedResultEntries.append(info);
            }
        }
    }
    for (const QModelIndex &index : deselected.indexes()) {
        QStandardItem *item = itemAt(m_proxyModel->mapToSource(index));
        // Deselecting a folder row needs no step of its own; only image rows have a selection
        // record to take back.
        if (!item || item->whatsThis() != kImageItem)
            continue;
        const QString path = pathOf(item);
        qCDebug(lcTraining) << "deselected=" << path;
        if (m_mode == 0) {
            list->removeSelected(path);
        } else {
            for (int i = 0; i < m_selectedResultEntries.size(); ++i) {
                if (m_selectedResultEntries.at(i).imageFilePathName == path) {
                    m_selectedResultEntries.removeAt(i);
                    // Takes out one entry per deselected row, the counterpart of the one appended
                    // on selection.
                    break;
                }
            }
        }
    }
    if (m_mode == 0) {
        list->syncSelectedFlags();
    } else {
        QSet<QString> chosen;
        for (const TrainImageInfo &info : qAsConst(m_selectedResultEntries))
            chosen.insert(info.imageFilePathName);
        // Sets each flag anew from the selected entries. A folder-wide selection made by an
        // earlier call lives only in these flags, so it ends here with the next change.
        for (TrainImageInfo &info : m_resultEntries)
            info.bIsSelected = chosen.contains(info.imageFilePathName);
    }
    // A folder row chosen alone stands for all its images.
    for (const QString &folder : qAsConst(folders)) {
        if (m_mode == 0) {
            // If some images of the folder are already chosen, the folder row adds nothing and the
            // narrower choice stands.
            if (list->selectedCountInFolder(folder) == 0)
                list->setSelectedInFolder(folder, true);
        } else {
            bool any = false;
            for (const TrainImageInfo &info : qAsConst(m_resultEntries))
                any |= info.imageFilePath == folder && info.bIsSelected;
            if (!any) {
                for (TrainImageInfo &info : m_resultEntries)
                    if (info.imageFilePath == folder)
                        info.bIsSelected = true;
            }
        }
    }
}

void ImageTreeWidget::textEditedSlot(QString text)
{
    // The filter is applied first, so the loop below walks the rows that are left.
    m_proxyModel->setPlainFilter(text);
    TrainImageList *list = TrainImageList::instance();
    QString image;
    QString label;
    QModelIndex found;
    for (int f = 0; f < m_proxyModel->rowCount(); ++f) {
        const QModelIndex folder = m_proxyModel->index(f, 0);
        const int n = m_proxyModel->rowCount(folder);
        for (int r = 0; r < n; ++r) {
            const QModelIndex source = m_proxyModel->mapToSource(m_proxyModel->index(r, 0, folder));
            const QString path = source.data(PathRole).toString();
            // The loop runs on after a hit, so with several checked images shown, the last one in
            // the tree is opened.
            if (list->isChecked(path)) {
                found = source;
                image = path;
                label = source.siblingAtColumn(1).data(Qt::DisplayRole).toString();
            }
        }
    }
    qCDebug(lcTraining) << "image=" << image << ",label=" << label;
    if (found.isValid()) {
        m_currentIndex = QPersistentModelIndex(found);
        m_hasCurrentImage = true;
    } else {
        // Only the flag is cleared. It is enough to make nextImage() and prevImage() do nothing
        // until an image is opened again.
        m_hasCurrentImage = false;
    }
    // Sent even when nothing was found, with an empty path and label.
    emit selectImageFile(image, label);
}

// ---- commands ---------------------------------------------------------------------------

void ImageTreeWidget::forgetImage(const QString &path)
{
    // The label and shape stores find the image's uuid through the list: they go first.
    TrainRoiLabelStore::instance()->removeImage(path);
    TrainRoiStore::instance()->removeImage(path);
    TrainImageList::instance()->removeImage(path);
}

void ImageTreeWidget::forgetImages(const QStringList &paths)
{
    // Many at once: the per-image files are looked up in one listing of each folder, and a
    // store is asked only about images it holds or has a file of (asking costs a few file
    // system calls an image).
    TrainProjectInfo *project = TrainProjectInfo::instance();
    const QString typeDir = project->typeDir();
    const QString labelDir = project->imageRoiLabelDir();
    auto names = [](const QString &dir) {
        // An empty folder name gives an empty set; QDir would read it as the current directory.
        const QStringList list = dir.isEmpty() ? QStringList()
                                               : QDir(dir).entryList(QDir::Files, QDir::NoSort);
        return QSet<QString>(list.cbegin(), list.cend());
    };
    // The listings are compared with the bare uuid below, so a file belongs to an image when its
    // whole name is the uuid.
    const QSet<QString> graphicsFiles = names(typeDir);
    const QSet<QString> labelFiles = names(labelDir);
    TrainImageList *list = TrainImageList::instance();
    TrainRoiLabelStore *labels = TrainRoiLabelStore::instance();
    TrainRoiStore *shapes = TrainRoiStore::instance();
    for (const QString &path : paths) {
        const QString uuid = list->uuidOf(path);
        TrainRoiLabelStore::History history;
        // One sign is enough: labels held, a history, or a file on disk. An image whose only trace
        // is its file is thus cleaned up as well.
        if (labels->imageLabels(path, &history) != -1 || !history.isEmpty() || labelFiles.contains(uuid))
            labels->removeImage(path);
        if (shapes->contains(path) || graphicsFiles.contains(uuid))
            shapes->removeImage(path);
        // Comes last for each image, because the stores find its uuid through this list.
        list->removeImage(path);
    }
}

void ImageTreeWidget::showContextMenu(QPoint pos)
{
    const QPoint global = ui->imageTreeView->viewport()->mapToGlobal(pos);
    // A hook, when set, is given the menu and the position and its answer is used in place of
    // running the menu.
    QAction *chosen = g_menuHook ? g_menuHook(m_contextMenu, global) : m_contextMenu->exec(global);
    if (!chosen)
        return;
    if (chosen == m_deleteImageAction)
        onRemoveImageBtnClick();
    else if (chosen == m_batchAnnotationAction)
        runBatchAnnotation();
}

void ImageTreeWidget::onRemoveImageBtnClick()
{
    deleteSelected();
}

void ImageTreeWidget::removeDeadRows()
{
    // From the last row up, so that removing one does not change the numbers of those still to be
    // checked.
    for (int r = m_model->rowCount() - 1; r >= 0; --r) {
        if (!m_model->item(r, 0) || m_model->item(r, 0)->rowCount() == 0)
            m_model->removeRow(r);
    }
}

bool ImageTreeWidget::deleteResultFile(const QString &path) const
{
    const QFileInfo fi(path);
    const QString folder = QFileInfo(fi.path()).fileName();
    const QString root = QDir::cleanPath(QFileInfo(fi.path()).path());
    // The file must lie exactly one folder below the result folder and carry a library name. With
    // the root "/out/", "/out/rotate/rotation-3.png" passes and "/other/rotate/rotation-3.png"
    // does not. cleanPath() drops the closing slash, so both sides compare alike.
    if (m_resultRoot.isEmpty() || root != QDir::cleanPath(m_resultRoot)
        || !isLibraryCopy(folder, fi.fileName())) {
        qCInfo(lcTraining) << "kept on disk, not a result copy:" << path;
        return false;
    }
    // Swaps the suffix after the last dot: "rotation-3.png" leads to "rotation-3.json" in the same
    // folder.
    const QString json = path.left(path.lastIndexOf(QLatin1Char('.')) + 1) + QStringLiteral("json");
    qCDebug(lcTraining) << "fileName=" << path << "jsonFile=" << json;
    QFile::remove(path);
    QFile::remove(json);
    // True tells that the path passed the checks, not that both files were there.
    return true;
}

void ImageTreeWidget::deleteSelected()
{
    // Held until the end, so that clearing the selection and removing rows neither opens images
    // nor alters the selection records read below.
    suspendSelection(true);
    suspendCurrent(true);
    TrainImageList *list = TrainImageList::instance();
    // A lookup by path, so that each row does not have to search the whole list of entries.
    QHash<QString, bool> resultSelected;
    for (const TrainImageInfo &info : qAsConst(m_resultEntries))
        if (!resultSelected.contains(info.imageFilePathName))
            resultSelected.insert(info.imageFilePathName, info.bIsSelected);

    // Runs of neighbouring rows per folder, so a folder goes in one removal.
    struct Run
    {
        QStandardItem *folder;
        int first;
        int count;
    };
    QList<Run> runs;
    QStringList paths;
    // The choice is read from the records and not from the view's selection. That is how a folder
    // row chosen alone takes all its images along.
    for (int f = 0; f < m_model->rowCount(); ++f) {
        QStandardItem *folder = m_model->item(f, 0);
        if (!folder || folder->whatsThis() != kDirItem)
            continue;
        for (int r = 0; r < folder->rowCount(); ++r) {
            const QString p = pathOf(folder->child(r, 0));
            const bool chosen = m_mode == 0 ? list->isSelected(p) : resultSelected.value(p);
            if (!chosen)
                continue;
            qCDebug(lcTraining) << "delete row" << r << p;
            paths << p;
            // Extends the last run only if this row follows it directly: rows 2, 3, 4 and 7 become
            // the runs (2, 3 rows) and (7, 1 row).
            if (!runs.isEmpty() && runs.last().folder == folder
                && runs.last().first + runs.last().count == r)
                ++runs.last().count;
            else
                runs.append(Run{folder, r, 1});
        }
    }
    // Asks only in mode 1, where files on disk are deleted. Nothing has been changed yet, so any
    // answer but 1 needs only the two handlers reconnected.
    if (m_mode == 1 && !paths.isEmpty()
        && WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#IDS_Delete_Results_Confirm"),
                                    tr_("#IDS_OK") + QStringLiteral("|") + tr_("#IDS_Cancel"),
                                    350, this)
               != 1) {
        suspendSelection(false);
        suspendCurrent(false);
        return;
    }
    // Dropped before the rows go: every selected index is a persistent one to update.
    ui->imageTreeView->selectionModel()->clear();

    QStringList removed;
    // Reversed, so the paths are listed from the bottom of the tree to the top.
    for (int i = paths.size() - 1; i >= 0; --i)
        removed << paths.at(i);
    if (m_mode == 0)
        forgetImages(removed);
    // The last run goes first, so earlier runs in the same folder keep their row numbers. Removing
    // rows 2 to 4 first would turn row 7 into row 4.
    for (int i = runs.size() - 1; i >= 0; --i)
        runs.at(i).folder->removeRows(runs.at(i).first, runs.at(i).count);
    // Only after all runs are done, because it deletes folder items that the runs still point to.
    removeDeadRows();
    // Set even if the image on screen was not among the deleted ones; stepping starts again once
    // an image is opened.
    m_hasCurrentImage = false;

    if (m_mode == 0) {
        list->clearSelected();
        list->syncSelectedFlags();
        // Sent when the records and rows are already gone, so a receiver has only the paths to
        // work with.
        emit removedFiles(removed);
    } else {
        const QSet<QString> gone(removed.cbegin(), removed.cend());
        // Entries are matched by path and removed backwards. The files follow below, each one
        // checked by deleteResultFile().
        for (int i = m_resultEntries.size() - 1; i >= 0; --i)
            if (gone.contains(m_resultEntries.at(i).imageFilePathName))
                m_resultEntries.removeAt(i);
        m_selectedResultEntries.clear();
        for (const QString &p : qAsConst(removed))
            deleteResultFile(p);
    }
    updateMarkedCount();
    // Reconnected as the last step, when tree, records and count agree again.
    suspendSelection(false);
    suspendCurrent(false);
}

void ImageTreeWidget::runBatchAnnotation()
{
    if (!isClassification())
        return;
    VXBatchLabelDlg dlg(this);
    // Nothing has been touched so far, so a cancelled dialog leaves all labels as they were.
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString label = dlg.text();
    TrainImageList *list = TrainImageList::instance();
    const QModelIndexList chosen = ui->imageTreeView->selectionModel()->selectedIndexes();
    QStringList labelled;
    // Updates the cell, notes the path for the closing signal and reports the label once per
    // image. The list itself is not changed here but in one go further down.
    auto labelRow = [&](QStandardItem *image) {
        QStandardItem *cell = image->parent() ? image->parent()->child(image->row(), 1) : nullptr;
        labelled << pathOf(image);
        if (cell) {
            cell->setText(label);
            setPlainToolTip(cell, label);
        }
        emit changeImageLabel(label);
    };
    // A folder row chosen by itself shows up as two indexes, one per column, with the same row and
    // parent. This picks out that case and takes the item in column 0.
    QStandardItem *first = chosen.size() == 2 && chosen.at(0).row() == chosen.at(1).row()
                                   && chosen.at(0).parent() == chosen.at(1).parent()
                               ? itemAt(m_proxyModel->mapToSource(
                                   chosen.at(0).siblingAtColumn(0)))
                               : nullptr;
    const QModelIndex folderProxy = first ? m_proxyModel->mapFromSource(first->index()) : QModelIndex();
    if (first && first->whatsThis() == kDirItem && m_proxyModel->rowCount(folderProxy) > 0) {
        // Choosing the folder had selected all its images. The selection is rebuilt from the shown
        // ones, so that setLabelOfSelected() does not label images hidden by the search.
        list->clearSelected();
        for (int r = 0; r < m_proxyModel->rowCount(folderProxy); ++r) {
            QStandardItem *image = itemAt(
                m_proxyModel->mapToSource(m_proxyModel->index(r, 0, folderProxy)));
            list->addSelected(pathOf(image));
            labelRow(image);
        }
    } else {
        for (const QModelIndex &index : chosen) {
            QStandardItem *item = itemAt(m_proxyModel->mapToSource(index));
            // Folder rows in a mixed selection are passed over; only the image rows get the label.
            if (item && item->whatsThis() == kImageItem)
                labelRow(item);
        }
    }
    // Before the signal, so that a receiver already finds the new labels in the list.
    list->setLabelOfSelected(label);
    emit saveSettingImageLabel(labelled);
    updateMarkedCount();
}

// ---- reports from the annotation page ------------------------------------------------------

void ImageTreeWidget::showMarkIcon(QString filepath, bool isShow)
{
    // The record is changed even if no row for the path is found below.
    TrainImageList::instance()->setMarked(filepath, isShow);
    // The row of the image the page reports on: after a switch that is no longer the
    // current one.
    QStandardItem *image = m_currentIndex.isValid() ? itemAt(m_currentIndex) : nullptr;
    // The current image is tried first, which usually saves the search. Otherwise the folder row
    // is found by the file's directory and its images are compared by full path.
    if (!image || pathOf(image) != filepath) {
        image = nullptr;
        QStandardItem *folder = findFolderRow(QFileInfo(filepath).path());
        for (int r = 0; folder && r < folder->rowCount() && !image; ++r)
            if (pathOf(folder->child(r, 0)) == filepath)
                image = folder->child(r, 0);
    }
    QStandardItem *cell = image && image->parent() ? image->parent()->child(image->row(), 1) : nullptr;
    if (cell) {
        // The cell is written only when the badge has to change, so repeated reports cause no
        // update of the row.
        const bool hasIcon = !cell->data(Qt::DecorationRole).value<QIcon>().isNull();
        if (isShow && !hasIcon)
            setMarkedIcon(cell, true);
        else if (!isShow && hasIcon)
            setMarkedIcon(cell, false);
    }
    updateMarkedCount();
}

void ImageTreeWidget::showImageLabel(QString filepath, QString label)
{
    QStandardItem *image = m_currentIndex.isValid() ? itemAt(m_currentIndex) : nullptr;
    // Only the current image is accepted. A report for another path changes neither the list nor
    // the tree and sends no signal.
    if (!image || pathOf(image) != filepath)
        return;
    TrainImageList::instance()->setLabel(filepath, label);
    QStandardItem *cell = image->parent() ? image->parent()->child(image->row(), 1) : nullptr;
    if (cell) {
        cell->setText(label);
        setPlainToolTip(cell, label);
    }
    updateMarkedCount();
    // The same signal as after batch labelling, here for the one path.
    emit saveSettingImageLabel(filepath);
}

// ---- the hidden check boxes -----------------------------------------------------------------

void ImageTreeWidget::onOpenAllDirCheckBox(int state)
{
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (QStandardItem *item = m_model->item(r, 0))
            item->setCheckState(static_cast<Qt::CheckState>(state));
}

void ImageTreeWidget::onImageFileTreeModelItemChanged(QStandardItem *item)
{
    if (!item || (!item->isCheckable() && !item->isAutoTristate() && !item->isUserTristate()))
        return;
    // The setCheckState() calls below would report further item changes and lead back here. The
    // block also hides them from the view, which is why the viewport is repainted at the end.
    const QSignalBlocker block(m_model);
    qCDebug(lcTraining) << "state=" << item->checkState();
    // A folder passes its state down to its images; an image, in the other branch, has the state
    // of its folder worked out again.
    if (item->whatsThis() == kDirItem && item->rowCount() > 0) {
        for (int r = 0; r < item->rowCount(); ++r)
            item->child(r, 0)->setCheckState(item->checkState());
    } else if (item->whatsThis() == kImageItem && item->parent()) {
        QStandardItem *folder = item->parent();
        int checked = 0;
        for (int r = 0; r < folder->rowCount(); ++r)
            checked += folder->child(r, 0)->checkState() == Qt::Checked ? 1 : 0;
        // With 5 images, none checked gives unchecked, 5 give checked, and 3 give partially
        // checked.
        folder->setCheckState(checked == 0 ? Qt::Unchecked
                              : checked == folder->rowCount() ? Qt::Checked
                                                              : Qt::PartiallyChecked);
    }
    ui->imageTreeView->viewport()->update();
}
