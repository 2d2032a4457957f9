/*
 * Lets the user make a new training project or pick an existing one, and reports the choice
 * through the dialog's result code. The constructor builds the form, and the chosen training type
 * decides which of its rows show. New writes the form's values into the shared project info and
 * makes the first files on disk. Open loads the project info, image list, regions, labels and
 * colours on a worker thread while the dialog keeps handling events. The caller therefore finds
 * the project in the shared stores, not in the dialog, and a failed open empties the image,
 * region, label and colour stores again.
 */
#include "vxtrainingindexdlg.h"

#include "comboboxex.h"
#include "traininglogging.h"
#include "trainimagelist.h"
#include "trainlabelcolorlist.h"
#include "trainprojectinfo.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "traintypelist.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

#include <thread>

namespace {
// Settings group of the two remembered folders, newProjectPath and openProjectPath.
const QString kGroup = QStringLiteral("training");

using VXText::tr_;

void toast(const char *key)
{
    VXNotifier::toast(tr_(key), 3000, 12);
}

// Fallback for both remembered folders while the settings hold no value for them.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A layout has no visibility of its own, so the widgets directly in it are switched instead.
// Spacers and nested layouts give a null widget and are passed over.
void setRowVisible(QLayout *row, bool visible)
{
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget *w = row->itemAt(i)->widget())
            w->setVisible(visible);
    }
}

// A failed open may have filled some stores; a later New must not inherit them.
void clearStores()
{
    TrainRoiStore::instance()->clear();
    TrainRoiLabelStore::instance()->clear();
    TrainImageList::instance()->clear();
    TrainLabelColorList::instance()->clear();
}
} // namespace

VXTrainingIndexDlg::VXTrainingIndexDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    initUi();
}

VXTrainingIndexDlg::~VXTrainingIndexDlg() = default;

// Meant to be called after construction, when the device box already exists and may have chosen a
// default. An empty name clears m_deviceName but leaves the box as it is.
void VXTrainingIndexDlg::setDeviceName(const QString &name)
{
    m_deviceName = name;
    if (!m_deviceBox || name.isEmpty())
        return;
    // The box shows the device the project is made for: the caller's reader, added when the
    // list does not name it.
    int index = m_deviceBox->findData(name);
    if (index < 0) {
        // Inserting at row 0 moves a current row 0 to row 1 and would signal that change. The
        // lambda from initUi would then put the old device back into m_deviceName, so the signal
        // is held off.
        const QSignalBlocker block(m_deviceBox);
        m_deviceBox->insertItem(0, tr_(QStringLiteral("#%1").arg(name)), name);
        index = 0;
    }
    const QSignalBlocker block(m_deviceBox);
    m_deviceBox->setCurrentIndex(index);
}

