/*
 * Asks for the text of a newly cut picture, showing the cut with an input field. Enter accepts
 * like the OK button, and text() reads the field, so the caller must do so while the dialog still
 * exists.
 */
#include "vxaddocrdialog.h"

#include "ocritemwidget.h"
#include "vxtr.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using VXText::tr_;

VXAddOCRDialog::VXAddOCRDialog(const QImage &image, QWidget *parent)
    : WDialogEx(parent)
{
    initLayout();
    m_item = new OCRItemWidget(image, image.width(), image.height(), QString(), this);
    m_item->setCheckBoxVisible(false);
    setTitle(tr_("#IDS_Add"));
    setMinimumSize(500, 400);
    // A name no template has: typing here must not relabel one.
    m_item->setObjectName(QStringLiteral("newImage"));
    auto *lay = new QVBoxLayout(contentWidget());
    lay->setObjectName(QStringLiteral("mainLayout"));
    lay->addWidget(m_item);
    setFooterButtons(true, true, tr_("#IDS_OK"),
                     tr_("#IDS_Cancel"));
    // Puts the cursor in the field, so the user can type and press Enter without the mouse.
    m_item->lineEdit()->setFocus();
}

QString VXAddOCRDialog::text() const
{
    return m_item->text();
}

void VXAddOCRDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    WDialogEx::keyPressEvent(event);
}
