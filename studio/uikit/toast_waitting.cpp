/*
 * Shows two kinds of passing windows: toasts that fade in, wait on a timer, fade out and delete
 * themselves, and a waiting overlay that lies over a host or a part of it and paints a picture of
 * what is beneath. toast() sizes the box, places it and then closes older ones it covers.
 * WaitingOverlay keeps at most one WaittingWidget, reuses it for later requests and forgets it
 * when it reports closed. Showing that widget places it, takes the first picture and starts the
 * refresh timer.
 */
#include "toastlabel.h"
#include "uikitlogging.h"
#include "waittingwidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// ToastLabel

namespace {
// The toasts on screen, oldest first: every one is centred over its parent, so a second one
// over the same window would be drawn over the first and neither could be read.
QList<QPointer<ToastLabel>> &liveToasts()
{
    // The guarded pointers turn null when a closed toast is deleted, so a toast need not
    // unregister itself.
    static QList<QPointer<ToastLabel>> toasts;
    return toasts;
}

// The newest toast replaces every older one it would cover; toasts elsewhere stay.
void replaceCovered(ToastLabel *newest)
{
    QList<QPointer<ToastLabel>> &toasts = liveToasts();
    // Deleted toasts go first, since the loop dereferences each entry.
    toasts.removeAll(nullptr);
    for (const QPointer<ToastLabel> &older : qAsConst(toasts))
        if (older->isVisible() && older->frameGeometry().intersects(newest->frameGeometry())) {
            qCDebug(lcUiKit) << "ToastLabel: replaced" << older->text() << "by" << newest->text();
            older->close();
        }
    toasts.removeAll(nullptr);
    // Added after the loop, or the newest would intersect itself and be closed. A toast closed
    // above is deleted later by the event loop and stays listed until then, which is why the loop
    // checks isVisible.
    toasts.append(newest);
}
} // namespace

ToastLabel::ToastLabel(QWidget *parent)
    : QLabel(parent)
{
    connect(&m_lifeTimer, &QTimer::timeout, this, &ToastLabel::updateRender);
    // The life of a toast built without toast(), which sets its own interval.
    m_lifeTimer.start(3000);
    m_font = font();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // A toast is only read: a click where it is drawn goes to what lies under it.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAttribute(Qt::WA_QuitOnClose, true);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
}

void ToastLabel::toast(QWidget *parent, const QString &text, int durationMs, int pointSize,
                       int minWidth, int minHeight)
{
    if (!parent || text.isEmpty())
        return;
    auto *t = new ToastLabel(parent);
    t->m_lifeTimer.stop();
    t->m_lifeTimer.setInterval(durationMs);
    t->m_lifeTimer.start();
    // Font and minimum size come before setText, which measures with them, and setText before
    // popup, which centres by the resulting size.
    t->m_font.setPointSize(pointSize);
    t->QWidget::setFont(t->m_font);
    if (minWidth != -1)
        t->m_minSize.setWidth(minWidth);
    if (minHeight != -1)
        t->m_minSize.setHeight(minHeight);
    t->setText(text);
    t->popup(parent);
    replaceCovered(t);
}

void ToastLabel::setText(const QString &text)
{
    // One line is measured and the margin added: a text of 120 by 20 px with the 40 by 30 margin
    // gives 160 by 50, and a minimum width of 200 turns that into 200 by 50.
    const QFontMetrics fm(m_font);
    int w = fm.horizontalAdvance(text) + m_textMargin.width();
    int h = fm.height() + m_textMargin.height();
    if (w < m_minSize.width())
        w = m_minSize.width();
    if (h < m_minSize.height())
        h = m_minSize.height();
    setFixedSize(w, h);
    QLabel::setText(text);
}

