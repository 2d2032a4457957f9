#pragma once

// Edits when a loop stops: a pass count, a time and a condition of a condition node in the
// loop's body. No footer: closing it applies what it shows. Values the user did not touch are
// handed back as they were stored, even where the controls cannot show them (a count above
// the spin box's range, a condition that is no longer offered).

#include "studio_workflow_global.h"
#include "wdialogex.h"
#include "wfnodesettings.h"

class ComboBoxEx;
class QSpinBox;

class STUDIO_WORKFLOW_TEST_EXPORT LoopEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    LoopEditDlg();
    ~LoopEditDlg() override;

    bool setLoopData(const QList<ConditionData> &candidates, const LoopSettings &settings);
    bool loopData(LoopSettings &settings) const;

    QSpinBox *counterSpin() const { return m_counter; }
    QSpinBox *timerSpin() const { return m_timer; }
    ComboBoxEx *conditionCombo() const { return m_condition; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void initUi();

    QSpinBox *m_counter = nullptr;
    QSpinBox *m_timer = nullptr;
    ComboBoxEx *m_condition = nullptr;
    LoopSettings m_stored;
    bool m_counterTouched = false;
    bool m_timerTouched = false;
    bool m_conditionTouched = false;
};
