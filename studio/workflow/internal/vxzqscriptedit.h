#pragma once
#include "studio_workflow_global.h"

// A tool's script text ("ZqScriptEdit"): a multi-line plain-text editor, cut back to the
// item's length limit ("MaxLength", else "Maximum"), read-only for "ReadOnly" 1.

#include "vxcontrolbase.h"

#include <QPointer>

#include "texteditex.h"

class STUDIO_WORKFLOW_TEST_EXPORT VXZqScriptEdit : public VXControlBase
{
    Q_OBJECT
public:
    explicit VXZqScriptEdit(QObject *parent = nullptr);

    QWidget *widget() const override;
    void setValue(const QVariant &value) override;
    QVariant value() const override;
    bool init(QWidget *parent) override;

    TextEditEx *editor() const { return m_editor; }
    int lengthLimit() const { return m_limit; }

private:
    void onTextChanged(int limit);

    QPointer<TextEditEx> m_editor;
    int m_limit = -1;
};
