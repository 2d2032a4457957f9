/*
 * Implements a button that edits a colour, a full-screen host with a fading hint, and a label that
 * elides its text. A new colour goes through setColor(), which restyles the button before it
 * signals the change. The full-screen host takes a widget out of its window, lays the hint over it
 * and, on Escape, releases it before emitting stateChanged(false). The label keeps its elided text
 * until its full text or rectangle changes.
 */
#include "colorpickerbutton.h"
#include "fullscreenwidget.h"
#include "labelex.h"
#include "uikitlogging.h"
#include "vxtr.h"


#include <QAction>
#include <QColorDialog>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

using VXText::tr_;

// ColorPickerButton

ColorPickerButton::ColorPickerButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ColorPickerButton::openColorDialog);
    applyStyle();
}

// The weights 11, 16 and 5 add up to 32, so the result stays within 0 to 255. Yellow gives 6885 /
// 32 = 215 and black text, pure red 2805 / 32 = 87 and white text. Alpha is not considered.
QString ColorPickerButton::textColorName(const QColor &c)
{
    const int grey = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
    return grey > 128 ? QStringLiteral("#000000") : QStringLiteral("#ffffff");
}

void ColorPickerButton::applyStyle()
{
    // The leading dot limits the rule to this exact class. The colour dialog is a child and
    // inherits this sheet, but its own buttons do not match.
    setStyleSheet(QStringLiteral(".ColorPickerButton{border: 1px solid rgb(130, 135, 144); "
                                 "background-color: rgba(%1, %2, %3, %4); color: %5;}")
                      .arg(m_color.red())
                      .arg(m_color.green())
                      .arg(m_color.blue())
                      .arg(m_color.alpha())
                      .arg(textColorName(m_color)));
}

// The same colour returns without a signal, so a slot that writes the colour back does not loop.
void ColorPickerButton::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    applyStyle();
    emit colorChanged(m_color);
}

void ColorPickerButton::openColorDialog()
{
    QColorDialog dlg(this);
    dlg.setWindowTitle(tr_("#IDS_ColorEditing"));
    dlg.setOption(QColorDialog::ShowAlphaChannel);
    dlg.setStyleSheet(".QColorDialog{background-color: #f0f0f0;}");
    dlg.setCurrentColor(m_color);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dlg.selectedColor();
    if (chosen.isValid() && chosen != m_color)
        setColor(chosen);
}

// FullScreenTips

FullScreenTips::FullScreenTips(QWidget *parent)
    : QLabel(parent)
    , m_effect(new QGraphicsOpacityEffect(this))
    , m_group(new QSequentialAnimationGroup(this))
{
    setText(tr_("#IDS_FullScreen_Tips"));
    setStyleSheet("font-size: 24px;color: white;background-color: black;border-color: white;"
                  "border-width: 2px;border-style: solid;padding: 20px");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_effect->setOpacity(1.0);
    setGraphicsEffect(m_effect);
    // The hint stays opaque for 3 seconds, fades for 2, and is then hidden by the group's finished
    // signal.
    m_group->addPause(3000);
    auto *fade = new QPropertyAnimation(m_effect, "opacity");
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(2000);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    m_group->addAnimation(fade);
    connect(this, &FullScreenTips::shown, m_group, [this] { m_group->start(); },
            Qt::DirectConnection);
    connect(m_group, &QAbstractAnimation::finished, this, &QWidget::hide, Qt::DirectConnection);
}

void FullScreenTips::showEvent(QShowEvent *e)
{
    QLabel::showEvent(e);
    // Once the flag is set, a later show event does not start the animation again.
    if (!m_shownOnce && isVisible())
        emit shown();
    m_shownOnce = isVisible();
}

// FullScreenWidget

FullScreenWidget::FullScreenWidget(QWidget *shown, QWidget *parent)
    : QWidget(parent)
    , m_shown(shown)
    , m_tips(new FullScreenTips(this))
{
    // Read before addWidget() reparents the widget: after that, window() would no longer give the
    // original window.
    if (shown)
        m_windowGeometry = shown->window()->geometry();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (shown) {
        lay->addWidget(shown);
        // A reparented widget lands on top of its siblings and would cover the hint, which was
        // created earlier.
        shown->stackUnder(m_tips);
    }
    auto *escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    addAction(escape);
    connect(escape, &QAction::triggered, this, [this] {
        // Detached before the signal, so that deleting this host in response leaves the widget
        // alive without a parent. A widget still inside when the host is destroyed goes with it.
        if (m_shown)
            m_shown->setParent(nullptr);
        emit stateChanged(false);
    });
    setGeometry(m_windowGeometry);
    showFullScreen();
}

FullScreenWidget::~FullScreenWidget()
{
    qCDebug(lcUiKit) << "FullScreenWidget::~FullScreenWidget...";
    hide();
}

void FullScreenWidget::resizeEvent(QResizeEvent *e)
{
    // The hint is not in the layout, so it is centred here at its size hint.
    QRect r(QPoint(0, 0), m_tips->sizeHint());
    r.moveCenter(rect().center());
    m_tips->setGeometry(r);
    QWidget::resizeEvent(e);
}

// LabelEx

LabelEx::LabelEx(QWidget *parent)
    : QLabel(parent)
{
}

void LabelEx::setFullText(const QString &text)
{
    if (text == m_fullText)
        return;
    setText(text);
    m_fullText = text;
    m_elided = false;
    m_layoutValid = false;
    update();
}

void LabelEx::paintEvent(QPaintEvent *)
{
    if (rect() != m_lastRect) {
        m_lastRect = rect();
        m_layoutValid = false;
    }
    // Text is measured only after a change; other paints reuse the result. A label 100 pixels wide
    // leaves 96 for the text.
    if (!m_layoutValid) {
        m_layoutValid = true;
        const QFontMetrics fm(font());
        const int avail = width() - 4;
        if (fm.horizontalAdvance(m_fullText) > avail) {
            m_elidedText = fm.elidedText(m_fullText, Qt::ElideRight, avail);
            m_elided = true;
            setToolTip(m_fullText);
        } else {
            m_elided = false;
        }
    }
    QPainter p(this);
    p.setFont(font());
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_elided ? m_elidedText : m_fullText);
}
