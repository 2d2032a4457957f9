/*
 * Asks for the statistics password and ends as accepted only when the hash of the entry equals the
 * expected hash; otherwise the dialog stays open for another try.
 */
#include "passwordvalidationwidget.h"

#include "lineeditex.h"
#include "statisticspassword.h"

#include <QPushButton>

PasswordValidationWidget::PasswordValidationWidget(QWidget *parent)
    : WDialogEx(parent)
{
    QList<LineEditEx *> edits;
    QPushButton *ok = StatisticsPassword::buildDialog(this, "PasswordValidationWidget", 160, "#ID_VALIDATION_TEXT",
                                                      { { "#ID_FRDTEXT_FTPPWD", "editPassword" } }, edits);
    m_edit = edits.first();
    connect(ok, &QPushButton::clicked, this, &PasswordValidationWidget::slotOK);
}

void PasswordValidationWidget::slotOK()
{
    const QString text = m_edit->text();
    // An empty entry gets the same message as a wrong one, and the short circuit keeps it from
    // being hashed.
    if (text.isEmpty() || StatisticsPassword::hash(text) != StatisticsPassword::expectedHash()) {
        StatisticsPassword::showMessage("#ID_PWD_ERROR5");
        // A wrong password is not left to be corrected character by character.
        m_edit->clear();
        m_edit->setFocus();
        return;
    }
    accept();
}
