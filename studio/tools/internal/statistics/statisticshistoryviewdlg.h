#pragma once

// The statistics log of one reader as a table (time, total, successes, rate, average time);
// deleting a row removes exactly its line from the file, keeping every line written since.

#include "studio_tools_global.h"
#include "wdialogex.h"

class QStandardItemModel;
class QTableView;

class STUDIO_TOOLS_TEST_EXPORT StatisticsHistoryViewDlg : public WDialogEx
{
    Q_OBJECT
public:
    explicit StatisticsHistoryViewDlg(const QString &filePath, QWidget *parent = nullptr);

    QTableView *tableView() const { return m_table; }
    QStandardItemModel *model() const { return m_model; }
    void loadFile();
    // Removes the line of the row from the file as it is now; false when it was not written.
    bool removeLine(int row);

private slots:
    void buttonClickDelete();

private:
    QTableView *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    QStringList m_headers;
    QString m_filePath;
};
