/*
 * Swaps pictures on three kinds of button as their state changes. PushButtonEx and ToolButtonEx
 * store one icon per state and give Qt the one stateIcon() picks on pointer, toggle and show
 * events; the icon setters only store, so a visible button needs refreshIcon() or the next such
 * event. ToolButtonIconAndArrow instead draws its own images in paintEvent(), which also records
 * where the arrow lies for onClicked() to test. All three swallow Space.
 */
#include "pushbuttonex.h"
#include "toolbuttonex.h"
#include "toolbuttoniconandarrow.h"

#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The icon rule both state-icon buttons share: disabled, then checked, then hover or normal.
template<class Button>
QIcon stateIcon(const Button *b, const QIcon &normal, const QIcon &hover, const QIcon &checked,
                const QIcon &disabled, bool hovered)
{
    // Disabled comes first, so a button that is both checked and disabled shows its disabled icon,
    // and hover counts for neither.
    if (!b->isEnabled())
        return disabled;
    if (b->isChecked())
        return checked;
    return hovered ? hover : normal;
}

// One icon per file: a navigator of fifteen buttons names the same few files three times each,
// and a QIcon made from a path reads that file. Widgets live on the GUI thread only.
QIcon iconAt(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.cend())
        it = icons.insert(path, QIcon(path));
    // The caller's copy shares its data with the cached icon until one of them is changed. An
    // entry stays until the program ends, so a file replaced on disk is not read again.
    return *it;
}

// Needed where no enter or leave event tells about the pointer, such as a toggle made from code.
bool cursorInside(const QWidget *w)
{
    return w->rect().contains(w->mapFromGlobal(QCursor::pos()));
}

} // namespace

// PushButtonEx

PushButtonEx::PushButtonEx(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::toggled, this, &PushButtonEx::onToggled);
}

void PushButtonEx::setNormalIcon(const QString &path) { m_normal = iconAt(path); }
void PushButtonEx::setHoverIcon(const QString &path) { m_hover = iconAt(path); }
void PushButtonEx::setCheckedIcon(const QString &path) { m_checked = iconAt(path); }
void PushButtonEx::setDisabledIcon(const QString &path) { m_disabled = iconAt(path); }

void PushButtonEx::refreshIcon()
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

void PushButtonEx::onToggled(bool)
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, cursorInside(this)));
}

void PushButtonEx::keyPressEvent(QKeyEvent *e)
{
    // Accepted rather than ignored, so Space does not reach the parent either.
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    e->ignore();
}

void PushButtonEx::enterEvent(QEvent *)
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, true));
}

void PushButtonEx::leaveEvent(QEvent *)
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

void PushButtonEx::showEvent(QShowEvent *)
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

// ToolButtonEx

ToolButtonEx::ToolButtonEx(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::toggled, this, &ToolButtonEx::onToggled);
}

void ToolButtonEx::setNormalIcon(const QString &path) { m_normal = iconAt(path); }
void ToolButtonEx::setHoverIcon(const QString &path) { m_hover = iconAt(path); }
void ToolButtonEx::setCheckedIcon(const QString &path) { m_checked = iconAt(path); }
void ToolButtonEx::setDisabledIcon(const QString &path)
{
    // The picture as it is: Qt would otherwise grey it when it paints a disabled button.
    m_disabled = iconAt(path);
    // addFile() detaches this copy first, so the icon in iconAt()'s cache does not gain the extra
    // picture.
    m_disabled.addFile(path, QSize(), QIcon::Disabled);
}

void ToolButtonEx::refreshIcon()
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

void ToolButtonEx::onToggled(bool)
{
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, cursorInside(this)));
}

void ToolButtonEx::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    e->ignore();
    // Unlike in PushButtonEx, Qt's own button handling still sees the other keys.
    QToolButton::keyPressEvent(e);
}

void ToolButtonEx::enterEvent(QEvent *e)
{
    QToolButton::enterEvent(e);
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, true));
}

void ToolButtonEx::leaveEvent(QEvent *e)
{
    QToolButton::leaveEvent(e);
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

void ToolButtonEx::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

void ToolButtonEx::changeEvent(QEvent *e)
{
    QToolButton::changeEvent(e);
    // Also comes when a parent is enabled or disabled, so this class needs no refreshIcon() call
    // for it. Hover is taken as off until the next enter event.
    if (e->type() == QEvent::EnabledChange)
        setIcon(stateIcon(this, m_normal, m_hover, m_checked, m_disabled, false));
}

// ToolButtonIconAndArrow

ToolButtonIconAndArrow::ToolButtonIconAndArrow(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::toggled, this, [this](bool) {
        m_hovered = cursorInside(this);
        update();
    });
    connect(this, &QToolButton::clicked, this, &ToolButtonIconAndArrow::onClicked);
}

