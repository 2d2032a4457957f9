/*
 * A small fixed-size dialog that asks for one label to be used for a batch. The OK button accepts
 * it, and the caller then reads the typed label through text().
 */
#include "vxbatchlabeldlg.h"

#include "vxstyle.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

VXBatchLabelDlg::VXBatchLabelDlg(QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    setSizeFlag(false);
    setFixedSize(350, 220);
    setTitle(tr_("#ID_Training_Batch_Annotation"));

    auto *lay = new QVBoxLayout(contentWidget());
    lay->setContentsMargins(9, 9, 9, 9);
    lay->setSpacing(6);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    // Expanding spacers on both sides keep the label and field centred; the button row does the
    // same.
    nameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *label = new QLabel(tr_("#IDS_Training_Batch_Annotation_Name"));
    // Keeps Qt from treating a translation that contains markup as rich text.
    label->setTextFormat(Qt::PlainText);
    nameRow->addWidget(label);
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("lineEditLabel"));
    nameRow->addWidget(m_edit);
    nameRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The row's widgets were created without a parent; adding the row to this layout gives them
    // the content widget as parent, which then owns them.
    lay->addLayout(nameRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(tr_("#IDS_OK"));
    m_ok->setObjectName(QStringLiteral("pushButtonOk"));
    m_ok->setFixedSize(100, 30);
    m_ok->setStyleSheet(VXStyle::qssPrimaryButton);
    buttonRow->addWidget(m_ok);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lay->addLayout(buttonRow);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns the field as typed, untrimmed and possibly empty, and does so after a cancel too, so the
// dialog's result has to be checked first.
QString VXBatchLabelDlg::text() const
{
    return m_edit->text();
}
