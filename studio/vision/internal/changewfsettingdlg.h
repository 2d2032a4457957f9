#pragma once

// Changes the trigger id and the full-result flag of one workflow; writes into the record
// only when OK is accepted.

#include "studio_vision_global.h"
#include "vxsolutiontypes.h"
#include "wdialogex.h"

#include <QMap>

class QCheckBox;
class QLabel;
class QLineEdit;

class STUDIO_VISION_TEST_EXPORT ChangeWFSettingDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit ChangeWFSettingDlg(QWidget *parent = nullptr);
    ~ChangeWFSettingDlg() override;

    void setWorkflow(WorkflowData *workflow, const QMap<QString, QString> &triggerMap);
    bool onOk() override;

    QLineEdit *triggerEdit() const { return m_trigger; }
    QCheckBox *fullResultBox() const { return m_fullResult; }

private:
    QLabel *m_name = nullptr;
    QCheckBox *m_fullResult = nullptr;
    QLineEdit *m_trigger = nullptr;
    WorkflowData *m_workflow = nullptr;
    QMap<QString, QString> m_triggers;
};
