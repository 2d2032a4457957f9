#pragma once

#include <QValidator>

// Refuses a leading blank and the characters no file name may hold: \ / : * ? " < > |
class FileNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Refuses a text that starts with white space.
class NoLeadingSpaceValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
