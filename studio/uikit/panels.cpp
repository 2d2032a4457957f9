/*
 * Implements an exclusive button list in a scroll area, a scrolled widget grid, an endlessly
 * moving progress bar and a scroll area with its bars over the content. The button list needs
 * setLayoutMode() first; what is added before its layouts exist is dropped. The grid is refilled
 * as a whole, each fill deleting the widgets of the one before. The progress bar is driven by an
 * animation that changes a property on a helper object, which in turn asks the bar to repaint.
 */
#include "listingoptions.h"
#include "overlayscrollarea.h"
#include "panelwidget.h"
#include "progresswidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

// ListingOptions

ListingOptions::ListingOptions(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
}

// Mode 1 stacks the buttons in a column and mode 0 sets them in a row. Other modes get the scroll
// area and the button group, but no inner layout.
void ListingOptions::setLayoutMode(int mode)
{
    if (m_main)
        return; // built once
    m_mode = mode;
    m_main = new QVBoxLayout(this);
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(0);
    m_root = new QWidget;
    m_root->setObjectName("ListingOptionsRootWidget");
    auto *rootLayout = new QVBoxLayout(m_root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName("ListingOptionsScroll");
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    rootLayout->addWidget(m_scroll);
    m_container = new QWidget;
    m_container->setObjectName("ButtonLists");
    m_scroll->setWidget(m_container);

    // The outer layout runs across the inner one, and the expanding spacers on both sides of the
    // inner layout centre it: a column from left to right, a row from top to bottom.
    if (mode == 0 || mode == 1) {
        const bool column = mode == 1;
        m_outer = column ? static_cast<QBoxLayout *>(new QHBoxLayout(m_container))
                         : static_cast<QBoxLayout *>(new QVBoxLayout(m_container));
        m_outer->setContentsMargins(0, 0, 0, 0);
        m_outer->setSpacing(0);
        m_spacerA = new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_spacerB = new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_inner = column ? static_cast<QBoxLayout *>(new QVBoxLayout)
                         : static_cast<QBoxLayout *>(new QHBoxLayout);
        m_inner->setAlignment(column ? Qt::AlignTop : Qt::AlignLeft);
        m_inner->setContentsMargins(0, 0, 0, 0);
        m_inner->setSpacing(0);
        m_outer->addItem(m_spacerA);
        m_outer->addLayout(m_inner);
        m_outer->addItem(m_spacerB);
        // Scrolling is left only in the direction in which the buttons run.
        if (column)
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        else
            m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_group = new QButtonGroup(m_container);
    m_group->setExclusive(true);
    m_main->addWidget(m_root);
    setStyleSheet("QWidget#ListingOptionsRootWidget {border: none; background-color: transparent;}"
                  "QWidget#ButtonLists {border: none; background-color: transparent;}"
                  "QScrollArea#ListingOptionsScroll {border: none; background-color: transparent;}");
}

// A button is entered in the layout, in the exclusive group under its id, and in m_buttons;
// clearButtons() takes it out of all three.
void ListingOptions::addButton(QAbstractButton *button, int id)
{
    if (!hasLayouts() || !button)
        return;
    m_inner->addWidget(button);
    button->setCheckable(true);
    m_group->addButton(button, id);
    m_buttons.append(button);
}

void ListingOptions::addWidget(QWidget *widget)
{
    if (!hasLayouts() || !widget)
        return;
    // Buttons go in with stretch 0, so spare room along the list goes to widgets added here.
    m_inner->addWidget(widget, 132);
}

void ListingOptions::addItem(QLayoutItem *item)
{
    // The layout takes ownership of the item only further down; after this early return it still
    // belongs to the caller.
    if (!hasLayouts() || !item)
        return;
    m_inner->addItem(item);
}

void ListingOptions::removeSpacers()
{
    if (!hasLayouts() || !m_spacerA || !m_spacerB)
        return;
    // removeItem() detaches an item without deleting it, hence the explicit deletes. Nulling both
    // pointers makes a second call return early instead of deleting twice.
    m_outer->removeItem(m_spacerA);
    m_outer->removeItem(m_spacerB);
    delete m_spacerA;
    delete m_spacerB;
    m_spacerA = m_spacerB = nullptr;
}

// Hides the QWidget function of the same name, which is not virtual: the margins go to the inner
// layout, not to this widget.
void ListingOptions::setContentsMargins(int left, int top, int right, int bottom)
{
    if (hasLayouts())
        m_inner->setContentsMargins(left, top, right, bottom);
}

void ListingOptions::setSpacing(int spacing)
{
    if (hasLayouts())
        m_inner->setSpacing(spacing);
}

// The list holds QPointers, so buttons destroyed elsewhere read as null and are skipped. Live
// buttons are not deleted and keep their parent.
void ListingOptions::clearButtons()
{
    for (const QPointer<QAbstractButton> &b : qAsConst(m_buttons)) {
        if (!b)
            continue;
        if (m_group)
            m_group->removeButton(b);
        if (m_inner)
            m_inner->removeWidget(b);
    }
    m_buttons.clear();
}

QList<QAbstractButton *> ListingOptions::buttons() const
{
    QList<QAbstractButton *> out;
    for (const auto &b : m_buttons)
        if (b)
            out << b;
    return out;
}

// PanelWidget

PanelWidget::PanelWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    content->setObjectName("scrollAreaWidget");
    content->setStyleSheet("QWidget#scrollAreaWidget{background-color:#f0f0f0; border-radius:0px;}");
    content->setGeometry(0, 0, 100, 100);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame;
    m_frame->setObjectName("frameMain");
    m_frame->setStyleSheet("QFrame#frameMain{border-width:0px;}");
    m_grid = new QGridLayout(m_frame);
    m_grid->setSpacing(0);
    contentLayout->addWidget(m_frame);
    // No layout holds the scroll area; resizeEvent() keeps it at the panel's size.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("scrollAreaMain");
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
}

// Ignoring values below 1 keeps n % C in setWidgets() from dividing by zero. A new count applies
// from the next setWidgets() call; widgets already placed do not move.
void PanelWidget::setColumnCount(int count)
{
    if (count > 0)
        m_columns = count;
}

void PanelWidget::setMargins(int left, int top, int right, int bottom)
{
    m_grid->setContentsMargins(left, top, right, bottom);
}

void PanelWidget::setSpacing(int spacing)
{
    m_grid->setSpacing(spacing);
}

void PanelWidget::clearWidgets()
{
    // Only the frame's direct widget children: their own children go with them.
    const auto children = m_frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children)
        delete w;
    // Deleting a widget also removes its grid item, so spacers are what remains to be taken out by
    // hand. The loop runs backwards because takeAt() shifts the items after it.
    for (int i = m_grid->count() - 1; i >= 0; --i) {
        QLayoutItem *item = m_grid->itemAt(i);
        if (item->spacerItem()) {
            m_grid->takeAt(i);
            delete item;
        }
    }
}

