#pragma once
#include "studio_training_global.h"

#include <QImage>
#include <QWidget>

class QLabel;

// One picture, scaled into a given box with its aspect kept, centred.
class STUDIO_TRAINING_TEST_EXPORT ImageItemWidget : public QWidget
{
public:
    ImageItemWidget(const QImage &image, double width, double height, QWidget *parent = nullptr);

    QLabel *pictureLabel() const { return m_label; }

private:
    QLabel *m_label = nullptr;
};
