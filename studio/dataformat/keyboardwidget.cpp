/*
 * Builds an on-screen keyboard with a USA and a Euro page from one key table and reports each
 * ordinary key press as a hex code. The position number travels inside the button: it is the first
 * line of the label, and both the lookup and the press handler read it back from there. The form
 * must exist before texts, styles and event filters are applied, because that step searches the
 * finished widget tree. Modifier keys send nothing themselves; they are remembered across both
 * pages and folded into the next ordinary key.
 */
#include "keyboardwidget.h"

#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

enum Size { Normal, Wide, Long, Narrow, Tall };
// Bit flags, so a page test is a bitwise and: Both (3) matches Usa (1) as well as Euro (2).
enum Page { Usa = 1, Euro = 2, Both = 3 };

// Where a key sits; the layout code below takes the keys of each place in table order.
enum Place {
    Esc, FnA, FnB, FnC, Digits, TabRow, CapsRow, ShiftRow, Bottom, EnterTall,
    SideTop, Nav, Arrows, PadTop, Pad789, PadPlus, Pad12, Pad0, Pad3, PadEnter
};

// One physical key. Table order matters within a place, because the layout code puts stretches and
// grid cells on keys by their index there.
struct Key
{
    // Position number as two upper-case hex digits. It is text, not a value, since it is shown,
    // compared and sent as it stands.
    const char *number;
    const char *name;     // USA name
    const char *euroName; // null: as on the USA page
    const char *object;   // object name stem ("Esc" -> "EscBtn", "EscBtn_2")
    Place place;
    Size size;
    int pages;
    Place euroPlace;      // where the Euro page puts it (same place unless noted)
};

// These shorthands cover keys found on both pages in the same place. A key that is on one page
// only, or that moves between pages, is written out in full, such as "2B", which sits in CapsRow
// on the USA page and in EnterTall on the Euro page.
#define K(n, name, obj, place) {n, name, nullptr, obj, place, Normal, Both, place}
#define KS(n, name, obj, place, size) {n, name, nullptr, obj, place, size, Both, place}
#define KE(n, name, euro, obj, place) {n, name, euro, obj, place, Normal, Both, place}

