#pragma once

// The command console: one command typed as text or hexadecimal bytes goes to one device,
// and a running log shows requests, answers and what the device pushes on its own. Opened
// with a device's connector, or without one: then it opens a port of its own at its left.

#include "studio_mainwindow_global.h"

#include "comboboxex.h"
#include "lineeditex.h"
#include "wdialogex.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>

class LazyPlainTextEdit;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class VXDeviceConnector;
#include "vxresultrecords.h"

// One log entry: -1 pushed by the device, 1 request, 2 response.
struct STUDIO_MAINWINDOW_TEST_EXPORT CmdLogRecord
{
    int type = 0;
    QByteArray typed; // a request's bytes before framing (empty for command-line lines)
    QByteArray wire;  // the bytes sent or received
};

// How log lines are shown.
struct STUDIO_MAINWINDOW_TEST_EXPORT CmdLineOptions
{
    bool showTags = false;
    bool showHeadTail = false;
    bool hexDisplay = false;
    bool hexInput = false;
};

// The command field's editor: printable keys are inserted by hand so that the hexadecimal
// validator sees whole texts; on losing the focus an odd hexadecimal digit count is padded.
class STUDIO_MAINWINDOW_TEST_EXPORT CmdHexLineEdit : public LineEditEx
{
    Q_OBJECT
public:
    explicit CmdHexLineEdit(QWidget *parent = nullptr);
    void setInputMode(const QString &mode) { m_mode = mode; }
    QString inputMode() const { return m_mode; }
    // "7E 1" -> "7E 01": a "0" before the last digit when the digit count is odd.
    static QString padOddHex(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    QString m_mode = QStringLiteral("0");
};

// The port drop-down of the console's own-port mode: serial ports (their name as data),
// then the kit's USB command channels (empty data). Refilled each time it opens.
class STUDIO_MAINWINDOW_TEST_EXPORT VXComboBoxCOM : public ComboBoxEx
{
    Q_OBJECT
public:
    explicit VXComboBoxCOM(QWidget *parent = nullptr);
    void refreshPorts();
    bool isSerialSelected() const;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

public:
    // Where the entries come from; tests and the studio's own port list plug in here.
    using PortSource = QStringList (*)();
    static void setSerialPortSource(PortSource source);
    static void setChannelSource(PortSource source);
    // The transport's number of a listed serial port: the one the kit gave for its node,
    // else the number after "COM" (0 when none).
    static int portNumber(const QString &name);
    // Serial names ordered by that number; a repeated number keeps only its first port.
    static QStringList orderSerialPorts(const QStringList &names);

signals:
    void signalEnable(bool bEnable);
};

class STUDIO_MAINWINDOW_TEST_EXPORT SendCmdDlg : public WDialogEx
{
    Q_OBJECT
public:
    // Own-port mode: no device until the port panel opens one.
    explicit SendCmdDlg(QWidget *parent = nullptr);
    // Device mode; the dialog deletes itself when closed.
    explicit SendCmdDlg(QPointer<VXDeviceConnector> connector, QWidget *parent = nullptr);
    ~SendCmdDlg() override;

    QSize sizeHint() const override { return QSize(1200, 720); }

    static constexpr int MaxRecords = 51;
    static constexpr int MaxHistory = 11;
    static constexpr int MaxHistoryLine = 4096;
    static constexpr int LearnTimeoutMs = 180000;

    // The log line of one record, as the view shows it.
    static QString recordLine(const CmdLogRecord &record, const CmdLineOptions &options);
    // The bytes with every login value replaced by "***" and every tag command's password
    // (other than zeros) by "********".
    static QByteArray maskCredentials(const QByteArray &bytes);
    static QByteArray maskLogins(const QByteArray &bytes);
    static QByteArray maskTagPasswords(const QByteArray &bytes);
    static bool holdsCredentials(const QString &text);
    static bool holdsTagPassword(const QString &text);
    // Marks a following disconnection as expected when the command restarts the device.
    static void noteSentCommand(const QString &command);

