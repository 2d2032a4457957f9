#pragma once
#include "studio_uikit_global.h"

#include <QLineEdit>

// A line edit that can refuse to be left shorter than a reference text and never
// reports a finished edit on losing focus.
class STUDIO_UIKIT_EXPORT LineEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEditEx(QWidget *parent = nullptr);

    void setLengthCheck(const QString &referenceText, bool on);
    bool checkLength(const QString &text) const;

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_lengthCheck = false;
    QString m_reference;
};
