#pragma once

// The live log of one networked reader: a table of time, level and text with a level filter,
// Clear and Save. While it is open the reader streams its log on the log port ("LOGACT1"); a
// receive thread runs the kit's reader, a parse thread decodes the frames, and a dropped log
// port is opened again by a check thread, after which reception starts anew into the same
// table. Closing ends reception ("LOGACT0") and deletes the dialog.

#include "stlogdata.h"
#include "studio_tools_global.h"
#include "wdialogex.h"

#include <QMap>
#include <QSharedPointer>
#include <QStringList>

class ComboBoxEx;
class ConnStateCheckWorker;
class DeviceLogTableModel;
class LogDataParseWorker;
class QSortFilterProxyModel;
class QTableView;
class QThread;
class VXDeviceLogConnect;

class STUDIO_TOOLS_TEST_EXPORT VXDeviceLogDisplayDlg : public WDialogEx
{
    Q_OBJECT
public:
    static constexpr int MaxRecords = 500000;

    explicit VXDeviceLogDisplayDlg(const QString &deviceId, QWidget *parent = nullptr);
    ~VXDeviceLogDisplayDlg() override;

    // The level numbers the reader offers ("DBGLVL"); levels with a name become filter entries.
    void setLevelOptions(const QStringList &levels);
    QStringList levelOptions() const { return m_levelOptions; }
    QString deviceId() const { return m_deviceId; }
    // Ends reception for good; a second call does nothing.
    void stopReceive();
    bool receiveStopped() const { return m_stopped; }
    // The level names of "#ID_STLIST_DBGLVL" ("0:Error|1:Warning|..."), -1 for all.
    static QMap<int, QString> parseLevelNames(const QString &text);

    const QList<stLogData> &allRecords() const { return m_all; }
    DeviceLogTableModel *tableModel() const { return m_model; }
    QSortFilterProxyModel *proxyModel() const { return m_proxy; }
    QTableView *tableView() const { return m_table; }
    ComboBoxEx *levelBox() const { return m_levelBox; }
    bool isReceiving() const { return m_recvThread != nullptr; }
    bool isWaitingForPort() const { return m_checkThread != nullptr; }

signals:
    void logDataReceivedFinish();

public slots:
    void cleanBtnClicked();
    void saveBtnClicked();
    void onCurrentIndexChanged(const QString &value);
    void onLogDataParsed(QList<stLogData> logDataList);
    void logDataDisconnect();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    void createParsePair();
    void startLogReceive();
    void stopReceiveThread();
    void endLogReceive();
    void endCheck();
    void onReconnect();

    QMap<int, QString> m_levelNames;
    const QString m_deviceId;
    QStringList m_levelOptions;
    QList<stLogData> m_all;
    DeviceLogTableModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_table = nullptr;
    ComboBoxEx *m_levelBox = nullptr;
    QSharedPointer<VXDeviceLogConnect> m_conn;
    QThread *m_recvThread = nullptr;
    QThread *m_checkThread = nullptr;
    ConnStateCheckWorker *m_checker = nullptr;
    QThread *m_parseThread = nullptr;
    LogDataParseWorker *m_parser = nullptr;
    QList<QMetaObject::Connection> m_links;
    bool m_stopped = false;
    bool m_acquired = false;
};
