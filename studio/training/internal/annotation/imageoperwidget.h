#pragma once
#include "studio_training_global.h"

#include "roilabelhistory.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QWidget>

class ImageLabels;
class ImageROILabels;
class QScrollArea;
class QShortcut;
class QTabWidget;
class QToolButton;
class VXImageViewWidget;

// The annotation step's page: one project image at a time in the annotation view, with the
// drawing tools and a label row per shape (detection) or one image label (classification).
// The image left is saved on every switch: its shapes, graphics file and label history go to
// the stores first, then its annotation file beside the image is written.
class STUDIO_TRAINING_TEST_EXPORT ImageOperWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ImageOperWidget(QWidget *parent = nullptr);
    ~ImageOperWidget() override;

    // "<folder>/<completeBaseName>.json" of an image: where its annotation lies.
    static QString annotationFilePath(const QString &imageFile);

    QString currentImageFile() const { return m_currentImageFile; }
    VXImageViewWidget *imageView() const { return m_imageView; }
    ImageLabels *imageLabels() const { return m_imageLabels; }
    QScrollArea *labelScrollArea() const { return m_labelScrollArea; }
    QTabWidget *tabWidget() const;
    QToolButton *toolButton(const QString &objectName) const;
    // The label rows in list order.
    QList<ImageROILabels *> labelRows() const { return m_rows; }
    const RoiLabelHistory::History &labelHistory() const { return m_labels.snapshots(); }
    int labelHistoryIndex() const { return m_labels.index(); }
    QStringList historyLabels() const { return m_historyLabels; }

signals:
    void forwardOper();
    void backwardOper();
    void cleanAllROI();
    void showMarkIcon(QString filepath, bool isShow);
    void setImageLabel(QString filepath, QString label);
    void setROIGraphicsText(QString uuid, QString text);
    void prevImage();
    void nextImage();

public slots:
    void showImage(const QString &file, const QString &label);
    void onToolButtonMouseClicked();
    void onToolButtonLineClicked();
    void onToolButtonRectClicked();
    void onToolButtonCircleClicked();
    void onToolButtonRingClicked();
    void onToolButtonPolygonClicked();
    void onToolButtonArcClicked();
    void onToolButtonForwardClicked();
    void onToolButtonBackwardClicked();
    void onToolButtonCleanClicked();
    void onToolButtonOriSizeCliecked();
    void isRemoveFile(const QList<QString> &fileList);
    void saveSettingSlot();
    void saveSettingSlot(const QString &imageFile);
    void changeImageLabel(const QString &label);
    void saveSettingImageLabelSlot(const QStringList &fileList);

private slots:
    void onSetImageLabelSlot(const QString &label);
    void addImageROILabelSlot(const QString &uuid);
    void addImageROILabelsSlot(const QStringList &roiTextList, const QStringList &uuidList);
    void removeImageROILabelSlot(const QString &uuid);
    void removeImageROILabelsSlot(const QStringList &uuidList);
    void deleteImageROILabel(const QString &uuid);
    void imageLabelTextChanged(const QString &uuid, const QString &text);
    void forwardROILabelSlot();
    void backwardROILabelSlot();
    void cleanAllROILabelSlot();
    void scrollToROILabelSlot(const QString &uuid);
    void scrollToROILabelsSlot(const QStringList &uuidList);
    void roiLabelFocusIn(ImageROILabels *label);
    void clearLabelListSlot();

private:
    struct Form;

    void initialize();
    void stepImage(bool next);
    void loadPicture(const QString &file);
    bool isDetection() const;
    bool isClassification() const;
    void chooseTool(QToolButton *button, const QString &shape);
    void applyTool();
    void updateToolButtonStyles(QToolButton *chosen);
    void initOperButtonStyles();
    // Puts the annotation document beside the image; false when it could not.
    bool writeAnnotationFile(const QString &imageFile);

    // The label list half.
    void loadImageROILabels(const QString &imageFile);
    bool saveImageROILabels(const QString &imageFile);
    void refreshROILabels();
    void removeROILabel(const QString &uuid);
    void showRows(const RoiLabelHistory::Snapshot &snapshot);
    void deleteRows();
    void renumberRows();
    void scrollListToEnd();
    ImageROILabels *rowOf(const QString &uuid) const;

    Form *ui = nullptr;
    QWidget *m_labelListWidget = nullptr;
    QScrollArea *m_labelScrollArea = nullptr;
    QString m_currentImageFile;
    VXImageViewWidget *m_imageView = nullptr;
    ImageLabels *m_imageLabels = nullptr;
    RoiLabelHistory m_labels;
    QStringList m_historyLabels;
    QMutex m_labelMutex;
    QString m_trainType;
    QList<ImageROILabels *> m_rows;
    QString m_toolShape = QStringLiteral("#");
    QShortcut *m_prevShortcut = nullptr;
    QShortcut *m_nextShortcut = nullptr;
};
