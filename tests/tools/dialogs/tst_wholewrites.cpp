// What the studio writes from a device is written whole or reported failed: each writer of
// device data on a volume that fills part way (a file-size limit on this process, so a write
// past it fails with EFBIG as on a full disk), with what reaches the disk and what the user is
// told.
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QtTest>

#include "../../common/modalanswers.h"
#include "checkupdatedlg.h"
#include "deviceimagesaver.h"
#include "logtest.h"
#include "toolstest.h"
#include "updatepeer.h"
#include "vxconfig.h"
#include "vxdevicelogconnect.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxdevicelogupdatedlg.h"
#include "vxdevicelogupdatingwidget.h"
#include "vxdevicecontext.h"
#include "vxsettings.h"
#include "vxsyncdlg.h"
#include "vxsyncwidget.h"
#include "vxtestregistry.h"
#include "vxuihelper.h"
#include "vxupdater.h"
#include "wmessagebox.h"

#include <csignal>
#include <sys/resource.h>

using toolstest::text;

namespace {

// Files of this process end at `bytes`: a write beyond fails (SIGXFSZ ignored) as on a full
// volume. Peers started before keep their own limits.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    rlimit old {};
    bool ok = false;
};

QStringList filesIn(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

QString boxText(QWidget *d)
{
    auto *box = qobject_cast<WMessageBox *>(d);
    return box ? QTextDocumentFragment::fromHtml(box->messageLabel()->text()).toPlainText() : QString();
}

enum class Writer { LogDownload, LiveLogSave, UpdateDownload, DeviceImage, SyncRecords };

} // namespace

Q_DECLARE_METATYPE(Writer)

