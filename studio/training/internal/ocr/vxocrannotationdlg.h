#pragma once
#include "studio_training_global.h"
#include "wdialogex.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class OCRItemWidget;
class OCROperWidget;
class OCRTempletItem;

// Turns a camera's OCR pictures into labelled character templates: the pictures by group on
// the left, the annotation view in the middle, the template list on the right. Closing it by
// its title bar writes the template list out and asks whether to keep it.
class STUDIO_TRAINING_TEST_EXPORT VXOCRAnnotationDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit VXOCRAnnotationDlg(QWidget *parent = nullptr);

    bool isSaveResult() const { return m_isSaveResult; }
    QByteArray resultData() const { return m_resultData; }

    bool onClose() override;

    QTreeWidget *pictureTree() const { return m_tree; }
    QListWidget *templateList() const { return m_list; }
    OCROperWidget *operWidget() const { return m_oper; }
    QMenu *contextMenu() const { return m_menu; }
    QAction *selectAllAction() const { return m_selectAll; }
    QAction *unselectAllAction() const { return m_unselectAll; }
    QAction *deleteAction() const { return m_delete; }
    OCRItemWidget *templateWidget(int row) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void itemClickedSlot(QTreeWidgetItem *item, int column);
    void showOCRTempletSlot(const QString &uuid);
    void prevImageSlot();
    void nextImageSlot();
    void showContextMenu(const QPoint &pos);
    void aboutToShowMenu();

private:
    void fillPictureTree();
    void fillTemplateList();
    OCRItemWidget *appendTemplate(const OCRTempletItem &item);
    void deleteTemplates();
    void toggleAll();
    void step(int direction);

    QTreeWidget *m_tree = nullptr;
    OCROperWidget *m_oper = nullptr;
    QListWidget *m_list = nullptr;
    QVBoxLayout *m_leftLayout = nullptr;
    QVBoxLayout *m_rightLayout = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_unselectAll = nullptr;
    QAction *m_delete = nullptr;
    QByteArray m_resultData;
    bool m_isSaveResult = false;
};
