/*
 * Shows the codes 0 to 255 as buttons on two pages and reports the one the user presses. The
 * constructor builds both pages with buildButtons() and lets two tab buttons choose which is
 * visible. Each button draws its own name and hexadecimal code. The widget watches the buttons
 * through an event filter, which turns a left press into the clicked signal. Neither tabs nor
 * characters take the focus, so the field being typed into can keep it.
 */
#include "asciiinputwidget.h"

#include "vxtr.h"
#include "vxuihelper.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using VXText::tr_;

AsciiItem::AsciiItem(QWidget *parent)
    : QPushButton(parent)
{
}

void AsciiItem::setCode(int code)
{
    // Code and name are set together here; paintEvent() reads both, hence the update() at the end.
    // Code 65 is shown as "41", and code 10 is padded to "0A".
    m_code = code;
    m_name = VXUIHelper::charDisplayName(code);
    // The caption is painted, so the button carries its character and code as a tip too.
    setToolTip(QStringLiteral("%1 (%2)").arg(m_name, QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper())
                   .toHtmlEscaped());
    update();
}

void AsciiItem::paintEvent(QPaintEvent *e)
{
    // The base class draws the styled background and border first; drawn later, it would cover the
    // two texts.
    QPushButton::paintEvent(e);
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Splits the button into two halves inside a margin of 2 pixels. On a button of 44 by 44, r
    // runs from 2 to 41 and the halves meet at y = 20: the name goes to the upper left, the code
    // to the lower right.
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const QRect lower(QPoint(r.left(), r.bottom() / 2), r.bottomRight());
    const QRect upper(r.topLeft(), QPoint(r.right(), r.bottom() / 2));
    p.drawText(lower, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1").arg(m_code, 2, 16, QLatin1Char('0')).toUpper());
    p.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, m_name);
}

AsciiInputWidget::AsciiInputWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the picker must not activate its window, or the window being typed into would lose
    // the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoChildEventsFromChildren);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(5);

    auto *header = new QWidget;
    header->setFixedHeight(35);
    lay->addWidget(header);
    m_group = new QButtonGroup(header);
    // Exclusive, so checking one tab unchecks the other and one of them stays checked.
    m_group->setExclusive(true);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    const QString family = VXUIHelper::defaultFontFamily();
    // Only the first part contains a placeholder, so the font family is filled in before the
    // second part is added.
    header->setStyleSheet(
        QStringLiteral("QPushButton{min-width:90px; height:22px; font-family:'%1';font-size:14px; "
                       "border-radius:0px; border:1px solid #FFFFFF; background-color:#e8e8e8; "
                       "color:#000000;}")
            .arg(family)
        + QStringLiteral("QPushButton:hover{border-color:rgba(12, 52, 132, 50);}"
                         "QPushButton:checked{background-color:rgb(12, 52, 132); color:#ffffff;}"));
    m_tabAscii = new QPushButton(QStringLiteral("ASCII"));
    m_tabAscii->setCheckable(true);
    m_tabAscii->setChecked(true);
    m_tabExtended = new QPushButton(tr_("#IDS_ASCII_Ex"));
    m_tabExtended->setCheckable(true);
    for (QPushButton *b : {m_tabAscii, m_tabExtended}) {
        b->setCursor(Qt::PointingHandCursor);
        // A click on a tab changes the page without moving the focus.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAttribute(Qt::WA_NoChildEventsForParent);
        m_group->addButton(b);
        hl->addWidget(b);
    }
    hl->addStretch();

    // The ranges join without a gap or overlap, so a code has one button and item() finds it by
    // name. Page one starts visible to match the tab checked above.
    m_pageOne = buildButtons(0, 127);
    lay->addWidget(m_pageOne);
    m_pageTwo = buildButtons(128, 255);
    m_pageTwo->hide();
    lay->addWidget(m_pageTwo);
    // buttonClicked comes from clicks and not from setChecked(), so code that checks a tab itself
    // has to switch the pages too.
    connect(m_group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton *b) {
                const bool extended = b == m_tabExtended;
                m_pageOne->setVisible(!extended);
                m_pageTwo->setVisible(extended);
            });
}

QScrollArea *AsciiInputWidget::buildButtons(int first, int last)
{
    // The area is a child of this widget but is in no layout yet; the caller adds it.
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFrameShadow(QFrame::Plain);
    area->setAlignment(Qt::AlignLeft);
    area->setFocusPolicy(Qt::NoFocus);
    area->setAttribute(Qt::WA_NoChildEventsForParent);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    const QString style =
        QStringLiteral("QPushButton{font-family:'%1'; font-size:14px; border-radius:0px; "
                       "border:1px solid #FFFFFF; background-color:#e8e8e8;}"
                       "QPushButton:hover{border-color:#646464;}"
                       "QPushButton:checked{background-color:rgb(12, 52, 132);}")
            .arg(VXUIHelper::defaultFontFamily());
    for (int code = first; code <= last; ++code) {
        auto *item = new AsciiItem;
        // item() finds the button by this name, so both places must use the same pattern.
        item->setObjectName(QStringLiteral("ascii_%1").arg(code));
        item->setContentsMargins(3, 3, 3, 3);
        item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        item->setCursor(Qt::PointingHandCursor);
        item->setFocusPolicy(Qt::NoFocus);
        item->setAttribute(Qt::WA_NoChildEventsForParent);
        item->setStyleSheet(style);
        item->setCode(code);
        // The filter sends the button's presses to eventFilter() below; without it the clicked
        // signal would not be emitted.
        item->installEventFilter(this);
        // Sixteen columns, so the row is the high hexadecimal digit and the column the low one: 65
        // (0x41) goes to row 4, column 1. Rows count from code 0 on both pages, so the second page
        // starts at row 8.
        grid->addWidget(item, code / 16, code % 16);
    }
    // The content is handed over after its layout is filled, and the scroll area then owns it and
    // its buttons.
    area->setWidget(content);
    return area;
}

AsciiItem *AsciiInputWidget::item(int code) const
{
    // Searches all descendants, since the buttons sit inside the scroll areas. A code outside 0 to
    // 255 gives null.
    return findChild<AsciiItem *>(QStringLiteral("ascii_%1").arg(code));
}

bool AsciiInputWidget::eventFilter(QObject *obj, QEvent *e)
{
    // Reacts to the press and not to the release, and only to the left button. The type is tested
    // first because the cast to QMouseEvent is valid only for mouse events.
    if (e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (auto *item = qobject_cast<AsciiItem *>(obj))
            emit clicked(item->code());
    }
    // Not consumed, so the button still handles the press and shows its pressed state.
    return false;
}
