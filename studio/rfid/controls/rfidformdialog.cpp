/*
 * Wraps a ready-made form widget in a titled dialog without minimise and maximise buttons, the
 * form filling the content area to its edges.
 */
#include "rfidformdialog.h"
#include "vxtr.h"


#include <QVBoxLayout>

using VXText::tr_;

VXRfidFormDialog::VXRfidFormDialog(const QString &titleKey, const QSize &minimum, QWidget *form)
    : WDialogEx(nullptr), m_form(form)
{
    initLayout();
    setTitle(tr_(titleKey));
    setMinMaxButtonsVisible(false, false);
    setMinimumSize(minimum);
    contentWidget()->setStyleSheet(QStringLiteral("QWidget{font-size:14px; color:#000000;}"));
    auto *v = new QVBoxLayout(contentWidget());
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The content widget becomes the form's owner and deletes it.
    form->setParent(contentWidget());
    v->addWidget(form);
}
