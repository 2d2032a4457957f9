#include "imageoperwidget.h"

#include "imagelabels.h"
#include "imageroilabels.h"
#include "trainimagelist.h"
#include "trainingfiles.h"
#include "traininglogging.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "vxi18nutil.h"
#include "vximageviewwidget.h"
#include "vxnotifier.h"
#include "vxtr.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {
using VXText::tr_;

QString iconPath(const QString &name, bool hover)
{
    return QStringLiteral(":/res/training/toolbutton/icon_toolbutton_%1%2.png")
        .arg(name, hover ? QStringLiteral("_hover") : QString());
}
} // namespace

struct ImageOperWidget::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QToolButton *toolButtonMouse = nullptr;
    QToolButton *toolButtonLine = nullptr;
    QToolButton *toolButtonRect = nullptr;
    QToolButton *toolButtonCircle = nullptr;
    QToolButton *toolButtonRing = nullptr;
    QToolButton *toolButtonPolygon = nullptr;
    QToolButton *toolButtonArc = nullptr;
    QFrame *line = nullptr;
    QToolButton *toolButtonBackward = nullptr;
    QToolButton *toolButtonForward = nullptr;
    QToolButton *toolButtonClean = nullptr;
    QToolButton *toolButtonOriSize = nullptr;
    QVBoxLayout *imageLayout = nullptr;
    QTabWidget *tabWidget = nullptr;

    // The seven drawing tools, in tool bar order, with their icon names.
    QList<QPair<QToolButton *, QString>> drawingTools() const
    {
        return {{toolButtonMouse, QStringLiteral("mouse")}, {toolButtonLine, QStringLiteral("line")},
                {toolButtonRect, QStringLiteral("rect")}, {toolButtonCircle, QStringLiteral("circle")},
                {toolButtonRing, QStringLiteral("ring")}, {toolButtonPolygon, QStringLiteral("polygon")},
                {toolButtonArc, QStringLiteral("arc")}};
    }

    void setupUi(QWidget *form)
    {
        form->setObjectName(QStringLiteral("ImageOperWidget"));
        form->resize(963, 701);
        form->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        auto button = [&](const char *name, bool fixed = true) {
            auto *b = new QToolButton(form);
            b->setObjectName(QString::fromLatin1(name));
            if (fixed)
                b->setFixedSize(25, 25);
            horizontalLayout->addWidget(b);
            return b;
        };
        toolButtonMouse = button("toolButtonMouse");
        toolButtonLine = button("toolButtonLine");
        toolButtonRect = button("toolButtonRect");
        toolButtonCircle = button("toolButtonCircle");
        toolButtonRing = button("toolButtonRing");
        toolButtonPolygon = button("toolButtonPolygon");
        toolButtonArc = button("toolButtonArc");
        line = new QFrame(form);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        horizontalLayout->addWidget(line);
        toolButtonBackward = button("toolButtonBackward");
        toolButtonForward = button("toolButtonForward");
        toolButtonClean = button("toolButtonClean");
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        toolButtonOriSize = button("toolButtonOriSize", false);
        // Not fixed by the form, but it shows only its icon: as big as the others.
        toolButtonOriSize->setMinimumSize(25, 25);
        verticalLayout->addLayout(horizontalLayout);
        imageLayout = new QVBoxLayout();
        imageLayout->setObjectName(QStringLiteral("imageLayout"));
        verticalLayout->addLayout(imageLayout, 7);
        tabWidget = new QTabWidget(form);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        verticalLayout->addWidget(tabWidget, 3);
    }
};

ImageOperWidget::ImageOperWidget(QWidget *parent) : QWidget(parent), ui(new Form)
{
    ui->setupUi(this);
    initialize();
}

ImageOperWidget::~ImageOperWidget()
{
    // The base destructor hides the window and moves the focus, and the label boxes answer
    // with signals: none may reach this half-gone page.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    delete ui;
}

QTabWidget *ImageOperWidget::tabWidget() const { return ui->tabWidget; }

QToolButton *ImageOperWidget::toolButton(const QString &objectName) const
{
    return findChild<QToolButton *>(objectName, Qt::FindDirectChildrenOnly);
}

bool ImageOperWidget::isDetection() const
{
    return m_trainType == QLatin1String("OBJECT_DETECTION") || m_trainType == QLatin1String("ROTATED_OBJ_DETECTION");
}

