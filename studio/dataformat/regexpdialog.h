#pragma once
#include "studio_dataformat_global.h"

// Stand-in for the regular-expression builder: one pattern line and the shared pattern
// check, until the builder itself replaces it.

#include "wdialogex.h"

class QLineEdit;

class STUDIO_DATAFORMAT_EXPORT RegExpDialog : public WDialogEx
{
    Q_OBJECT
public:
    explicit RegExpDialog(QWidget *parent = nullptr);
    void setRegExp(const QString &pattern);
    QString regExp() const { return m_regExp; }
    QLineEdit *patternEdit() const { return m_edit; }

    // True when the pattern compiles; otherwise the message and the offset are written.
    static bool validateRegExp(const QString &pattern, QString &errorText, int &errorOffset);

    bool onOk() override;

private:
    QLineEdit *m_edit;
    QString m_regExp;
};
