#include "vxbatchlabeldlg.h"

#include "vxi18nutil.h"
#include "vxstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

VXBatchLabelDlg::VXBatchLabelDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    setSizeFlag(false);
    setFixedSize(350, 220);
    setTitle(VXI18nUtil::translate(QStringLiteral("#ID_Training_Batch_Annotation")));

    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(9, 9, 9, 9);
    lay->setSpacing(6);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *label = new QLabel(VXI18nUtil::translate(QStringLiteral("#IDS_Training_Batch_Annotation_Name")));
    label->setTextFormat(Qt::PlainText);
    nameRow->addWidget(label);
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("lineEditLabel"));
    nameRow->addWidget(m_edit);
    nameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lay->addLayout(nameRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(VXI18nUtil::translate(QStringLiteral("#IDS_OK")));
    m_ok->setObjectName(QStringLiteral("pushButtonOk"));
    m_ok->setFixedSize(100, 30);
    m_ok->setStyleSheet(VXStyle::qssPrimaryButton);
    buttonRow->addWidget(m_ok);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lay->addLayout(buttonRow);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString VXBatchLabelDlg::text() const
{
    return m_edit->text();
}
