#pragma once
#include "studio_core_global.h"

#include <QValidator>

// Refuses a leading blank and the characters no file name may hold: \ / : * ? " < > |
class STUDIO_CORE_TEST_EXPORT FileNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Refuses a text that starts with white space.
class STUDIO_CORE_TEST_EXPORT NoLeadingSpaceValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
