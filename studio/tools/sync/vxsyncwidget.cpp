#include "vxsyncwidget.h"

#include "toolfolders.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxtr.h"

#include "comboboxex.h"
#include "toolslogging.h"
#include "vxfilewrite.h"
#include "vxdatastreamframe.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxuihelper.h"
#include "vxxls.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

#include <chrono>

namespace {
using VXText::tr_;
const QString kGroup = QStringLiteral("NSync");
const QString kExportGroup = QStringLiteral("output_export");
const QStringList kColumns{QStringLiteral("Data"), QStringLiteral("SN"), QStringLiteral("Time")};

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QVariant setting(const char *key, const QVariant &dflt)
{
    return VXSettings::instance()->value(QLatin1String(key), kGroup, dflt);
}

void store(const char *key, const QVariant &v) { VXSettings::instance()->setValue(QLatin1String(key), v, kGroup); }

QString startFolder()
{
    return ToolFolders::startFolder(kExportGroup, QStringLiteral("dir"));
}

void rememberFolder(const QString &file)
{
    ToolFolders::remember(kExportGroup, QStringLiteral("dir"), file);
}
} // namespace

struct VXSyncWidget::Form
{
    QRadioButton *us = nullptr, *eu = nullptr, *cn = nullptr;
    QDateTimeEdit *time = nullptr;
    QPushButton *getTime = nullptr, *setTime = nullptr, *path = nullptr, *deleteData = nullptr, *getData = nullptr,
                *exportButton = nullptr;
    QCheckBox *saveToFile = nullptr, *sn = nullptr, *stamp = nullptr;
    QLineEdit *autoName = nullptr;
    ComboBoxEx *separator = nullptr, *fileType = nullptr, *lineFormat = nullptr;
    QCheckBox *titleCheck[3] = {};
    ComboBoxEx *titleCombo[3] = {};
    QPlainTextEdit *text = nullptr;
    QGroupBox *timeGroup = nullptr, *dataGroup = nullptr, *exportGroup = nullptr;
    QLabel *labels[6] = {};
    QLabel *titleLabels[3] = {};
};

VXSyncWidget::VXSyncWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
    , m_fetchMark(std::make_shared<std::atomic<qint64>>(-1))
{
    setObjectName(QStringLiteral("VXSyncWidget"));
    buildForm();
    init();
}

VXSyncWidget::~VXSyncWidget()
{
    saveSettings();
    delete m_form;
}

