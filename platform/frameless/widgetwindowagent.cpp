/*
 * Gives a frameless top-level widget its own moving, edge resizing and double-click maximising.
 * setup ties the agent to one host widget and filters its events, which serve to keep a second
 * filter on the host's current QWindow. Mouse events of that window go to handleMouse, which asks
 * edgesAt and isCaptionAt what lies under the pointer. A drag is first offered to the window
 * system; if that declines, the agent changes the host's geometry itself. m_op carries the state
 * of a drag from one event to the next.
 */
#include "widgetwindowagent.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace QWK {

WidgetWindowAgent::WidgetWindowAgent(QObject *parent)
    : QObject(parent)
{
    // A queued connection can carry Qt::Edges, the argument of resizeStarted, only if the type is
    // registered under this name.
    qRegisterMetaType<Qt::Edges>("Qt::Edges");
}

WidgetWindowAgent::~WidgetWindowAgent() = default;

// Works once per agent: a null widget, or a second call while a host is set, returns false and
// changes nothing.
bool WidgetWindowAgent::setup(QWidget *w)
{
    if (!w || m_host)
        return false;
    m_host = w;
    // Keep the window's type (dialog, popup, tool); only the native frame goes.
    w->setWindowFlags(w->windowFlags() | Qt::FramelessWindowHint);
    w->setMouseTracking(true);
    w->setAttribute(Qt::WA_Hover);
    w->installEventFilter(this);
    // The native window may not exist yet. In that case nothing is attached now, and the host
    // events handled in eventFilter try again.
    attachWindow();
    return true;
}

QWidget *WidgetWindowAgent::hostWidget() const
{
    return m_host;
}

QWidget *WidgetWindowAgent::titleBar() const
{
    return m_titleBar;
}

void WidgetWindowAgent::setTitleBar(QWidget *w)
{
    m_titleBar = w;
}

QWidget *WidgetWindowAgent::systemButton(SystemButton button) const
{
    return m_systemButtons.value(button);
}

// Passing null removes the entry for the button, and Unknown is never stored.
void WidgetWindowAgent::setSystemButton(SystemButton button, QWidget *w)
{
    if (button == Unknown)
        return;
    if (w)
        m_systemButtons.insert(button, w);
    else
        m_systemButtons.remove(button);
}

bool WidgetWindowAgent::isHitTestVisible(const QWidget *w) const
{
    return m_hitTestVisible.contains(w);
}

void WidgetWindowAgent::setHitTestVisible(QWidget *w, bool visible)
{
    if (!w)
        return;
    if (!visible) {
        m_hitTestVisible.remove(w);
        return;
    }
    // Without this return, repeated calls for a widget already in the set would each add another
    // destroyed connection.
    if (m_hitTestVisible.contains(w))
        return;
    m_hitTestVisible.insert(w);
    // The set holds plain pointers, so an entry must go with its widget; a later widget could
    // otherwise get the same address and count as marked.
    connect(w, &QObject::destroyed, this, [this, w] { m_hitTestVisible.remove(w); });
}

bool WidgetWindowAgent::isResizable() const
{
    if (!m_host)
        return false;
    const Qt::WindowStates st = m_host->windowState();
    if (st & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    // Equal minimum and maximum sizes mean a fixed-size window.
    return m_host->minimumSize() != m_host->maximumSize();
}

// Takes a point in host coordinates. With a border of 8 and a width of 800, x from 0 to 7 is the
// left edge and 792 to 799 the right one; a corner gives two edges. In a window narrower than two
// borders, left and top win.
Qt::Edges WidgetWindowAgent::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    if (!isResizable() || m_border <= 0)
        return edges;
    const QRect r = m_host->rect();
    // Points outside give no edge. The Leave handling depends on this when it passes (-1, -1).
    if (!r.contains(pos))
        return edges;
    if (pos.x() < m_border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= r.width() - m_border)
        edges |= Qt::RightEdge;
    if (pos.y() < m_border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= r.height() - m_border)
        edges |= Qt::BottomEdge;
    return edges;
}

