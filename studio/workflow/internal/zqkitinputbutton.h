#pragma once
#include "studio_workflow_global.h"

// The menu button of a binding edit: opens the entries and reports the one chosen as its
// dotted id and text (enclosing submenus first) and its type.

#include <QToolButton>

class QAction;
class QActionGroup;
class QMenu;
class ZqKitInputMenu;

class STUDIO_WORKFLOW_TEST_EXPORT ZqKitInputButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ZqKitInputButton(QWidget *parent = nullptr);

    ZqKitInputMenu *inputMenu() const { return m_menu; }
    QActionGroup *actionGroup() const { return m_group; }
    // The id and text choosing the action gives: enclosing named submenus' names and titles
    // first, joined with ".".
    static void qualify(const QAction *action, const QMenu *root, QString *id, QString *text);

signals:
    void menuTriggered(const QString &id, const QString &text, const QString &userdata);

public slots:
    void popupMenu();
    void actionTriggered(QAction *action);

private:
    ZqKitInputMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
};
