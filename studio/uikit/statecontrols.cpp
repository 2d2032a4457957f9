/*
 * Implements a state icon button, a row of labelled circles for picking a state, and an animated
 * switch. StateButton looks its icon up by number and lets presses through. StateSlider keeps an
 * index into its state list; setIndex() reports a new selection, and hit tests use the geometry of
 * the last paint. ToggleButton flips on a press, reports at once and lets a timer move the knob,
 * while setChecked() jumps there without a signal.
 */
#include "statebutton.h"
#include "stateslider.h"
#include "togglebutton.h"

#include "vxuihelper.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

// StateButton

StateButton::StateButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setStyleSheet("QToolButton{border:none; background-color:transparent; font-size:12px;}");
}

void StateButton::setStateInfo(const QString &icon0, const QString &icon1, const QString &icon2,
                               const QString &icon3)
{
    m_icons.clear();
    // Entry 0 is stored even when its path is empty, because setState() falls back to it. With
    // paths for 0 and 2 alone, state 1 shows picture 0.
    m_icons.insert(0, icon0);
    const QString rest[] = {icon1, icon2, icon3};
    for (int i = 0; i < 3; ++i)
        if (!rest[i].isEmpty())
            m_icons.insert(i + 1, rest[i]);
    setState(0);
}

void StateButton::setState(int state)
{
    m_currentPath = m_icons.value(state, m_icons.value(0));
    // Lists hold hundreds of these: each picture is read once (GUI thread only).
    static QHash<QString, QIcon> icons;
    auto it = icons.find(m_currentPath);
    if (it == icons.end())
        it = icons.insert(m_currentPath, QIcon(m_currentPath));
    setIcon(it.value());
}

bool StateButton::event(QEvent *e)
{
    // Qt's default would treat a double click as a press, so both are caught. The ignored event
    // goes on to the parent although true is returned, and as the button does not go down, no
    // click follows.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        e->ignore();
        return true;
    }
    return QToolButton::event(e);
}

// StateSlider

