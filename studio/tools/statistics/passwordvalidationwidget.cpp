#include "passwordvalidationwidget.h"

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

PasswordValidationWidget::PasswordValidationWidget(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("PasswordValidationWidget"));
    initLayout();
    setStyleSheet(QStringLiteral("font-size:14px;"));
    setFixedSize(400, 160);
    setTitle(tr_("#ID_VALIDATION_TEXT"));
    auto *v = new QVBoxLayout(contentWidget());
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    grid->setContentsMargins(10, 5, 10, 5);
    auto *label = new QLabel(tr_("#ID_FRDTEXT_FTPPWD") + QLatin1Char(':'), contentWidget());
    label->setMinimumWidth(160);
    m_edit = new LineEditEx(contentWidget());
    m_edit->setObjectName(QStringLiteral("editPassword"));
    m_edit->setEchoMode(QLineEdit::Password);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_edit, 0, 1);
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
    connect(ok, &QPushButton::clicked, this, &PasswordValidationWidget::slotOK);
}

void PasswordValidationWidget::slotOK()
{
    const QString text = m_edit->text();
    if (text.isEmpty() || StatisticsPassword::hash(text) != StatisticsPassword::expectedHash()) {
        StatisticsPassword::showMessage("#ID_PWD_ERROR5");
        m_edit->setFocus();
        return;
    }
    accept();
}
