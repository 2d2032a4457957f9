#pragma once
#include "studio_training_global.h"

#include "controlattr.h"

#include <QJsonObject>
#include <QWidget>

class QLabel;

// One control of a training form. It carries its parameter-file key(s) in whatsThis and
// reads and writes its value in the project's parameter object.
class STUDIO_TRAINING_TEST_EXPORT ControlBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ControlBaseWidget(QWidget *parent = nullptr);

    // Labels, keys, limits and defaults for the open project's training type.
    virtual void setControlAttr(const ControlAttr &attr) = 0;
    virtual bool checkValue() = 0;
    virtual QString displayName() const = 0;
    virtual void setJsonValue(const QJsonObject &values) = 0;
    virtual void getJsonValue(QJsonObject &values) const = 0;

    ControlAttr controlAttr() const { return m_attr; }

protected:
    // The caption-and-field row of the line-edit and combo-box forms; returns the caption.
    QLabel *buildCaptionRow(QWidget *field, QSizePolicy::Policy captionVertical);

    // The open project's training type, which picks defaults and choices.
    static QString projectTrainType();

    ControlAttr m_attr;
};
