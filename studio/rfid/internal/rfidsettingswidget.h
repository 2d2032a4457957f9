#pragma once

// The RFID reader's one work page: device card and a navigation button per settings page of
// the layout, the tools bar, the tag table with its inventory panel and statistics, and the
// stack of property pages. Inventories run as jobs on the command thread; tag reports from
// the connector's tag stream are merged into the table as they come, running or not.

#include "ipluginwidget.h"
#include "rfidinventoryjob.h"
#include "studio_rfid_global.h"
#include "topicpagestack.h"
#include "vxresultrecords.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

class DeviceCardWidget;
class ListingOptions;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;
class ResultOutputTableViewDelegate;
class ResultOutputTableViewModel;
class RfidPropertyWidget;
class RfidTagTable;
class RfidToolsWidget;
class ToolButtonEx;
class VXDeviceCommand;
class VXDeviceConnector;

class STUDIO_RFID_TEST_EXPORT RFIDSettingsWidget : public IPluginWidget
{
    Q_OBJECT
public:
    explicit RFIDSettingsWidget(QWidget *parent = nullptr);
    ~RFIDSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    bool init(const QString &device_id, const QVariant &param) override;
    bool canLeave() override { return true; }
    bool canClose() override { return canLeave(); }
    bool isBusy() override { return false; }
    bool stopBusy() override { return true; }
    bool enter(const QVariant &) override { return true; }
    bool leave(const QVariant &) override { return true; }
    // Marks the page closing: a running inventory stops the reader and ends.
    bool close(const QVariant &param) override;
    using IPluginWidget::close;
    // Opens the navigation page of a VXPageItem.
    void refreshPages(const QVariant &param) override;

    RfidPropertyWidget *showPage(const QString &name, const QString &pageFile);
    // Column 0 of the first selected row, "" without a selection.
    QString selectedTagKey() const;

    QList<ToolButtonEx *> navButtons() const { return m_topics->buttons(); }
    QStackedWidget *pageStack() const { return m_stack; }
    RfidToolsWidget *toolsBar() const { return m_tools; }
    QTableView *tagView() const { return m_tableView; }
    ResultOutputTableViewModel *tagModel() const { return m_model; }
    QTableWidget *statisticsTable() const { return m_statistics; }
    const RfidTagTable &tagTable() const { return *m_tags; }
    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    QPushButton *stopButton() const { return m_stop; }
    bool inventoryRunning() const { return m_inventoryRunning; }
    RfidInventoryStatePtr inventoryState() const { return m_state; }
    // Writes every tag row to a spreadsheet (the export without its dialog).
    bool exportTo(const QString &path) const;

signals:
    void requestStartTimer();

public slots:
    void OnBtnToolClicked();
    void OnPropertyValueChanged(QString changedId);
    void onBtnClickedClear();
    void onBtnClickedAsyn();
    void onBtnClickedSyn();
    void onBtnClickedExport();
    void slotTagsReceived(QList<STRUCT_TAG_INFO> lstTagsInfo);

private:
    void buildForm();
    QWidget *buildTagView(QWidget *parent);
    void clearPages();
    void accumulateTag(const STRUCT_TAG_INFO &tag, const QString &now);
    void refreshTable();
    void updateStatistics(qint64 seconds);
    void resetRound(bool keepCounts);
    void prepareRun(int durationMs);
    void onInventoryDone(const VXJobResult &result, bool async);
    void onStarted();
    // While an inventory runs the table and counters stay in view, live: only what would
    // send other commands is disabled, and the stop of an endless run is at hand.
    void showRunning(bool running, bool async);
    void buildNavigation();
    RfidPropertyWidget *makePage(const QString &name, const QString &pageFile);
    void onLinkChanged(bool connected);
    void onSettingsReread(bool ok);

    ResultOutputTableViewModel *m_model = nullptr;
    ResultOutputTableViewDelegate *m_delegate = nullptr;
    QPointer<VXDeviceCommand> m_command;
    QPointer<VXDeviceConnector> m_connector;
    QStringList m_headers;
    std::unique_ptr<RfidTagTable> m_tags;
    QTimer m_refreshTimer;
    QElapsedTimer m_elapsedClock;
    RfidInventoryStatePtr m_state;
    // A run ended by a link drop: the reader is told to stop once the link is back.
    bool m_stopOwed = false;
    bool m_inventoryRunning = false;
    QMetaObject::Connection m_tagConnection;

    DeviceCardWidget *m_card = nullptr;
    ListingOptions *m_nav = nullptr;
    RfidToolsWidget *m_tools = nullptr;
    QStackedWidget *m_stack = nullptr;
    std::unique_ptr<TopicPageStack> m_topics;
    QTableView *m_tableView = nullptr;
    QTableWidget *m_statistics = nullptr;
    QSpinBox *m_spinAsyn = nullptr;
    QSpinBox *m_spinSyn = nullptr;
    QPushButton *m_startAsyn = nullptr;
    QPushButton *m_startSyn = nullptr;
    QPushButton *m_stop = nullptr;
    QWidget *m_tableTools = nullptr;
    QList<QMetaObject::Connection> m_linkConnections;
};
