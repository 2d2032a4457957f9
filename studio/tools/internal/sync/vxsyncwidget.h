#pragma once

// The device data sync: the reader's clock and record time-stamp format, and its stored
// records fetched into a view and an optional text or CSV file, deleted, or exported to a
// spreadsheet. Device work runs as jobs on the device's command thread.

#include "studio_tools_global.h"
#include "syncrecords.h"
#include "vxdevicecommandtypes.h"
#include "vxresultrecords.h"

#include <QFile>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

class ComboBoxEx;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class VXDeviceCommand;

class STUDIO_TOOLS_TEST_EXPORT VXSyncWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VXSyncWidget(QWidget *parent = nullptr);
    ~VXSyncWidget() override;

    void loadSettings();
    void saveSettings();
    bool exportToExcel(const QString &path);

    void onPathClicked();
    void onFileTypeChanged(int index);
    void onGetDataClicked();
    void onExportClicked();
    void onGetTimeClicked();
    void onSetTimeClicked();
    void onDeleteDataClicked();
    void onFormatUsToggled(bool on);
    void onFormatEuToggled(bool on);
    void onFormatCnToggled(bool on);

    // Sends one command on the command thread; true with the value of the first acknowledged
    // sub-tag of the answer.
    static bool sendSyncCommand(VXDeviceCommandPtr command, const QString &text, QByteArray &value);

    bool isFetching() const;
    QString filePath() const { return m_filePath; }
    QString serialNumber() const { return m_serialNumber; }
    const QStringList &timeStamps() const { return m_timeStamps; }
    const QStringList &dataItems() const { return m_dataItems; }
    // The quiet time that ends a fetch after the last pushed batch (setting "NSync/quietMs").
    int quietMs() const { return m_quietMs; }

    // The start of a fetch's output: the view cleared, the options taken from the form and the
    // output file opened for appending when saving is on (false when it cannot be).
    bool prepareRecordOutput();
    void finishRecordOutput();
    // Each fetched record: kept, shown and written to the output file.
    void addRecord(const SyncRecords::Record &record);
    // Pushed text as it arrives during a fetch, cut at the record separator; a record the
    // push leaves open is finished by the next push or by flushPushedText.
    void takePushedText(const QString &text);
    void flushPushedText();
    void setRecordSeparator(const QString &separator) { m_recordSeparator = separator; }

protected slots:
    void batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool bHasBQ);

private:
    void buildForm();
    void init();
    void runCommand(const QString &text, bool clockRead);
    void onCommandDone(const VXJobResult &result);
    void onClockRead(const VXJobResult &result);
    void onFetchFinished();
    void startFetch();

    struct Form;
    Form *m_form = nullptr;
    QString m_filePath;
    QString m_fieldSeparator;
    QString m_lineEnd;
    QFile m_outputFile;
    // The first write of the records' file that failed, naming it; told when the fetch ends.
    QString m_outputError;
    VXDeviceCommandPtr m_deviceCommand;
    QString m_recordSeparator;
    QString m_pendingText;
    bool m_showSerialNumber = false;
    bool m_showTimeStamp = false;
    bool m_csv = false;
    // The moment of the fetch start or of its last batch (steady milliseconds), shared with
    // the fetch job; -1 while no fetch runs.
    std::shared_ptr<std::atomic<qint64>> m_fetchMark;
    QStringList m_timeStamps;
    QStringList m_dataItems;
    QString m_serialNumber;
    int m_quietMs = 5000;
};