// Accepts a name that can stand as a single folder name: "cats" and "v1..2" pass, while "..",
// "a/b" and a name of blanks do not. Other characters the file system refuses are not caught here;
// they show up as a failed mkdir in createProject.
bool VXTrainingIndexDlg::isValidProjectName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The order matters: addRowLayout appends to m_mainLayout, so that layout comes first, and the
// closing call of onTrainTypeChanged needs all the rows in place to find them.
void VXTrainingIndexDlg::initUi()
{
    setTitle(tr_("#ID_TRAINING_INDEX_DLG_TITLE"));
    setMinimumSize(500, 300);
    QWidget *main = contentWidget();
    main->setStyleSheet(QStringLiteral("font-size:14px;background-color: rgb(240, 240, 240);"));
    m_mainLayout = new QVBoxLayout(main);
    m_mainLayout->setContentsMargins(20, 0, 20, 0);
    m_mainLayout->setSpacing(0);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("projNameEdit"));
    addRowLayout(tr_("#ID_TRAINING_PROJ_NAME"), m_nameEdit, nullptr);

    m_typeBox = new ComboBoxEx(this);
    m_typeBox->setObjectName(QStringLiteral("trainTypeBox"));
    // The items carry no data. createProject turns the current index back into a type through
    // ids(), so texts() and ids() must run in the same order.
    for (const QString &text : TrainTypeList::instance()->texts())
        m_typeBox->addItem(tr_(QStringLiteral("#%1").arg(text)));
    if (m_typeBox->count() > 0)
        m_typeBox->setCurrentIndex(0);
    // Connected after the first selection, so the handler does not run while most rows are still
    // missing.
    connect(m_typeBox, &QComboBox::currentTextChanged, this, &VXTrainingIndexDlg::onTrainTypeChanged);
    addRowLayout(tr_("#ID_TRAINING_TYPE"), m_typeBox, nullptr);

    if (m_deviceName.isEmpty()) {
        const QStringList names = qApp->property("Training_DevPNameList").toStringList();
        m_deviceBox = new ComboBoxEx(this);
        m_deviceBox->setObjectName(QStringLiteral("deviceBox"));
        for (const QString &name : names)
            m_deviceBox->addItem(tr_(QStringLiteral("#%1").arg(name)), name);
        // The product name, not the text shown for it, names the project's device.
        connect(m_deviceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
            m_deviceName = m_deviceBox->itemData(index).toString();
        });
        // The first item became current as it was added, before the lambda was connected, and
        // setting index 0 again signals nothing. m_deviceName must therefore be set by hand, or it
        // would stay empty until the user changed the box.
        if (!names.isEmpty()) {
            m_deviceName = names.first();
            m_deviceBox->setCurrentIndex(0);
        }
        addRowLayout(tr_("#ID_TOOL_QUICK9"), m_deviceBox, nullptr);
    }

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("projPathEdit"));
    m_pathEdit->setReadOnly(true);
    // The remembered folder is shown without a check and may be gone by now; createProject makes
    // it again if it can.
    m_pathEdit->setText(VXSettings::instance()->value(QStringLiteral("newProjectPath"), kGroup, documents()).toString());
    m_pathEdit->setToolTip(m_pathEdit->text().toHtmlEscaped());
    auto *pathBtn = new QPushButton(this);
    pathBtn->setObjectName(QStringLiteral("projPathBtn"));
    pathBtn->setStyleSheet(VXStyle::qssButton);
    pathBtn->setFixedSize(30, 30);
    pathBtn->setIcon(QIcon(QStringLiteral(":/res/training/icon_project_path.png")));
    pathBtn->setIconSize(QSize(24, 24));
    pathBtn->setToolTip(tr_("#ID_TRAINING_PROJ_PATH"));
    connect(pathBtn, &QPushButton::clicked, this, &VXTrainingIndexDlg::onProjPathBtnClicked);
    addRowLayout(tr_("#ID_TRAINING_PROJ_PATH"), m_pathEdit, pathBtn);

    auto *btns = new QHBoxLayout;
    btns->setObjectName(QStringLiteral("ProjBtnsGroup"));
    btns->setAlignment(Qt::AlignCenter);
    btns->setContentsMargins(RowMargin, RowMargin, RowMargin, RowMargin);
    btns->setSpacing(BtnSpacing);
    auto *newBtn = new QPushButton(tr_("#ID_TRAINING_NEW_PROJ"), this);
    newBtn->setObjectName(QStringLiteral("newProjBtn"));
    auto *openBtn = new QPushButton(tr_("#ID_TRAINING_OPEN_PROJ"), this);
    openBtn->setObjectName(QStringLiteral("openProjBtn"));
    for (QPushButton *b : {newBtn, openBtn}) {
        b->setStyleSheet(VXStyle::qssButton);
        b->setFixedSize(90, 35);
        btns->addWidget(b);
    }
    connect(newBtn, &QPushButton::clicked, this, &VXTrainingIndexDlg::onNewProjBtnClicked);
    connect(openBtn, &QPushButton::clicked, this, &VXTrainingIndexDlg::onOpenProjBtnClicked);
    m_mainLayout->addLayout(btns);

    auto *ocr = new QHBoxLayout;
    ocr->setObjectName(QStringLiteral("ID_TRAINING_OCR"));
    ocr->setContentsMargins(RowMargin, RowMargin, RowMargin, RowMargin);
    ocr->setSpacing(BtnSpacing);
    auto *ocrBtn = new QPushButton(tr_("#ID_TRAINING_OCR"), this);
    ocrBtn->setObjectName(QStringLiteral("ocrBtn"));
    ocrBtn->setStyleSheet(VXStyle::qssButton);
    VXUIHelper::setFixedWidthByText(ocrBtn, ocrBtn->text(), ocrBtn->font(), 6, OcrBtnMinWidth);
    connect(ocrBtn, &QPushButton::clicked, this, &VXTrainingIndexDlg::onOcrBtnClicked);
    ocr->addWidget(ocrBtn);
    m_mainLayout->addLayout(ocr);
    ocrBtn->hide();
    // The first type may itself be the OCR entry.
    onTrainTypeChanged(m_typeBox->currentText());
}

