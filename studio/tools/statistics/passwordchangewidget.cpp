/*
 * Lets the user replace the statistics password: a shared builder makes three edits and an OK
 * button, and the OK slot tests the entries one after another, stopping at the first failure. Only
 * an entry that passes them all stores a new hash and closes the dialog.
 */
#include "passwordchangewidget.h"

#include "lineeditex.h"
#include "statisticspassword.h"

#include <QPushButton>

PasswordChangeWidget::PasswordChangeWidget(QWidget *parent)
    : WDialogEx(parent)
{
    QList<LineEditEx *> edits;
    QPushButton *ok = StatisticsPassword::buildDialog(
        this, "PasswordChangeWidget", 260, "#ID_PWD_EDT",
        { { "#ID_USER_PWD_1", "editOld" }, { "#ID_USER_PWD_2", "editNew" }, { "#ID_USER_PWD_3", "editConfirm" } }, edits);
    m_old = edits.at(0);
    m_new = edits.at(1);
    m_confirm = edits.at(2);
    connect(ok, &QPushButton::clicked, this, &PasswordChangeWidget::slotOK);
}

void PasswordChangeWidget::slotOK()
{
    auto fail = [](const char *key, LineEditEx *focus, bool wrong = false) {
        StatisticsPassword::showMessage(key);
        // a wrong password (or a confirmation that differs) is typed again from the start
        if (wrong)
            focus->clear();
        focus->setFocus();
    };
    if (m_old->text().isEmpty())
        return fail("#ID_PWD_ERROR1", m_old);
    if (m_new->text().isEmpty())
        return fail("#ID_PWD_ERROR2", m_new);
    if (m_confirm->text().isEmpty())
        return fail("#ID_PWD_ERROR3", m_confirm);
    if (m_new->text() != m_confirm->text())
        return fail("#ID_PWD_ERROR4", m_confirm, true);
    // The old password is judged last, once the three fields are filled and the new one is
    // confirmed; a new "a" confirmed as "b" ends before this test, whatever the old one is.
    if (StatisticsPassword::hash(m_old->text()) != StatisticsPassword::expectedHash())
        return fail("#ID_PWD_ERROR5", m_old, true);
    StatisticsPassword::storeHash(StatisticsPassword::hash(m_new->text()));
    StatisticsPassword::showMessage("#ID_PWD_OK");
    accept();
}
