#pragma once
#include "studio_training_global.h"

#include <QWidget>

class ImageROILabelComboBox;
class QLabel;

// The label of a whole image (image classification): a caption and an editable label box
// that learns the labels typed into it.
class STUDIO_TRAINING_TEST_EXPORT ImageLabels : public QWidget
{
    Q_OBJECT
public:
    explicit ImageLabels(QWidget *parent = nullptr);
    ~ImageLabels() override;

    // A label the tree gave: shown, and offered from then on; not reported back.
    void updateImageLabel(const QString &label);
    // The label of the image now shown; not reported back either.
    void setCurrentLabel(const QString &label);

    QString currentLabel() const;
    QStringList labels() const;
    ImageROILabelComboBox *comboBox() const;
    QLabel *caption() const;

signals:
    void setImageLabel(QString label);

private slots:
    void onEditingFinished();
    void onCurrentIndexChanged(int index);

private:
    struct Form;
    Form *ui = nullptr;
};