// The widgets of the previous fill are deleted first, so the list must not contain any of them.
// Null entries take no cell. Returns the number of rows used: three plain widgets in two columns
// give 2.
int PanelWidget::setWidgets(const QList<QWidget *> &widgets, bool trailingSpacer)
{
    clearWidgets();
    const int C = m_columns;
    int r = 0, c = 0, n = 0;
    for (QWidget *w : widgets) {
        if (!w)
            continue;
        int row = r;
        const QVariant single = w->property("singlerow");
        if (single.isValid() && single.toBool()) {
            // n counts used cells, and a full-width widget also uses up the rest of an unfinished
            // row. With C = 3 and two widgets in row 0, n is 2, so the wide one goes to row 1, n
            // becomes 3 * 2 = 6, and the next widget starts at row 2, column 0.
            row = (n % C == 0) ? r : r + 1;
            m_grid->addWidget(w, row, 0, 1, C);
            n = C * (row + 1);
        } else {
            m_grid->addWidget(w, r, c);
            ++n;
            ++c;
        }
        if (n % C == 0) {
            r = row + 1;
            c = 0;
        }
    }
    if (widgets.size() < C)
        m_grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum), 0,
                        C - 1);
    if (trailingSpacer)
        m_grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), r + 1,
                        0);
    return n % C == 0 ? r : r + 1;
}

void PanelWidget::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_scroll->resize(size());
}

// ProgressWidget

ProgressDelegate::ProgressDelegate(ProgressWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

// Each step of the animation started in the ProgressWidget constructor lands here and repaints the
// bar.
void ProgressDelegate::setOffset(double offset)
{
    m_offset = offset;
    m_owner->update();
}

ProgressWidget::ProgressWidget(QWidget *parent)
    : QProgressBar(parent)
    , m_delegate(new ProgressDelegate(this))
{
    auto *anim = new QPropertyAnimation(m_delegate, "offset", this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(1000);
    // A loop count of -1 repeats the one-second sweep until the animation is stopped or destroyed
    // with the bar.
    anim->setLoopCount(-1);
    anim->start();
}

void ProgressWidget::setProgressColor(const QColor &c)
{
    m_progressColor = c;
    update();
}

void ProgressWidget::setBackgroundColor(const QColor &c)
{
    m_backgroundColor = c;
    update();
}

// Shows activity, not a value: the range and value of QProgressBar are not read. While disabled,
// the bar shows its track alone.
void ProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int w = width(), h = height();
    QPainterPath clip;
    // The fills below span the widget's full height; this clip cuts them to a rounded track 6
    // pixels high in the middle.
    clip.addRoundedRect(QRectF(0, h / 2 - 3, w, 6), 3, 3);
    p.setClipPath(clip);
    p.fillRect(rect(), m_backgroundColor);
    if (isEnabled()) {
        // The block is half the widget wide and starts and ends out of sight, which hides the jump
        // when the loop restarts. With w = 200, x is -100 at offset 0, 100 at 0.5 and 300 at 1.
        const int x = int(2 * w * m_delegate->offset() - w / 2);
        p.fillRect(QRect(x, 0, w / 2, h), m_progressColor);
    }
}

// OverlayScrollArea

int OverlayScrollBarStyle::styleHint(StyleHint hint, const QStyleOption *option,
                                     const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ScrollView_FrameOnlyAroundContents)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

OverlayScrollArea::OverlayScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    // A proxy adopts the style it wraps and deletes it with itself; handing it the shared
    // application style would take that style down with this area. Without a base it
    // builds its own copy of the application's style.
    auto *proxy = new OverlayScrollBarStyle;
    // setStyle() takes no ownership, so the area has to be the proxy's parent for the proxy to be
    // deleted with it.
    proxy->setParent(this);
    setStyle(proxy);
}

void OverlayScrollArea::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    // A negative margin lets the viewport reach under a visible bar: a width hint of 12 gives -12.
    // A hidden bar gives 0. The base handler runs first because it updates the bars whose
    // visibility is read here.
    const int right = verticalScrollBar()->isVisible()
                          ? -verticalScrollBar()->sizeHint().width() : 0;
    const int bottom = horizontalScrollBar()->isVisible()
                           ? -horizontalScrollBar()->sizeHint().height() : 0;
    setViewportMargins(0, 0, right, bottom);
}
