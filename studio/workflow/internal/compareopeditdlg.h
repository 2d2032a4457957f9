#pragma once

// Makes one compare operation: a name, the left operand (an earlier node's output), an
// operator fitting the operand's type and the right operand (an output of the same type or a
// literal of that type).

#include "studio_workflow_global.h"
#include "wdialogex.h"
#include "wfnodesettings.h"

#include <QVariantList>

class ComboBoxEx;
class QLineEdit;
class QValidator;
class ZqKitInputEdit;

class STUDIO_WORKFLOW_TEST_EXPORT CompareOpEditDlg : public WDialogEx
{
    Q_OBJECT
public:
    CompareOpEditDlg();
    ~CompareOpEditDlg() override;

    void setCandidates(const QVariantList &candidates) { m_candidates = candidates; }
    static void setupOperandEdit(ZqKitInputEdit *edit, const QString &mode, const QVariantList &candidates);
    // The operators a left operand of this type may use, in the order offered.
    static QStringList operatorsFor(const QString &type);
    void compareOp(CompareOpData &data) const;
    bool onOk() override;

    QLineEdit *nameEdit() const { return m_name; }
    ZqKitInputEdit *leftEdit() const { return m_left; }
    ComboBoxEx *operatorCombo() const { return m_operator; }
    ZqKitInputEdit *rightEdit() const { return m_right; }

protected slots:
    void OnEditorSelectChanged(QString id, QString text, QString type);

private:
    void initUi();

    QLineEdit *m_name = nullptr;
    ZqKitInputEdit *m_left = nullptr;
    ComboBoxEx *m_operator = nullptr;
    ZqKitInputEdit *m_right = nullptr;
    QValidator *m_intValidator = nullptr;
    QValidator *m_floatValidator = nullptr;
    QVariantList m_candidates;
    QString m_leftType;
};
