/*
 * Paints a checkable navigation button and a result panel made of a state tile, three counters, a
 * note and a reset button. The button's setters store a value and request a repaint; its paint
 * code then picks colours and icon from the checked and hovered flags. In the panel, updateState()
 * feeds both the tile and the counters, and construction and a new title go through it with the
 * state -1. The tile turns that integer into a picture, a colour and a text: -1 is not run, 0 is
 * NG, other values are OK.
 */
#include "navbutton.h"
#include "resultstatewidgetex.h"
#include "uikitlogging.h"
#include "vxtr.h"

#include "vxstyle.h"
#include "vxuihelper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

using VXText::tr_;

// NavButton

NavButton::NavButton(QWidget *parent)
    : QPushButton(parent)
{
    // Without this isChecked() stays false, and the checked colours, icon and line would never be
    // painted.
    setCheckable(true);
}

namespace {
// Stores the value and tells whether it differed, so a setter can skip the repaint when nothing
// changed. T is deduced from both arguments, so field and value must have exactly the same type,
// and that type needs operator==.
template<class T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void NavButton::setCornerRadius(int v)
{
    if (assign(m_cornerRadius, v))
        update();
}

void NavButton::setPaddingLeft(int v)
{
    if (assign(m_paddingLeft, v))
        update();
}

void NavButton::setShowIcon(bool v)
{
    if (assign(m_showIcon, v))
        update();
}

void NavButton::setIconSpace(int v)
{
    if (assign(m_iconSpace, v))
        update();
}

void NavButton::setIconSize(const QSize & v)
{
    if (assign(m_iconSize, v))
        update();
}

void NavButton::setShowLine(bool v)
{
    if (assign(m_showLine, v))
        update();
}

void NavButton::setNormalBgColor(const QColor & v)
{
    if (assign(m_normalBgColor, v))
        update();
}

void NavButton::setHoverBgColor(const QColor & v)
{
    if (assign(m_hoverBgColor, v))
        update();
}

void NavButton::setCheckedBgColor(const QColor & v)
{
    if (assign(m_checkedBgColor, v))
        update();
}

void NavButton::setNormalTextColor(const QColor & v)
{
    if (assign(m_normalTextColor, v))
        update();
}

void NavButton::setHoverTextColor(const QColor & v)
{
    if (assign(m_hoverTextColor, v))
        update();
}

void NavButton::setCheckedTextColor(const QColor & v)
{
    if (assign(m_checkedTextColor, v))
        update();
}

void NavButton::setNormalBgBrush(const QBrush & v)
{
    if (assign(m_normalBgBrush, v))
        update();
}

void NavButton::setHoverBgBrush(const QBrush & v)
{
    if (assign(m_hoverBgBrush, v))
        update();
}

void NavButton::setCheckedBgBrush(const QBrush & v)
{
    if (assign(m_checkedBgBrush, v))
        update();
}

// QPixmap has no operator==, so the icon setters cannot go through assign(): they store and
// repaint on each call.
void NavButton::setIconNormal(const QPixmap &p)
{
    m_iconNormal = p;
    update();
}

void NavButton::setIconHover(const QPixmap &p)
{
    m_iconHover = p;
    update();
}

void NavButton::setIconChecked(const QPixmap &p)
{
    m_iconChecked = p;
    update();
}

// Hover is kept in the button's own flag, set here and cleared in leaveEvent(). A leave event sent
// by hand therefore resets the look just as a real one does.
void NavButton::enterEvent(QEvent *)
{
    m_hovered = true;
    update();
}

void NavButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

// Draws back to front: background, text, icon, line, triangle. The base class paint code is not
// called, so the style's own frame, focus and pressed looks do not appear.
void NavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const bool sel = isChecked();
    const int w = width(), h = height();
    // Checked wins over hovered: a checked button keeps its checked look under the cursor.
    const QColor bgColor = sel ? m_checkedBgColor : m_hovered ? m_hoverBgColor : m_normalBgColor;
    const QBrush bgBrush = sel ? m_checkedBgBrush : m_hovered ? m_hoverBgBrush : m_normalBgBrush;
    const QColor textColor = sel ? m_checkedTextColor
                                 : m_hovered ? m_hoverTextColor : m_normalTextColor;
    // There is no fallback between the pixmaps: with a null hover pixmap, an unchecked button
    // shows no icon while the cursor is over it.
    const QPixmap &icon = sel ? m_iconChecked : m_hovered ? m_iconHover : m_iconNormal;

