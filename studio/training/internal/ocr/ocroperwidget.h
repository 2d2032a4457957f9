#pragma once
#include "studio_training_global.h"

#include <QWidget>

class QToolButton;
class VXImageViewWidget;

// The OCR annotation dialog's middle column: select and rectangle tools above the annotation
// view. Shows the picture the dialog selects, keeping each picture's rectangles in the marks
// store under the picture's uuid, and relays the view's picture steps and new templates.
class STUDIO_TRAINING_TEST_EXPORT OCROperWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OCROperWidget(QWidget *parent = nullptr);

    QString currentImageUuid() const { return m_currentImageUuid; }
    VXImageViewWidget *imageView() const { return m_view; }
    QToolButton *mouseButton() const { return m_mouse; }
    QToolButton *rectButton() const { return m_rect; }
    QToolButton *polygonButton() const { return m_polygon; }
    QToolButton *oriSizeButton() const { return m_oriSize; }

signals:
    void prevImage();
    void nextImage();
    void showOCRTemplet(QString uuid);
    void setROIGraphicsText(QString uuid, QString text);

public slots:
    void showImage(const QString &imageUuid);

private slots:
    void onToolButtonMouseClicked();
    void onToolButtonRectClicked();
    void onToolButtonPolygonClicked();
    void onToolButtonOriSizeCliecked();

private:
    void setButtonStyle(QToolButton *active);
    void chooseTool(QToolButton *button, const QString &shape);
    QImage currentImage() const;

    QToolButton *m_mouse = nullptr;
    QToolButton *m_rect = nullptr;
    QToolButton *m_polygon = nullptr;
    QToolButton *m_oriSize = nullptr;
    VXImageViewWidget *m_view = nullptr;
    QString m_currentImageUuid;
};