// True when the point lies on the visible title bar or on a child of it that does not want its own
// clicks.
bool WidgetWindowAgent::isCaptionAt(const QPoint &pos) const
{
    if (!m_host || !m_titleBar || !m_titleBar->isVisible())
        return false;
    // mapFrom needs the host to be an ancestor of the title bar, which a bar in another window
    // would not meet.
    if (m_titleBar->window() != m_host)
        return false;
    const QPoint inTitle = m_titleBar->mapFrom(m_host, pos);
    if (!m_titleBar->rect().contains(inTitle))
        return false;
    QWidget *w = m_host->childAt(pos);
    if (!w)
        return false;
    QSet<const QWidget *> buttons;
    for (const auto &b : m_systemButtons)
        if (b)
            buttons.insert(b);
    // Walk from the widget under the point up to the title bar; any widget that wants
    // its own clicks on the way makes the point no caption.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (m_hitTestVisible.contains(p) || buttons.contains(p))
            return false;
        if (p == m_titleBar)
            return true;
    }
    // Reached when the widget under the point covers the title bar without being inside it, such
    // as an overlapping sibling.
    return false;
}

// May be called at any time: an unchanged handle returns early. When Qt has replaced the native
// window, the filter moves from the old one to the new, and without a handle m_window becomes
// null.
void WidgetWindowAgent::attachWindow()
{
    if (!m_host)
        return;
    QWindow *win = m_host->windowHandle();
    if (win == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = win;
    if (m_window)
        m_window->installEventFilter(this);
}

bool WidgetWindowAgent::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_host) {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::PlatformSurface:
            attachWindow();
            break;
        default:
            break;
        }
        // Host events are only observed, so the widget still handles them itself.
        return false;
    }
    if (obj == m_window && m_host) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return handleMouse(static_cast<QMouseEvent *>(event));
        case QEvent::Leave:
            // Leaving the window clears a resize cursor, but not during a drag, when the pointer
            // may well run outside.
            if (m_op == None)
                updateCursor(QPoint(-1, -1));
            break;
        default:
            break;
        }
    }
    return false;
}

