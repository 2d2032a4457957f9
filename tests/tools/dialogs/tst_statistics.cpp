// Statistics mode: the counter texts, the card against the fake reader (counters, the poll's
// pace on the wire, the reset), the statistics log (interval on an injected clock, rotation,
// safe names), the history and its deletion while the card appends, and the screen lock with
// its password, checked in software.ini as another program reads it.
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "devicefixture.h"
#include "lineeditex.h"
#include "modalanswers.h"
#include "qstatisticsimagewidget.h"
#include "statisticsdeviceslst.h"
#include "statisticseditframe.h"
#include "statisticsdeviceitem.h"
#include "statisticsdevicelist.h"
#include "statisticseditwidget.h"
#include "statisticssettingwidget.h"
#include "statisticshistoryviewdlg.h"
#include "statisticspassword.h"
#include "toolstest.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxsettings.h"
#include "vxpixelcontrast.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

using toolstest::text;

namespace {
// The fake reader listed in the kit, its own link let go so that a card can take it.
bool releasedReader(DeviceFixture &device, const QStringList &extra = {})
{
    Q_UNUSED(extra)
    if (!device.connect(DeviceFixture::Tcp))
        return false;
    device.connector()->disconnectDevice(true);
    return DeviceFixture::waitFor([&] { return !device.connector()->isConnected(); });
}

QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Types the password into the validation dialog and presses OK.
ModalAnswers::Answer typePassword(const QString &password)
{
    return [password](QWidget *d) {
        if (auto *edit = d->findChild<LineEditEx *>("editPassword"))
            edit->setText(password);
        // Clicked after the answer returns: a message box it opens gets the next answer.
        if (auto *ok = d->findChild<QPushButton *>("btnOk"))
            QTimer::singleShot(0, ok, &QPushButton::click);
    };
}

QString iniValue(const QString &key)
{
    QProcess p;
    p.start("python3", { "-c",
                         "import configparser,sys\n"
                         "c=configparser.ConfigParser(interpolation=None)\n"
                         "c.read(sys.argv[1], encoding='utf-8')\n"
                         "g,k=sys.argv[2].split('/')\n"
                         "print(c.get(g,k,fallback=''))",
                         VXConfig::instance()->softwareIniPath(), key });
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

class TstStatistics : public QObject
{
    Q_OBJECT

private slots:
    // A closed statistics frame logs out on a later turn of the loop, as it does in the
    // running studio: the loop turns before the program ends.
    void cleanupTestCase() { QTest::qWait(300); }
    void cleanup()
    {
        VXSettings::instance()->setValue("Statistics", QString(), "Pwd");
        VXSettings::instance()->setValue("Statistics", "0", "Lock");
    }

    void counterTexts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("line");
        QTest::newRow("reads") << QByteArray("1250N1200M36000T") << true << "96.00%" << "30.00" << "1250,1200,96.00%,30.00";
        QTest::newRow("one miss in 100000") << QByteArray("100000N99999M0T") << true << "99.99%" << "0.00"
                                            << "100000,99999,99.99%,0.00";
        QTest::newRow("all read") << QByteArray("5N5M10T") << true << "100.00%" << "2.00" << "5,5,100.00%,2.00";
        QTest::newRow("none read") << QByteArray("0N0M0T") << true << "0.00%" << "0.00" << "0,0,0.00%,0.00";
        QTest::newRow("no successes") << QByteArray("7N0M0T") << true << "0.00%" << "0.00" << "7,0,0.00%,0.00";
        QTest::newRow("no T") << QByteArray("1250N1200M") << false << "" << "" << "";
        QTest::newRow("not a number") << QByteArray("xN1M2T") << false << "" << "" << "";
        QTest::newRow("ends at zero") << QByteArray("3N2M8T\0" "9N", 9) << true << "66.67%" << "4.00" << "3,2,66.67%,4.00";
    }
    void counterTexts()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, ok);
        qint64 n = 0, m = 0, t = 0;
        QCOMPARE(StatisticsEditWidget::parseCounters(value, &n, &m, &t), ok);
        if (!ok)
            return;
        QString rate, average, line;
        QStatisticsImageWidget::counterTexts(n, m, t, &rate, &average, &line);
        QTEST(rate, "rate");
        QTEST(average, "average");
        QTEST(line, "line");
    }

    // The counters are painted over the image's lower left corner in translucent green.
    void paintedCard()
    {
        QStatisticsImageWidget view;
        view.resize(400, 300);
        QImage grey(400, 200, QImage::Format_RGB32);
        grey.fill(QColor(60, 60, 60));
        QString line;
        view.setStatistics(1250, 1200, 36000, line);
        view.setImage(QPixmap::fromImage(grey), false);
        QImage shot(view.size(), QImage::Format_RGB32);
        view.render(&shot);
        auto greenIn = [&shot](const QRect &r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    n += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                }
            return n;
        };
        QVERIFY(greenIn(QRect(0, 170, 250, 80)) > 50); // the counter block
        QCOMPARE(greenIn(QRect(250, 60, 140, 80)), 0); // nothing elsewhere
        QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black)); // the letterbox
        view.setConnecting(true);
        view.render(&shot);
        QCOMPARE(greenIn(QRect(0, 0, 400, 300)), 0);
    }

    // The reader's own picture is often light: the counters stay readable on any of them
    // (light text on a dark backing, 4.5:1 at least).
    void countersReadableOnAnyPicture_data()
    {
        QTest::addColumn<QColor>("picture");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("light grey") << QColor(0xd8, 0xd8, 0xd8);
        QTest::newRow("light green") << QColor(0xc0, 0xf0, 0xc0);
        QTest::newRow("dark") << QColor(0x20, 0x20, 0x20);
    }
    void countersReadableOnAnyPicture()
    {
        QFETCH(QColor, picture);
        QStatisticsImageWidget view;
        view.resize(400, 300);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(picture);
        QString line;
        view.setStatistics(1250, 1200, 36000, line);
        view.setImage(QPixmap::fromImage(image), false);
        QImage shot(view.size(), QImage::Format_RGB32);
        view.render(&shot);
        const QRect block = view.countersRect();
        QVERIFY(!block.isEmpty());
        // The backing is the block's most common colour, the text its lightest pixels.
        QHash<QRgb, int> counts;
        double lightest = 0;
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x) {
                ++counts[shot.pixel(x, y)];
                lightest = qMax(lightest, vxtest::luminance(shot.pixel(x, y)));
            }
        QRgb back = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(back))
                back = it.key();
        const double contrast = (lightest + 0.05) / (vxtest::luminance(back) + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    // Cameras, RFID readers and readers behind a base station have no reads to count; the
    // rows go by address numerically, and the choice comes back in device-id order.
    void selection()
    {
        QVERIFY(StatisticsSettingWidget::isEligible({ { "Product Name", "VXS-FR100" } }));
        QVERIFY(!StatisticsSettingWidget::isEligible({ { "ZQI SUPPORT", "1" } }));
        QVERIFY(!StatisticsSettingWidget::isEligible({ { "rfid", "1" } }));
        QVERIFY(!StatisticsSettingWidget::isEligible({ { "Base Ip Address", "10.0.0.1" } }));
        QVERIFY(StatisticsSettingWidget::isEligible({ { "Base Ip Address", "" }, { "ZQI SUPPORT", "0" } }));
        StatisticsDeviceList list;
        list.addDevice("c", { { "Ip Address", "10.0.0.100" } });
        list.addDevice("a", { { "Ip Address", "10.0.0.20" } });
        list.addDevice("b", { { "Ip Address", "10.0.0.3" } });
        list.addDevice("usb", {});
        QStringList order;
        for (QWidget *w : list.rowWidgets())
            order << w->objectName();
        QCOMPARE(order, (QStringList { "usb", "b", "a", "c" }));
        QVERIFY(!list.isAllChecked());
        list.setAllChecked(true);
        QVERIFY(list.isAllChecked());
        StatisticsDevicesLst picked;
        list.getCheckedDevices(picked);
        QStringList ids;
        for (const auto &p : picked)
            ids << p.first;
        QCOMPARE(ids, (QStringList { "a", "b", "c", "usb" }));
        // A click on the row's text ticks it, a second unticks it.
        list.setAllChecked(false);
        list.resize(500, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto *row = qobject_cast<StatisticsDeviceItem *>(list.rowWidgets().at(1));
        QVERIFY(row);
        const QPoint at = row->infoLabel()->mapTo(&list, row->infoLabel()->rect().center());
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(row->checkBox()->isChecked());
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!row->checkBox()->isChecked());
    }

    void logNames()
    {
        const QString folder = VXConfig::instance()->dataSubDir("logStatistics");
        QCOMPARE(StatisticsEditWidget::logPathFor("id", { { "Serial Number", "SN-1" } }), folder + "/SN-1.log");
        QCOMPARE(StatisticsEditWidget::logPathFor("id", { { "Serial Number", "../up" } }), folder + "/.._up.log");
        const QString unnamed = StatisticsEditWidget::logPathFor("127.0.0.9:7", {});
        QVERIFY(unnamed.startsWith(folder + "/device-"));
        QCOMPARE(unnamed, StatisticsEditWidget::logPathFor("127.0.0.9:7", {}));
        QVERIFY(unnamed != StatisticsEditWidget::logPathFor("127.0.0.8:7", {}));
    }

    // A card on the fake reader: its counters as texts, a line in the log at the first
    // reading, no more than one "@DBGCNT" per 500 ms on the wire, a reset sends "@DBGCNC"; the
    // next line waits for the save interval (30 min) on the card's clock; a full log moves to
    // ".log.1".
    void cardOnReader()
    {
        DeviceFixture device;
        QVERIFY(releasedReader(device));
        QVERIFY(device.fake().control("counters 1250 1200 36000"));
        QTemporaryDir dir;
        qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto *card = new StatisticsEditWidget(device.deviceId(), device.connector()->deviceInfoMap());
        card->setLogPath(dir.filePath("card.log"));
        card->setClock([&now] { return now; });
        card->resize(400, 300);
        card->show();
        QTRY_COMPARE_WITH_TIMEOUT(card->currentLine(), QString("1250,1200,96.00%,30.00"), 15000);
        QVERIFY(!card->imageView()->isConnecting());
        QCOMPARE(card->imageView()->valueTexts(), (QStringList { "1250", "1200", "30.00", "96.00%" }));
        QTRY_COMPARE(fileLines(card->logPath()).size(), 1);
        QVERIFY(fileLines(card->logPath()).first().endsWith(",1250,1200,96.00%,30.00"));

        device.clearFrames();
        QTest::qWait(2100);
        QList<qint64> stamps;
        for (const DeviceFrame &f : device.frames()) {
            if (f.commands.contains("DBGCNT"))
                stamps << f.stamp;
        }
        // At most one a 500 ms: five in 2.1 s at the most (a loaded machine may send fewer).
        QVERIFY2(stamps.size() >= 1 && stamps.size() <= 5, qPrintable(QString::number(stamps.size())));
        for (int i = 1; i < stamps.size(); ++i)
            QVERIFY2(stamps[i] - stamps[i - 1] >= 480 * 1000000LL, qPrintable(QString::number(stamps[i] - stamps[i - 1])));

        // New counters within the interval: shown, not written.
        QVERIFY(device.fake().control("counters 2000 1000 1000"));
        QTRY_COMPARE_WITH_TIMEOUT(card->currentLine(), QString("2000,1000,50.00%,1.00"), 5000);
        QCOMPARE(fileLines(card->logPath()).size(), 1);
        now += 31 * 60000;
        QTRY_COMPARE_WITH_TIMEOUT(fileLines(card->logPath()).size(), 2, 5000);

        // A full log keeps its older part beside it and starts again.
        writeFile(card->logPath(), QByteArray(StatisticsEditWidget::LogLimit + 1, 'x'));
        QVERIFY(device.fake().control("counters 3000 3000 3000"));
        QTRY_COMPARE_WITH_TIMEOUT(card->currentLine(), QString("3000,3000,100.00%,1.00"), 5000);
        QVERIFY(card->saveStatistics());
        QCOMPARE(QFileInfo(card->logPath() + ".1").size(), StatisticsEditWidget::LogLimit + 1);
        QCOMPARE(fileLines(card->logPath()).size(), 1);

        // Reset: "@DBGCNC" reaches the reader, the counters start again from zero.
        device.clearFrames();
        StatisticsEditFrame frame; // unlocked: the card's buttons ask nothing
        card->setParent(frame.contentArea());
        card->onBtnClickedReset();
        QTRY_VERIFY_WITH_TIMEOUT(sentCommands(device).contains("DBGCNC"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(card->currentLine(), QString("0,0,0.00%,0.00"), 5000);
        delete card;
    }

    // Loading skips a repeated line and short ones, cuts long ones to five fields; deleting a
    // row removes exactly its line and keeps what was appended since; a file that cannot be
    // written says so and keeps the row.
    void history()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("h.log");
        writeFile(path, "2024-01-01 00:00:01,1,1,100.00%,1.00\r\n"
                        "2024-01-01 00:00:01,1,1,100.00%,1.00\r\n"
                        "2024-01-01 00:00:02,2,1,50.00%\r\n"
                        "2024-01-01 00:00:03,3,3,100.00%,2.00,extra\r\n"
                        "2024-01-01 00:00:01,1,1,100.00%,1.00\r\n");
        StatisticsHistoryViewDlg dlg(path);
        QStandardItemModel *m = dlg.model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->item(1, 4)->text(), QString("2.00"));
        QCOMPARE(m->columnCount(), 5);
        // The card appends while the dialog is open.
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("2024-01-01 00:00:04,4,4,100.00%,1.00\r\n");
        f.close();
        auto *del = dlg.findChild<QPushButton *>("btnDelete");
        del->click(); // nothing selected: nothing changes
        QCOMPARE(fileLines(path).size(), 6);
        dlg.tableView()->selectRow(1);
        del->click();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(fileLines(path),
                 (QStringList { "2024-01-01 00:00:01,1,1,100.00%,1.00", "2024-01-01 00:00:01,1,1,100.00%,1.00",
                                "2024-01-01 00:00:02,2,1,50.00%", "2024-01-01 00:00:01,1,1,100.00%,1.00",
                                "2024-01-01 00:00:04,4,4,100.00%,1.00" }));
        // The log's place taken by a folder: nothing can be written there.
        QVERIFY(QFile::rename(path, path + ".kept"));
        QVERIFY(QDir().mkdir(path));
        VXNotifier::clearToastCalls();
        dlg.tableView()->selectRow(0);
        del->click();
        QCOMPARE(toolstest::toastTexts(), QStringList { text("#IDS_Save_Failed") });
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(fileLines(path + ".kept").size(), 5);

        StatisticsHistoryViewDlg missing(dir.filePath("none.log"));
        QCOMPARE(missing.model()->rowCount(), 0);
    }

    // Unlocked: leaving asks nothing. Locked: the default password (its setting) unlocks, a
    // wrong one is refused with its message; after a change only the new one does; the hash is
    // the upper-case MD5 in software.ini; the lock survives a new frame.
    void lockAndPassword()
    {
        {
            StatisticsEditFrame frame;
            QVERIFY(frame.enter(QVariant::fromValue(StatisticsDevicesLst())));
            ModalAnswers none({});
            QVERIFY(frame.checkPassword());
            QVERIFY(none.seen.isEmpty());
            frame.findChild<QAbstractButton *>("ID_Btn_Lock")->click();
            QVERIFY(frame.isLocked());
        }
        QCOMPARE(iniValue("Lock/Statistics"), QString("1"));
        StatisticsEditFrame frame;
        QVERIFY(frame.isLocked());
        QVERIFY(frame.enter(QVariant::fromValue(StatisticsDevicesLst())));
        QVERIFY(frame.findChild<QAbstractButton *>("ID_Btn_UnLock")->isVisibleTo(&frame));
        {
            // The refusal is a message with one OK, audited as the user sees it.
            QStringList buttons;
            bool clean = false;
            auto refusal = [&](QWidget *box) {
                for (const char *name : { "IDD_OK", "IDD_CANCEL" })
                    if (auto *b = box->findChild<QAbstractButton *>(name); b && b->isVisibleTo(box))
                        buttons << b->text();
                clean = vxtest::shootScreen(box, "statistics_wrong_password");
                ModalAnswers::first()(box);
            };
            // After the refusal the field is empty for the next try.
            QString left = "unseen";
            auto again = [&](QWidget *d) {
                left = d->findChild<LineEditEx *>("editPassword")->text();
                typePassword("tobrek")(d);
            };
            ModalAnswers answers({ typePassword("wrong"), refusal, again });
            QVERIFY(frame.checkPassword());
            QCOMPARE(answers.seen, (QStringList { "PasswordValidationWidget", "WMessageBox", "PasswordValidationWidget" }));
            QCOMPARE(buttons, QStringList { text("#IDS_OK") });
            QVERIFY(clean);
            QCOMPARE(left, QString());
        }
        {
            // The default comes from its setting.
            VXSettings::instance()->setValue("defaultPassword", "other", "statistics");
            ModalAnswers answers({ typePassword("tobrek"), ModalAnswers::first(), typePassword("other") });
            QVERIFY(frame.checkPassword());
            VXSettings::instance()->setValue("defaultPassword", "tobrek", "statistics");
        }
        {
            auto change = [](const QString &oldPw, const QString &newPw, const QString &confirm) {
                return [=](QWidget *d) {
                    d->findChild<LineEditEx *>("editOld")->setText(oldPw);
                    d->findChild<LineEditEx *>("editNew")->setText(newPw);
                    d->findChild<LineEditEx *>("editConfirm")->setText(confirm);
                    QTimer::singleShot(0, d->findChild<QPushButton *>("btnOk"), &QPushButton::click);
                };
            };
            // Each refusal empties the field it names: the wrong old password, then the
            // confirmation that differs.
            QStringList left;
            auto noted = [&](ModalAnswers::Answer next) {
                return [&left, next](QWidget *d) {
                    left << d->findChild<LineEditEx *>("editOld")->text() + "|" + d->findChild<LineEditEx *>("editConfirm")->text();
                    next(d);
                };
            };
            ModalAnswers answers({ change("bad", "n3w", "n3w"), ModalAnswers::first(), noted(change("tobrek", "n3w", "N3W")),
                                   ModalAnswers::first(), noted(change("tobrek", "n3w", "n3w")), ModalAnswers::first() });
            frame.findChild<QAbstractButton *>("ID_Btn_PwdEdt")->click();
            QCOMPARE(answers.seen.size(), 6);
            QCOMPARE(left, (QStringList { "|n3w", "tobrek|" }));
        }
        QCOMPARE(iniValue("Pwd/Statistics"), StatisticsPassword::hash("n3w"));
        QCOMPARE(StatisticsPassword::hash("n3w"), StatisticsPassword::hash("n3w").toUpper());
        {
            ModalAnswers answers({ typePassword("tobrek"), ModalAnswers::first(), typePassword("n3w") });
            frame.findChild<QAbstractButton *>("ID_Btn_UnLock")->click();
            QCOMPARE(answers.seen.size(), 3);
        }
        QVERIFY(!frame.isLocked());
        QCOMPARE(iniValue("Lock/Statistics"), QString("0"));
    }

    // Five readers fill rows of three; a card per reader, in the list's order.
    void grid()
    {
        QCOMPARE(StatisticsEditFrame::columnsFor(0), 1);
        QCOMPARE(StatisticsEditFrame::columnsFor(2), 2);
        QCOMPARE(StatisticsEditFrame::columnsFor(4), 2);
        QCOMPARE(StatisticsEditFrame::columnsFor(5), 3);
        QCOMPARE(StatisticsEditFrame::columnsFor(10), 4);
        StatisticsEditFrame frame;
        StatisticsDevicesLst devices;
        for (int i = 0; i < 3; ++i)
            devices.append({ QString("nowhere-%1").arg(i), { { "Serial Number", QString("G%1").arg(i) } } });
        QVERIFY(frame.enter(QVariant::fromValue(devices)));
        QCOMPARE(frame.cards().size(), 3);
        auto *grid = qobject_cast<QGridLayout *>(frame.contentArea()->layout());
        QVERIFY(grid);
        QCOMPARE(grid->itemAtPosition(1, 0)->widget(), static_cast<QWidget *>(frame.cards().at(2)));
        frame.close(QVariant());
    }
};

TOOLS_TEST_MAIN(TstStatistics)
#include "tst_statistics.moc"
