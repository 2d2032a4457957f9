#pragma once

#include "viewerocr.h"
#include "viewerpalette.h"
#include "viewerproject.h"
#include "viewerstore.h"

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class VXImageViewWidget;

// The annotation view without a training project: a folder's pictures in a list, the view, the
// tool row of the training tool buttons, undo, redo, clear all, the OCR switch, the label list
// and the LabelMe export. It fills the view's interfaces with small ones of its own while it
// lives.
class AnnotationViewerWindow : public QWidget
{
    Q_OBJECT
public:
    // The tool names of the row: "#" selects, the others arm a shape.
    static const QStringList &toolNames();

    explicit AnnotationViewerWindow(const QStringList &pictures, QWidget *parent = nullptr);
    ~AnnotationViewerWindow() override;

    // One LabelMe document per picture into folder; false (and a toast) when one cannot be
    // written.
    bool exportTo(const QString &folder);
    void showPicture(int row);
    void selectTool(const QString &name);
    void setOcrMode(bool on);

    VXImageViewWidget *view() const { return m_view; }
    QListWidget *pictureList() const { return m_pictures; }
    QTreeWidget *labelList() const { return m_labels; }
    const ViewerStore &store() const { return m_store; }
    const ViewerOcr &ocr() const { return m_ocr; }
    QString currentPicture() const { return m_current; }

private:
    void rebuildLabels();
    void labelEdited(QTreeWidgetItem *item, int column);
    void chooseExportFolder();
    void step(int by);

    ViewerProject m_project;
    ViewerPalette m_palette;
    ViewerStore m_store;
    ViewerOcr m_ocr;
    QStringList m_paths;
    QString m_current;
    QString m_tool = QStringLiteral("#");
    QListWidget *m_pictures = nullptr;
    VXImageViewWidget *m_view = nullptr;
    QButtonGroup *m_tools = nullptr;
    QCheckBox *m_ocrMode = nullptr;
    QTreeWidget *m_labels = nullptr;
    bool m_rebuilding = false;
};
