#pragma once

// Asks for the name and trigger id of a new workflow; the trigger id is proposed and must
// be one no other workflow of the solution uses.

#include "studio_vision_global.h"
#include "wdialogex.h"

#include <QMap>

class QLineEdit;

class STUDIO_VISION_TEST_EXPORT AddWFDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit AddWFDlg(QWidget *parent = nullptr);
    ~AddWFDlg() override;

    void setExistingWorkflows(const QMap<QString, QString> &triggerMap);
    bool values(QString &name, QString &triggerId) const;
    bool onOk() override;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *triggerEdit() const { return m_trigger; }

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_trigger = nullptr;
    QMap<QString, QString> m_triggers;
};