// Expects at least one edge; the last return stands for top or bottom alone.
static Qt::CursorShape cursorFor(Qt::Edges e)
{
    if (e == (Qt::LeftEdge | Qt::TopEdge) || e == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (e == (Qt::RightEdge | Qt::TopEdge) || e == (Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    if (e & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}

void WidgetWindowAgent::updateCursor(const QPoint &pos)
{
    if (!m_window)
        return;
    const Qt::Edges edges = edgesAt(pos);
    if (edges) {
        m_window->setCursor(cursorFor(edges));
        m_cursorSet = true;
        return;
    }
    // m_cursorSet records that the window shows a resize cursor set here. Without it, every hover
    // away from the edges would overwrite cursors set by others.
    if (!m_cursorSet)
        return;
    m_cursorSet = false;
    // Hand the cursor back to the widget under the mouse.
    QWidget *w = m_host->rect().contains(pos) ? m_host->childAt(pos) : nullptr;
    if (!w)
        w = m_host;
    // Climbs to the nearest widget with a cursor of its own, since children inherit it, and stops
    // at the window.
    while (w && !w->testAttribute(Qt::WA_SetCursor) && !w->isWindow())
        w = w->parentWidget();
    if (w && w->testAttribute(Qt::WA_SetCursor))
        m_window->setCursor(w->cursor());
    else
        m_window->unsetCursor();
}

// Needs m_pressLocal from the press. If the system does not take the move, the start position is
// computed from it: a press at global (500, 300) and local (40, 10) puts the top left corner at
// (460, 290).
void WidgetWindowAgent::beginMove(const QPoint &globalPos)
{
    m_lastSystem = m_window && m_window->startSystemMove();
    if (m_lastSystem) {
        m_op = None;
    } else {
        m_op = FallbackMove;
        m_pressGlobal = globalPos;
        m_startGeometry = QRect(globalPos - m_pressLocal, m_host->size());
    }
    emit moveStarted();
}

// Returning true keeps the event from the widgets. m_op leaves None only on a left press, for
// PendingMove or FallbackResize, and PendingMove may become FallbackMove.
bool WidgetWindowAgent::handleMouse(QMouseEvent *e)
{
    const QPoint pos = e->localPos().toPoint();
    const QPoint global = e->globalPos();
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // While the agent itself drags the window, presses of other buttons are swallowed.
        if (e->button() != Qt::LeftButton)
            return m_op == FallbackMove || m_op == FallbackResize;
        const Qt::Edges edges = edgesAt(pos);
        // Edges are tested before the caption, so the top strip of a title bar resizes the window.
        if (edges) {
            m_edges = edges;
            m_lastSystem = m_window && m_window->startSystemResize(edges);
            // After a successful system resize the window system runs the drag, so no state is
            // kept here.
            if (m_lastSystem) {
                m_op = None;
            } else {
                m_op = FallbackResize;
                m_pressGlobal = global;
                m_startGeometry = QRect(global - pos, m_host->size());
            }
            emit resizeStarted(edges);
            return true;
        }
        if (isCaptionAt(pos)) {
            // A plain click grabs nothing: the move starts only after a real drag.
            m_op = PendingMove;
            m_pressGlobal = global;
            m_pressLocal = pos;
        }
        // The press is passed on even on the caption, so widgets there still see an ordinary
        // click.
        return false;
    }
    case QEvent::MouseMove: {
        if (m_op == PendingMove) {
            // The button came up without a release arriving here, so the pending move is dropped.
            if (!(e->buttons() & Qt::LeftButton)) {
                m_op = None;
                return false;
            }
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
                return false;
            if (m_host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                // Without a window manager a maximised window has nowhere to go.
                m_op = None;
                if (!(m_window && m_window->startSystemMove()))
                    return false;
                m_lastSystem = true;
                emit moveStarted();
                return true;
            }
            const QPoint start = m_pressGlobal;
            beginMove(start);
            // The drag is measured from the press, so the distance covered before the threshold is
            // made up at once.
            if (m_op == FallbackMove)
                m_host->move(m_startGeometry.topLeft() + (global - m_pressGlobal));
            return true;
        }
        if (m_op == FallbackMove) {
            m_host->move(m_startGeometry.topLeft() + (global - m_pressGlobal));
            return true;
        }
        if (m_op == FallbackResize) {
            const QPoint d = global - m_pressGlobal;
            const QRect g = m_startGeometry;
            // The lower limit is at least 1 by 1, so a drag past the opposite edge cannot give an
            // empty size.
            const QSize minS = m_host->minimumSize().expandedTo(QSize(1, 1));
            const QSize maxS = m_host->maximumSize();
            int left = g.left(), top = g.top(), w = g.width(), h = g.height();
            if (m_edges & Qt::LeftEdge) {
                // The width is bounded first and left derived from it, which holds the right side
                // still. With left 100, width 400, minimum 300 and a drag of 150 to the right, 250
                // becomes 300 and left becomes 200; the right side stays at 500.
                w = qBound(minS.width(), g.width() - d.x(), maxS.width());
                left = g.left() + g.width() - w;
            } else if (m_edges & Qt::RightEdge) {
                w = qBound(minS.width(), g.width() + d.x(), maxS.width());
            }
            if (m_edges & Qt::TopEdge) {
                h = qBound(minS.height(), g.height() - d.y(), maxS.height());
                top = g.top() + g.height() - h;
            } else if (m_edges & Qt::BottomEdge) {
                h = qBound(minS.height(), g.height() + d.y(), maxS.height());
            }
            m_host->setGeometry(left, top, w, h);
            return true;
        }
        if (e->buttons() == Qt::NoButton)
            updateCursor(pos);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // Has to be read before m_op is reset, so that the release ending a drag is swallowed too.
        const bool consumed = m_op == FallbackMove || m_op == FallbackResize;
        // Releasing another button while the left one is still down leaves the drag running.
        if (e->button() == Qt::LeftButton || e->buttons() == Qt::NoButton)
            m_op = None;
        return consumed;
    }
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton && !edgesAt(pos) && isCaptionAt(pos)) {
            // Drops a move left pending by a press, so a small motion after the double click does
            // not drag the window.
            m_op = None;
            if (m_host->windowState() & Qt::WindowMaximized)
                m_host->showNormal();
            else
                m_host->showMaximized();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace QWK