StateSlider::StateSlider(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void StateSlider::setStates(const QStringList &states)
{
    if (states == m_states)
        return;
    m_states = states;
    // Notes belong to states by position, so the old ones go; set notes after the states. The
    // index becomes -1 so that setIndex(0) does not return early as unchanged. An empty list
    // leaves it at -1.
    m_notes.clear();
    m_defaultNote.clear();
    m_index = -1;
    setIndex(0, true);
    update();
}

void StateSlider::setNotes(const QStringList &notes)
{
    // Needs one note per state; a list of another length leaves the old notes in place.
    if (notes == m_notes || notes.size() != m_states.size())
        return;
    m_notes = notes;
    update();
}

void StateSlider::setDefaultNote(const QString &note)
{
    if (note == m_defaultNote)
        return;
    m_defaultNote = note;
    update();
}

void StateSlider::setStateType(int type)
{
    // 0 draws no ticks; other values tick the circles up to the current one; 2 also runs the rail
    // half a step further and turns off the mouse.
    m_stateType = type;
}

QString StateSlider::currentState() const
{
    return m_index >= 0 && m_index < m_states.size() ? m_states.at(m_index) : QString();
}

void StateSlider::setIndex(int index, bool withoutSignal)
{
    // An index out of range, or the current one again, changes nothing and sends no signal.
    if (index < 0 || index >= m_states.size() || index == m_index)
        return;
    m_index = index;
    update();
    if (!withoutSignal) {
        const QString note = m_notes.size() > index ? m_notes.at(index) : m_defaultNote;
        emit selectchanged(index, m_states.at(index), note);
    }
}

void StateSlider::setState(const QString &state, bool withoutSignal)
{
    // With duplicate names the first is chosen; an unknown name leaves the selection alone.
    const int i = m_states.indexOf(state);
    if (i >= 0)
        setIndex(i, withoutSignal);
}

QSize StateSlider::sizeHint() const
{
    return QSize(width(), 60);
}

QSize StateSlider::minimumSizeHint() const
{
    return QSize(60, 40);
}

void StateSlider::computeGeometry()
{
    const int n = m_states.size();
    const int h = height();
    // With notes, a height of 60 gives bands of 20: names from 0, circles centred at 30, notes
    // from 40. Without notes, the names take the upper half and the circles are centred at 45.
    if (!m_notes.isEmpty()) {
        m_bandHeight = h / 3;
        m_centerY = h / 2;
    } else {
        m_bandHeight = h / 2;
        m_centerY = 3 * h / 4;
    }
    // Spreads the circles from edge to edge. With width 300, radius 10 and three states the gap is
    // (300 - 60) / 2 = 120 and the centres fall at 10, 150 and 290. A single state would divide by
    // zero, so it gets 0.
    m_spacing = n > 1 ? (width() - 2 * m_radius * n) / (n - 1) : 0;
}

QPoint StateSlider::circleCenter(int index) const
{
    return QPoint(m_radius + index * (m_spacing + 2 * m_radius), m_centerY);
}

int StateSlider::hitIndex(const QPoint &pos) const
{
    for (int i = 0; i < m_states.size(); ++i) {
        const QPoint c = circleCenter(i);
        // The test area is the square around the circle, so its corners count too.
        if (QRect(c.x() - m_radius, c.y() - m_radius, 2 * m_radius, 2 * m_radius).contains(pos))
            return i;
    }
    return -1;
}

void StateSlider::mousePressEvent(QMouseEvent *e)
{
    if (m_stateType == 2)
        return;
    const int i = hitIndex(e->pos());
    if (i >= 0)
        setIndex(i, false);
}

void StateSlider::mouseReleaseEvent(QMouseEvent *)
{
}

void StateSlider::mouseMoveEvent(QMouseEvent *e)
{
    if (m_stateType == 2)
        return;
    setCursor(hitIndex(e->pos()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StateSlider::paintEvent(QPaintEvent *)
{
    if (m_states.isEmpty())
        return;
    // Has to run before the circleCenter() calls below, which read its results.
    computeGeometry();
    const int r = m_radius;
    const int n = m_states.size();
    const int step = m_spacing + 2 * r;
    const int cy = m_centerY;
    const int h = m_bandHeight;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(r - 2);
    p.setFont(f);
    p.fillRect(rect(), palette().window());

    p.setPen(Qt::NoPen);
    p.setBrush(m_railColor);
    for (int i = 0; i < n; ++i) {
        p.drawEllipse(circleCenter(i), r, r);
        if (i > 0)
            p.drawRect(i * step - m_spacing, cy - 2, m_spacing, 4);
    }
    p.setBrush(m_dotColor);
    for (int i = 0; i < n; ++i)
        p.drawEllipse(circleCenter(i), r - 4, r - 4);
    if (m_index >= 0) {
        // The bar starts at the first centre and ends at the current one. Radius 10 and gap 120
        // make a step of 140, so index 1 reaches x 150; type 2 goes on to 220, half way to the
        // next circle.
        int w = m_index * step;
        if (m_stateType == 2 && m_index != n - 1)
            w += step / 2;
        p.drawRect(r, cy - 2, w, 4);
    }
    if (m_stateType != 0 && m_index >= 0) {
        p.setPen(QPen(Qt::white, 2));
        const int t = r / 3;
        for (int i = 0; i <= m_index; ++i) {
            const int cx = circleCenter(i).x();
            p.drawLine(cx, cy + t, cx - t, cy);
            p.drawLine(cx, cy + t, cx + r / 2, cy - t);
        }
    }

    auto drawText = [&](int i, const QString &text, int top, bool current) {
        const QFontMetrics fm = p.fontMetrics();
        const int adv = fm.horizontalAdvance(text);
        const int boxW = int(1.5 * (current ? qMax(2 * r, adv) : adv));
        const int cx = circleCenter(i).x();
        QRect box;
        int align = Qt::AlignVCenter;
        // A long text on the first or last circle is laid against the widget's edge, where
        // centring could cut it off.
        if (adv > 2 * r && i == 0) {
            box = QRect(0, top, boxW, h);
            align |= Qt::AlignLeft;
        } else if (adv > 2 * r && i == n - 1) {
            box = QRect(width() - boxW, top, boxW, h);
            align |= Qt::AlignRight;
        } else {
            box = QRect(cx - boxW / 2, top, boxW, h);
            align |= Qt::AlignHCenter;
        }
        p.drawText(box, align, text);
    };
    const int textTop = cy - 3 * h / 2;
    p.setPen(m_stateTextColor);
    for (int i = 0; i < n; ++i)
        if (i != m_index)
            drawText(i, m_states.at(i), textTop, false);
    if (m_index >= 0) {
        // drawText() takes its metrics from the painter's font at each call, so the current name
        // is measured in bold.
        QFont bold = p.font();
        bold.setWeight(QFont::Bold);
        p.setFont(bold);
        p.setPen(m_currentTextColor);
        drawText(m_index, m_states.at(m_index), textTop, true);
        p.setFont(f);
    }
    if (!m_notes.isEmpty()) {
        p.setPen(m_noteColor);
        for (int i = 0; i < m_notes.size() && i < n; ++i)
            drawText(i, m_notes.at(i), cy + h / 2, false);
    }
}

// ToggleButton

ToggleButton::ToggleButton(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_step = width() / m_stepDivisor;
    m_timer->setInterval(2);
    connect(m_timer, &QTimer::timeout, this, &ToggleButton::updateValue);
    QFont f(VXUIHelper::defaultFontFamily());
    f.setPointSize(10);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
}

bool ToggleButton::isAnimating() const
{
    return m_timer->isActive();
}

int ToggleButton::onPosition() const
{
    // With width 80, height 30 and space 4 the knob rests at 40 for style 0, 50 for 1 and 54 for
    // 2. Style 3 draws a picture without a knob, so the position stays as it is.
    switch (m_buttonStyle) {
    case 0:
        return width() - width() / 2;
    case 1:
        return width() - height();
    case 2:
        return width() - height() + m_space;
    default:
        return m_startX;
    }
}

void ToggleButton::setClickable(bool enable)
{
    if (enable == m_clickable)
        return;
    m_clickable = enable;
    update();
}

void ToggleButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_timer->stop();
    m_checked = checked;
    // Start and end become equal, so the knob jumps. The position depends on the style, so set the
    // style first.
    m_startX = checked ? onPosition() : 0;
    m_endX = m_startX;
    update();
}

void ToggleButton::setChecked(const QString &userData)
{
    // Anything other than the on value switches it off.
    setChecked(userData == m_userDataOn);
}

void ToggleButton::setButtonStyle(ButtonStyle buttonStyle)
{
    m_buttonStyle = buttonStyle;
    update();
}

void ToggleButton::setBgColor(const QColor &off, const QColor &on)
{
    m_bgColorOff = off;
    m_bgColorOn = on;
    update();
}

void ToggleButton::setSliderColor(const QColor &off, const QColor &on)
{
    m_sliderColorOff = off;
    m_sliderColorOn = on;
    update();
}

void ToggleButton::setTextColor(const QColor &off, const QColor &on)
{
    m_textColorOff = off;
    m_textColorOn = on;
    update();
}

void ToggleButton::setDisabledColor(const QColor &bg, const QColor &slider, const QColor &text)
{
    m_bgColorDisabled = bg;
    m_sliderColorDisabled = slider;
    m_textColorDisabled = text;
    update();
}

void ToggleButton::setText(const QString &textOff, const QString &textOn)
{
    m_textOff = textOff;
    m_textOn = textOn;
    update();
}

void ToggleButton::setUserData(const QString &userDataOff, const QString &userDataOn)
{
    m_userDataOff = userDataOff;
    m_userDataOn = userDataOn;
    update();
}

void ToggleButton::setImage(const QString &imageOff, const QString &imageOn)
{
    m_imageOff = imageOff;
    m_imageOn = imageOn;
    update();
}

void ToggleButton::setSpace(int space)
{
    m_space = space;
    update();
}

void ToggleButton::setRectRadius(int rectRadius)
{
    m_rectRadius = rectRadius;
    update();
}

void ToggleButton::mousePressEvent(QMouseEvent *)
{
    if (!m_clickable)
        return;
    setFocus(Qt::OtherFocusReason);
    // The signals go out before the knob moves. m_checked is read again below, so a slot that
    // calls setChecked() also decides the end position.
    m_checked = !m_checked;
    emit checkedChanged(m_checked);
    emit checkedClick(m_checked);
    m_step = width() / m_stepDivisor;
    if (m_checked) {
        if (m_buttonStyle != 3)
            m_endX = onPosition();
    } else {
        m_endX = 0;
    }
    m_timer->start();
}

void ToggleButton::updateValue()
{
    // The last step may pass the end, and the next tick then puts it right: with end 50 and step 8
    // the knob goes 48, 56, 50.
    if (m_checked && m_startX < m_endX) {
        m_startX += m_step;
    } else if (!m_checked && m_startX > m_endX) {
        m_startX -= m_step;
    } else {
        m_startX = m_endX;
        m_timer->stop();
    }
    update();
}

void ToggleButton::resizeEvent(QResizeEvent *)
{
    m_step = width() / m_stepDivisor;
    m_startX = (m_checked && m_buttonStyle != 3) ? onPosition() : 0;
    update();
}

void ToggleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_buttonStyle == 3) {
        // The picture is drawn at its own size and centred; the colours and the enabled flag play
        // no part.
        const QPixmap pix(m_checked ? m_imageOn : m_imageOff);
        if (!pix.isNull())
            p.drawPixmap((width() - pix.width()) / 2, (height() - pix.height()) / 2, pix);
        return;
    }
    const bool enabled = isEnabled();
    const QColor bg = !enabled ? m_bgColorDisabled : (m_checked ? m_bgColorOn : m_bgColorOff);
    const QColor knob = !enabled ? m_sliderColorDisabled
                                 : (m_checked ? m_sliderColorOn : m_sliderColorOff);
    const QColor text = !enabled ? m_textColorDisabled : (m_checked ? m_textColorOn : m_textColorOff);
    const int w = width(), h = height(), s = m_space, x = m_startX;
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    if (m_buttonStyle == 0) {
        p.drawRoundedRect(rect(), m_rectRadius, m_rectRadius);
    } else if (m_buttonStyle == 1) {
        QPainterPath path;
        // Builds a capsule. Angles run anticlockwise from three o'clock, so the first arc goes
        // from the top round the left end to the bottom and the second from the bottom round the
        // right end; closing adds the top edge.
        path.moveTo(h / 2.0, 0);
        path.arcTo(QRectF(0, 0, h, h), 90, 180);
        path.lineTo(w - h / 2.0, h);
        path.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        path.closeSubpath();
        p.drawPath(path);
    } else {
        p.drawRoundedRect(QRect(s, s, w - 2 * s, h - 2 * s), m_rectRadius, m_rectRadius);
    }
    p.setBrush(knob);
    if (m_buttonStyle == 0)
        p.drawRoundedRect(QRect(x + s, s, w / 2 - 2 * s, h - 2 * s), m_rectRadius, m_rectRadius);
    else if (m_buttonStyle == 1)
        p.drawEllipse(QRect(x + s, s, h - 2 * s, h - 2 * s));
    else
        p.drawEllipse(QRect(x, s / 2, h - s, h - s));
    p.setPen(text);
    // The text goes on the side away from the knob: left when on, right when off.
    if (m_checked)
        p.drawText(QRect(0, 0, w - h, h - s / 2), Qt::AlignCenter, m_textOn);
    else
        p.drawText(QRect(h, 0, w - h, h - s / 2), Qt::AlignCenter, m_textOff);
}

void applyToggleButtonStyle(ToggleButton *button)
{
    // A null button is skipped. Texts, user data and the checked state are left as they were.
    if (!button)
        return;
    button->setRectRadius(16);
    button->setSpace(4);
    button->setButtonStyle(ToggleButton::ButtonStyle_CircleIn);
    button->setBgColor(QColor(204, 204, 204), QColor(12, 52, 132));
    button->setSliderColor(Qt::white, Qt::white);
    button->setTextColor(QColor(31, 31, 31), Qt::white);
}
