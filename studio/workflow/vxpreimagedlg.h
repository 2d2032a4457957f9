#pragma once
#include "studio_workflow_global.h"

// The chain editor of a pre-processing setting: the chain's rows on the left, the method
// and strength choice and the move, add and delete buttons on the right. Every user change
// builds the setting string anew and reports it; strings given to setValue are only shown.

#include "preimagemethodtable.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class VXDeviceCommand;

class STUDIO_WORKFLOW_EXPORT VXPreImageDlg : public QWidget
{
    Q_OBJECT
public:
    VXPreImageDlg(QPointer<VXDeviceCommand> command, const PreImageMethodTable *table,
                  QWidget *parent = nullptr);
    ~VXPreImageDlg() override;

    void setValue(const QString &setting);
    // The string the rows make now (what the next change reports, unless the rows change).
    QString value() const;
    QString lastBuilt() const { return m_lastBuilt; }

    QListWidget *listWidget() const { return m_list; }
    QComboBox *typeCombo() const { return m_type; }
    QComboBox *valueCombo() const { return m_value; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    bool isInert() const { return !m_table; }

    QString entryText(const STRU_PRE_METHOD_DATA &data) const;

signals:
    void signal_change(QString nValue);

private:
    void buildForm();
    void addEntry(const STRU_PRE_METHOD_DATA &data);
    void updateButtons();
    void fillStrengthCombo(int selectStrength);
    void applyToCurrentItem();
    void syncEditorsToCurrentItem();
    void buildValue();
    STRU_PRE_METHOD_DATA chosenData() const;
    QString buildString() const;
    void moveCurrent(int delta);
    void onDelete();
    void onAdd();

    QListWidget *m_list = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_value = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QWidget *m_buttons = nullptr;
    QPointer<VXDeviceCommand> m_command;
    const PreImageMethodTable *m_table = nullptr;
    int m_index = 0;
    QString m_lastBuilt;
};