class TstWholeWrites : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        VXUIHelper::setDialogHook(nullptr);
        VXDeviceLogConnectManager::instance()->clear();
    }

    void cutShortIsReported_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("batch log download") << Writer::LogDownload;
        QTest::newRow("saved live log") << Writer::LiveLogSave;
        QTest::newRow("update download") << Writer::UpdateDownload;
        QTest::newRow("image from a device") << Writer::DeviceImage;
        QTest::newRow("sync records file") << Writer::SyncRecords;
    }

    // The file the writer names in its failure is the one cut short; nothing is shown as
    // complete: no green tick, no ready package, no image name handed on, no old file
    // replaced by half a new one.
    void cutShortIsReported()
    {
        QFETCH(Writer, writer);
        constexpr rlim_t limit = 204800;
        QTemporaryDir dir;
        const QString prefix = text("#IDS_File_Write_Fail").section("%1", 0, 0);

        switch (writer) {
        case Writer::LogDownload: {
            // 600,123 bytes from the reader into one file that ends at 204,800.
            DeviceFixture device;
            QVERIFY(logtest::startReader(device));
            device.fake().query("logqry-size 600123 5", "LOGQRY");
            VXSettings::instance()->setValue("dir", dir.path(), "logUpdate");
            auto *dlg = new VXDeviceLogUpdateDlg;
            QPointer<VXDeviceLogUpdateDlg> guard(dlg);
            VXDeviceLogUpdatingWidget *row = nullptr;
            for (VXDeviceLogUpdatingWidget *r : dlg->rows())
                if (r->objectName() == device.deviceId())
                    row = r;
            QVERIFY(row);
            row->checkBox()->setChecked(true);
            {
                FileSizeLimit cap(limit);
                QVERIFY(cap.ok);
                dlg->findChild<QPushButton *>("btnStart")->click();
                QTRY_VERIFY_WITH_TIMEOUT(!dlg->isRunning(), 30000);
            }
            const QStringList files = filesIn(dir.path());
            QCOMPARE(files.size(), 1);
            QCOMPARE(QFileInfo(files.first()).size(), qint64(limit));
            QCOMPARE(row->result(), 0);
            const QString said = QTextDocumentFragment::fromHtml(row->resultLabel()->text()).toPlainText().trimmed();
            QVERIFY2(said.contains(text("#IDS_Log_Write_Fail").section("%1", 0, 0)), qPrintable(said));
            QVERIFY2(said.contains(QDir::toNativeSeparators(files.first())), qPrintable(said));
            QVERIFY(!said.contains(text("#IDS_Log_Update_Succ")));
            QVERIFY(dlg->close());
            QTRY_VERIFY(guard.isNull());
            break;
        }
        case Writer::LiveLogSave: {
            // An earlier save stays as it was; the new one is not put in its place.
            const QString path = dir.filePath("live.txt");
            QVERIFY(VXUIHelper::writeFileAtomically(path, "earlier save\n"));
            auto *dlg = new VXDeviceLogDisplayDlg("none");
            QPointer<VXDeviceLogDisplayDlg> guard(dlg);
            QList<stLogData> lines;
            for (int i = 0; i < 10000; ++i)
                lines.append({ QString("t%1").arg(i), 2, QString("line %1 of the reader's log, long enough").arg(i) });
            dlg->onLogDataParsed(lines);
            VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
                return kind == "savefile" ? QStringList { path } : QStringList();
            });
            QString told;
            ModalAnswers answers({ [&](QWidget *d) { told = boxText(d); d->close(); } });
            {
                FileSizeLimit cap(limit);
                QVERIFY(cap.ok);
                dlg->findChild<QPushButton *>("btnSave")->click();
            }
            QVERIFY2(told.startsWith(prefix) && told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("earlier save\n"));
            QCOMPARE(filesIn(dir.path()), QStringList { path });
            dlg->close();
            QTRY_VERIFY(guard.isNull());
            break;
        }
        case Writer::UpdateDownload: {
            // A package of some 300 KB that does not compress.
            QByteArray noise(200000, Qt::Uninitialized);
            for (char &c : noise)
                c = char(QRandomGenerator::global()->bounded(256));
            UpdatePeer peer;
            QVERIFY(peer.start({ { "reply", QJsonObject {} }, { "files", QJsonObject { { "Quorbix/big.bin", QString::fromLatin1(noise.toHex()) } } } }));
            VXSettings::instance()->setValue("server", peer.host, "update");
            VXConfig::setAppDirOverride(dir.path());
            CheckUpdateDlg dlg;
            const QString folder = dlg.updater()->downloadFolder();
            const QStringList before = filesIn(folder);
            {
                FileSizeLimit cap(limit);
                QVERIFY(cap.ok);
                dlg.show();
                QTRY_VERIFY_WITH_TIMEOUT(dlg.statusLabel()->text().startsWith(prefix), 20000);
            }
            const QString said = dlg.statusLabel()->text();
            QVERIFY2(said.contains(QDir::toNativeSeparators(folder)), qPrintable(said));
            QVERIFY(!dlg.handOverButton()->isVisible());
            QVERIFY(!dlg.updater()->downloadedPackage().exists());
            // Neither the package nor the part written is left.
            QCOMPARE(filesIn(folder), before);
            break;
        }
        case Writer::SyncRecords: {
            // The records' file already near the limit: the fetch's lines do not all fit.
            QStringList records;
            for (int i = 0; i < 60; ++i)
                records << QString("2024/01/31,23:59:%1,CODE-%2-with-some-length").arg(i % 60, 2, 10, QChar('0')).arg(i);
            const QString stored = dir.filePath("records.txt");
            QVERIFY(toolstest::writeFile(stored, records.join("\n").toUtf8() + "\n"));
            const QString table = toolstest::syncReaderTable(dir.path(), FakeReaderProcess::sampleTable());
            QVERIFY(!table.isEmpty());
            DeviceFixture device;
            device.setStartConsumer(true);
            device.setFakeArgs({ "--store-records", stored, "--store-batch", "20", "100" });
            QVERIFY(device.start(DeviceFixture::Tcp, table));
            VXDeviceContext context { VXDeviceContext::Editor::Barcode };
            context.setConnector(device.connector());
            const QString out = dir.filePath("fetch.txt");
            QVERIFY(toolstest::writeFile(out, QByteArray(int(limit) - 1000, '-')));
            VXSettings *settings = VXSettings::instance();
            settings->setValue("FilePath", out, "NSync");
            settings->setValue("IsSaveToFile", 1, "NSync");
            settings->setValue("quietMs", 300, "NSync");
            VXSyncDlg dlg(&context);
            dlg.show();
            VXSyncWidget *w = dlg.widget();
            QString told;
            ModalAnswers answers({ [&](QWidget *d) { told = boxText(d); d->close(); } });
            {
                FileSizeLimit cap(limit);
                QVERIFY(cap.ok);
                QTest::mouseClick(toolstest::child<QPushButton>(&dlg, "pushButton_getData"), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!w->isFetching(), 15000);
                QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 5000);
            }
            QVERIFY2(told.startsWith(prefix) && told.contains(QDir::toNativeSeparators(out)), qPrintable(told));
            // The records are on the page all the same.
            QCOMPARE(w->dataItems().size(), records.size());
            QCOMPARE(QFileInfo(out).size(), qint64(limit));
            settings->remove("NSync", "FilePath");
            settings->remove("NSync", "IsSaveToFile");
            context.setConnector(nullptr);
            dlg.close();
            break;
        }
        case Writer::DeviceImage: {
            QByteArray image(300000, 'x');
            QString name;
            {
                FileSizeLimit cap(limit);
                QVERIFY(cap.ok);
                name = SaveImageTask::writeImage(dir.path(), image, "bmp", "frame", QString(), QString());
            }
            QCOMPARE(name, QString());
            QCOMPARE(filesIn(dir.path()), QStringList());
            // Within the limit the same call writes the whole image.
            image.resize(1000);
            name = SaveImageTask::writeImage(dir.path(), image, "bmp", "frame", QString(), QString());
            QCOMPARE(QFileInfo(name).size(), qint64(1000));
            break;
        }
        }
    }
};

TOOLS_TEST_MAIN(TstWholeWrites)
#include "tst_wholewrites.moc"
