/*
 * Lets the user pick and order frequencies by moving them between an available and a chosen list.
 * The chosen texts, joined by '|', form m_value, which setValue() loads and updateValue() rebuilds
 * after an edit. The available list is derived: refreshAvailable() fills it with the catalogue
 * entries that are not chosen. The editing methods keep the count within m_min and m_max and
 * signal a change only when the joined text differs.
 */
#include "urfhpwidget.h"

#include "rfidanswers.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using VXText::tr_;

namespace {
// The text of a chosen entry is kept in its data: an unknown one shows with a mark.
constexpr int TextRole = Qt::UserRole + 1;
} // namespace

URFHPWidget::URFHPWidget(const QStringList &catalogue, const QString &limit, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("URFHPWidget"));
    resize(608, 373);
    int lo = 1;
    int hi = 50;
    // When the limit yields no bounds, m_min and m_max keep the values they already have.
    if (RfidAnswers::chosenBounds(limit, lo, hi)) {
        m_min = lo;
        m_max = hi;
    }
    // Lists side by side with the moves between them; the other edits below, two a row, so
    // that the editor fits the page's narrow value column.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    h->setObjectName(QStringLiteral("horizontalLayout"));
    const QString listStyle = QStringLiteral(
        "QListWidget::item:selected{color:#FFFFFF;background:#0c3484;}QListWidget::item:hover{padding:3px;"
        "background:none;color:#0c3484;}");
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("listWidgetFrequency"));
    m_available->setStyleSheet(listStyle);
    m_available->setMinimumWidth(80);
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(QStringLiteral("listWidgetSet"));
    m_chosen->setStyleSheet(listStyle);
    m_chosen->setMinimumWidth(80);
    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widget"));
    auto *v = new QVBoxLayout(middle);
    v->setObjectName(QStringLiteral("verticalLayout"));
    v->setContentsMargins(0, 0, 0, 0);
    auto *below = new QGridLayout;
    below->setContentsMargins(0, 0, 0, 0);
    struct Button
    {
        const char *name;
        const char *text;
        bool translate;
        void (URFHPWidget::*slot)();
    };
    // The two untranslated arrow buttons must come first: they go between the lists, and the grid
    // position of the others is counted from index 2.
    const Button buttons[] = {{"btnAdd", ">>", false, &URFHPWidget::addCurrent},
                              {"btnDel", "<<", false, &URFHPWidget::removeCurrent},
                              {"btnMoveUp", "#IDS_MoveUp", true, &URFHPWidget::moveUp},
                              {"btnMoveDown", "#IDS_MoveDown", true, &URFHPWidget::moveDown},
                              {"btnClearAll", "#IDS_Clear", true, &URFHPWidget::reset},
                              {"btnAddAll", "#ID_URFHP_ADDALL", true, &URFHPWidget::addAll}};
    int index = 0;
    for (const Button &b : buttons) {
        auto *button = new QPushButton(b.translate ? tr_(b.text) : QLatin1String(b.text), b.translate ? this : middle);
        button->setObjectName(QLatin1String(b.name));
        button->setStyleSheet(qssPrimaryButton + QStringLiteral(" QPushButton{padding:0px 8px;}"));
        button->setMinimumHeight(28);
        // Width follows the translated caption, so a long word is not cut off; the 24 pixels leave
        // room for the padding of 8 on both sides.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, b.slot);
        if (b.translate) {
            // btnMoveUp has index 2 and lands in row 0, column 0; btnAddAll has index 5 and lands
            // in row 1, column 1.
            below->addWidget(button, (index - 2) / 2, (index - 2) % 2);
        } else {
            v->addWidget(button);
        }
        ++index;
    }
    v->addStretch(1);
    h->addWidget(m_available, 1);
    h->addWidget(middle);
    h->addWidget(m_chosen, 1);
    outer->addLayout(h, 1);
    outer->addLayout(below);
    connect(m_chosen, &QListWidget::itemSelectionChanged, this, &URFHPWidget::updateButtons);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_chosen->count() <= m_min)
            return;
        // Deleting an item also takes it out of its list widget, so updateValue() no longer sees
        // it.
        delete item;
        updateValue();
        refreshAvailable();
    });
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_chosen->count() >= m_max)
            return;
        m_available->setCurrentItem(item);
        addCurrent();
    });
    // Comes last because it fills both lists and switches the buttons, which must all exist by
    // now.
    setValue(QString());
}

// Looks a button up by the object name set in the constructor. updateButtons() uses the result
// without a null check, so a renamed button must be renamed there as well.
QPushButton *URFHPWidget::button(const QString &name) const { return findChild<QPushButton *>(name); }

// Reads the stored text, not the visible one, so the mark on an unknown entry never gets into the
// value.
QStringList URFHPWidget::chosenTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_chosen->count(); ++i)
        texts << m_chosen->item(i)->data(TextRole).toString();
    return texts;
}

// Loads a value without emitting signal_change. The text is stored as given and the bounds are not
// applied: "a||b" shows two entries, yet m_value keeps both bars until an edit rebuilds it.
void URFHPWidget::setValue(const QString &value)
{
    m_value = value;
    refreshChosen(value.split(QLatin1Char('|'), Qt::SkipEmptyParts));
    refreshAvailable();
    updateButtons();
}

