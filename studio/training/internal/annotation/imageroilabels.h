#pragma once
#include "studio_training_global.h"

#include <QStringList>
#include <QWidget>

class ImageROILabelComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// One row of the annotation page's label list: the shape's number, its label (picked or typed)
// and a delete button. The row keeps nothing of the annotation but the shape's uuid; what it
// reports goes to the page.
class STUDIO_TRAINING_TEST_EXPORT ImageROILabels : public QWidget
{
    Q_OBJECT
public:
    explicit ImageROILabels(QWidget *parent = nullptr);
    ~ImageROILabels() override;

    void setNo(const QString &no);
    void setUuid(const QString &uuid) { m_uuid = uuid; }
    QString uuid() const { return m_uuid; }
    // Neither of the two setters is reported as an edit.
    void setLabelText(const QString &text);
    void setLabelList(const QStringList &labels);
    void setSelected(bool selected);
    bool isSelected() const;

    QString no() const;
    QString labelText() const;
    ImageROILabelComboBox *comboBox() const;
    QToolButton *deleteButton() const;

signals:
    void deleteSelf(QString uuid);
    void currTextChanged(QString uuid, QString text);
    void roiLabelFocusIn(ImageROILabels *label);
    void clearLabelList();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onEditingFinished();
    void onCurrentIndexChanged(int index);
    void onDeleteROILabelBtnClicked();
    void labelComboBoxFocusIn();

private:
    struct Form;
    Form *ui = nullptr;
    QString m_uuid;
    QLineEdit *lineEdit = nullptr;
};
