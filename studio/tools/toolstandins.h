#pragma once

// The maintenance dialogs and tools the home page and the title bar open. None is there yet:
// each dialog says so, and the update checker reports that there is no newer version.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"
#include "wdialogex.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QListWidget;

class STUDIO_TOOLS_EXPORT ToolNotThereDialog : public WDialogEx
{
    Q_OBJECT
public:
    ToolNotThereDialog(const QString &titleKey, QWidget *parent);
};


class STUDIO_TOOLS_EXPORT SetCodeDialog : public ToolNotThereDialog
{
    Q_OBJECT
public:
    explicit SetCodeDialog(QWidget *parent = nullptr);
};

// Stand-in: the setting-code sheet. It shows the product name and the commands as plain
// lines ("NAME value"); no codes are drawn yet.
class STUDIO_TOOLS_EXPORT BarcodeProgramming : public ToolNotThereDialog
{
    Q_OBJECT
public:
    explicit BarcodeProgramming(QWidget *parent = nullptr);
    QString productName;
    void clearCommands() { m_commands.clear(); }
    void addCommand(const QString &name, const QString &value) { m_commands.append({name, value}); }
    // The lines of the sheet, refreshed in the preview.
    void buildCodeList();
    QStringList codeLines() const { return m_lines; }
    QList<QPair<QString, QString>> commands() const { return m_commands; }

private:
    QList<QPair<QString, QString>> m_commands;
    QStringList m_lines;
    QListWidget *m_preview = nullptr;
};


