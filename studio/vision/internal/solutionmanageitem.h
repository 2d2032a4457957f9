#pragma once

// One solution row of the solution manager: index, icon, name and a delete button (not on
// the solution in use, which shows the in-use mark instead).

#include "studio_vision_global.h"
#include "vxvisionsolution.h"

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QPushButton;

class STUDIO_VISION_TEST_EXPORT SolutionManageItem : public QWidget
{
    Q_OBJECT
public:
    explicit SolutionManageItem(QWidget *parent = nullptr);
    ~SolutionManageItem() override;

    void setupUi();
    void setSolution(const SolutionInfo &info, bool isCurrent, int index, QListWidgetItem *row);
    SolutionInfo solutionInfo() const { return m_info; }
    bool isCurrent() const { return m_isCurrent; }
    QListWidgetItem *listItem() const { return m_row; }
    void updateSelectionStyle();

    QLabel *indexLabel() const { return m_index; }
    QLabel *nameLabel() const { return m_name; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    SolutionInfo m_info;
    bool m_isCurrent = false;
    QLabel *m_index = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QPushButton *m_delete = nullptr;
    QListWidgetItem *m_row = nullptr;
};
