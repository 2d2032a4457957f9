// Where the tools' file dialogs start: the user's documents folder the first time, then the
// folder last used for that kind of file (each kind its own), as the user sees it through the
// buttons of the firmware, sync, live-log and setting-code dialogs.
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "barcodeprogramming.h"
#include "firmwaretest.h"
#include "firmwareupgradewidget.h"
#include "toolfolders.h"
#include "toolstest.h"
#include "vxdevicelogdisplaydlg.h"
#include "vxsettings.h"
#include "vxsyncwidget.h"
#include "vxtestregistry.h"
#include "vxuihelper.h"

class TstFileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { vxtest::useFastSettings(m_dir); }
    void cleanup() { VXUIHelper::setDialogHook({}); }

    void startFolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("firmware package") << "firmware";
        QTest::newRow("sync file") << "sync";
        QTest::newRow("saved live log") << "log";
        QTest::newRow("setting-code sheet") << "sheet";
    }
    void startFolders()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        // A fresh account: the documents folder exists, nothing is remembered.
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        for (const char *group : { "firmware_update", "output_export", "logSave", "settingCodes" })
            VXSettings::instance()->remove(QLatin1String(group), QStringLiteral("dir"));

        QTemporaryDir chosenDir;
        QStringList proposed;
        VXUIHelper::setDialogHook([&](const QString &, const QString &start) {
            proposed << start;
            return QStringList { chosenDir.filePath("picked.out") };
        });
        QFile(chosenDir.filePath("picked.out")).open(QIODevice::WriteOnly);
        auto open = [&kind] {
            if (kind == "firmware") {
                FirmwareUpgradeWidget dlg(nullptr, false);
                dlg.findChild<QPushButton *>("btn_file")->click();
            } else if (kind == "sync") {
                VXSyncWidget w;
                w.onPathClicked();
            } else if (kind == "log") {
                VXDeviceLogDisplayDlg dlg(QStringLiteral("no-device"));
                dlg.setAttribute(Qt::WA_DeleteOnClose, false);
                dlg.saveBtnClicked();
            } else {
                BarcodeProgramming dlg;
                dlg.OnBtnClickPdf();
            }
        };
        open();
        open();
        QCOMPARE(proposed.size(), 2);
        QCOMPARE(QDir(proposed[0]).canonicalPath(), QDir(docs).canonicalPath());
        QCOMPARE(QDir(proposed[1]).canonicalPath(), QDir(chosenDir.path()).canonicalPath());
        // A remembered folder that is gone counts no longer.
        const QString gone = chosenDir.path();
        chosenDir.remove();
        proposed.clear();
        VXUIHelper::setDialogHook([&](const QString &, const QString &start) {
            proposed << start;
            return QStringList();
        });
        open();
        QCOMPARE(proposed.size(), 1);
        QVERIFY2(proposed[0] != gone, qPrintable(proposed[0]));
        QCOMPARE(QDir(proposed[0]).canonicalPath(), QDir(docs).canonicalPath());
        qputenv("HOME", realHome);
    }
};

TOOLS_TEST_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"