// The one key table of both pages.
const Key kKeys[] = {
    K("6E", "Esc", "Esc", Esc),
    K("70", "F1", "F1", FnA), K("71", "F2", "F2", FnA), K("72", "F3", "F3", FnA), K("73", "F4", "F4", FnA),
    K("74", "F5", "F5", FnB), K("75", "F6", "F6", FnB), K("76", "F7", "F7", FnB), K("77", "F8", "F8", FnB),
    K("78", "F9", "F9", FnC), K("79", "F10", "F10", FnC), K("7A", "F11", "F11", FnC), K("7B", "F12", "F12", FnC),
    KE("01", "~", "|", "Tilde", Digits), K("02", "1", "N1", Digits), K("03", "2", "N2", Digits),
    K("04", "3", "N3", Digits), K("05", "4", "N4", Digits), K("06", "5", "N5", Digits), K("07", "6", "N6", Digits),
    K("08", "7", "N7", Digits), K("09", "8", "N8", Digits), K("0A", "9", "N9", Digits), K("0B", "0", "N0", Digits),
    KE("0C", "-", "+", "Minus", Digits), KE("0D", "=", "'", "Equals", Digits),
    KS("0F", "BackSpace", "BackSpace", Digits, Wide),
    KS("10", "Tab", "Tab", TabRow, Wide), K("11", "Q", "Q", TabRow), K("12", "W", "W", TabRow),
    K("13", "E", "E", TabRow), K("14", "R", "R", TabRow), K("15", "T", "T", TabRow), K("16", "Y", "Y", TabRow),
    K("17", "U", "U", TabRow), K("18", "I", "I", TabRow), K("19", "O", "O", TabRow), K("1A", "P", "P", TabRow),
    KE("1B", "[", "\xC3\x85", "LSquareBracket", TabRow), KE("1C", "]", "~", "RSquareBracket", TabRow),
    {"1D", "\\", nullptr, "Backslash", TabRow, Normal, Usa, TabRow},
    KS("1E", "CapsLock", "CapsLock", CapsRow, Wide), K("1F", "A", "A", CapsRow), K("20", "S", "S", CapsRow),
    K("21", "D", "D", CapsRow), K("22", "F", "F", CapsRow), K("23", "G", "G", CapsRow), K("24", "H", "H", CapsRow),
    K("25", "J", "J", CapsRow), K("26", "K", "K", CapsRow), K("27", "L", "L", CapsRow),
    KE("28", ";", "-", "Semicolon", CapsRow), KE("29", "'", "\xC3\x86", "Quote", CapsRow),
    {"2A", "*", nullptr, "Backslash", CapsRow, Normal, Euro, CapsRow},
    {"2B", "Enter", nullptr, "Enter", CapsRow, Wide, Both, EnterTall},
    KS("2C", "Shift", "LShift", ShiftRow, Long), K("2E", "Z", "Z", ShiftRow), K("2F", "X", "X", ShiftRow),
    K("30", "C", "C", ShiftRow), K("31", "V", "V", ShiftRow), K("32", "B", "B", ShiftRow), K("33", "N", "N", ShiftRow),
    K("34", "M", "M", ShiftRow), K("35", ",", "Comma", ShiftRow), K("36", ".", "FullStop", ShiftRow),
    K("37", "/", "Slash", ShiftRow), KS("39", "Shift", "RShift", ShiftRow, Long),
    KS("3A", "Ctrl", "LCtrl", Bottom, Wide), K("3B", "", "LOption", Bottom), K("3C", "Alt", "LAlt", Bottom),
    KS("3D", "Space", "Space", Bottom, Wide), K("3E", "Alt", "RAlt", Bottom), K("3F", "", "ROption", Bottom),
    K("38", "", "Menu", Bottom), KS("40", "Ctrl", "RCtrl", Bottom, Narrow),
    KS("7C", "Print Screen", "PrintScreen", SideTop, Long), KS("7D", "Scroll Lock", "ScrollLock", SideTop, Long),
    KS("7E", "Pause/Break", "Pause", SideTop, Long),
    K("4B", "Ins", "Insert", Nav), K("50", "Hm", "Home", Nav), K("55", "Up", "PageUp", Nav),
    K("4C", "Del", "Delete", Nav), K("51", "End", "End", Nav), K("56", "Dn", "PageDown", Nav),
    K("53", "\xE2\x86\x91", "Up", Arrows), K("4F", "\xE2\x86\x90", "Left", Arrows),
    K("54", "\xE2\x86\x93", "Down", Arrows), K("59", "\xE2\x86\x92", "Right", Arrows),
    K("5A", "Num", "NumLock", PadTop), K("5F", "/", "NumSlash", PadTop), K("64", "*", "Asterisk", PadTop),
    K("69", "-", "NumMinus", PadTop),
    K("5B", "7", "Num7", Pad789), K("60", "8", "Num8", Pad789), K("65", "9", "Num9", Pad789),
    K("5C", "4", "Num4", Pad789), K("61", "5", "Num5", Pad789), K("66", "6", "Num6", Pad789),
    KS("6A", "+", "Plus", PadPlus, Narrow),
    K("5D", "1", "Num1", Pad12), K("62", "2", "Num2", Pad12), KS("63", "0", "Num0", Pad0, Narrow),
    K("67", "3", "Num3", Pad3), K("68", ".", "NumPoint", Pad3), KS("6C", "Enter", "NumEnter", PadEnter, Narrow),
};
#undef K
#undef KS
#undef KE

// Position numbers of the modifier keys, in the order of their bits in the modifier byte.
const char *const kModifiers[6] = {"2C", "39", "3C", "3E", "3A", "40"};

// Minimum width and height in pixels; Normal falls to the default branch.
QSize minimumFor(Size s)
{
    switch (s) {
    case Wide: return {90, 35};
    case Long: return {120, 35};
    case Narrow: return {35, 35};
    case Tall: return {35, 90};
    default: return {45, 45};
    }
}