void VXSyncWidget::buildForm()
{
    Form &f = *m_form;
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto *lay = new QVBoxLayout(this);

    f.timeGroup = named(new QGroupBox(this), "groupBox_settingsTime");
    auto *tg = new QHBoxLayout(f.timeGroup);
    auto *radios = new QVBoxLayout;
    f.us = named(new QRadioButton(QStringLiteral("US:MM/DD/YYYY,HH:MM:SS"), f.timeGroup), "radioButton_US");
    f.eu = named(new QRadioButton(QStringLiteral("EU:DD/MM/YYYY,HH:MM:SS"), f.timeGroup), "radioButton_EU");
    f.cn = named(new QRadioButton(QStringLiteral("CN:YYYY/MM/DD,HH:MM:SS"), f.timeGroup), "radioButton_CN");
    radios->addWidget(f.us);
    radios->addWidget(f.eu);
    radios->addWidget(f.cn);
    tg->addLayout(radios);
    tg->addStretch(1);
    auto *clock = new QVBoxLayout;
    f.time = named(new QDateTimeEdit(f.timeGroup), "dateTimeEdit_time");
    clock->addWidget(f.time);
    auto *clockButtons = new QHBoxLayout;
    f.getTime = named(new QPushButton(f.timeGroup), "pushButton_getTime");
    f.setTime = named(new QPushButton(f.timeGroup), "pushButton_setTime");
    for (QPushButton *b : {f.getTime, f.setTime})
        b->setMinimumSize(100, 30);
    clockButtons->addWidget(f.getTime);
    clockButtons->addStretch(1);
    clockButtons->addWidget(f.setTime);
    clock->addLayout(clockButtons);
    tg->addLayout(clock);
    lay->addWidget(f.timeGroup);

    f.dataGroup = named(new QGroupBox(this), "groupBox_data");
    f.dataGroup->setMinimumHeight(200);
    auto *dg = new QVBoxLayout(f.dataGroup);
    auto *grid = new QGridLayout;
    f.saveToFile = named(new QCheckBox(f.dataGroup), "checkBox_saveToFile");
    f.autoName = named(new QLineEdit(f.dataGroup), "lineEdit_autoName");
    f.path = named(new QPushButton(QStringLiteral("..."), f.dataGroup), "pushButton_path");
    f.path->setFixedWidth(30);
    grid->addWidget(f.saveToFile, 0, 0);
    grid->addWidget(f.autoName, 0, 1);
    grid->addWidget(f.path, 0, 2);
    const char *labelNames[] = {"label_separator", "label_fileType", "label_lineFormat", "label_sn", "label_time"};
    for (int i = 0; i < 5; ++i)
        f.labels[i] = named(new QLabel(f.dataGroup), labelNames[i]);
    f.separator = named(new ComboBoxEx(f.dataGroup), "comboBox_separator");
    f.fileType = named(new ComboBoxEx(f.dataGroup), "comboBox_fileType");
    f.lineFormat = named(new ComboBoxEx(f.dataGroup), "comboBox_lineFormat");
    f.sn = named(new QCheckBox(f.dataGroup), "checkBox_sn");
    f.stamp = named(new QCheckBox(f.dataGroup), "checkBox_time");
    QWidget *fields[] = {f.separator, f.fileType, f.lineFormat, f.sn, f.stamp};
    for (int i = 0; i < 5; ++i) {
        if (auto *c = qobject_cast<QComboBox *>(fields[i]))
            c->setMinimumWidth(100);
        grid->addWidget(f.labels[i], i + 1, 0);
        grid->addWidget(fields[i], i + 1, 1, 1, 2);
    }
    dg->addLayout(grid);
    auto *dataButtons = new QHBoxLayout;
    dataButtons->addStretch(1);
    f.deleteData = named(new QPushButton(f.dataGroup), "pushButton_deleteData");
    f.getData = named(new QPushButton(f.dataGroup), "pushButton_getData");
    for (QPushButton *b : {f.deleteData, f.getData}) {
        b->setMinimumSize(140, 30);
        dataButtons->addWidget(b);
    }
    dg->addLayout(dataButtons);
    lay->addWidget(f.dataGroup);

    f.exportGroup = named(new QGroupBox(this), "groupBox_export");
    auto *eg = new QHBoxLayout(f.exportGroup);
    const char *checks[] = {"checkBox_title1", "checkBox_title2", "checkBox_title3"};
    const char *labels[] = {"label_title1", "label_title2", "label_title3"};
    const char *combos[] = {"comboBox_title1", "comboBox_title2", "comboBox_title3"};
    for (int i = 0; i < 3; ++i) {
        f.titleCheck[i] = named(new QCheckBox(f.exportGroup), checks[i]);
        auto *block = new QVBoxLayout;
        f.titleLabels[i] = named(new QLabel(f.exportGroup), labels[i]);
        f.titleCombo[i] = named(new ComboBoxEx(f.exportGroup), combos[i]);
        f.titleCombo[i]->setMinimumWidth(80);
        block->addWidget(f.titleLabels[i]);
        block->addWidget(f.titleCombo[i]);
        eg->addWidget(f.titleCheck[i]);
        eg->addLayout(block);
    }
    eg->addStretch(1);
    f.exportButton = named(new QPushButton(f.exportGroup), "pushButton_export");
    f.exportButton->setMinimumSize(100, 30);
    eg->addWidget(f.exportButton);
    lay->addWidget(f.exportGroup);

    f.text = named(new QPlainTextEdit(this), "plainTextEdit");
    f.text->setMinimumHeight(120);
    lay->addWidget(f.text, 1);
}

