#pragma once

// Shared pieces of the training dialogs' tests: the toasts shown, the folder chooser
// answered, and the start dialog's widgets by name.

#include "trainingtest.h"

#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxuihelper.h"

#include <QStringList>

namespace dialogstest {

inline QStringList toasts()
{
    QStringList out;
    for (const VXNotifier::ToastCall &c : VXNotifier::toastCalls())
        out << c.text;
    return out;
}

inline QString text(const char *key)
{
    return VXI18nUtil::translate(QString::fromLatin1(key));
}

// Every chooser answers with the given paths (none: cancelled); the kinds asked are kept.
class Chooser
{
public:
    explicit Chooser(const QStringList &answer = QStringList())
    {
        set(answer);
    }
    ~Chooser() { VXUIHelper::setDialogHook({}); }
    void set(const QStringList &answer)
    {
        VXUIHelper::setDialogHook([this, answer](const QString &kind, const QString &proposed) {
            kinds << kind;
            starts << proposed;
            return answer;
        });
    }
    QStringList kinds;
    QStringList starts;
};

} // namespace dialogstest