bool ImageOperWidget::isClassification() const { return m_trainType == QLatin1String("IMAGE_CLASSIFICATION"); }

QString ImageOperWidget::annotationFilePath(const QString &imageFile)
{
    const QFileInfo info(imageFile);
    // Only the last extension goes: photo.front.png is annotated in photo.front.json.
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".json");
}

void ImageOperWidget::initialize()
{
    m_trainType = TrainProjectInfo::instance()->trainType();
    setStyleSheet(QStringLiteral("background-color: rgb(240, 240, 240);"));
    m_imageView = new VXImageViewWidget(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));

    const QList<QPair<QToolButton *, const char *>> tips = {
        {ui->toolButtonMouse, "#IDS_Annotation_Select"}, {ui->toolButtonLine, "#IDS_Annotation_line"},
        {ui->toolButtonRect, "#IDS_Annotation_rect"}, {ui->toolButtonCircle, "#IDS_Annotation_circle"},
        {ui->toolButtonRing, "#IDS_Annotation_ring"}, {ui->toolButtonPolygon, "#IDS_Annotation_polygon"},
        {ui->toolButtonArc, "#IDS_Annotation_arc"}, {ui->toolButtonBackward, "#IDS_Annotation_Undo"},
        {ui->toolButtonForward, "#IDS_Annotation_Redo"}, {ui->toolButtonClean, "#IDS_Annotation_ClearAll"},
        {ui->toolButtonOriSize, "#IDS_Annotation_FitImage"}};
    for (const auto &t : tips)
        t.first->setToolTip(tr_(t.second));

    auto makeListTab = [this](QLayout *layout) {
        m_labelScrollArea = new QScrollArea(this);
        m_labelScrollArea->setObjectName(QStringLiteral("labelScrollArea"));
        m_labelScrollArea->setWidgetResizable(true);
        m_labelListWidget = new QWidget();
        m_labelListWidget->setObjectName(QStringLiteral("labelListWidget"));
        m_labelListWidget->setStyleSheet(QStringLiteral("QWidget { background-color: white; }"));
        m_labelListWidget->setLayout(layout);
        m_labelScrollArea->setWidget(m_labelListWidget);
        ui->tabWidget->addTab(m_labelScrollArea, tr_("#IDS_Operation"));
    };

    // Classification and other types draw nothing: no drawing tools, no undo.
    const auto hideDrawing = [this] {
        for (const auto &tool : ui->drawingTools())
            tool.first->hide();
        ui->line->hide();
        ui->toolButtonBackward->hide();
        ui->toolButtonForward->hide();
        ui->toolButtonClean->hide();
    };

    if (isClassification()) {
        hideDrawing();
        m_imageView->setNode(m_trainType);
        makeListTab(new QGridLayout());
        m_imageLabels = new ImageLabels(m_labelListWidget);
        m_imageLabels->setObjectName(QStringLiteral("imageLabels"));
        static_cast<QGridLayout *>(m_labelListWidget->layout())->addWidget(m_imageLabels, 0, 0, Qt::AlignLeft | Qt::AlignTop);
        m_imageLabels->hide();
        connect(m_imageLabels, &ImageLabels::setImageLabel, this, &ImageOperWidget::onSetImageLabelSlot);
        m_labels.clear();
    } else if (isDetection()) {
        ui->toolButtonCircle->hide();
        ui->toolButtonRing->hide();
        ui->toolButtonArc->hide();
        updateToolButtonStyles(ui->toolButtonMouse);
        m_imageView->setNode(m_trainType);
        auto *rows = new QVBoxLayout();
        rows->setObjectName(QStringLiteral("labelListLayout"));
        rows->setAlignment(Qt::AlignTop);
        makeListTab(rows);
        m_labels.reset();
    } else {
        // Another train type: the picture only, no tools and no list.
        hideDrawing();
        ui->tabWidget->hide();
        m_labels.clear();
    }

    m_historyLabels = TrainRoiLabelStore::instance()->readLabelHistory();
    m_historyLabels.removeAll(QString());
    ui->imageLayout->addWidget(m_imageView);
    m_imageView->clearImage();

    if (m_labelScrollArea) {
        auto shortcut = [this](const QKeySequence &keys) {
            auto *s = new QShortcut(keys, m_labelScrollArea);
            s->setContext(Qt::WidgetWithChildrenShortcut);
            return s;
        };
        m_prevShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        m_nextShortcut = shortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        connect(m_prevShortcut, &QShortcut::activated, this, [this]() { stepImage(false); });
        connect(m_nextShortcut, &QShortcut::activated, this, [this]() { stepImage(true); });
    }

    initOperButtonStyles();

    connect(ui->toolButtonMouse, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonMouseClicked);
    connect(ui->toolButtonLine, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonLineClicked);
    connect(ui->toolButtonRect, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonRectClicked);
    connect(ui->toolButtonCircle, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonCircleClicked);
    connect(ui->toolButtonRing, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonRingClicked);
    connect(ui->toolButtonPolygon, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonPolygonClicked);
    connect(ui->toolButtonArc, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonArcClicked);
    connect(ui->toolButtonForward, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonForwardClicked);
    connect(ui->toolButtonBackward, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonBackwardClicked);
    connect(ui->toolButtonClean, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonCleanClicked);
    connect(ui->toolButtonOriSize, &QToolButton::clicked, this, &ImageOperWidget::onToolButtonOriSizeCliecked);

    VXImageViewWidget *v = m_imageView;
    connect(this, &ImageOperWidget::forwardOper, v, &VXImageViewWidget::forwardOper);
    connect(this, &ImageOperWidget::backwardOper, v, &VXImageViewWidget::backwardOper);
    connect(this, &ImageOperWidget::cleanAllROI, v, &VXImageViewWidget::cleanAllROI);
    connect(v, &VXImageViewWidget::showMarkIconSignal, this, &ImageOperWidget::showMarkIcon);
    connect(v, &VXImageViewWidget::addImageROILabel, this, &ImageOperWidget::addImageROILabelSlot);
    connect(v, &VXImageViewWidget::addImageROILabels, this, &ImageOperWidget::addImageROILabelsSlot);
    connect(v, &VXImageViewWidget::removeImageROILabel, this, &ImageOperWidget::removeImageROILabelSlot);
    connect(v, &VXImageViewWidget::removeImageROILabels, this, &ImageOperWidget::removeImageROILabelsSlot);
    connect(v, &VXImageViewWidget::forwardROILabel, this, &ImageOperWidget::forwardROILabelSlot);
    connect(v, &VXImageViewWidget::backwardROILabel, this, &ImageOperWidget::backwardROILabelSlot);
    connect(v, &VXImageViewWidget::cleanAllROILabel, this, &ImageOperWidget::cleanAllROILabelSlot);
    connect(v, &VXImageViewWidget::scrollToROILabel, this, &ImageOperWidget::scrollToROILabelSlot);
    connect(v, &VXImageViewWidget::scrollToROILabels, this, &ImageOperWidget::scrollToROILabelsSlot);
    connect(this, &ImageOperWidget::setROIGraphicsText, v, &VXImageViewWidget::setROIGraphicsText);
    connect(v, &VXImageViewWidget::prevImage, this, &ImageOperWidget::prevImage);
    connect(v, &VXImageViewWidget::nextImage, this, &ImageOperWidget::nextImage);
}

