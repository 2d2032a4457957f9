#pragma once

// Fetches the stored logs of several networked readers into a folder: every reader of the log
// registry is a row of a tree ordered by address; the ticked ones are downloaded three at a
// time, each on its own thread, into "<Product Name>_<Serial Number>_<time>_<n>.VXlog" files.

#include "studio_tools_global.h"
#include "wdialogex.h"

#include <QList>
#include <QSharedPointer>

class QItemSelection;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QThread;
class QTreeView;
class VXDeviceLogConnect;
class VXDeviceLogUpdatingWidget;

class STUDIO_TOOLS_EXPORT VXDeviceLogUpdateDlg : public WDialogEx
{
    Q_OBJECT
public:
    static constexpr int BatchSize = 3;

    explicit VXDeviceLogUpdateDlg(QWidget *parent = nullptr);
    ~VXDeviceLogUpdateDlg() override;

    // True when a comes before b by IPv4 address; addresses that do not read as four
    // numbers never come first.
    static bool compareIpAddress(const QString &a, const QString &b);

    QList<VXDeviceLogUpdatingWidget *> rows() const { return m_rows; }
    QStandardItem *allItem() const { return m_allItem; }
    QTreeView *treeView() const { return m_tree; }
    QString downloadFolder() const { return m_folder; }
    bool isRunning() const { return m_running; }

signals:
    // A batch of downloads began, with the rows' device ids (for the window's tests and logs).
    void batchStarted(QStringList deviceIds);

public slots:
    void onSlelectPathBtnClicked();
    void onBeginBtnClicked();
    void onStateChanged(int value);
    void onItemChanged(QStandardItem *item);
    void onTreeSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Download
    {
        QSharedPointer<VXDeviceLogConnect> connect;
        QThread *thread = nullptr;
        VXDeviceLogUpdatingWidget *row = nullptr;
    };

    void initDeviceTree();
    void startNextBatch();
    void finishDevice(int slot);
    void setControlsEnabled(bool enabled);

    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_folderButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QTreeView *m_tree = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<VXDeviceLogUpdatingWidget *> m_rows;
    QList<VXDeviceLogUpdatingWidget *> m_queue;
    QStandardItem *m_allItem = nullptr;
    QString m_folder;
    int m_startedInBatch = 0;
    int m_finished = 0;
    int m_nextIndex = 0;
    int m_finishedInBatch = 0;
    QList<Download> m_downloads;
    QMetaObject::Connection m_itemLink;
    bool m_running = false;
};
