#pragma once

// The common form of the workflow dialogs: title, footer, the labelled rows' area and the
// trigger id field (1 to 99).

#include "visiontoast.h"
#include "vxtr.h"
#include "wdialogex.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace workflowdialog {

inline QVBoxLayout *formLayout(WDialogEx *dialog, const QSize &size, const char *title)
{
    dialog->initLayout();
    dialog->setWindowFlags(dialog->windowFlags() | Qt::Dialog);
    dialog->setTitle(VXText::tr_(title));
    dialog->setFooterButtons(true, true, VXText::tr_("#IDS_OK"), VXText::tr_("#IDS_Cancel"));
    dialog->setFixedSize(size);
    QWidget *main = dialog->contentWidget();
    main->setStyleSheet(QStringLiteral("QLineEdit,QComboBox,QCheckBox,QLabel{height:30px; font-size:14px;}"));
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(15, 20, 15, 10);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// Trigger ids 1..99: the first digit 1-9, at most two digits.
inline QLineEdit *triggerField(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("lnedTriggerId"));
    edit->setPlaceholderText(VXText::tr_("#IDS_TriggerId_InputTips"));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{1}")), edit));
    return edit;
}

inline QString rowLabel(const char *key) { return VXText::tr_(key); }
} // namespace workflowdialog