void ImageOperWidget::stepImage(bool next)
{
    // A label still being typed is ended first, so it is kept with the image it was typed for.
    // The focus stays in the list, so the keys go on working.
    QWidget *focus = QApplication::focusWidget();
    if (focus && m_labelListWidget && m_labelListWidget->isAncestorOf(focus))
        m_labelScrollArea->setFocus(Qt::ShortcutFocusReason);
    if (next)
        emit nextImage();
    else
        emit prevImage();
}

// ---- tools -------------------------------------------------------------------------------

void ImageOperWidget::updateToolButtonStyles(QToolButton *chosen)
{
    const QString common = QStringLiteral("border: none; border-radius: 5px; background-repeat: no-repeat;"
                                          " background-position: center;");
    for (const auto &tool : ui->drawingTools()) {
        const bool on = tool.first == chosen;
        QString style = common;
        if (on)
            style += QStringLiteral(" background-color: rgb(12, 52, 132) !important; background-image: url(%1);")
                         .arg(iconPath(tool.second, true));
        else
            style += QStringLiteral(" background-color: transparent; background-image: url(%1);")
                         .arg(iconPath(tool.second, false));
        tool.first->setStyleSheet(style);
        tool.first->setAutoFillBackground(false);
    }
}

void ImageOperWidget::initOperButtonStyles()
{
    const QString tmpl = QStringLiteral(
        "QToolButton { background-image: url(%1); background-color: transparent; border: none;"
        " border-radius: 5px; background-repeat: no-repeat; background-position: center; }"
        "QToolButton:hover { background-color: rgb(230, 230, 230); background-image: url(%2); }"
        "QToolButton:pressed { background-color: #0C3484; background-image: url(%3); }");
    const QList<QPair<QToolButton *, QString>> buttons = {
        {ui->toolButtonBackward, QStringLiteral("backward")}, {ui->toolButtonForward, QStringLiteral("forward")},
        {ui->toolButtonClean, QStringLiteral("clean")}, {ui->toolButtonOriSize, QStringLiteral("1_1")}};
    for (const auto &b : buttons) {
        b.first->setStyleSheet(tmpl.arg(iconPath(b.second, false), iconPath(b.second, true), iconPath(b.second, true)));
        b.first->setAttribute(Qt::WA_StyledBackground, true);
        b.first->setAutoFillBackground(false);
    }
}