void ToolButtonIconAndArrow::setIconImages(const QString &normal, const QString &hover,
                                           const QString &checked, const QString &disabled)
{
    // paintEvent() relies on this order: 0 normal, 1 hover, 2 checked, 3 disabled.
    m_icons[0] = QImage(normal);
    m_icons[1] = QImage(hover);
    m_icons[2] = QImage(checked);
    m_icons[3] = QImage(disabled);
    m_currentIcon = &m_icons[0];
    update();
}

void ToolButtonIconAndArrow::setArrowImages(const QString &normal, const QString &active)
{
    m_arrows[0] = QImage(normal);
    m_arrows[1] = QImage(active);
    update();
}

void ToolButtonIconAndArrow::setPlainMode(bool plain)
{
    m_plainMode = plain;
    // setCheckable() has to come first, since Qt ignores setChecked() on a button that is not
    // checkable. Turning plain mode off thus also checks the button.
    setCheckable(!plain);
    setChecked(!plain);
    update();
}

void ToolButtonIconAndArrow::refreshHover()
{
    m_hovered = isVisible() && isEnabled() && cursorInside(this);
    // Qt's base painting reads this attribute for its own hover look, so it is kept equal to
    // m_hovered.
    setAttribute(Qt::WA_UnderMouse, m_hovered);
    update();
}

void ToolButtonIconAndArrow::onClicked()
{
    // clicked() carries no position, so the cursor's place decides. The area is empty until
    // paintEvent() has drawn an arrow, and it outlives plain mode, hence the check of both.
    if (!m_arrowHitArea.isEmpty() && m_plainMode
        && m_arrowHitArea.contains(mapFromGlobal(QCursor::pos()))) {
        emit triggeredArrow();
        return;
    }
    emit clickedButton(false);
}

void ToolButtonIconAndArrow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    e->ignore();
    QToolButton::keyPressEvent(e);
}

void ToolButtonIconAndArrow::focusInEvent(QFocusEvent *e)
{
    // Focus and pointer share this flag and the last event wins: once the pointer leaves, a
    // focused button counts as not hovered.
    m_hovered = true;
    QToolButton::focusInEvent(e);
}

void ToolButtonIconAndArrow::focusOutEvent(QFocusEvent *e)
{
    m_hovered = false;
    QToolButton::focusOutEvent(e);
}

void ToolButtonIconAndArrow::enterEvent(QEvent *e)
{
    m_hovered = true;
    QToolButton::enterEvent(e);
}

void ToolButtonIconAndArrow::leaveEvent(QEvent *e)
{
    m_hovered = false;
    QToolButton::leaveEvent(e);
}

void ToolButtonIconAndArrow::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                     | QPainter::SmoothPixmapTransform);
    if (!isEnabled()) {
        m_currentIcon = &m_icons[3];
        m_currentArrow = &m_arrows[0];
    } else if (isChecked()) {
        m_currentIcon = &m_icons[2];
        m_currentArrow = &m_arrows[1];
    } else if (m_hovered) {
        m_currentIcon = &m_icons[1];
        m_currentArrow = &m_arrows[1];
    } else {
        m_currentIcon = &m_icons[0];
        m_currentArrow = &m_arrows[0];
    }
    if (!m_currentIcon->isNull()) {
        // A button lower than the icon shrinks the icon for good.
        if (m_iconHeight > height())
            m_iconHeight = height();
        // Centres the icon: a height of 40 and an icon height of 24 give a top of 8.
        const int top = (height() - m_iconHeight) / 2;
        p.drawImage(QRect(QPoint(20, top), QPoint(20 + m_iconWidth, top + m_iconHeight)),
                    *m_currentIcon);
    }
    if (isEnabled() && m_plainMode && !m_currentArrow->isNull()) {
        const int aw = m_currentArrow->width();
        const int ah = m_currentArrow->height();
        const int left = rect().right() - 10 - aw;
        const int top = (height() - ah) / 2;
        m_arrowRect = QRect(QPoint(left, top), QPoint(left + aw, top + ah));
        // Spans the whole button height, so a click above or below the arrow picture still counts
        // as the arrow. It is set anew whenever the arrow is drawn, which lets it follow a resize.
        m_arrowHitArea = QRect(QPoint(left, rect().top()), QPoint(left + aw, rect().bottom()));
        p.drawImage(m_arrowRect, *m_currentArrow);
    }
}