void VXSyncWidget::init()
{
    Form &f = *m_form;
    f.timeGroup->setTitle(tr_("#ID_SYNC2"));
    f.getTime->setText(tr_("#ID_SYNC3"));
    f.setTime->setText(tr_("#ID_SYNC4"));
    f.dataGroup->setTitle(tr_("#ID_SYNC5"));
    f.saveToFile->setText(tr_("#ID_SYNC6"));
    const char *labelKeys[] = {"#ID_SYNC7", "#ID_SYNC8", "#ID_SYNC9", "#ID_SYNC10", "#ID_SYNC11"};
    for (int i = 0; i < 5; ++i)
        f.labels[i]->setText(tr_(labelKeys[i]) + QLatin1Char(':'));
    // The check boxes stand without text beside their captions: the caption is their tip.
    f.sn->setToolTip(tr_("#ID_SYNC10"));
    f.stamp->setToolTip(tr_("#ID_SYNC11"));
    f.deleteData->setText(tr_("#ID_SYNC12"));
    f.getData->setText(tr_("#ID_SYNC13"));
    f.exportGroup->setTitle(tr_("#ID_SYNC17"));
    const char *titleKeys[] = {"#ID_SYNC14", "#ID_SYNC15", "#ID_SYNC16"};
    for (int i = 0; i < 3; ++i) {
        f.titleLabels[i]->setText(tr_(titleKeys[i]));
        f.titleCheck[i]->setToolTip(tr_(titleKeys[i]));
        f.titleCombo[i]->addItems(kColumns);
        f.titleCombo[i]->setCurrentIndex(i);
    }
    f.exportButton->setText(tr_("#ID_SYNC17"));
    f.time->setDisplayFormat(QStringLiteral("yyyy/MM/dd,hh:mm:ss"));

    if (QPointer<VXDeviceConnector> c = VXDeviceContext::connectorOf(this)) {
        connect(c.data(), &VXDeviceConnector::batBarcodeReceived, this, &VXSyncWidget::batBarcodeReceived);
        m_deviceCommand = c->command();
        m_serialNumber = c->deviceInfo(QStringLiteral("Serial Number"));
    }
    m_quietMs = std::max(0, setting("quietMs", 5000).toInt());

    f.text->setReadOnly(true);
    f.autoName->setReadOnly(true);
    f.separator->addItems({QStringLiteral(","), QStringLiteral(";"), QStringLiteral("tab")});
    f.fileType->addItems({QStringLiteral("TXT"), QStringLiteral("CSV")});
    f.lineFormat->addItems({QStringLiteral("Windows"), QStringLiteral("Unix")});
    f.fileType->setCurrentIndex(0);
    f.lineFormat->setCurrentIndex(0);

    connect(f.path, &QPushButton::clicked, this, [this] { onPathClicked(); });
    connect(f.cn, &QRadioButton::toggled, this, &VXSyncWidget::onFormatCnToggled);
    connect(f.eu, &QRadioButton::toggled, this, &VXSyncWidget::onFormatEuToggled);
    connect(f.us, &QRadioButton::toggled, this, &VXSyncWidget::onFormatUsToggled);
    connect(f.getTime, &QPushButton::clicked, this, [this] { onGetTimeClicked(); });
    connect(f.setTime, &QPushButton::clicked, this, [this] { onSetTimeClicked(); });
    connect(f.deleteData, &QPushButton::clicked, this, [this] { onDeleteDataClicked(); });
    connect(f.getData, &QPushButton::clicked, this, [this] { onGetDataClicked(); });
    connect(f.exportButton, &QPushButton::clicked, this, [this] { onExportClicked(); });
    connect(f.fileType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &VXSyncWidget::onFileTypeChanged);
    loadSettings();
    // The reader is told the format the dialog shows, as if the user had chosen it: the
    // records it then sends carry the time stamps the user sees selected.
    runCommand(f.us->isChecked() ? QStringLiteral("@WLSTSF2")
                                 : f.eu->isChecked() ? QStringLiteral("@WLSTSF1") : QStringLiteral("@WLSTSF0"),
               false);
}

