#pragma once
#include "ocrtempletitem.h"
#include "studio_training_global.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class ImageItemWidget;

// One template in the annotation dialog's list: check box, picture and its label editor.
// Its object name is the template's uuid; edits go straight into the template list, except
// for the add dialog's widget ("newImage"), which touches no template.
class STUDIO_TRAINING_TEST_EXPORT OCRItemWidget : public QWidget
{
    Q_OBJECT
public:
    OCRItemWidget(const OCRTempletItem &item, double width, double height, const QString &text,
                  QWidget *parent = nullptr);
    OCRItemWidget(const QImage &image, double width, double height, const QString &text,
                  QWidget *parent = nullptr);

    QString text() const;
    bool isChecked() const;
    void setChecked(bool checked);
    void setCheckBoxVisible(bool visible);
    QLineEdit *lineEdit() const { return m_edit; }
    QCheckBox *checkBox() const { return m_check; }
    ImageItemWidget *pictureWidget() const { return m_picture; }

signals:
    void setROIGraphicsText(QString uuid, QString text);

private slots:
    void onextChanged(const QString &text);

private:
    void build(const QImage &image, double width, double height, const QString &text);

    QCheckBox *m_check = nullptr;
    ImageItemWidget *m_picture = nullptr;
    QLineEdit *m_edit = nullptr;
};
