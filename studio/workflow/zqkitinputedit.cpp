/*
 * A field for binding a tool input either to a source picked from a menu or to a typed value. The
 * current id and type are kept as dynamic properties on the line edit, beside its text. A menu
 * choice arrives in onMenuTriggered(), which updates the field and emits selectChanged() and
 * editingFinished(); setSelection() restores a stored choice without those two signals. Entries
 * are appended to what is there, so clear() comes before a refill.
 */
#include "zqkitinputedit.h"

#include "vxiconhelper.h"
#include "vxtr.h"
#include "workflowlogging.h"
#include "zqkitinputbutton.h"
#include "zqkitinputmenu.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLineEdit>

using VXText::tr_;

namespace {
// Property names on the line edit; selection() reads the id back from there.
const char *kEditId = "EditId";
const char *kEditType = "EditType";
// The icon font's caret-down glyph.
constexpr int kMenuGlyph = 61761;
} // namespace

ZqKitInputEdit::ZqKitInputEdit(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    initUi();
}

void ZqKitInputEdit::initUi()
{
    setStyleSheet(QStringLiteral(".ZqKitInputEdit{border:1px solid #d9d9d9; border-radius:3px;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_edit->setStyleSheet(QStringLiteral("border:none;"));
    // Typing is possible only after an entry of type "FIXED" has been chosen, and the button stays
    // disabled until entries are added.
    m_edit->setEnabled(false);
    m_button = new ZqKitInputButton(this);
    m_button->setFixedSize(28, 28);
    m_button->setStyleSheet(QStringLiteral("border:none;"));
    m_button->setEnabled(false);
    VXIconHelper::setIcon(m_button, kMenuGlyph, 12);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    connect(m_edit, &QLineEdit::textChanged, this, &ZqKitInputEdit::textChanged);
    connect(m_edit, &QLineEdit::editingFinished, this, &ZqKitInputEdit::editingFinished);
    connect(m_button, &ZqKitInputButton::menuTriggered, this, &ZqKitInputEdit::onMenuTriggered);
}

// Compares the whole string, so the button is hidden when "NULL" or "FIXED" is the only mode. A
// combined mode such as "NULL|FIXED" keeps it visible, as there is something to choose.
void ZqKitInputEdit::setMode(const QString &mode)
{
    m_button->setVisible(mode != QLatin1String("NULL") && mode != QLatin1String("FIXED"));
}

// Recursively turns an item into an action, or into a submenu if it has children. The root is
// passed down unchanged because its parent, the input button, supplies the action group for all
// levels. Texts and ids go into the actions and no item pointer is kept, so the caller still owns
// the items and may free them afterwards.
bool ZqKitInputEdit::addMenuItem(QMenu *root, QMenu *menu, const ZqKitInputItem *item)
{
    if (!root || !menu || !item)
        return false;
    auto *button = qobject_cast<ZqKitInputButton *>(root->parent());
    QActionGroup *group = button ? button->actionGroup() : nullptr;
    if (item->children.isEmpty()) {
        auto *action = new QAction(item->text, menu);
        action->setCheckable(true);
        action->setObjectName(item->id);
        action->setProperty("TYPE", item->type);
        menu->addAction(action);
        if (group)
            group->addAction(action);
        return true;
    }
    auto *sub = new QMenu(item->text, menu);
    sub->setObjectName(item->id);
    for (const ZqKitInputItem *child : item->children)
        if (!addMenuItem(root, sub, child)) {
            // One child that fails discards the whole submenu with the entries made so far. It has
            // not been attached to the menu yet, so no half-filled submenu shows up.
            delete sub;
            return false;
        }
    menu->addMenu(sub);
    return true;
}

void ZqKitInputEdit::addToMenu(const QList<ZqKitInputItem *> &items)
{
    QMenu *root = m_button->inputMenu();
    // A failed entry is logged and skipped; the others are still added.
    for (const ZqKitInputItem *item : items)
        if (!addMenuItem(root, root, item))
            qCWarning(lcWorkflow) << "binding entry not added" << (item ? item->id : QString());
}

void ZqKitInputEdit::addItems(const QList<ZqKitInputItem *> &items)
{
    addToMenu(items);
    m_button->setEnabled(true);
}

// Searches within the mode string, so "NULL|FIXED" adds both entries. The custom entry has an
// empty id and is recognised by its type "FIXED".
void ZqKitInputEdit::addModeItems(const QString &mode)
{
    QList<ZqKitInputItem *> items;
    if (mode.contains(QLatin1String("NULL")))
        items.append(new ZqKitInputItem{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), {}});
    if (mode.contains(QLatin1String("FIXED")))
        items.append(new ZqKitInputItem{QString(), tr_("#IDS_Custom"),
                                        QStringLiteral("FIXED"), {}});
    if (items.isEmpty())
        return;
    addToMenu(items);
    m_button->setEnabled(true);
    // The items were allocated here and the menu no longer needs them.
    ZqKitInputItem::deleteAll(items);
}

void ZqKitInputEdit::clear()
{
    m_edit->clear();
    m_edit->setToolTip(QString());
    m_edit->setProperty(kEditType, QString());
    m_edit->setProperty(kEditId, QString());
    m_edit->setEnabled(false);
    m_button->setEnabled(false);
    QMenu *menu = m_button->inputMenu();
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // it.
    for (QAction *a : menu->actions()) {
        menu->removeAction(a);
        if (QMenu *sub = a->menu())
            delete sub; // its actions, and its own menu action, go with it
        else if (a->parent() == menu)
            delete a;
    }
}

// A typed value has an empty id and counts through its text: "5" gives id "" and text "5". The
// result is false only if both end up empty.
bool ZqKitInputEdit::selection(QString &id, QString &text) const
{
    const QVariant editId = m_edit->property(kEditId);
    if (editId.isValid())
        id = editId.toString();
    text = m_edit->text();
    return !id.isEmpty() || !text.isEmpty();
}

namespace {
// An entry of a submenu is chosen as "menu.entry": walk the named submenus along the id.
QAction *findByPath(const QMenu *menu, const QString &id)
{
    // For the id "2.3" the submenu named "2" matches the prefix "2." and is searched for "3". A
    // miss there does not end the search, so a later submenu that also fits is still tried.
    for (QAction *a : menu->actions()) {
        const QMenu *sub = a->menu();
        if (!sub) {
            if (a->objectName() == id)
                return a;
            continue;
        }
        const QString name = sub->objectName();
        // An unnamed submenu adds no part to the path, so it is searched with the id unshortened.
        if (name.isEmpty()) {
            if (QAction *found = findByPath(sub, id))
                return found;
        } else if (id.startsWith(name + QLatin1Char('.'))) {
            if (QAction *found = findByPath(sub, id.mid(name.size() + 1)))
                return found;
        }
    }
    return nullptr;
}
} // namespace

// Tries the plain object name at any depth first, then the dotted path. If several entries share a
// name, the one added to the group first is found.
QAction *ZqKitInputEdit::findAction(const QString &id) const
{
    for (QAction *a : m_button->actionGroup()->actions())
        if (a->objectName() == id)
            return a;
    return findByPath(m_button->inputMenu(), id);
}

// An empty id stands for a literal: the text is shown as given and the result is true. For any
// other id the text passed in is replaced by that of the matching entry, and an id without an
// entry clears both and returns false.
bool ZqKitInputEdit::setSelection(const QString &id, const QString &text)
{
    m_edit->setProperty(kEditId, id);
    showSource(text);
    if (id.isEmpty())
        return true;
    QAction *action = findAction(id);
    if (!action) {
        m_edit->setProperty(kEditId, QString());
        showSource(QString());
        return false;
    }
    // Found by its own name: its own text; by the dotted path a submenu choice gives: the
    // same dotted text that choice showed.
    QString path, shown = action->text();
    // The names differ when the entry was found by its path. Only the dotted text is used from
    // qualify(); the path itself is already known.
    if (action->objectName() != id)
        ZqKitInputButton::qualify(action, m_button->inputMenu(), &path, &shown);
    showSource(shown);
    // setChecked() does not emit triggered, so onMenuTriggered() is not run by restoring a
    // selection.
    action->setChecked(true);
    return true;
}

// A source's name is read from its start ("Camera image (workflow input)" in a narrow field
// would otherwise show its end); the whole name is the tool tip.
void ZqKitInputEdit::showSource(const QString &text)
{
    m_edit->setText(text);
    m_edit->setCursorPosition(0);
    m_edit->setToolTip(text);
}

void ZqKitInputEdit::onMenuTriggered(const QString &id, const QString &text, const QString &type)
{
    // Stored before the text changes, because changing it emits textChanged() and a receiver that
    // calls selection() should get the new id.
    m_edit->setProperty(kEditId, id);
    m_edit->setProperty(kEditType, type);
    if (type == QLatin1String("FIXED")) {
        m_edit->clear();
        m_edit->setToolTip(QString());
        // Enabled before setFocus(), as a disabled widget cannot take the focus. The field starts
        // empty and does not show the entry's own text.
        m_edit->setEnabled(true);
        m_edit->setFocus();
    } else {
        showSource(text);
        m_edit->setEnabled(false);
    }
    // The receiver learns the new source first; editingFinished() then follows as it would after
    // typing, so a menu choice is also taken as a completed edit.
    emit selectChanged(id, text, type);
    emit editingFinished();
}