    QRect bg = rect();
    // The background gives up m_lineSpace pixels on the line's side, whether or not the line is
    // shown: 0 is left, 1 right, 2 top, anything else bottom. With w = 120, m_lineSpace = 4 and
    // position 0 it starts at x = 4 and is 116 wide.
    switch (m_linePosition) {
    case 0:
        bg = QRect(m_lineSpace, 0, w - m_lineSpace, h);
        break;
    case 1:
        bg = QRect(0, 0, w - m_lineSpace, h);
        break;
    case 2:
        bg = QRect(0, m_lineSpace, w, h - m_lineSpace);
        break;
    default:
        bg = QRect(0, 0, w, h - m_lineSpace);
        break;
    }
    p.setPen(Qt::NoPen);
    // A brush, such as a gradient, takes precedence over the colour. A default-constructed QBrush
    // has the style NoBrush and lets the colour through.
    p.setBrush(bgBrush.style() != Qt::NoBrush ? bgBrush : QBrush(bgColor));
    p.drawRoundedRect(bg, m_cornerRadius, m_cornerRadius, Qt::AbsoluteSize);

    p.setBrush(Qt::NoBrush);
    p.setPen(textColor);
    // The icon is not taken into account here: for left-aligned text m_paddingLeft has to clear
    // m_iconSpace plus the icon's width.
    const QRect textRect(m_paddingLeft, m_paddingTop, w - m_paddingLeft - m_paddingRight,
                         h - m_paddingTop - m_paddingBottom);
    p.drawText(textRect, m_textAlign | Qt::AlignVCenter, text());

    if (m_showIcon && !icon.isNull()) {
        const QPixmap scaled = icon.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap(m_iconSpace, (h - m_iconSize.height()) / 2, scaled);
    }
    // The line marks a checked button only, while the triangle below also appears on hover.
    if (m_showLine && sel) {
        p.setPen(QPen(m_lineColor, m_lineWidth));
        switch (m_linePosition) {
        case 0:
            p.drawLine(0, 0, 0, h);
            break;
        case 1:
            p.drawLine(w, 0, w, h);
            break;
        case 2:
            p.drawLine(0, 0, w, 0);
            break;
        default:
            p.drawLine(0, h, w, h);
            break;
        }
    }
    if (m_showTriangle && (m_hovered || sel)) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_triangleColor);
        const int L = m_triangleLen;
        QPolygon tri;
        // The tip points inwards from the middle of the chosen edge and the base lies on that
        // edge. With h = 40, L = 6 and position 0 the corners are (6, 20), (0, 14) and (0, 26).
        switch (m_trianglePosition) {
        case 0:
            tri << QPoint(L, h / 2) << QPoint(0, h / 2 - L) << QPoint(0, h / 2 + L);
            break;
        case 1:
            tri << QPoint(w - L, h / 2) << QPoint(w, h / 2 - L) << QPoint(w, h / 2 + L);
            break;
        case 2:
            tri << QPoint(w / 2, L) << QPoint(w / 2 - L, 0) << QPoint(w / 2 + L, 0);
            break;
        default:
            tri << QPoint(w / 2, h - L) << QPoint(w / 2 - L, h) << QPoint(w / 2 + L, h);
            break;
        }
        p.drawPolygon(tri);
    }
}

// ResultStateWidgetEx

ResultStateWidgetEx::ResultStateWidgetEx(QWidget *parent)
    : QWidget(parent)
{
}

void ResultStateWidgetEx::setState(int status)
{
    if (status == m_state)
        return;
    m_state = status;
    update();
}

void ResultStateWidgetEx::setFontPixelSize(int px)
{
    if (px == m_pixelSize)
        return;
    m_pixelSize = px;
    update();
}

// States other than -1 and 0 count as OK here, in stateText() and in paintEvent(); a new state has
// to be added to all three.
QString ResultStateWidgetEx::picturePath() const
{
    if (m_state == -1)
        return QStringLiteral(":/res/images/run_bk_notrun.svg");
    if (m_state == 0)
        return QStringLiteral(":/res/images/run_bk_ng.svg");
    return QStringLiteral(":/res/images/run_bk_ok.svg");
}

QString ResultStateWidgetEx::stateText() const
{
    if (m_state == -1)
        return tr_("#IDS_NotRunning");
    return m_state == 0 ? m_ngText : m_okText;
}

void ResultStateWidgetEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                     | QPainter::SmoothPixmapTransform);
    QRect band = rect();
    // QRect::bottom() is top + height - 1, so in a tile 120 pixels high the text band runs from
    // row 69 to row 119.
    band.setTop(band.bottom() - 50);
    const QColor pen = m_state == -1 ? QColor(Qt::white) : m_state == 0 ? m_ngColor : m_okColor;
    // Loaded at each paint, so the picture follows m_state without a cache to invalidate. If
    // loading fails, the text is not drawn either.
    if (!m_renderer.load(picturePath()))
        return;
    m_renderer.render(&p, rect());
    QFont f = p.font();
    f.setPixelSize(m_pixelSize);
    f.setWeight(QFont::Bold);
    // A longer state text ("Not running", or a translation) shrinks to the tile's width.
    const QString text = stateText();
    const int room = band.width() - 8;
    // Steps down one pixel at a time and stops at 10, where a text that is still too wide is drawn
    // anyway. A tile 110 pixels wide leaves room = 102.
    while (f.pixelSize() > 10 && QFontMetrics(f).horizontalAdvance(text) > room)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(pen);
    p.drawText(band, Qt::AlignCenter, text);
}