void VXSyncWidget::loadSettings()
{
    Form &f = *m_form;
    const QString time = setting("Time", QString()).toString();
    const QDateTime saved = QDateTime::fromString(time.left(14), QStringLiteral("yyyyMMddhhmmss"));
    f.time->setDateTime(time.size() >= 14 && saved.isValid() ? saved : QDateTime::currentDateTime());
    {
        // The restored format is sent once, after the whole form is restored (init).
        const QSignalBlocker b1(f.us), b2(f.eu), b3(f.cn);
        const int format = setting("TimeFormat", 2).toInt();
        (format == 0 ? f.us : format == 1 ? f.eu : f.cn)->setChecked(true);
    }
    const int isText = setting("IsText", 0).toInt();
    {
        const QSignalBlocker b(f.fileType);
        f.fileType->setCurrentIndex(isText == 0 || isText == 1 ? isText : 0);
    }
    f.saveToFile->setChecked(setting("IsSaveToFile", 0).toInt() != 0);
    m_filePath = setting("FilePath", QString()).toString();
    f.autoName->setText(m_filePath);
    const int isWindows = setting("IsWindows", 0).toInt();
    f.lineFormat->setCurrentIndex(isWindows == 0 || isWindows == 1 ? isWindows : 0);
    const int sep = f.separator->findText(setting("Sepeartor", QStringLiteral(",")).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    f.separator->setCurrentIndex(sep >= 0 ? sep : 0);
    f.sn->setChecked(setting("IsDisplaySN", 0).toInt() != 0);
    f.stamp->setChecked(setting("IsDisplayDate", 0).toInt() != 0);
}

void VXSyncWidget::saveSettings()
{
    Form &f = *m_form;
    store("TimeFormat", f.us->isChecked() ? 0 : f.eu->isChecked() ? 1 : 2);
    store("Time", f.time->dateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    store("IsText", f.fileType->currentIndex());
    store("IsSaveToFile", f.saveToFile->isChecked() ? 1 : 0);
    store("FilePath", m_filePath);
    store("IsWindows", f.lineFormat->currentIndex());
    store("Sepeartor", f.separator->currentText());
    store("IsDisplaySN", f.sn->isChecked() ? 1 : 0);
    store("IsDisplayDate", f.stamp->isChecked() ? 1 : 0);
}

bool VXSyncWidget::sendSyncCommand(VXDeviceCommandPtr command, const QString &text, QByteArray &value)
{
    if (!command)
        return false;
    TagList tags;
    if (!command->queue().sendCommandParsed(DataProtocolShort, text, tags, nullptr, 60000))
        return false;
    for (const auto &tag : qAsConst(tags)) {
        for (const auto &sub : tag.second) {
            QByteArray out;
            if (VXParseDataStreamResult(sub.data, out, DataProtocolShort) == DataResultAck) {
                value = out;
                return true;
            }
        }
    }
    return false;
}

void VXSyncWidget::runCommand(const QString &text, bool clockRead)
{
    if (!m_deviceCommand)
        return;
    VXNotifier::showWaitting(QString(), QString());
    QPointer<VXSyncWidget> self(this);
    m_deviceCommand->queue().processAsync(
        [text](VXDeviceCommandPtr cmd) {
            VXJobResult result{{QStringLiteral("result"), QByteArray("0")}};
            QByteArray value;
            if (sendSyncCommand(cmd, text, value)) {
                result[QStringLiteral("result")] = "1";
                result[QStringLiteral("data")] = value;
            }
            return result;
        },
        [self, clockRead](VXDeviceCommandPtr, VXJobResult result) {
            if (!self) {
                VXNotifier::closeWaitting();
                return;
            }
            if (clockRead)
                self->onClockRead(result);
            else
                self->onCommandDone(result);
        });
}

void VXSyncWidget::onCommandDone(const VXJobResult &result)
{
    VXNotifier::closeWaitting();
    if (result.value(QStringLiteral("result")) != "1")
        VXNotifier::toast(tr_("#ID_SYNC20"), 3000, 12);
}

void VXSyncWidget::onClockRead(const VXJobResult &result)
{
    VXNotifier::closeWaitting();
    if (!result.contains(QStringLiteral("data")))
        return;
    const QDateTime t = SyncRecords::parseClock(result.value(QStringLiteral("data")));
    if (t.isValid())
        m_form->time->setDateTime(t);
}

void VXSyncWidget::onGetTimeClicked() { runCommand(QStringLiteral("@WLSTMQ"), true); }

void VXSyncWidget::onSetTimeClicked()
{
    runCommand(QStringLiteral("@WLSTMS") + m_form->time->dateTime().toString(QStringLiteral("yyyyMMddHHmmss")), false);
}

void VXSyncWidget::onDeleteDataClicked()
{
    if (!m_deviceCommand)
        return;
    // The records are gone for good: ask first.
    if (WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#ID_SYNC19"), tr_("#IDS_OK|Cancel"), 350, nullptr) != 1)
        return;
    runCommand(QStringLiteral("@WLSCLF"), false);
}

void VXSyncWidget::onFormatUsToggled(bool on)
{
    if (on)
        runCommand(QStringLiteral("@WLSTSF2"), false);
}

void VXSyncWidget::onFormatEuToggled(bool on)
{
    if (on)
        runCommand(QStringLiteral("@WLSTSF1"), false);
}

void VXSyncWidget::onFormatCnToggled(bool on)
{
    if (on)
        runCommand(QStringLiteral("@WLSTSF0"), false);
}

void VXSyncWidget::onPathClicked()
{
    const bool csv = m_form->fileType->currentIndex() != 0;
    const QString suffix = csv ? QStringLiteral("csv") : QStringLiteral("txt");
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_SelectFile"),
                                                          csv ? QStringLiteral("csv (*.csv)") : QStringLiteral("txt (*.txt)"),
                                                          nullptr, startFolder());
    if (chosen.size() != 1)
        return;
    QString path = chosen.first();
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    m_filePath = path;
    m_form->autoName->setText(path);
    rememberFolder(path);
}

void VXSyncWidget::onFileTypeChanged(int index)
{
    if (m_filePath.isEmpty())
        return;
    const QString path = SyncRecords::switchExtension(m_filePath, index);
    if (path != m_filePath) {
        m_filePath = path;
        m_form->autoName->setText(path);
    }
}

void VXSyncWidget::onGetDataClicked()
{
    if (!m_deviceCommand)
        return;
    if (!prepareRecordOutput()) {
        WMessageBox::showMessage(tr_("#IDS_Tips"), tr_("#ID_SYNC18"), tr_("#IDS_MessageBox_OK"), 350, nullptr);
        return;
    }
    startFetch();
}

bool VXSyncWidget::prepareRecordOutput()
{
    Form &f = *m_form;
    if (m_outputFile.isOpen())
        m_outputFile.close();
    if (f.saveToFile->isChecked()) {
        m_outputFile.setFileName(m_filePath);
        if (m_filePath.isEmpty() || !m_outputFile.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    m_outputError.clear();
    f.text->clear();
    m_pendingText.clear();
    m_showSerialNumber = f.sn->isChecked();
    m_showTimeStamp = f.stamp->isChecked();
    m_csv = f.fileType->currentIndex() == 1;
    m_timeStamps.clear();
    m_dataItems.clear();
    m_fieldSeparator = SyncRecords::fieldSeparator(f.separator->currentIndex());
    m_lineEnd = SyncRecords::lineEnd(f.lineFormat->currentIndex());
    return true;
}

void VXSyncWidget::finishRecordOutput()
{
    if (!m_outputFile.isOpen())
        return;
    const QString closed = VXFileWrite::finish(m_outputFile);
    if (m_outputError.isEmpty())
        m_outputError = closed;
    if (m_outputError.isEmpty())
        return;
    // The records are on the page all the same; the file does not hold them all.
    qCWarning(lcTools).noquote() << "sync records not saved:" << m_outputError;
    WMessageBox::showPlainMessage(tr_("#IDS_Tips"), tr_("#IDS_File_Write_Fail").arg(m_outputError),
                                  tr_("#IDS_MessageBox_OK"), 400);
}

void VXSyncWidget::startFetch()
{
    VXNotifier::showWaitting(QString(), QString());
    m_fetchMark->store(steadyMs());
    m_recordSeparator = QString::fromUtf8(
        QByteArray::fromHex(m_deviceCommand->values().getValue(QStringLiteral("TSUSET"))));
    const std::shared_ptr<std::atomic<qint64>> mark = m_fetchMark;
    const int quiet = m_quietMs;
    QPointer<VXSyncWidget> self(this);
    m_deviceCommand->queue().processAsync(
        [mark, quiet](VXDeviceCommandPtr cmd) {
            QByteArray value;
            if (!sendSyncCommand(cmd, QStringLiteral("@WLSBAT*"), value))
                return VXJobResult();
            const QString restore = QStringLiteral("@WLSBAT") + QString::number(SyncRecords::parseBatchMode(value));
            QByteArray ignored;
            if (sendSyncCommand(cmd, QStringLiteral("@WLSBAT2"), ignored)
                && sendSyncCommand(cmd, QStringLiteral("@WLSSBT"), ignored)) {
                // The device pushes its records from now on; every batch moves the mark on.
                // The quiet time starts here, not at the click: the requests before it may
                // take a while on a busy link.
                mark->store(steadyMs());
                const int step = std::max(1, std::min(100, quiet / 10));
                while (steadyMs() - mark->load() <= quiet)
                    QThread::msleep(step);
            }
            sendSyncCommand(cmd, restore, ignored);
            return VXJobResult();
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->onFetchFinished();
            else
                VXNotifier::closeWaitting();
        });
}

void VXSyncWidget::onFetchFinished()
{
    m_fetchMark->store(-1);
    flushPushedText();
    finishRecordOutput();
    VXNotifier::closeWaitting();
}

bool VXSyncWidget::isFetching() const { return m_fetchMark->load() >= 0; }

void VXSyncWidget::batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool)
{
    if (!isFetching())
        return;
    m_fetchMark->store(steadyMs());
    for (const STRUCT_BARCODE_INFO &info : qAsConst(lstBarcodesInfo))
        takePushedText(VXUIHelper::bytesToDecodedText(info.baData, false));
}

void VXSyncWidget::takePushedText(const QString &text)
{
    if (m_recordSeparator.isEmpty()) {
        for (const QString &record : SyncRecords::splitRecords(text, m_recordSeparator))
            addRecord(SyncRecords::splitStamp(record));
        return;
    }
    // A push may end inside a record: what follows the last separator waits for the next
    // push, or for the end of the fetch.
    QStringList pieces = (m_pendingText + text).split(m_recordSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    m_pendingText = pieces.takeLast();
    for (const QString &record : qAsConst(pieces))
        if (!record.isEmpty())
            addRecord(SyncRecords::splitStamp(record));
}

void VXSyncWidget::flushPushedText()
{
    if (!m_pendingText.isEmpty())
        addRecord(SyncRecords::splitStamp(m_pendingText));
    m_pendingText.clear();
}

void VXSyncWidget::addRecord(const SyncRecords::Record &record)
{
    m_timeStamps.append(record.first);
    m_dataItems.append(record.second);
    SyncRecords::LineOptions o;
    o.showSerialNumber = m_showSerialNumber;
    o.showTimeStamp = m_showTimeStamp;
    o.separator = m_fieldSeparator;
    m_form->text->appendPlainText(SyncRecords::buildLine(m_serialNumber, record, o));
    if (m_outputFile.isOpen() && m_outputError.isEmpty()) {
        o.csv = m_csv;
        m_outputError = VXFileWrite::write(m_outputFile, (SyncRecords::buildLine(m_serialNumber, record, o) + m_lineEnd).toUtf8());
    }
}

void VXSyncWidget::onExportClicked()
{
    Form &f = *m_form;
    if (!f.titleCheck[0]->isChecked() && !f.titleCheck[1]->isChecked() && !f.titleCheck[2]->isChecked())
        return;
    const QStringList chosen = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_ExportExcel"),
                                                          QStringLiteral("excel (*.xlsx)"), nullptr, startFolder());
    if (chosen.size() != 1)
        return;
    QString path = chosen.first();
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    VXNotifier::showWaitting(tr_("#IDS_FileSaving"), QString());
    const bool ok = exportToExcel(path);
    VXNotifier::closeWaitting();
    VXNotifier::toast(tr_(ok ? "#IDS_ExportExcel_Success" : "#IDS_ExportExcel_Failed"), 3000, 12);
    rememberFolder(path);
}

bool VXSyncWidget::exportToExcel(const QString &path)
{
    Form &f = *m_form;
    QStringList headers;
    QList<int> columns;
    for (int i = 0; i < 3; ++i) {
        if (f.titleCheck[i]->isChecked()) {
            headers << kColumns.value(f.titleCombo[i]->currentIndex());
            columns << f.titleCombo[i]->currentIndex();
        }
    }
    if (headers.isEmpty())
        return false;
    QStringList cells;
    cells.reserve(m_dataItems.size() * columns.size());
    for (int r = 0; r < m_dataItems.size(); ++r) {
        for (int c : qAsConst(columns))
            cells << (c == 0 ? m_dataItems.at(r) : c == 1 ? m_serialNumber : m_timeStamps.value(r));
    }
    return VXXls::exportExcel(path, headers, cells);
}
