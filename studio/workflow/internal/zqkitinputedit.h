#pragma once
#include "studio_workflow_global.h"

// A tool input's binding editor: a read-only line edit with a menu button of entries (earlier
// nodes' outputs, the camera image, "NULL", the custom literal). The chosen entry's id and
// type ride on the line edit as the properties "EditId" and "EditType"; only the custom
// entry makes the line edit editable. The condition editor uses it for its operands.

#include "zqkitinputitem.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QMenu;
class ZqKitInputButton;

class STUDIO_WORKFLOW_TEST_EXPORT ZqKitInputEdit : public QWidget
{
    Q_OBJECT
public:
    explicit ZqKitInputEdit(QWidget *parent = nullptr);

    // Hides the menu button for a mode of exactly "NULL" or exactly "FIXED".
    void setMode(const QString &mode);
    // Adds the entries after those there (the caller keeps and frees them); enables the button.
    void addItems(const QList<ZqKitInputItem *> &items);
    // The built-in entries the mode names: "NULL", then the custom entry ("FIXED").
    void addModeItems(const QString &mode);
    void clear();
    // The chosen id (untouched without one) and the shown text; true when either is set.
    bool selection(QString &id, QString &text) const;
    // Shows the entry with that id (its current menu text) or, for an empty id, the text as a
    // literal; false and nothing shown when no entry has the id.
    bool setSelection(const QString &id, const QString &text);

    QLineEdit *lineEdit() const { return m_edit; }
    ZqKitInputButton *button() const { return m_button; }
    // The entry action with that id at any depth of the menu, or with the dotted id a choice
    // in a submenu gives ("node.output"); null for none.
    QAction *findAction(const QString &id) const;

    static bool addMenuItem(QMenu *root, QMenu *menu, const ZqKitInputItem *item);

signals:
    void selectChanged(const QString &id, const QString &text, const QString &type);
    void textChanged(const QString &text);
    void editingFinished();

public slots:
    void onMenuTriggered(const QString &id, const QString &text, const QString &type);

private:
    void initUi();
    void addToMenu(const QList<ZqKitInputItem *> &items);
    void showSource(const QString &text);

    QLineEdit *m_edit = nullptr;
    ZqKitInputButton *m_button = nullptr;
};