void ImageOperWidget::chooseTool(QToolButton *button, const QString &shape)
{
    if (m_currentImageFile.isEmpty())
        return;
    updateToolButtonStyles(button);
    m_toolShape = shape;
    applyTool();
}

void ImageOperWidget::applyTool()
{
    QVariantMap attrs;
    attrs.insert(QStringLiteral("changedId"), QStringLiteral("zqROI"));
    attrs.insert(QStringLiteral("inheritVisible"), false);
    attrs.insert(QStringLiteral("maxCount"), 0);
    attrs.insert(QStringLiteral("roiMutex"), true);
    attrs.insert(QStringLiteral("roiType"), QStringLiteral("ROI"));
    // "#" names no shape: presses select and move shapes.
    attrs.insert(QStringLiteral("roiShape"), m_toolShape);
    attrs.insert(QStringLiteral("roiText"), QString());
    m_imageView->setROIAttributes(QVariant(attrs));
}

void ImageOperWidget::onToolButtonMouseClicked() { chooseTool(ui->toolButtonMouse, QStringLiteral("#")); }
void ImageOperWidget::onToolButtonLineClicked() { chooseTool(ui->toolButtonLine, QStringLiteral("line")); }
void ImageOperWidget::onToolButtonRectClicked() { chooseTool(ui->toolButtonRect, QStringLiteral("rect")); }
void ImageOperWidget::onToolButtonCircleClicked() { chooseTool(ui->toolButtonCircle, QStringLiteral("circle")); }
void ImageOperWidget::onToolButtonRingClicked() { chooseTool(ui->toolButtonRing, QStringLiteral("ring")); }
void ImageOperWidget::onToolButtonPolygonClicked() { chooseTool(ui->toolButtonPolygon, QStringLiteral("polygon")); }
void ImageOperWidget::onToolButtonArcClicked() { chooseTool(ui->toolButtonArc, QStringLiteral("arc")); }

void ImageOperWidget::onToolButtonForwardClicked()
{
    if (!m_currentImageFile.isEmpty())
        emit forwardOper();
}

void ImageOperWidget::onToolButtonBackwardClicked()
{
    if (!m_currentImageFile.isEmpty())
        emit backwardOper();
}

void ImageOperWidget::onToolButtonCleanClicked()
{
    if (!m_currentImageFile.isEmpty())
        emit cleanAllROI();
}

void ImageOperWidget::onToolButtonOriSizeCliecked()
{
    m_imageView->loadImageFile(m_currentImageFile);
    m_imageView->zoom(0);
}

// ---- images ------------------------------------------------------------------------------

