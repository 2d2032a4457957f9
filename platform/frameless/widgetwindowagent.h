#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>

class QWidget;
class QWindow;
class QMouseEvent;

namespace QWK {

// Makes a top-level widget frameless and gives it back what the native frame did:
// resizing at its edges, moving by a title bar, double-click maximise. The window
// system does the moving and resizing when it can (QWindow::startSystemMove/Resize);
// where it cannot (no window manager, offscreen), the agent follows the mouse itself.
class WidgetWindowAgent : public QObject
{
    Q_OBJECT
public:
    enum SystemButton { Unknown, Minimize, Maximize, Close };
    Q_ENUM(SystemButton)

    explicit WidgetWindowAgent(QObject *parent = nullptr);
    ~WidgetWindowAgent() override;

    bool setup(QWidget *w);
    QWidget *hostWidget() const;

    QWidget *titleBar() const;
    void setTitleBar(QWidget *w);

    QWidget *systemButton(SystemButton button) const;
    void setSystemButton(SystemButton button, QWidget *w);

    bool isHitTestVisible(const QWidget *w) const;
    void setHitTestVisible(QWidget *w, bool visible = true);

    // Width of the band along the window's edges that resizes it.
    int resizeBorder() const { return m_border; }
    void setResizeBorder(int px) { m_border = qMax(0, px); }

    // True when the last move or resize was handed to the window system, false when
    // the agent followed the mouse itself.
    bool lastOperationWasSystem() const { return m_lastSystem; }

    // Edges of the resize band under a point in the host's coordinates (none while the
    // window is maximised, full screen or of fixed size).
    Qt::Edges edgesAt(const QPoint &pos) const;
    // Whether a press at this point (host coordinates) would grab the window by its caption.
    bool isCaptionAt(const QPoint &pos) const;

signals:
    void moveStarted();
    void resizeStarted(Qt::Edges edges);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    enum Operation { None, PendingMove, FallbackMove, FallbackResize };

    void attachWindow();
    bool handleMouse(QMouseEvent *e);
    void beginMove(const QPoint &globalPos);
    void updateCursor(const QPoint &pos);
    bool isResizable() const;

    QPointer<QWidget> m_host;
    QPointer<QWindow> m_window;
    QPointer<QWidget> m_titleBar;
    QHash<SystemButton, QPointer<QWidget>> m_systemButtons;
    QSet<const QWidget *> m_hitTestVisible;
    int m_border = 6;
    Operation m_op = None;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QPoint m_pressLocal;
    // Where the window was at the press, from the pointer's place on the screen and in
    // the window: under a reparenting window manager Qt's own idea of the window's place
    // can stay stale (at the frame's origin) until the window is next configured.
    QRect m_startGeometry;
    bool m_cursorSet = false;
    bool m_lastSystem = false;
};

} // namespace QWK
