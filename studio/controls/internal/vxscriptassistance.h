/*
 * Keeps the panel's script entries as plain pointers in one vector, while a list item refers to
 * its entry by pointer instead of copying it. The lifetime of the entries therefore ties the panel
 * and its items together.
 */
#pragma once

// The panel beside the script editors: the reader's script functions with their help texts
// from the API file of the current language, filtered by a search box.

#include "studio_controls_global.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

struct STUDIO_CONTROLS_TEST_EXPORT ScriptApiEntry
{
    QString name;
    QString simpleName;
    QString description;
};

// Holds a pointer to the entry, so the entry must stay alive as long as entry() may be used.
class STUDIO_CONTROLS_TEST_EXPORT VXAssistanceItem : public QWidget
{
    Q_OBJECT
public:
    VXAssistanceItem(const ScriptApiEntry *entry, int textWidth, QWidget *parent = nullptr);
    const ScriptApiEntry *entry() const { return m_entry; }
    int itemHeight() const { return m_height; }
    static int textHeight(const QLabel *label, const QString &text, int width);

private:
    const ScriptApiEntry *m_entry;
    int m_height = 60;
};

class STUDIO_CONTROLS_TEST_EXPORT VXScriptAssistance : public QWidget
{
    Q_OBJECT
public:
    explicit VXScriptAssistance(QWidget *parent = nullptr);
    ~VXScriptAssistance() override;

    bool setup(const QString &path, const QStringList &names, int width);
    QListWidget *list() const { return m_list; }
    QLineEdit *searchBox() const { return m_search; }
    // Refers to the panel's own vector, so it follows later changes and must not outlive the
    // panel.
    const QVector<ScriptApiEntry *> &entries() const { return m_entries; }

private slots:
    void onSearchTextChanged(const QString &text);

private:
    // The map is passed by non-const reference, so the call may change the caller's copy.
    bool parseApiFile(const QString &path, QMap<QString, bool> &names);
    void clearEntries();

    QListWidget *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    QVector<ScriptApiEntry *> m_entries;
};