// ResultStaticsWidget

ResultStaticsWidget::ResultStaticsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Created without a parent: the layout belongs to this widget, so addWidget() reparents the
    // tile to it. The labels get their parent the same way.
    m_state = new ResultStateWidgetEx;
    m_state->setFixedSize(110, 120);
    m_state->setFontPixelSize(28);
    row->addWidget(m_state);
    auto *col = new QVBoxLayout;
    // setNote() finds the layout by this name; changing it in one place only would silently leave
    // the margins as they are.
    col->setObjectName(QStringLiteral("resultColumn"));
    col->setContentsMargins(0, 10, 0, 10);
    row->addLayout(col);
    auto *line1 = new QHBoxLayout;
    line1->setContentsMargins(0, 0, 0, 0);
    auto *line2 = new QHBoxLayout;
    line2->setContentsMargins(0, 0, 0, 0);
    col->addLayout(line1);
    col->addLayout(line2);
    m_title = new QLabel("-");
    m_title->setStyleSheet("font-size:24px; color:#1E1E1E; font-weight:bold;");
    line1->addWidget(m_title);
    m_total = new QLabel("-");
    m_ng = new QLabel("-");
    m_rate = new QLabel("-");
    line2->addWidget(m_total);
    line2->addWidget(m_ng);
    line2->addWidget(m_rate);
    // Below the counters, hidden while empty.
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("labResultNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setStyleSheet("font-size:13px; color:#4a4a4a;");
    m_note->hide();
    col->addWidget(m_note);

    // Kept out of the layouts so that it floats over the row; resizeEvent() places it.
    m_reset = new QToolButton(this);
    m_reset->setFixedSize(24, 24);
    m_reset->setCursor(Qt::PointingHandCursor);
    VXUIHelper::setupImageButton(m_reset, qssIconButton, QStringLiteral(":/res/images/run_reset.svg"),
                                 QStringLiteral(":/res/images/run_reset.svg"),
                                 tr_("#IDS_Reset"),
                                 QStringLiteral(":/res/images/run_reset_disable.svg"));
    connect(m_reset, &QToolButton::clicked, this, &ResultStaticsWidget::reset);
    // Comes last because it writes to the tile and the counter labels created above.
    updateState(-1, 0, 0);
}

ResultStaticsWidget::~ResultStaticsWidget()
{
    qCDebug(lcUiKit) << "ResultStaticsWidget::~ResultStaticsWidget";
}

// A zero total gives dashes instead of a division by zero. 2 of 3 gives 66.67%.
QString ResultStaticsWidget::rateText(qint64 ok, qint64 total)
{
    if (total == 0)
        return QStringLiteral("--");
    if (ok == total)
        return QStringLiteral("100%");
    return QString::number(double(ok) / double(total) * 100.0, 'f', 2) + QLatin1Char('%');
}

// Takes absolute counts, not increments: each call replaces the tile's state and all three counter
// texts.
void ResultStaticsWidget::updateState(int state, int ok, int ng)
{
    m_state->setState(state);
    // Widened before adding: counters near INT_MAX must not wrap.
    const qint64 total = qint64(ok) + qint64(ng);
    // arg() fills the lowest-numbered marker left, so the first call replaces %1 and the second
    // %2. The percent sign from rateText() is followed by the closing tag, not a digit, so it is
    // not taken for a marker.
    const QString tmpl = QStringLiteral("<html><b style='font-size:22px;'>%1</b><br>%2</html>");
    m_total->setText(tmpl.arg(total).arg(tr_("#IDS_Format_Total")));
    m_ng->setText(tmpl.arg(ng).arg(tr_("#IDS_Format_NG")));
    m_rate->setText(tmpl.arg(rateText(ok, total))
                        .arg(tr_("#IDS_Format_OKRate")));
    update();
    qCInfo(lcUiKit) << "ResultStaticsWidget::updateState...totalCount=" << total << ok << ng;
}

void ResultStaticsWidget::setNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
    // Three lines fill the panel's height: the column gives up its margins for the third.
    if (auto *col = findChild<QVBoxLayout *>(QStringLiteral("resultColumn"))) {
        // An empty text restores the constructor's margins of 10 at top and bottom. A spacing of
        // -1 drops the explicit value, so the layout uses its inherited spacing again.
        col->setContentsMargins(0, text.isEmpty() ? 10 : 0, 0, text.isEmpty() ? 10 : 0);
        col->setSpacing(text.isEmpty() ? -1 : 0);
    }
}

// A new title also puts the state back to not run and the counters to 0, so set it before passing
// results to updateState().
void ResultStaticsWidget::setTitleText(const QString &text)
{
    m_title->setText(text);
    updateState(-1, 0, 0);
}

void ResultStaticsWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect(), 8, 8);
}

void ResultStaticsWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Keeps the button 12 pixels from the top and right edges: in a panel 300 wide it starts at x
    // = 264 and takes 24.
    m_reset->setGeometry(width() - 36, 12, 24, 24);
}
