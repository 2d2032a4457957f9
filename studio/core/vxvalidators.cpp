/*
 * Both validators answer Acceptable or Invalid and nothing in between, so bad input is refused at
 * once; empty text passes, so a caller needing a name checks itself.
 */
#include "vxvalidators.h"

QValidator::State FileNameValidator::validate(QString &input, int &) const
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    if (input.isEmpty())
        return Acceptable;
    if (input.at(0).isSpace())
        return Invalid;
    for (const QChar c : input) {
        if (forbidden.contains(c))
            return Invalid;
    }
    return Acceptable;
}

QValidator::State NoLeadingSpaceValidator::validate(QString &input, int &) const
{
    return !input.isEmpty() && input.at(0).isSpace() ? Invalid : Acceptable;
}