// A horizontal spring between key groups. The layout it is added to takes ownership.
QSpacerItem *hSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// Strips a layout's margins and returns it, so it can wrap a new expression. A negative spacing
// leaves the style's own spacing in place, while 0 really means no gap.
template<typename L>
L *bare(L *layout, int spacing = -1)
{
    layout->setContentsMargins(0, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

} // namespace

KeyboardWidget::KeyboardWidget(QWidget *parent) : QWidget(parent)
{
    // Showing the keyboard must not activate its window, so the window being typed into stays
    // active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoChildEventsFromChildren);
    // The order is fixed: initUi() uses the tab buttons, the pages and the key buttons that
    // setupUi() creates.
    setupUi();
    initUi();
}

KeyboardWidget::~KeyboardWidget() = default;

void KeyboardWidget::setupUi()
{
    setObjectName(QStringLiteral("KeyboardWidget"));
    resize(1194, 493);
    setWindowTitle(QCoreApplication::translate("KeyboardWidget", "Form"));
    auto *root = bare(new QVBoxLayout(this));

    m_widgetTab = new QWidget(this);
    m_widgetTab->setObjectName(QStringLiteral("widgetTab"));
    m_widgetTab->setMinimumSize(0, 35);
    // The width limit is Qt's maximum widget size, so only the height is restricted: minimum and
    // maximum are both 35.
    m_widgetTab->setMaximumSize(16777215, 35);
    auto *tabs = bare(new QHBoxLayout(m_widgetTab));
    // The tab captions are placeholders until initUi() sets the translated ones.
    m_btnUSA = new QPushButton(QStringLiteral("LabelText"), m_widgetTab);
    m_btnEuro = new QPushButton(QStringLiteral("LabelText"), m_widgetTab);
    m_btnUSA->setObjectName(QStringLiteral("btnUSA"));
    m_btnEuro->setObjectName(QStringLiteral("btnEuro"));
    for (QPushButton *b : {m_btnUSA, m_btnEuro}) {
        b->setCheckable(true);
        // Auto-exclusive works among buttons of the same parent, so checking one tab unchecks the
        // other without a button group.
        b->setAutoExclusive(true);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
        tabs->addWidget(b);
    }
    // The checked tab and the stack's current page are set separately and must agree at start:
    // both are USA.
    m_btnUSA->setChecked(true);
    tabs->addItem(new QSpacerItem(1011, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    root->addWidget(m_widgetTab);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setMinimumHeight(200);
    m_pageUSA = buildPage(false);
    m_pageEuro = buildPage(true);
    m_stack->addWidget(m_pageUSA);
    m_stack->addWidget(m_pageEuro);
    m_stack->setCurrentWidget(m_pageUSA);
    root->addWidget(m_stack);
}

QWidget *KeyboardWidget::buildPage(bool euro)
{
    // Keeps object names apart between the pages: the stem "Esc" gives "EscBtn" on the USA page
    // and "EscBtn_2" on the Euro page.
    const QString suffix = euro ? QStringLiteral("Btn_2") : QStringLiteral("Btn");
    // Created without a parent; the stacked widget becomes its parent when setupUi() adds the
    // page.
    auto *page = new QWidget;
    page->setObjectName(euro ? QStringLiteral("pageEuro") : QStringLiteral("pageUSA"));
    auto *pageLayout = bare(new QVBoxLayout(page), 0);
    auto *holder = new QWidget(page);
    holder->setObjectName(euro ? QStringLiteral("widget_3") : QStringLiteral("widget_2"));
    pageLayout->addWidget(holder);
    auto *holderLayout = bare(new QHBoxLayout(holder), 0);
    auto *area = new QWidget(holder);
    area->setObjectName(euro ? QStringLiteral("widgetEuro") : QStringLiteral("widgetUSA"));
    holderLayout->addWidget(area);
    auto *areaLayout = bare(new QHBoxLayout(area));
    if (!euro)
        areaLayout->setSpacing(6);

    // Every key of a place on this page, as a button with its label.
    auto keys = [&](Place place) {
        // The buttons are children of the area from the start, but they still have to be put into
        // a layout by the caller. A place without keys on this page gives an empty list.
        QList<QPushButton *> buttons;
        for (const Key &k : kKeys) {
            // The page flag is tested first, then the place for this page. "1D" is therefore
            // skipped on the Euro page and "2A" on the USA page, although both use the stem
            // "Backslash".
            if (!(k.pages & (euro ? Euro : Usa)) || (euro ? k.euroPlace : k.place) != place)
                continue;
            // A null Euro name means that the USA name applies to both pages.
            const QByteArray name = euro && k.euroName ? k.euroName : k.name;
            // The number has to stay alone on the first line, in translations too, since key() and
            // onKeyButtonPressed() cut the label at the line break. A key without a name still
            // gets the break: "3B" becomes "3B" and an empty second line.
            const QByteArray label = QByteArray(k.number) + '\n' + name;
            auto *b = new QPushButton(QCoreApplication::translate("KeyboardWidget", label.constData()), area);
            b->setObjectName(QLatin1String(k.object) + suffix);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // Enter is Wide in the table, at least 90 by 35, but on the Euro page it spans two
            // rows and needs at least 35 by 90.
            b->setMinimumSize(minimumFor(euro && place == EnterTall ? Tall : k.size));
            buttons.append(b);
        }
        return buttons;
    };
    auto row = [&](Place place, const QList<int> &stretches = {}) {
        auto *l = new QHBoxLayout;
        const auto buttons = keys(place);
        // Stretches go to keys by index; keys beyond the end of the list get 0. With {2} only the
        // first key of the row has a stretch factor.
        for (int i = 0; i < buttons.size(); ++i)
            l->addWidget(buttons.at(i), stretches.value(i, 0));
        return l;
    };

    // Main block.
    auto *main = new QVBoxLayout;
    auto *fn = new QHBoxLayout;
    for (QPushButton *b : keys(Esc))
        fn->addWidget(b);
    // A spring before each group separates Esc, F1 to F4, F5 to F8 and F9 to F12.
    for (Place p : {FnA, FnB, FnC}) {
        fn->addItem(hSpacer());
        fn->addLayout(row(p));
    }
    main->addLayout(fn, 1);
    main->addLayout(row(Digits), 1);
    // The tall Enter stands beside two rows, so those rows are stacked first and paired with it.
    // The pair gets stretch 2, the same share as the two separate rows of 1 on the USA page.
    if (euro) {
        auto *pair = new QVBoxLayout;
        pair->addLayout(row(TabRow, {2}), 1);
        pair->addLayout(row(CapsRow, {2}), 1);
        auto *twin = new QHBoxLayout;
        twin->addLayout(pair);
        for (QPushButton *b : keys(EnterTall))
            twin->addWidget(b);
        main->addLayout(twin, 2);
    } else {
        main->addLayout(row(TabRow), 1);
        main->addLayout(row(CapsRow), 1);
    }
    main->addLayout(row(ShiftRow), 1);
    // One factor for each of the eight Bottom keys in table order, with 7 for Space. Adding or
    // reordering a Bottom key means changing this list as well.
    main->addLayout(row(Bottom, {2, 1, 1, 7, 1, 1, 1, 2}), 1);

    // Side block.
    auto *side = new QVBoxLayout;
    auto *top = row(SideTop);
    top->addItem(hSpacer());
    side->addLayout(top, 1);
    auto *bottom = new QHBoxLayout;
    auto *nav = new QVBoxLayout;
    auto *navGrid = new QGridLayout;
    const auto navKeys = keys(Nav);
    // Fills three columns row by row: index 4, "51", lands in row 1, column 1.
    for (int i = 0; i < navKeys.size(); ++i)
        navGrid->addWidget(navKeys.at(i), i / 3, i % 3);
    nav->addLayout(navGrid, 2);
    nav->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // addItem() takes no stretch, so the spacer, item 1 of this column, gets it afterwards.
    // Navigation keys, gap and arrows then share the height 2:1:2.
    nav->setStretch(1, 1);
    auto *arrowGrid = new QGridLayout;
    const auto arrows = keys(Arrows);
    arrowGrid->addItem(hSpacer(), 0, 0);
    // The first Arrows key in the table must be Up: it goes alone into the middle of the top row.
    // Left, Down and Right follow in columns 0 to 2 below it. The list must not be empty here.
    arrowGrid->addWidget(arrows.at(0), 0, 1);
    arrowGrid->addItem(hSpacer(), 0, 2);
    for (int i = 1; i < arrows.size(); ++i)
        arrowGrid->addWidget(arrows.at(i), 1, i - 1);
    nav->addLayout(arrowGrid, 2);
    bottom->addLayout(nav);

    auto *pad = new QVBoxLayout;
    pad->addLayout(row(PadTop), 1);
    auto *mid = new QHBoxLayout;
    auto *grid789 = new QGridLayout;
    const auto pad789 = keys(Pad789);
    for (int i = 0; i < pad789.size(); ++i)
        grid789->addWidget(pad789.at(i), i / 3, i % 3);
    // Three digit columns against one column for plus, so the factors 3 and 1 aim at equal column
    // widths.
    mid->addLayout(grid789, 3);
    for (QPushButton *b : keys(PadPlus))
        mid->addWidget(b, 1);
    pad->addLayout(mid, 2);
    auto *low = new QHBoxLayout;
    auto *grid12 = new QGridLayout;
    const auto pad12 = keys(Pad12);
    for (int i = 0; i < pad12.size(); ++i)
        grid12->addWidget(pad12.at(i), 0, i);
    // Zero goes under 1 and 2: row 1, column 0, one row high and two columns wide.
    for (QPushButton *b : keys(Pad0))
        grid12->addWidget(b, 1, 0, 1, 2);
    // The same four columns as above, split 2:1:1 between the 1-2-0 block, the 3 and point column,
    // and Enter.
    low->addLayout(grid12, 2);
    auto *col3 = new QVBoxLayout;
    for (QPushButton *b : keys(Pad3))
        col3->addWidget(b);
    low->addLayout(col3, 1);
    for (QPushButton *b : keys(PadEnter))
        low->addWidget(b, 1);
    pad->addLayout(low, 2);
    bottom->addLayout(pad);
    side->addLayout(bottom, 5);

    // On the Euro page the main and side blocks share the width 13:7; on the USA page 0 leaves the
    // split to the size hints and policies.
    areaLayout->addLayout(main, euro ? 13 : 0);
    areaLayout->addLayout(side, euro ? 7 : 0);
    return page;
}

void KeyboardWidget::initUi()
{
    m_btnUSA->setText(tr_("#IDS_Keyboard_USA"));
    m_btnEuro->setText(tr_("#IDS_Keyboard_Euro"));
    const QString family = VXUIHelper::defaultFontFamily();
    m_widgetTab->setStyleSheet(
        QStringLiteral("QPushButton{width:90px; height:22px; font-family:'%1';font-size:14px; border-radius:0px; "
                       "border:1px solid #FFFFFF; background-color:#e8e8e8; color:#000000;}"
                       "QPushButton:hover{border-color:rgba(12, 52, 132, 50);}QPushButton:checked{background-color:rgb(12, 52, 132); color:#ffffff;}")
            .arg(family));
    const QString keys = QStringLiteral("QPushButton{font-family:'%1';font-size:14px; border-radius:0px; border:1px solid #FFFFFF; "
                                        "background-color:#e8e8e8;}QPushButton:hover{border-color:#646464;}"
                                        "QPushButton:checked{background-color:rgb(12, 52, 132);}")
                             .arg(family);
    m_pageUSA->setStyleSheet(keys);
    m_pageEuro->setStyleSheet(keys);
    // clicked() comes from a click and not from setChecked(), so the page changes only when a tab
    // is pressed.
    connect(m_btnUSA, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_pageUSA); });
    connect(m_btnEuro, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_pageEuro); });
    // The search is recursive and finds the tabs as well as the keys of both pages, which belong
    // to the stack by now.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setCursor(Qt::PointingHandCursor);
        // Without this a click would move the keyboard focus away from the field being filled.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAttribute(Qt::WA_NoChildEventsForParent);
        // Only keys are filtered; the tabs work through their own clicked() connections.
        if (b != m_btnUSA && b != m_btnEuro)
            b->installEventFilter(this);
    }
}

