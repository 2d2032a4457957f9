/*
 * Fills a button bar with the test buttons named by a list of ids and later brings the bar in line
 * with the outcome of a test. create() connects the clicks to the caller's functions;
 * applyResult() is for the caller to use once it knows whether the start or stop worked.
 */
#include "vxtr.h"
#include "wftestbuttons.h"


#include <QLayout>
#include <QPushButton>
#include <QWidget>

using VXText::tr_;

void WFTestButtons::create(QWidget *bar, const QStringList &ids, const std::function<void()> &onOnce,
                           const std::function<void(bool)> &onTest)
{
    if (!bar || !bar->layout())
        return;
    // Deleted at once, not later, so that a search by object name cannot find an old button beside
    // its replacement. For the same reason create() must not be called from a click of one of
    // these buttons.
    for (QPushButton *b : bar->findChildren<QPushButton *>())
        delete b;
    for (const QString &id : ids) {
        QPushButton *button = nullptr;
        if (id == QLatin1String("ID_TEST")) {
            button = new QPushButton(tr_("#IDS_Run_Test"), bar);
            button->setCheckable(true);
            // The function is captured by value, as the reference parameter does not outlive this
            // call.
            QObject::connect(button, &QPushButton::clicked, bar, [onTest](bool checked) {
                if (onTest)
                    onTest(checked);
            });
        } else if (id == QLatin1String("ID_TEST_ONE") || id == QLatin1String("ID_TEST_ONCE")) {
            button = new QPushButton(tr_("#IDS_Test_Once"), bar);
            QObject::connect(button, &QPushButton::clicked, bar, [onOnce] {
                if (onOnce)
                    onOnce();
            });
        } else {
            continue;
        }
        button->setObjectName(id);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Keeps the Enter key in a dialog from pressing a test button.
        button->setAutoDefault(false);
        bar->layout()->addWidget(button);
    }
}

void WFTestButtons::applyResult(QWidget *bar, QPushButton *button, QWidget *editArea, bool checked, bool ok)
{
    if (!ok) {
        // The click has already toggled the button, so a failed start (checked true) is set back
        // to unchecked. setChecked() does not emit clicked, so onTest is not called again.
        if (button)
            button->setChecked(!checked);
        return;
    }
    // From here checked means that the test is running: editing and the other buttons are locked,
    // and the button's text offers the opposite action.
    if (editArea)
        editArea->setEnabled(!checked);
    if (bar) {
        for (QPushButton *other : bar->findChildren<QPushButton *>()) {
            if (other != button)
                other->setEnabled(!checked);
        }
    }
    if (button)
        button->setText(tr_(checked ? QStringLiteral("#IDS_Stop_Test") : QStringLiteral("#IDS_Run_Test")));
}