    QStringList history() const { return m_history; }
    const QList<CmdLogRecord> &records() const { return m_records; }
    bool isCliMode() const { return m_cliMode; }
    bool isPortOpen() const { return m_portOpen; }
    bool isUpgrading() const { return m_upgrading; }
    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // The log view, with every record added so far shown in it.
    LazyPlainTextEdit *logView() const;
    ComboBoxEx *commandBox() const { return m_cmdBox; }
    CmdHexLineEdit *commandEdit() const { return m_cmdEdit; }
    QString historyPath() const { return m_historyPath; }
    // Adds one record and its line (oldest record dropped beyond the cap).
    void addRecord(const CmdLogRecord &record);
    void rebuildView();

    // Port panel (own-port mode).
    VXComboBoxCOM *portBox() const { return m_portCombo; }
    QPushButton *openButton() const { return m_btnOpen; }
    QPushButton *firmwareButton() const { return m_btnFirmware; }
    QList<ComboBoxEx *> settingBoxes() const { return m_settingBoxes; }
    // Runs the firmware upgrade dialog; tests plug in their own.
    using UpgradeRunner = void (*)(QPointer<VXDeviceConnector> connector);
    static void setUpgradeRunner(UpgradeRunner runner);

public slots:
    void OnBtnSendClicked();
    void changeInputType(bool hexSend);
    void OnBarcodeReceived(QByteArray data);
    void slotEnable(bool bEnable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onBarcodesReceived(QList<STRUCT_BARCODE_INFO> list, bool hasGrades);
    void onOpenClicked();
    void onConnectChanged(bool connected);
    void onFirmwareClicked();

private:
    void initUi();
    void showPendingLines() const;
    QWidget *buildPortPanel();
    void loadHistoryCmds();
    void saveHistoryCmds();
    void sendCliLine(const QString &text);
    // Up (+1) and Down (-1) in the command field walk the history.
    void recallHistory(int step);
    void setCliMode(bool on);
    void restoreLearnTimeout();
    void clearLog();
    void saveLog();
    void openPort();
    void closePort();
    void dropPortConnector(bool sendExit);
    void setPortControls(bool open);
    CmdLineOptions lineOptions() const;
    static int onSendResult(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                            const QVariant &userData);
    void handleAnswer(bool ok, const QByteArray &reply, const QString &text);

    QString m_historyPath;
    QStringList m_history;
    bool m_packetMode = true;
    bool m_hexSend = false;
    bool m_showTags = false;
    bool m_showHeadTail = false;
    bool m_hexDisplay = false;
    QList<CmdLogRecord> m_records;
    QPointer<VXDeviceConnector> m_connector;
    bool m_ownPort = false;
    bool m_cliMode = false;
    int m_savedTimeout7E01 = 0;
    bool m_scrollPending = false;
    // Lines of records added since the view was last brought up to date.
    mutable QStringList m_pendingLines;

    bool m_portOpen = false;
    bool m_upgrading = false;

    ComboBoxEx *m_cmdBox = nullptr;
    CmdHexLineEdit *m_cmdEdit = nullptr;
    QList<QCheckBox *> m_modeBoxes;
    QCheckBox *m_chkPacket = nullptr;
    QCheckBox *m_chkHexSend = nullptr;
    QCheckBox *m_chkTags = nullptr;
    QCheckBox *m_chkHeadTail = nullptr;
    QCheckBox *m_chkHexDisplay = nullptr;
    QPushButton *m_btnSend = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnSave = nullptr;
    LazyPlainTextEdit *m_log = nullptr;

    QWidget *m_portBox = nullptr;
    VXComboBoxCOM *m_portCombo = nullptr;
    QList<QLabel *> m_settingLabels;
    QList<ComboBoxEx *> m_settingBoxes;
    QPushButton *m_btnOpen = nullptr;
    QPushButton *m_btnFirmware = nullptr;
};
