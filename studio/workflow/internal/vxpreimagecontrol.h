#pragma once
#include "studio_workflow_global.h"

// The "PREIMAGE" setting control: the chain editor over the item's "Limit" text. Built only
// for a connected device: without one the page shows no editor.

#include "preimagemethodtable.h"
#include "vxcontrolbase.h"

#include <QPointer>

#include "vxpreimagedlg.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXPreImageControl : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXPreImageControl(QObject *parent = nullptr);
    ~VXPreImageControl() override;

    QWidget *widget() const override { return m_container; }
    void setValue(const QVariant &value) override;
    QVariant value() const override { return m_setting; }
    QVariant text() const override { return m_table.toDisplayText(m_setting); }
    bool init(QWidget *parent) override;

    VXPreImageDlg *editor() const { return m_editor; }
    const PreImageMethodTable &table() const { return m_table; }

private:
    QPointer<QWidget> m_container;
    QString m_setting;
    PreImageMethodTable m_table;
    QPointer<VXPreImageDlg> m_editor;
};