QPoint ToastLabel::placement(QWidget *parent) const
{
    const QPoint g = parent->mapToGlobal(QPoint(0, 0));
    // A 160 by 50 toast over a 400 by 300 parent at (100, 100) lands at (220, 225).
    const QPoint centred(g.x() + (parent->width() - width()) / 2, g.y() + (parent->height() - height()) / 2);
    // Whoever raises it (the dialog itself refusing an input, a field inside it, a page or the
    // main window behind it), the dialog the user is working in stays readable: the toast
    // goes above it, else below, else beside it, preferring its own window and the screen.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return centred;
    const QRect d = modal->frameGeometry();
    if (!QRect(centred, size()).intersects(d))
        return centred;
    const int gap = 8;
    const QScreen *screen = modal->screen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    // QRect::right() is the last column inside, hence the + 1: on columns 0 to 1919 a toast 160
    // wide starts at 1760 at most. The outer max lets the left edge win when the toast is wider
    // than the desk.
    const int x = desk.isValid() ? std::max(desk.left(), std::min(centred.x(), desk.right() + 1 - width())) : centred.x();
    const int y = centred.y();
    // With the dialog's top at 300 and a toast 50 high, the first place is y = 242, which leaves 8
    // px free between them.
    const QList<QPoint> beside{{x, d.top() - gap - height()},
                               {x, d.bottom() + 1 + gap},
                               {d.left() - gap - width(), y},
                               {d.right() + 1 + gap, y}};
    // When the dialog is the parent's own window, the invalid rectangle skips the first round and
    // only the screen counts.
    const QRect own = parent->window() == modal ? QRect() : parent->window()->frameGeometry();
    for (const QRect &area : {own, desk})
        for (const QPoint &at : beside)
            if (area.isValid() && area.contains(QRect(at, size())))
                return at;
    // A dialog as large as the screen leaves no room beside it: the screen's foot, where a
    // dialog's fields rarely are, rather than out of sight.
    return desk.isValid() ? QPoint(x, desk.bottom() + 1 - gap - height()) : beside.first();
}

void ToastLabel::popup(QWidget *parent)
{
    if (!parent)
        return;
    const QPoint at = placement(parent);
    qCDebug(lcUiKit) << "ToastLabel::popup..." << at;
    move(at);
    raise();
    show();
    // The fade-in runs within the life time: by default the toast is opaque after 500 ms, starts
    // to fade at 3000 ms and closes at about 4000 ms.
    auto *fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setDuration(500);
    fadeIn->start();
}

bool ToastLabel::event(QEvent *e)
{
    // A dialog opened while the toast shows: out of its way.
    if (e->type() == QEvent::WindowBlocked && parentWidget() && isVisible())
        move(placement(parentWidget()));
    return QLabel::event(e);
}

void ToastLabel::updateRender()
{
    // The timer repeats, so without this a life shorter than the fade-out would start a second
    // fade.
    m_lifeTimer.stop();
    auto *fadeOut = new QPropertyAnimation(this, "windowOpacity", this);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    fadeOut->setDuration(1000);
    // Closing deletes the toast, and with it both animations, which are its children.
    connect(fadeOut, &QPropertyAnimation::finished, this, &QWidget::close);
    fadeOut->start();
}

