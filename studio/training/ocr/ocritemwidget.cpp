/*
 * Builds a row of a check box and a picture with an editable text below it, and passes text edits
 * on to the template manager. The widget's object name serves as the template's uuid, so it must
 * be set before the text changes. A template tied to an ROI also has its new text announced by
 * signal.
 */
#include "ocritemwidget.h"

#include "imageitemwidget.h"
#include "ocrtempletsitemsmanager.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using VXText::tr_;

OCRItemWidget::OCRItemWidget(const OCRTempletItem &item, double width, double height, const QString &text,
                             QWidget *parent)
    : QWidget(parent)
{
    build(item.toImage(), width, height, text);
}

OCRItemWidget::OCRItemWidget(const QImage &image, double width, double height, const QString &text,
                             QWidget *parent)
    : QWidget(parent)
{
    build(image, width, height, text);
}

void OCRItemWidget::build(const QImage &image, double width, double height, const QString &text)
{
    auto *row = new QHBoxLayout(this);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_check->setToolTip(tr_("#IDS_OCR_Template_Tick"));
    row->addWidget(m_check);
    auto *column = new QVBoxLayout;
    m_picture = new ImageItemWidget(image, width, height, this);
    column->addWidget(m_picture, 1);
    m_edit = new QLineEdit(text, this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setFixedHeight(25);
    m_edit->setAlignment(Qt::AlignCenter);
    column->addWidget(m_edit);
    row->addLayout(column, 1);
    // Connected after the field received its initial text, so construction does not run the slot
    // while the object name is still unset.
    connect(m_edit, &QLineEdit::textChanged, this, &OCRItemWidget::onextChanged);
}

QString OCRItemWidget::text() const { return m_edit->text(); }
bool OCRItemWidget::isChecked() const { return m_check->isChecked(); }
void OCRItemWidget::setChecked(bool checked) { m_check->setChecked(checked); }
void OCRItemWidget::setCheckBoxVisible(bool visible) { m_check->setVisible(visible); }

void OCRItemWidget::onextChanged(const QString &text)
{
    // Under this name the object name is no uuid: the edit stays in the field, readable through
    // text().
    if (objectName() == QLatin1String("newImage"))
        return;
    const QString uuid = objectName();
    OCRTempletsItemsManager *templates = OCRTempletsItemsManager::instance();
    // Stored before the signal is emitted, so a directly connected slot runs after the manager was
    // told.
    templates->setLabel(uuid, text);
    const QString roi = templates->item(uuid).roiUuid();
    if (!roi.isEmpty())
        emit setROIGraphicsText(roi, text);
}
