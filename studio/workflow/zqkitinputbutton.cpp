/*
 * A tool button that opens its own menu on a click and reports the chosen entry with its full
 * path. The menu is filled from outside; entries report their choice through the shared action
 * group, which leads to actionTriggered() and on to menuTriggered().
 */
#include "zqkitinputbutton.h"

#include "workflowlogging.h"
#include "zqkitinputmenu.h"

#include <QActionGroup>

namespace {
bool hasVisibleAction(const QMenu *menu)
{
    // A submenu counts through its own action, even if it has no entries.
    for (const QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            return true;
    return false;
}
} // namespace

ZqKitInputButton::ZqKitInputButton(QWidget *parent) : QToolButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_menu = new ZqKitInputMenu(this);
    // One exclusive group serves the menu and its submenus, so at most one entry in the whole tree
    // is checked. An action left out of the group would never reach actionTriggered().
    m_group = new QActionGroup(m_menu);
    m_group->setExclusive(true);
    connect(m_group, &QActionGroup::triggered, this, &ZqKitInputButton::actionTriggered);
    connect(this, &QToolButton::clicked, this, &ZqKitInputButton::popupMenu);
}

void ZqKitInputButton::popupMenu()
{
    // Avoids opening an empty popup.
    if (!hasVisibleAction(m_menu))
        return;
    m_menu->exec(mapToGlobal(rect().topRight()));
}

// Builds the dotted id and text from the inside out: entry "3" in submenu "2" becomes "2.3", and
// an entry directly in the root keeps its plain name. This relies on each action and submenu
// having its enclosing menu as parent.
void ZqKitInputButton::qualify(const QAction *action, const QMenu *root, QString *id, QString *text)
{
    *id = action->objectName();
    *text = action->text();
    // Submenus hang below their own action; the widget chain leads out to the root menu.
    for (QWidget *w = action->parentWidget(); w && w != root; w = w->parentWidget()) {
        const auto *menu = qobject_cast<const QMenu *>(w);
        if (!menu)
            break;
        // A submenu without a name adds nothing to either path; findByPath() in the input edit
        // relies on the same rule.
        if (!menu->objectName().isEmpty()) {
            *id = menu->objectName() + QLatin1Char('.') + *id;
            *text = menu->title() + QLatin1Char('.') + *text;
        }
    }
}

void ZqKitInputButton::actionTriggered(QAction *action)
{
    if (!action)
        return;
    QString id, text;
    qualify(action, m_menu, &id, &text);
    const QVariant typeProperty = action->property("TYPE");
    const QString type = typeProperty.isValid() ? typeProperty.toString() : QString();
    qCDebug(lcWorkflow) << "ZqKitInputButton::actionTriggered" << id << text << type;
    emit menuTriggered(id, text, type);
}