void ToastLabel::paintEvent(QPaintEvent *)
{
    // The window is translucent, so only what is drawn here shows. The text uses the widget font,
    // which toast() made equal to the one setText measured with.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 175));
    p.drawRoundedRect(rect(), 6.0, 6.0, Qt::AbsoluteSize);
    p.setPen(QColor(255, 255, 255, 255));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// WaittingWidget

WaittingWidget::WaittingWidget(const QString &id, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    m_refresh = new QTimer(this);
    m_refresh->setInterval(RefreshMs);
    connect(m_refresh, &QTimer::timeout, this, &WaittingWidget::takeBackdrop);
    if (QScreen *s = QGuiApplication::primaryScreen())
        setGeometry(s->geometry());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *background = new QWidget;
    // The dot in .QWidget limits the rule to plain QWidget objects, so the labels and the button
    // do not inherit it.
    background->setStyleSheet(".QWidget{background-color:rgba(255, 255, 255, 5);}");
    auto *bgLayout = new QVBoxLayout(background);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);

    m_box = new QWidget;
    m_box->setFixedSize(336, 150);
    m_box->setStyleSheet(".QWidget{background-color:rgb(255, 255, 255); border-radius:6px;}");
    bgLayout->addWidget(m_box, 1, Qt::AlignCenter);
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setAlignment(Qt::AlignCenter);
    boxLayout->setContentsMargins(5, 10, 5, 10);
    boxLayout->setSpacing(5);

    auto *anim = new QLabel;
    anim->setFixedSize(316, 31);
    anim->setScaledContents(true);
    m_movie = new QMovie(":/res/icon/transmitting.gif");
    m_movie->setScaledSize(QSize(316, 31));
    anim->setMovie(m_movie);
    m_movie->start();
    boxLayout->addWidget(anim);

    m_textLabel = new QLabel;
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setMinimumHeight(35);
    m_textLabel->setWordWrap(true);
    m_textLabel->setStyleSheet(
        "padding-left:10px; padding-right:10px; font-size:14px; color:#000000;");
    boxLayout->addWidget(m_textLabel);

    m_buttonRow = new QWidget;
    m_buttonRow->setFixedHeight(35);
    auto *rowLayout = new QHBoxLayout(m_buttonRow);
    rowLayout->setContentsMargins(10, 0, 10, 0);
    m_cancel = new QPushButton;
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_cancel->setStyleSheet(
        "QPushButton{background-color:rgba(12, 52, 132, 255);border-radius:4px; font-size:14px; "
        "color:#ffffff;}QPushButton::hover{background-color:rgba(12, 52, 132, 240); "
        "font-weight:bold;}QPushButton::pressed{background-color:rgba(12, 52, 132, 240); "
        "font-weight:bold;}");
    rowLayout->addWidget(m_cancel);
    boxLayout->addWidget(m_buttonRow);
    connect(m_cancel, &QPushButton::clicked, this, &WaittingWidget::onBtnCancelClicked);

    // The filter sees the events of the whole application, so eventFilter has to compare obj
    // before it acts.
    qApp->installEventFilter(this);
}

WaittingWidget::~WaittingWidget()
{
    qCDebug(lcUiKit) << "WaittingWidget::~WaittingWidget()...";
    // The movie was created without a parent, and a QLabel does not own its movie.
    delete m_movie;
}

void WaittingWidget::setHostWidget(QWidget *host, QWidget *cover)
{
    m_cover = cover;
    if (!host || host == m_host)
        return;
    m_host = host;
    const bool onTop = host->windowFlags() & Qt::WindowStaysOnTopHint;
    // Without the flag the overlay would fall behind a host that stays on top. Changing it hides a
    // visible window, and the show() in setTexts brings it back.
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    host->installEventFilter(this);
}

void WaittingWidget::setTexts(const QString &message, const QString &cancelText)
{
    // Each empty text takes 45 px off the box: 150 with both texts, 105 with one, 60 with none.
    int saved = 0;
    m_textLabel->hide();
    if (!message.isEmpty()) {
        m_textLabel->show();
        m_textLabel->setText(message);
    } else {
        saved += 45;
    }
    m_buttonRow->hide();
    if (!cancelText.isEmpty()) {
        m_buttonRow->show();
        m_cancel->setText(cancelText);
    } else {
        saved += 45;
    }
    m_box->setFixedHeight(150 - saved);
    show();
    activateWindow();
}

// The cover, if there is one, wins over the host. bottomRight() is the last pixel inside, so both
// corners together give the target's exact size: 400 by 300 at (100, 100) ends at (499, 399).
void WaittingWidget::updatePosition()
{
    QWidget *target = m_cover ? m_cover.data() : m_host.data();
    if (!target)
        return;
    const QPoint tl = target->mapToGlobal(target->rect().topLeft());
    const QPoint br = target->mapToGlobal(target->rect().bottomRight());
    setGeometry(QRect(tl, br));
    takeBackdrop();
}

