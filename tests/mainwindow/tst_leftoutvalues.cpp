// What a typed field refuses, every path refuses: a number outside the reader's announced
// range and a text longer than its announced length reach the reader neither from an import,
// nor from a compare take-over, nor from "Do not save"; the user is told which were left out
// and why, and the values that fit go out as before.
#include "../common/mainwindowtest.h"
#include "../common/modalanswers.h"
#include "bcodetoolswidget.h"
#include "comparewidget.h"
#include "configlib.h"
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsavesequence.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"
#include "wmessagebox.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Quorbix DeviceType=\"VX-2000\">\r\n"
                         "  <Command CommandName=\"SCNTMO\" Value=\"99999\"/>\r\n"
                         "  <Command CommandName=\"PRESTR\" Value=\"ABCDEFGHIJKLMN\"/>\r\n"
                         "  <Command CommandName=\"BEPVOL\" Value=\"2\"/>\r\n"
                         "</Quorbix>\r\n";

// A library block as the reader lists it: id, retry, enabled, name, payload length, no image
// group and no task, then the commands.
QByteArray libraryBlock(int id, const QByteArray &payload)
{
    QByteArray h;
    h += char(id & 0xff);
    h += char((id >> 8) & 0xff);
    h += char(3);
    h += '1';
    h += QByteArray(32, '\0').replace(0, 1, "A");
    const quint32 len = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        h += char((len >> (8 * i)) & 0xff);
    h += "99999999";
    return (h + payload).toHex().toUpper();
}

// Answers each message box with OK and keeps its text; shot is the picture of the first.
ModalAnswers::Answer keepText(QStringList *texts, const QString &shot = QString())
{
    return [texts, shot](QWidget *d) {
        if (auto *box = qobject_cast<WMessageBox *>(d)) {
            texts->append(box->messageLabel()->text());
            if (!shot.isEmpty() && !vxtest::shootScreen(box, shot))
                texts->append(QStringLiteral("screen audit failed"));
        }
        ModalAnswers::first()(d);
    };
}

} // namespace

class TstLeftOutValues : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { VXUIHelper::setDialogHook({}); }
    void outOfRangeNeverSent_data();
    void outOfRangeNeverSent();
};

void TstLeftOutValues::outOfRangeNeverSent_data()
{
    QTest::addColumn<QString>("path");
    for (const char *p : {"import", "take over", "do not save", "library"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TstLeftOutValues::outOfRangeNeverSent()
{
    QFETCH(QString, path);
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    // What the reader announces: the time-out's range and the prefix's length.
    QVERIFY(device.setAnswer("^", "SCNTMO", "0-60000"));
    QVERIFY(device.setAnswer("^", "PRESTR", "0-10"));
    const QByteArray library = libraryBlock(1, "SCNTMO0;PRESTRAB;BEPVOL1;");
    if (path == "library")
        QVERIFY(device.setAnswer("*", "MPCADD", QString::fromLatin1(library)));
    QCOMPARE(device.login(), 0);
    VXDeviceCommand *model = device.command();
    device.clearFrames();
    QTemporaryDir dir;
    const QString file = dir.path() + "/range.xml";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kFile) == kFile.size());
    }
    QStringList told;
    ModalAnswers answers({keepText(&told, path == "take over" ? "values-left-out" : QString()), keepText(&told),
                          keepText(&told)});

    if (path == "library") {
        // A file whose library holds the two values beside one that fits.
        const QByteArray taken = libraryBlock(1, "SCNTMO99999;PRESTRABCDEFGHIJKLMN;BEPVOL2;");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<Quorbix DeviceType=\"VX-2000\"><Command CommandName=\"MPCADD\" Value=\"" + taken + "\"/></Quorbix>");
        f.close();
        const VXJobResult result = BCodeToolsWidget::importJob(model, file, {}, {}, true, QByteArray());
        BCodeToolsWidget::onImportDone(nullptr, model, result, file);
        // The library's own values stay; the one that fits is taken.
        QVariant v;
        ConfigLib *lib = model->journal().configLib(1);
        QVERIFY(lib && lib->getValue("BEPVOL", v) && v.toString() == "2");
        QVERIFY(lib->getValue("SCNTMO", v) && v.toString() == "0");
        QVERIFY(lib->getValue("PRESTR", v) && v.toString() == "AB");
        const QByteArray sent = libraryBlock(1, "SCNTMO0;PRESTRAB;BEPVOL2;");
        QTRY_COMPARE(device.currentState({"MPCADD"}).value("MPCADD").toString().toLatin1(), sent);
    } else if (path == "import") {
        const VXJobResult result = BCodeToolsWidget::importJob(model, file, {}, {}, false, QByteArray());
        BCodeToolsWidget::onImportDone(nullptr, model, result, file);
    } else if (path == "take over") {
        CompareWidget dlg{QPointer<VXDeviceCommand>(model)};
        VXUIHelper::setDialogHook([file](const QString &kind, const QString &) {
            return kind == "openfile" ? QStringList{file} : QStringList();
        });
        dlg.filePage()->findChild<QPushButton *>("btnBrowse")->click();
        dlg.filePage()->selectAllBox()->click();
        dlg.filePage()->copyButton()->click();
    } else {
        // The reader reported values outside what it announces (as after a firmware change):
        // "Do not save" would put them back.
        QVERIFY(model->edits().updateCmdValue("SCNTMO", "99999"));
        QVERIFY(model->edits().updateCmdValue("PRESTR", "ABCDEFGHIJKLMN"));
        _struResultUserDatas none;
        const bool sent = model->edits().setCmdValues(
            { { "SCNTMO", "Scan timeout", QVariant("0"), QVariant("0"), 0 },
                { "PRESTR", "Prefix", QVariant("AB"), QVariant("AB"), 0 },
                { "BEPVOL", "Beeper volume", QVariant("2"), QVariant("2"), 0 } },
            none);
        QVERIFY(sent);
        QTRY_COMPARE(device.currentState({"PRESTR"}).value("PRESTR").toString(), QString("AB"));
        device.clearFrames();
        QString failText;
        QVERIFY(model->saveSequence().restoreChangedCmds(&failText, false));
        // The page's Home question shows this text after "Do not save".
        told.append(failText);
        QTRY_COMPARE(device.currentState({"BEPVOL"}).value("BEPVOL").toString(), QString("1"));
    }
    // What fits went out.
    if (path != "do not save" && path != "library")
        QTRY_COMPARE(device.currentState({"BEPVOL"}).value("BEPVOL").toString(), QString("2"));
    // Nothing outside the announced range reached the reader.
    QStringList sent;
    for (const DeviceFrame &f : device.frames())
        sent += f.commands;
    if (path != "library") {
        QVERIFY2(sent.contains("BEPVOL") && !sent.contains("SCNTMO") && !sent.contains("PRESTR"),
                 qPrintable(sent.join(',')));
        QCOMPARE(device.currentState({"PRESTR"}).value("PRESTR").toString(), QString(path == "do not save" ? "AB" : ""));
    }
    // The user is told both values and why.
    QTRY_VERIFY(!told.isEmpty());
    const QString text = told.join('\n');
    QVERIFY2(!text.contains("screen audit failed"), qPrintable(text));
    QVERIFY2(text.contains("SCNTMO") && text.contains("99999") && text.contains("60000"), qPrintable(text));
    QVERIFY2(text.contains("PRESTR") && text.contains("14") && text.contains("10"), qPrintable(text));
}

MW_TEST_MAIN(TstLeftOutValues)
#include "tst_leftoutvalues.moc"
