#pragma once
#include "studio_training_global.h"

#include "trainimageinfo.h"

#include <QHash>
#include <QIcon>
#include <QItemSelection>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class FileFilterProxyModel;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The images of a training project as folder rows with their image rows. Mode 0 (the
// annotation step) adds folders and files to the project's stores and shows each image's
// mark or class label; mode 1 (the augmentation dialog) shows the result folder of a run.
// Only full image paths and label texts leave the widget.
class STUDIO_TRAINING_TEST_EXPORT ImageTreeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageTreeWidget(int mode, QWidget *parent = nullptr);
    ~ImageTreeWidget() override;

    int mode() const { return m_mode; }

    // Mode 1: the tree shows the images of every sub-folder of resultPath (ending in "/").
    void addDataEnhanceResult(const QString &resultPath);
    // Mode 1: writes the shown results to the project's "dataenhance/imagelist", an empty
    // array when there are none (so deleted results are not trained on). False when the
    // file could not be written.
    bool saveDataEnhanceResult();
    bool saveImageList() { return saveDataEnhanceResult(); }
    void updateMarkedCount();

    QList<TrainImageInfo> resultEntries() const { return m_resultEntries; }
    QString currentImage() const;
    bool hasCurrentImage() const { return m_hasCurrentImage; }

    // The parts tests and the dialogs reach.
    QTreeView *treeView() const;
    QStandardItemModel *sourceModel() const { return m_model; }
    FileFilterProxyModel *proxyModel() const { return m_proxyModel; }
    QLineEdit *searchLineEdit() const;
    QLabel *markedCountLabel() const;
    QPushButton *addDirButton() const;
    QPushButton *addImageButton() const;
    QPushButton *removeImageButton() const;
    QMenu *contextMenu() const { return m_contextMenu; }
    QAction *batchAnnotationAction() const { return m_batchAnnotationAction; }
    QAction *deleteImageAction() const { return m_deleteImageAction; }

    // The context menu runs through here; a test replaces the modal menu with its choice.
    using MenuHook = std::function<QAction *(QMenu *menu, const QPoint &globalPos)>;
    static void setMenuHook(const MenuHook &hook);

signals:
    void selectImageFile(QString file, QString label);
    void removedFiles(QList<QString> fileList);
    void changeImageLabel(QString label);
    void saveSettingImageLabel(QStringList fileList);
    void saveSettingImageLabel(QString imageFile);

public slots:
    void showMarkIcon(QString filepath, bool isShow);
    void showImageLabel(QString filepath, QString label);
    void prevImage();
    void nextImage();

private slots:
    void onAddDirBtnClick();
    void onAddImageBtnClick();
    void onRemoveImageBtnClick();
    void onOpenAllDirCheckBox(int state);
    void onImageTreeWidgetClicked(QModelIndex index);
    void onCurrentChanged(QModelIndex current, QModelIndex previous);
    void onImageFileTreeModelItemChanged(QStandardItem *item);
    void selectionChanged(QItemSelection selected, QItemSelection deselected);
    void textEditedSlot(QString text);
    void showContextMenu(QPoint pos);

private:
    struct Form;

    void initialize();
    void loadImageList();
    // The image files of a folder: the four image suffixes in any case, files only (no
    // hidden ones), sorted by name without regard to case; with the "*.json" names beside.
    static QStringList listImages(const QString &folder, QSet<QString> *jsonNames = nullptr);
    QStandardItem *itemAt(const QModelIndex &source) const;
    QStandardItem *findFolderRow(const QString &folderPath) const;
    QStandardItem *appendFolderRow(const QString &text, const QString &folderPath);
    QList<QStandardItem *> appendImageRow(QStandardItem *folder, const QString &name,
                                          const QString &fullPath);
    // Mode 0: record, row and import of one new image; false when its annotation file name
    // is already another project image's.
    bool addProjectImage(QStandardItem *folder, const QString &folderPath, const QString &name,
                         bool mayHaveAnnotation = true);
    void showRecordState(QStandardItem *labelItem, const QString &fullPath);
    void importAnnotation(QStandardItem *labelItem, const QString &fullPath, const QString &uuid);
    void rebuildAnnotationNames();
    static QString annotationName(const QString &fullPath);
    void setMarkedIcon(QStandardItem *labelItem, bool marked);
    void forgetImage(const QString &path);
    void forgetImages(const QStringList &paths);
    void removeDeadRows();
    void deleteSelected();
    bool deleteResultFile(const QString &path) const;
    void runBatchAnnotation();
    void suspendSelection(bool suspend);
    void suspendCurrent(bool suspend);
    void dropCurrentIfGone();
    void stepImage(bool forward);
    QModelIndex visibleImage(const QModelIndex &folder, bool last) const;

    Form *ui = nullptr;
    QStandardItemModel *m_model = nullptr;
    FileFilterProxyModel *m_proxyModel = nullptr;
    QList<TrainImageInfo> m_resultEntries;
    QList<TrainImageInfo> m_selectedResultEntries;
    QPersistentModelIndex m_currentIndex;
    bool m_hasCurrentImage = false;
    int m_mode = 0;
    QMenu *m_contextMenu = nullptr;
    QAction *m_batchAnnotationAction = nullptr;
    QAction *m_deleteImageAction = nullptr;
    QString m_resultRoot;
    QIcon m_markedIcon;
    // Annotation file name -> the project image that owns it, rebuilt per add.
    QHash<QString, QString> m_annotationNames;
    QMetaObject::Connection m_selectionConn;
    QMetaObject::Connection m_currentConn;
};