// The overlay is a window of its own, so grab() does not catch it in the picture. While the target
// is hidden the last picture stays.
void WaittingWidget::takeBackdrop()
{
    QWidget *target = m_cover ? m_cover.data() : m_host.data();
    if (!target || !isVisible() || !target->isVisible())
        return;
    // What goes on under the overlay stays in view (a table filling, a picture coming).
    m_backdrop = target->grab();
    update();
}

void WaittingWidget::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    if (!m_backdrop.isNull())
        p.drawPixmap(rect(), m_backdrop);
    else
        p.fillRect(rect(), QColor(240, 240, 240));
    // A grey veil says the covered part does not take input now, and sets the white box off.
    p.fillRect(rect(), QColor(0, 0, 0, 48));
    QWidget::paintEvent(e);
}

void WaittingWidget::onBtnCancelClicked()
{
    // Sent before close(), since closing makes WaitingOverlay drop its pointer to this widget.
    emit canceled(m_id);
    close();
}

void WaittingWidget::closeEvent(QCloseEvent *e)
{
    emit closed(m_id);
    QWidget::closeEvent(e);
}

void WaittingWidget::showEvent(QShowEvent *e)
{
    // The overlay's native window must be mapped before it is placed; Qt does that
    // itself on this platform.
    QWidget::showEvent(e);
    // Has to follow the base call's place in the show sequence: takeBackdrop does nothing until
    // the widget counts as visible.
    updatePosition();
    m_refresh->start();
}

bool WaittingWidget::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        // A host that is activated hands the activation on, so the overlay does not end up behind
        // the window it covers.
        if (m_host && isVisible()) {
            if (obj == m_host) {
                activateWindow();
                raise();
                m_host->stackUnder(this);
            } else if (obj == this) {
                raise();
                m_host->stackUnder(this);
            }
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The overlay is a separate window and does not follow the host by itself.
        if (obj == m_host)
            updatePosition();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(obj, e);
}

// WaitingOverlay

WaitingOverlay::WaitingOverlay(const QString &id, QObject *parent)
    : QObject(parent)
    , m_id(id)
{
}

WaitingOverlay::~WaitingOverlay()
{
    if (m_widget) {
        // Cut first, so that closing does not run the closed handler and emit overlayClosed from
        // an object being destroyed.
        disconnect(m_widget, nullptr, this, nullptr);
        m_widget->close();
    }
}

void WaitingOverlay::show(QWidget *host, QWidget *cover, QWidget *overlayParent,
                           const QString &message, const QString &cancelText,
                           const FunCancelClicked &onCancel, QObject *context)
{
    // Host, cover and parent count only when a new overlay is made; a request while one is up
    // changes just the texts and the cancel callback.
    if (!m_widget) {
        m_widget = new WaittingWidget(m_id, overlayParent);
        m_widget->setHostWidget(host, cover);
        connect(m_widget, &WaittingWidget::closed, this, [this] {
            m_widget = nullptr;
            emit overlayClosed();
        });
        connect(m_widget, &WaittingWidget::canceled, this, [this](const QString &id) {
            if (!m_onCancel)
                return;
            // With no context given the callback runs and receives null; with one given and since
            // destroyed it is not called. m_hadContext tells the two apart.
            if (m_hadContext && !m_context) {
                qCWarning(lcUiKit)
                    << "WaitingOverlay: context of" << id << "is gone, cancel callback not called";
                return;
            }
            m_onCancel(id, m_context);
        });
    }
    // The newest request owns the cancel: its callback and context replace older ones.
    m_onCancel = onCancel;
    m_context = context;
    m_hadContext = context != nullptr;
    m_widget->setTexts(message, cancelText);
}

void WaitingOverlay::close()
{
    // Closing runs the closed handler, so overlayClosed is emitted before this returns.
    if (m_widget)
        m_widget->close();
    m_widget = nullptr;
}
