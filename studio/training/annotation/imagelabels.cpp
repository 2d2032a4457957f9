#include "imagelabels.h"

#include "imageroilabelcombobox.h"
#include "vxtr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

struct ImageLabels::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *imageLabel = nullptr;
    ImageROILabelComboBox *imageLabelComboBox = nullptr;

    void setupUi(QWidget *form)
    {
        form->setObjectName(QStringLiteral("ImageLabels"));
        form->resize(202, 70);
        form->setMinimumHeight(48);
        form->setMaximumHeight(70);
        form->setWindowTitle(QStringLiteral("Form"));
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        imageLabel = new QLabel(form);
        imageLabel->setObjectName(QStringLiteral("imageLabel"));
        horizontalLayout->addWidget(imageLabel);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        imageLabelComboBox = new ImageROILabelComboBox(form);
        imageLabelComboBox->setObjectName(QStringLiteral("imageLabelComboBox"));
        imageLabelComboBox->setFixedWidth(180);
        verticalLayout->addWidget(imageLabelComboBox);
    }
};

ImageLabels::ImageLabels(QWidget *parent) : QWidget(parent), ui(new Form)
{
    ui->setupUi(this);
    // Shown as plain text: a label is user data.
    ui->imageLabel->setTextFormat(Qt::PlainText);
    ui->imageLabel->setText(tr_("#IDS_Image_Label_Value"));
    ImageROILabelComboBox *box = ui->imageLabelComboBox;
    box->makeLabelBox();
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, &ImageLabels::onEditingFinished);
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ImageLabels::onCurrentIndexChanged);
}

ImageLabels::~ImageLabels() { delete ui; }

QString ImageLabels::currentLabel() const { return ui->imageLabelComboBox->currentText(); }
ImageROILabelComboBox *ImageLabels::comboBox() const { return ui->imageLabelComboBox; }
QLabel *ImageLabels::caption() const { return ui->imageLabel; }

QStringList ImageLabels::labels() const
{
    QStringList out;
    for (int i = 0; i < ui->imageLabelComboBox->count(); ++i)
        out << ui->imageLabelComboBox->itemText(i);
    return out;
}

void ImageLabels::updateImageLabel(const QString &label)
{
    ImageROILabelComboBox *box = ui->imageLabelComboBox;
    const bool was = box->blockSignals(true);
    box->setCurrentText(label);
    if (!label.isEmpty() && box->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        box->insertItem(0, label);
        // No choice current, so picking any is reported; the text shown stays the label.
        box->setCurrentIndex(-1);
        box->setCurrentText(label);
    }
    box->blockSignals(was);
}

void ImageLabels::setCurrentLabel(const QString &label)
{
    // Editable: only the edit text moves, the index and so the signals stay.
    ui->imageLabelComboBox->setCurrentText(label);
}

void ImageLabels::onCurrentIndexChanged(int index)
{
    Q_UNUSED(index)
    emit setImageLabel(ui->imageLabelComboBox->lineEdit()->text().trimmed());
}

void ImageLabels::onEditingFinished()
{
    ImageROILabelComboBox *box = ui->imageLabelComboBox;
    const bool was = box->blockSignals(true);
    const QString text = box->lineEdit()->text().trimmed();
    if (text.isEmpty()) {
        box->blockSignals(was);
        return;
    }
    if (box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        box->insertItem(0, text);
        box->setCurrentIndex(-1);
        box->setCurrentText(text);
    }
    box->blockSignals(was);
    emit setImageLabel(text);
}