// Finds a key by position number on one page. The comparison is exact, so letters must be upper
// case, and the result is null when that page lacks the key, as with "2A" on the USA page.
QPushButton *KeyboardWidget::key(bool euro, const QString &number) const
{
    for (QPushButton *b : (euro ? m_pageEuro : m_pageUSA)->findChildren<QPushButton *>()) {
        if (b->text().section(QLatin1Char('\n'), 0, 0) == number)
            return b;
    }
    return nullptr;
}

// Acts on the press, not the release, and for the left button only. The event is passed on
// afterwards, so the button still shows itself pressed.
bool KeyboardWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (auto *b = qobject_cast<QPushButton *>(watched))
            onKeyButtonPressed(b);
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardWidget::onKeyButtonPressed(QPushButton *button)
{
    // Tabs carry no position number and must not produce a code.
    if (button == m_btnUSA || button == m_btnEuro)
        return;
    const QString number = button->text().split(QLatin1Char('\n'), Qt::KeepEmptyParts).value(0);
    for (int i = 0; i < 6; ++i) {
        if (number == QLatin1String(kModifiers[i])) {
            // A modifier is latched rather than held, since a mouse can press one key at a time.
            // Pressing it again changes nothing, and several different ones add up.
            m_latched[i] = true;
            return;
        }
    }
    int modifiers = 0;
    for (int i = 0; i < 6; ++i) {
        if (m_latched[i])
            modifiers |= 1 << i;
        // Latches last for one ordinary key: reading them for this code also clears them.
        m_latched[i] = false;
    }
    // Bits: left Shift 01, right Shift 02, left Alt 04, right Alt 08, left Ctrl 10, right Ctrl 20.
    const QString code = QStringLiteral("%1").arg(modifiers, 2, 16, QLatin1Char('0')).toUpper() + number;
    // Both arguments carry the same four digits, modifier byte first. Left Shift and then A gives
    // "01" and "1F", so "011F"; with right Ctrl latched too it is "211F", and with no modifier
    // "001F".
    emit clicked(code, code);
}
