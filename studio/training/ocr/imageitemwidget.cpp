/*
 * Shows an image centred in a label, scaled once at construction to fit the given box with its
 * proportions kept.
 */
#include "imageitemwidget.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

ImageItemWidget::ImageItemWidget(const QImage &image, double width, double height, QWidget *parent)
    : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("imageLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    // Fractions are cut off and 1 is the minimum: 40.9 becomes 40, 0.6 becomes 1.
    const int w = qMax(1, int(width));
    const int h = qMax(1, int(height));
    if (!image.isNull())
        m_label->setPixmap(QPixmap::fromImage(image).scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation));
    lay->addWidget(m_label, 0, Qt::AlignHCenter | Qt::AlignVCenter);
}
