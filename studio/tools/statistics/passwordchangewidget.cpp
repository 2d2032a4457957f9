#include "passwordchangewidget.h"

#include "lineeditex.h"
#include "statisticspassword.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using VXText::tr_;

PasswordChangeWidget::PasswordChangeWidget(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("PasswordChangeWidget"));
    initLayout();
    setStyleSheet(QStringLiteral("font-size:14px;"));
    setFixedSize(400, 260);
    setTitle(tr_("#ID_PWD_EDT"));
    auto *v = new QVBoxLayout(contentWidget());
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(10, 5, 10, 5);
    const char *keys[] = { "#ID_USER_PWD_1", "#ID_USER_PWD_2", "#ID_USER_PWD_3" };
    LineEditEx **edits[] = { &m_old, &m_new, &m_confirm };
    const char *names[] = { "editOld", "editNew", "editConfirm" };
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(tr_(keys[i]) + QLatin1Char(':'), contentWidget());
        if (i == 0)
            label->setMinimumWidth(160);
        *edits[i] = new LineEditEx(contentWidget());
        (*edits[i])->setObjectName(QLatin1String(names[i]));
        (*edits[i])->setEchoMode(QLineEdit::Password);
        grid->addWidget(label, i, 0);
        grid->addWidget(*edits[i], i, 1);
    }
    v->addLayout(grid);
    v->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = new QPushButton(tr_("#IDS_OK"), contentWidget());
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setStyleSheet(VXStyle::qssButton);
    ok->setMinimumWidth(100);
    row->addWidget(ok);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &PasswordChangeWidget::slotOK);
}

void PasswordChangeWidget::slotOK()
{
    auto fail = [](const char *key, LineEditEx *focus) {
        StatisticsPassword::showMessage(key);
        focus->setFocus();
    };
    if (m_old->text().isEmpty())
        return fail("#ID_PWD_ERROR1", m_old);
    if (m_new->text().isEmpty())
        return fail("#ID_PWD_ERROR2", m_new);
    if (m_confirm->text().isEmpty())
        return fail("#ID_PWD_ERROR3", m_confirm);
    if (m_new->text() != m_confirm->text())
        return fail("#ID_PWD_ERROR4", m_confirm);
    if (StatisticsPassword::hash(m_old->text()) != StatisticsPassword::expectedHash())
        return fail("#ID_PWD_ERROR5", m_old);
    StatisticsPassword::storeHash(StatisticsPassword::hash(m_new->text()));
    StatisticsPassword::showMessage("#ID_PWD_OK");
    accept();
}