void ImageOperWidget::showImage(const QString &file, const QString &label)
{
    if (file == m_currentImageFile)
        return;
    if (file.isEmpty()) {
        // Back to no image: the one left is saved while the view still holds it.
        saveSettingSlot(m_currentImageFile);
        m_imageView->saveImageROIs();
        m_currentImageFile.clear();
        m_imageView->clearImage();
        m_imageView->setImage(QImage());
        if (m_imageLabels)
            m_imageLabels->hide();
        return;
    }
    if (isClassification()) {
        saveSettingSlot(m_currentImageFile);
        m_currentImageFile = file;
        loadPicture(file);
        m_imageLabels->setCurrentLabel(label);
        m_imageLabels->show();
    } else if (isDetection()) {
        saveSettingSlot(m_currentImageFile);
        m_currentImageFile = file;
        loadPicture(file);
        m_imageView->loadImageROIs();
        loadImageROILabels(file);
        // The tool chosen stays chosen from one image to the next.
        applyTool();
    } else {
        m_currentImageFile = file;
        loadPicture(file);
    }
}

void ImageOperWidget::loadPicture(const QString &file)
{
    // A file that cannot be read shows no picture, not the one of the image left.
    m_imageView->clearImage();
    m_imageView->loadImageFile(file);
    m_imageView->zoom(0);
}

void ImageOperWidget::isRemoveFile(const QList<QString> &fileList)
{
    if (m_currentImageFile.isEmpty() || !fileList.contains(m_currentImageFile))
        return;
    m_imageView->clearROIs();
    m_currentImageFile.clear();
    m_imageView->clearImage();
    m_imageView->setImage(QImage());
    if (isClassification()) {
        if (m_imageLabels)
            m_imageLabels->hide();
    } else if (isDetection()) {
        loadImageROILabels(QString());
    }
}

void ImageOperWidget::saveSettingSlot() { saveSettingSlot(m_currentImageFile); }

void ImageOperWidget::saveSettingImageLabelSlot(const QStringList &fileList)
{
    for (const QString &file : fileList)
        saveSettingSlot(file);
}

void ImageOperWidget::saveSettingSlot(const QString &imageFile)
{
    if (imageFile.isEmpty())
        return;
    bool stored = true;
    if (isDetection()) {
        // The stores first: a file that cannot be written must not take the drawing with it.
        // The view and the label rows hold the image shown only; any other image is saved
        // from what the stores already hold.
        if (imageFile == m_imageView->imagePath() && imageFile == m_currentImageFile) {
            m_imageView->saveImageROIs();
            stored = TrainRoiStore::instance()->save(imageFile);
            stored = saveImageROILabels(imageFile) && stored;
        } else {
            stored = TrainRoiStore::instance()->save(imageFile);
        }
    } else if (!isClassification()) {
        return;
    }
    const bool written = writeAnnotationFile(imageFile);
    if (!stored || !written) {
        qCWarning(lcTraining) << "ImageOperWidget::saveSettingSlot: not saved in full" << imageFile
                              << "project files" << stored << "annotation file" << written;
        VXNotifier::toast(tr_("#IDS_Save_Failed"));
    }
}

bool ImageOperWidget::writeAnnotationFile(const QString &imageFile)
{
    const QString path = annotationFilePath(imageFile);
    QByteArray bytes;
    if (!QFileInfo::exists(path)) {
        bytes = TrainProjectInfo::instance()->annotationJson(imageFile);
    } else {
        QFile in(path);
        QJsonParseError err{};
        QJsonDocument doc;
        if (QFileInfo(path).isFile() && in.open(QIODevice::ReadOnly))
            doc = QJsonDocument::fromJson(in.readAll(), &err);
        if (!doc.isObject()) {
            // Not ours to replace: another tool's file, or not a file at all.
            qCWarning(lcTraining) << "ImageOperWidget::saveSettingSlot: not a JSON object, kept" << path;
            return false;
        }
        QJsonObject o = doc.object();
        if (isDetection())
            o.insert(QStringLiteral("shapes"), TrainRoiStore::instance()->imageShapesJson(imageFile));
        else
            o.insert(QStringLiteral("imageLabel"), TrainImageList::instance()->labelOf(imageFile));
        bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    }
    if (!TrainingFiles::writeBytes(path, bytes)) {
        qCWarning(lcTraining) << "ImageOperWidget::saveSettingSlot: could not write" << path;
        return false;
    }
    return true;
}

void ImageOperWidget::changeImageLabel(const QString &label)
{
    if (m_imageLabels)
        m_imageLabels->updateImageLabel(label);
}

void ImageOperWidget::onSetImageLabelSlot(const QString &label) { emit setImageLabel(m_currentImageFile, label); }