// Appends one caption and field row to the main layout. Either widget may be null, and the caller
// can ignore the returned row because the layout owns it.
QBoxLayout *VXTrainingIndexDlg::addRowLayout(const QString &caption, QWidget *field, QWidget *extra)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(RowMargin, RowMargin, RowMargin, RowMargin);
    row->setSpacing(RowSpacing);
    auto *label = new QLabel(QStringLiteral("%1:").arg(caption), this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Equal minimum and maximum widths line up the fields of all rows; a longer caption wraps
    // instead of pushing its field aside.
    label->setMinimumWidth(LabelWidth);
    label->setMaximumWidth(LabelWidth);
    label->setWordWrap(true);
    row->addWidget(label);
    if (field) {
        QSizePolicy p = field->sizePolicy();
        p.setVerticalPolicy(QSizePolicy::Fixed);
        field->setSizePolicy(p);
        row->addWidget(field);
    }
    if (extra)
        row->addWidget(extra);
    // The translated caption doubles as the row's id. onTrainTypeChanged compares it with the
    // translation of the same keys, so a key changed on one side must change on the other.
    row->setObjectName(caption);
    m_mainLayout->addLayout(row);
    return row;
}

// Swaps the name, path and New/Open rows for the OCR row, or back. The type row is left alone,
// since the user needs it to switch back, and so is the device row.
void VXTrainingIndexDlg::onTrainTypeChanged(const QString &text)
{
    const bool ocr = TrainTypeList::instance()->idOf(text) == QLatin1String("OCR_ANNOTATION");
    const QString name = tr_("#ID_TRAINING_PROJ_NAME");
    const QString path = tr_("#ID_TRAINING_PROJ_PATH");
    for (int i = 0; i < m_mainLayout->count(); ++i) {
        QLayout *row = m_mainLayout->itemAt(i)->layout();
        if (!row)
            continue;
        const QString id = row->objectName();
        if (id == QLatin1String("ID_TRAINING_OCR"))
            setRowVisible(row, ocr);
        else if (id == QLatin1String("ProjBtnsGroup") || id == name || id == path)
            setRowVisible(row, !ocr);
    }
}

void VXTrainingIndexDlg::onProjPathBtnClicked()
{
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("opendir"), tr_("#ID_TRAINING_PROJ_PATH"),
                                                          QString(), this, m_pathEdit->text());
    // An empty choice leaves the path and the setting as they were.
    if (chosen.size() != 1)
        return;
    const QString folder = chosen.first();
    // Checked before anything is stored, so a refused folder is neither shown nor remembered.
    if (!QFileInfo(folder).isDir() || !VXUIHelper::isDirWritable(folder)) {
        toast("#IDS_DRI_NO_WRITE_PERMISSION");
        return;
    }
    m_pathEdit->setText(folder);
    m_pathEdit->setToolTip(folder.toHtmlEscaped());
    VXSettings::instance()->setValue(QStringLiteral("newProjectPath"), folder, kGroup);
}

// Checks the input from name to target folder and stops at the first problem with a toast, leaving
// the dialog open for another try.
void VXTrainingIndexDlg::onNewProjBtnClicked()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        toast("#IDS_TRAINING_PROJ_NAME_ENPTY");
        return;
    }
    // The name becomes a folder: it must not climb out of the parent or hold controls.
    if (!isValidProjectName(name)) {
        toast("#IDS_TRAINING_PROJ_NAME_INVALID");
        return;
    }
    QString path = m_pathEdit->text();
    if (path.isEmpty()) {
        toast("#IDS_TRAINING_PROJ_PATH_ENPTY");
        return;
    }
    // The slash is added once: "D:/work" and "cats" give the parent "D:/work/" and the project
    // folder "D:/work/cats". The parent goes on to the project info with its slash.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QString projectDir = path + name;
    // True for a plain file of that name as well, which would also stand in the way of the folder.
    if (QFileInfo::exists(projectDir)) {
        toast("#IDS_TRAINING_PROJ_EXIST");
        return;
    }
    if (!createProject(projectDir, path, name)) {
        toast("#IDS_TRAINING_PROJ_CREATE_ERR");
        return;
    }
    done(ProjectCreated);
}