// An entry missing from the catalogue is kept, coloured and marked, so that loading and editing a
// list does not drop it silently.
void URFHPWidget::addChosenItem(const QString &text)
{
    const bool known = m_catalogue.contains(text);
    auto *item = new QListWidgetItem(known ? text : QStringLiteral("%1 (%2)").arg(text, tr_("#ID_URFHP_UNKNOWN")));
    item->setData(TextRole, text);
    if (!known)
        item->setForeground(QColor(0xa0, 0x40, 0x00));
    m_chosen->addItem(item);
}

void URFHPWidget::refreshChosen(const QStringList &texts)
{
    // Clearing and refilling would otherwise fire the selection signal and run updateButtons() on
    // a half-filled list. Callers therefore update the buttons themselves.
    const QSignalBlocker block(m_chosen);
    const int row = m_chosen->currentRow();
    m_chosen->clear();
    for (const QString &t : texts)
        addChosenItem(t);
    // The same row number is selected again if it still exists, otherwise the first row.
    if (row >= 0 && row < m_chosen->count())
        m_chosen->setCurrentRow(row);
    else if (m_chosen->count() > 0)
        m_chosen->setCurrentRow(0);
}

void URFHPWidget::refreshAvailable()
{
    const QSignalBlocker block(m_available);
    const int row = m_available->currentRow();
    m_available->clear();
    const QStringList chosen = chosenTexts();
    // Going through the catalogue puts a removed entry back in its catalogue place, not at the
    // end.
    for (const QString &t : qAsConst(m_catalogue))
        if (!chosen.contains(t))
            m_available->addItem(t);
    if (row >= 0 && row < m_available->count())
        m_available->setCurrentRow(row);
    else if (m_available->count() > 0)
        m_available->setCurrentRow(0);
}

// m_value and the buttons are up to date before the signal goes out, so a listener can read the
// new state at once.
void URFHPWidget::updateValue()
{
    const QString next = chosenTexts().join(QLatin1Char('|'));
    const bool changed = next != m_value;
    m_value = next;
    updateButtons();
    if (changed)
        emit signal_change();
}

void URFHPWidget::updateButtons()
{
    const int n = m_chosen->count();
    const int r = m_chosen->currentRow();
    button(QStringLiteral("btnAdd"))->setEnabled(m_available->currentItem() && n < m_max);
    button(QStringLiteral("btnDel"))->setEnabled(m_chosen->currentItem() && n > m_min);
    button(QStringLiteral("btnClearAll"))->setEnabled(n > m_min);
    button(QStringLiteral("btnAddAll"))->setEnabled(n < m_max && m_available->count() > 0);
    // The current row is -1 when nothing is current. With a single entry, r is 0 and n is 1, so
    // both move buttons are off.
    const bool valid = r >= 0 && r < n;
    button(QStringLiteral("btnMoveUp"))->setEnabled(valid && r > 0);
    button(QStringLiteral("btnMoveDown"))->setEnabled(valid && r < n - 1);
}

void URFHPWidget::addCurrent()
{
    QListWidgetItem *item = m_available->currentItem();
    if (!item || m_chosen->count() >= m_max)
        return;
    // The text is copied first, because the item is gone after the delete. Available items show
    // the plain catalogue text, so no stored text is needed here.
    const QString text = item->text();
    delete item;
    addChosenItem(text);
    updateValue();
}

void URFHPWidget::removeCurrent()
{
    QListWidgetItem *item = m_chosen->currentItem();
    if (!item || m_chosen->count() <= m_min)
        return;
    delete item;
    updateValue();
    refreshAvailable();
    // updateValue() already set the buttons, but before the available list was rebuilt; btnAdd and
    // btnAddAll depend on that list.
    updateButtons();
}

void URFHPWidget::move(int step)
{
    const int r = m_chosen->currentRow();
    const int target = r + step;
    // At row 0 a step of -1 gives target -1, and on the last row a step of 1 gives the count: both
    // leave the list alone.
    if (r < 0 || target < 0 || target >= m_chosen->count())
        return;
    // takeItem() hands the item over without deleting it, and insertItem() gives it back to the
    // list with its stored text and colour.
    QListWidgetItem *item = m_chosen->takeItem(r);
    m_chosen->insertItem(target, item);
    m_chosen->setCurrentRow(target);
    updateValue();
}

void URFHPWidget::moveUp() { move(-1); }

void URFHPWidget::moveDown() { move(1); }

// Does not leave the list empty when a minimum applies: it refills it with the first m_min
// catalogue entries, or fewer if the catalogue is shorter.
void URFHPWidget::reset()
{
    m_chosen->clear();
    for (int i = 0; i < m_min && i < m_catalogue.size(); ++i)
        addChosenItem(m_catalogue.at(i));
    updateValue();
    refreshAvailable();
    updateButtons();
}

// Entries already chosen keep their places and the missing ones follow in catalogue order until
// m_max is reached. With 48 chosen and a maximum of 50, two more are added.
void URFHPWidget::addAll()
{
    const QStringList chosen = chosenTexts();
    for (const QString &t : qAsConst(m_catalogue)) {
        if (chosen.contains(t))
            continue;
        if (m_chosen->count() >= m_max)
            break;
        addChosenItem(t);
    }
    updateValue();
    refreshAvailable();
    updateButtons();
}