// ---- the label list ----------------------------------------------------------------------

void ImageOperWidget::loadImageROILabels(const QString &imageFile)
{
    RoiLabelHistory::History history;
    const int index = TrainRoiLabelStore::instance()->imageLabels(imageFile, &history);
    if (index != -1) {
        m_labels.assign(index, history);
        refreshROILabels();
    } else {
        m_labels.reset();
        deleteRows();
    }
}

bool ImageOperWidget::saveImageROILabels(const QString &imageFile)
{
    TrainRoiLabelStore *store = TrainRoiLabelStore::instance();
    store->setImageLabels(imageFile, m_labels.index(), m_labels.snapshots());
    const bool saved = store->saveImage(imageFile);
    return TrainLabelColorList::instance()->save() && saved;
}

void ImageOperWidget::refreshROILabels()
{
    showRows(m_labels.current());
    scrollListToEnd();
}

void ImageOperWidget::showRows(const RoiLabelHistory::Snapshot &snapshot)
{
    if (!m_labelListWidget)
        return;
    // The rows shown are those of the snapshot, as if built anew; rows already there are
    // given the entries in order rather than made again, which keeps a long list quick.
    while (m_rows.size() > snapshot.size()) {
        ImageROILabels *row = m_rows.takeLast();
        m_labelListWidget->layout()->removeWidget(row);
        delete row;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        ImageROILabels *row = m_rows.at(i);
        const RoiLabelInfo &entry = snapshot.at(i);
        row->setNo(QString::number(entry.index));
        row->setLabelText(entry.label);
        row->setUuid(entry.uuid);
        row->setSelected(false);
    }
    QLayout *layout = m_labelListWidget->layout();
    for (int i = m_rows.size(); i < snapshot.size(); ++i) {
        const RoiLabelInfo &entry = snapshot.at(i);
        auto *row = new ImageROILabels(m_labelListWidget);
        row->setNo(QString::number(entry.index));
        row->setLabelText(entry.label);
        row->setUuid(entry.uuid);
        row->setLabelList(m_historyLabels);
        layout->addWidget(row);
        // Shown now rather than on the layout's next turn: the scroll range must count it.
        row->show();
        m_rows.append(row);
        connect(row, &ImageROILabels::deleteSelf, this, &ImageOperWidget::deleteImageROILabel);
        connect(row, &ImageROILabels::currTextChanged, this, &ImageOperWidget::imageLabelTextChanged);
        connect(row, &ImageROILabels::roiLabelFocusIn, this, &ImageOperWidget::roiLabelFocusIn);
        connect(row, &ImageROILabels::clearLabelList, this, &ImageOperWidget::clearLabelListSlot);
    }
}

void ImageOperWidget::deleteRows()
{
    for (ImageROILabels *row : qAsConst(m_rows)) {
        m_labelListWidget->layout()->removeWidget(row);
        delete row;
    }
    m_rows.clear();
}

void ImageOperWidget::renumberRows()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setNo(QString::number(i + 1));
}

void ImageOperWidget::scrollListToEnd()
{
    if (!m_labelScrollArea)
        return;
    // The scroll range follows the rows only once the list is laid out; setting the same
    // resizable flag has the scroll area size its widget now rather than on its next turn.
    m_labelListWidget->layout()->activate();
    m_labelScrollArea->setWidgetResizable(true);
    QScrollBar *bar = m_labelScrollArea->verticalScrollBar();
    bar->setValue(bar->maximum());
}

ImageROILabels *ImageOperWidget::rowOf(const QString &uuid) const
{
    for (ImageROILabels *row : m_rows) {
        if (row->uuid() == uuid)
            return row;
    }
    return nullptr;
}

void ImageOperWidget::addImageROILabelSlot(const QString &uuid)
{
    RoiLabelHistory::Snapshot next = m_labels.current();
    RoiLabelInfo entry;
    entry.index = next.size() + 1;
    entry.uuid = uuid;
    next.append(entry);
    m_labels.push(next);
    showRows(next);
    scrollListToEnd();
}