// Expects projectDir to be parent followed by name. mkdir fails on a folder that already exists,
// so the removal at the end is reached only for a folder made by this call.
bool VXTrainingIndexDlg::createProject(const QString &projectDir, const QString &parent, const QString &name)
{
    // The proposed folder (the documents folder on a fresh account) may not exist yet.
    if (!QDir().mkpath(parent) || !QDir(parent).mkdir(name)) {
        qCWarning(lcTraining) << "cannot make the project folder" << projectDir;
        return false;
    }
    const QStringList ids = TrainTypeList::instance()->ids();
    TrainProjectInfo *info = TrainProjectInfo::instance();
    info->setProjectName(name);
    info->setDevice(m_deviceName);
    // With no type selected the index is -1 and value() yields an empty string instead of failing.
    info->setTrainType(ids.value(m_typeBox->currentIndex()));
    info->setProjectPath(parent);
    if (info->save() && info->writeDefaultParams())
        return true;
    qCWarning(lcTraining) << "cannot write the first files of" << projectDir;
    // Only what this handler made goes: the folder did not exist before.
    QDir(projectDir).removeRecursively();
    return false;
}

void VXTrainingIndexDlg::onOpenProjBtnClicked()
{
    const QString start = VXSettings::instance()->value(QStringLiteral("openProjectPath"), kGroup, documents()).toString();
    QString folder = VXUIHelper::showFileDialog(QStringLiteral("opendir"), tr_("#IDS_Select_Proj_Dir"), QString(), this,
                                                start)
                         .value(0);
    if (folder.isEmpty())
        return;
    // Brings the choice to one form: "D:\work\cats\" becomes "D:/work/cats". The size test keeps a
    // lone "/" from being cut down to nothing.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Remembers the parent, here "D:/work/", so that the next choice starts among the neighbouring
    // projects. This happens before loading, so it holds for a failed open too.
    VXSettings::instance()->setValue(QStringLiteral("openProjectPath"),
                                     folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1), kGroup);

    int result = Loaded;
    // The semaphore's one permit is taken at once, so tryAcquire below fails until the worker
    // releases it. The worker writes through pointers to these locals, so this function must not
    // return before that release; the folder is copied into the thread.
    QSemaphore sem(1);
    sem.acquire();
    std::thread(&VXTrainingIndexDlg::loadProjectData, folder, &result, &sem).detach();
    // The loop below delivers events, and a click on New or Open would otherwise start a second
    // action on the stores being filled.
    setEnabled(false);
    VXNotifier::showWaitting(tr_("#IDS_Loading_Proj_Data"), QString());
    while (!sem.tryAcquire()) {
        // Keeps the window painting during the load; the short sleep stops the loop from using up
        // a processor core.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    VXNotifier::closeWaitting();
    setEnabled(true);
    static const char *const failures[] = {"#IDS_Loading_Proj_File_Err", "#IDS_Loading_Image_File_Err",
                                           "#IDS_Loading_Graphics_File_Err", "#IDS_Loading_Label_File_Err"};
    if (result == Loaded) {
        done(ProjectOpened);
        return;
    }
    clearStores();
    // The codes run downwards from -1, so -1 picks text 0 and -4 picks text 3. The texts must keep
    // the order of the codes.
    if (result >= LabelsFailed && result <= ProjectFileFailed)
        toast(failures[-result - 1]);
}

// Runs on the worker thread, so it works on the stores and touches no widget. The loads form a
// chain that stops at the first failure, with the project itself opened before its contents. The
// colour list comes last and has no failure code of its own.
void VXTrainingIndexDlg::loadProjectData(const QString &folder, int *result, QSemaphore *done)
{
    int r = Loaded;
    if (!TrainProjectInfo::instance()->open(folder))
        r = ProjectFileFailed;
    else if (!TrainImageList::instance()->load())
        r = ImageListFailed;
    else if (!TrainRoiStore::instance()->loadAllImageFiles())
        r = GraphicsFailed;
    else if (!TrainRoiLabelStore::instance()->loadAll())
        r = LabelsFailed;
    else
        TrainLabelColorList::instance()->load();
    if (r != Loaded)
        qCWarning(lcTraining) << "cannot open the project" << folder << r;
    if (result)
        *result = r;
    // Must stay the last step: once released, the waiting function may return and take both the
    // result and the semaphore with it.
    if (done)
        done->release();
}

void VXTrainingIndexDlg::onOcrBtnClicked()
{
    // VXTrainingEntry opens no training window for this result, as it is neither ProjectCreated
    // nor ProjectOpened.
    done(OcrChosen);
}
