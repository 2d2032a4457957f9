#pragma once

// The two questions of the save sequence: the list of changed commands (also the change
// history of the tools bar, with an undo button per row) and the short question without list.

#include "studio_readerpages_global.h"
#include "wdialogex.h"

#include <QPointer>

class QPushButton;
class QTableWidget;
class VXDeviceCommand;

class STUDIO_READERPAGES_TEST_EXPORT ChangedCmdsListDlg : public WDialogEx
{
    Q_OBJECT
public:
    // Results: 0 cancel, 1 save (in history mode: the setting-code button, offered with
    // settingCodes for a non-empty history), 2 do not save.
    ChangedCmdsListDlg(QPointer<VXDeviceCommand> command, bool historyMode, QWidget *parent = nullptr,
                       bool settingCodes = true);
    ~ChangedCmdsListDlg() override;

    QTableWidget *table() const { return m_table; }
    bool isHistoryMode() const { return m_historyMode; }
    // Shown for values of password items, in place of the value.
    static QString maskedText() { return QStringLiteral("******"); }
    // The table's columns: name, old value, new value; in history mode then time and undo.
    static constexpr int oldColumn() { return 1; }
    static constexpr int newColumn() { return 2; }
    static constexpr int timeColumn() { return 3; }
    static constexpr int undoColumn() { return 4; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void addUndoButton(int row, const QString &cmd);
    // Rows as tall as their wrapped values (a list of data formats runs over several lines).
    void fitRowHeights();

    QTableWidget *m_table = nullptr;
    bool m_historyMode = false;
    QPointer<VXDeviceCommand> m_command;
};

class STUDIO_READERPAGES_TEST_EXPORT SaveChangedCmdsTipDlg : public WDialogEx
{
    Q_OBJECT
public:
    using WDialogEx::WDialogEx;
    ~SaveChangedCmdsTipDlg() override;
    void initUi();
};