void ImageOperWidget::addImageROILabelsSlot(const QStringList &roiTextList, const QStringList &uuidList)
{
    QMutexLocker lock(&m_labelMutex);
    qCDebug(lcTraining) << "ImageOperWidget::addImageROILabelsSlot";
    RoiLabelHistory::Snapshot next = m_labels.current();
    const int n = next.size();
    qCDebug(lcTraining) << "list=" << next.size();
    // The view sends two lists of one length; a shorter text list leaves labels empty.
    for (int i = 0; i < uuidList.size(); ++i) {
        RoiLabelInfo entry;
        entry.index = n + i + 1;
        entry.uuid = uuidList.at(i);
        entry.label = roiTextList.value(i);
        next.append(entry);
    }
    m_labels.push(next);
    qCDebug(lcTraining) << "list=" << next.size();
    showRows(next);
    scrollListToEnd();
}

void ImageOperWidget::removeROILabel(const QString &uuid)
{
    ImageROILabels *row = rowOf(uuid);
    if (row) {
        m_rows.removeOne(row);
        m_labelListWidget->layout()->removeWidget(row);
        row->hide();
        // The row may be the sender (its delete button): it goes once its signal is done.
        row->deleteLater();
        RoiLabelHistory::Snapshot next = m_labels.current();
        RoiLabelHistory::removeFirst(next, uuid);
        RoiLabelHistory::renumber(next);
        m_labels.push(next);
    }
    renumberRows();
}

void ImageOperWidget::removeImageROILabelSlot(const QString &uuid) { removeROILabel(uuid); }

void ImageOperWidget::removeImageROILabelsSlot(const QStringList &uuidList)
{
    RoiLabelHistory::Snapshot next = m_labels.current();
    for (const QString &uuid : uuidList) {
        ImageROILabels *row = rowOf(uuid);
        if (!row)
            continue;
        m_rows.removeOne(row);
        m_labelListWidget->layout()->removeWidget(row);
        row->hide();
        row->deleteLater();
        RoiLabelHistory::removeFirst(next, uuid);
    }
    RoiLabelHistory::renumber(next);
    m_labels.push(next);
    renumberRows();
}

void ImageOperWidget::deleteImageROILabel(const QString &uuid)
{
    removeROILabel(uuid);
    m_imageView->removeROI(uuid);
}

void ImageOperWidget::backwardROILabelSlot()
{
    if (m_labels.undo())
        refreshROILabels();
}

void ImageOperWidget::forwardROILabelSlot()
{
    if (m_labels.redo())
        refreshROILabels();
}

void ImageOperWidget::cleanAllROILabelSlot()
{
    deleteRows();
    m_labels.push(RoiLabelHistory::Snapshot());
}

void ImageOperWidget::imageLabelTextChanged(const QString &uuid, const QString &text)
{
    m_labels.setText(uuid, text);
    // An empty text is no label to offer.
    if (!text.isEmpty() && !m_historyLabels.contains(text)) {
        m_historyLabels.append(text);
        TrainRoiLabelStore::instance()->writeLabelHistory(m_historyLabels);
        for (ImageROILabels *row : qAsConst(m_rows))
            row->setLabelList(m_historyLabels);
    }
    emit setROIGraphicsText(uuid, text);
}

void ImageOperWidget::roiLabelFocusIn(ImageROILabels *label)
{
    const QString uuid = label->uuid();
    for (ImageROILabels *row : qAsConst(m_rows))
        row->setSelected(row->uuid() == uuid);
    m_imageView->selectROI(uuid);
}

void ImageOperWidget::scrollToROILabelSlot(const QString &uuid)
{
    qCDebug(lcTraining) << "ImageOperWidget::scrollToROILabelSlot";
    for (ImageROILabels *row : qAsConst(m_rows)) {
        const bool on = row->uuid() == uuid;
        if (on)
            m_labelScrollArea->ensureVisible(row->x(), row->y(), 50, 50);
        row->setSelected(on);
    }
}

void ImageOperWidget::scrollToROILabelsSlot(const QStringList &uuidList)
{
    for (const QString &uuid : uuidList) {
        if (ImageROILabels *row = rowOf(uuid)) {
            m_labelScrollArea->ensureVisible(row->x(), row->y(), 50, 50);
            row->setSelected(true);
        }
    }
}

void ImageOperWidget::clearLabelListSlot()
{
    m_historyLabels.clear();
    for (ImageROILabels *row : qAsConst(m_rows))
        row->setLabelList(QStringList());
}
