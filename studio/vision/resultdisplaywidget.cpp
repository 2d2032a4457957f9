/*
 * Draws one tree row: an indented label and, for containers, an arrow that turns when the row
 * opens. setData() stores the row's data and creates or removes the arrow's animation, setLevel()
 * derives the indent, and paintEvent() uses indent and rotation to place the arrow.
 */
#include "resultdisplaywidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>

ResultDisplayWidget::ResultDisplayWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ResultDisplayWidget::~ResultDisplayWidget() = default;

void ResultDisplayWidget::addLabel()
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    // Workflow and node names come from the camera's solution: shown as they are.
    m_label->setTextFormat(Qt::PlainText);
    m_layout->addWidget(m_label);
}

// A container gets 24 pixels more to make room for its arrow: level 0 gives 24 for a container,
// and level 1 gives 20 for a plain row.
void ResultDisplayWidget::setLevel(int level)
{
    m_level = level;
    m_indent = 20 * level + (m_data.container ? 24 : 0);
    if (m_layout)
        m_layout->setContentsMargins(m_indent, 0, 0, 0);
}

void ResultDisplayWidget::setData(const ResultDisplayData &data)
{
    m_data = data;
    if (m_data.container && !m_arrowAnimation) {
        m_arrowAnimation = new QPropertyAnimation(this, "rotation", this);
        m_arrowAnimation->setDuration(50);
        m_arrowAnimation->setEasingCurve(QEasingCurve::InQuad);
    } else if (!m_data.container && m_arrowAnimation) {
        delete m_arrowAnimation;
        m_arrowAnimation = nullptr;
    }
    if (m_label)
        m_label->setText(m_data.text);
    // The indent depends on the container flag, which may just have changed.
    setLevel(m_level);
}

void ResultDisplayWidget::setRotation(int degrees)
{
    m_rotation = degrees;
    update();
}

void ResultDisplayWidget::paintEvent(QPaintEvent *event)
{
    if (m_data.container) {
        const QPixmap arrow(QStringLiteral(":/res/icon/arrow.png"));
        if (!arrow.isNull()) {
            QPixmap turned(arrow.size());
            // A new pixmap's content is undefined, so it is cleared before the arrow is drawn on
            // it.
            turned.fill(Qt::transparent);
            QPainter p(&turned);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Moving the origin to the centre and back makes the arrow turn about its middle
            // instead of its corner.
            p.translate(arrow.width() / 2.0, arrow.height() / 2.0);
            p.rotate(m_rotation);
            p.translate(-arrow.width() / 2.0, -arrow.height() / 2.0);
            p.drawPixmap(0, 0, arrow);
            p.end();
            QPainter painter(this);
            // The arrow sits in the space the indent reserved: at indent 24 it starts at x = 6.
            painter.drawPixmap(m_indent - 18, (height() - turned.height()) / 2, turned);
        }
    }
    QWidget::paintEvent(event);
}
