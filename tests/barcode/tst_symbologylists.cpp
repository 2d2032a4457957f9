// Symbology tiles on the fake reader: one tile per symbology page, the off and on values
// from the reader's range texts, single switches and select all reaching the reader, a
// refused switch reverting only its tile, the device's and a library's pushes, and the
// detail popup.
#include "../common/barcodetest.h"
#include "../common/configlibtest.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxscreenaudit.h"

#include "bcodepropertywidget.h"
#include "codesettingwidget.h"
#include "configlib.h"
#include "vxdevicecommand.h"
#include "vxdevicecommandthread.h"
#include "vxdevicecontext.h"
#include "vxi18nutil.h"

#include "vxtestregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

using namespace cltest;

namespace {
QStringList tileIds(CodeSettingWidget &list)
{
    QStringList ids;
    for (CodeItem *t : list.items())
        ids << t->codeId();
    return ids;
}

QString checkedIds(CodeSettingWidget &list)
{
    QStringList ids;
    for (CodeItem *t : list.items())
        if (t->checkBox()->isChecked())
            ids << t->codeId();
    return ids.join(',');
}

void click(CodeItem *tile) { tile->checkBox()->click(); }
} // namespace

class TstSymbologyLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { delete m_device; }
    void cleanup();
    void offOnValues_data();
    void offOnValues();
    void tilesOfTheSampleFamilies_data();
    void tilesOfTheSampleFamilies();
    void switchReachesTheReader();
    void refusedSwitchRevertsOnlyItsTile();
    void selectAllSkipsTheUnsupported();
    void devicePushes();
    void libraryMode();
    void detailPopupAndScreenshot();

private:
    QPointer<VXDeviceCommand> cmd() const { return QPointer<VXDeviceCommand>(m_device->command()); }
    DeviceFixture *m_device = nullptr;
    TableFixture m_tables;
};

void TstSymbologyLists::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    bctest::registerControls();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TstSymbologyLists::cleanup()
{
    if (VXDeviceCommand *c = m_device->command())
        if (!c->journal().changedCmds().isEmpty())
            c->saveSequence().restoreChangedCmds(nullptr, true);
}

void TstSymbologyLists::offOnValues_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("on");
    QTest::newRow("0-1") << "0-1" << "0" << "1";
    QTest::newRow("empty") << "" << "0" << "1";
    QTest::newRow("0-2") << "0-2" << "0" << "2";
    QTest::newRow("0-3") << "0-3" << "0" << "3";
    QTest::newRow("1-3|5") << "1-3|5" << "1" << "5";
    QTest::newRow("single number") << "7" << "0" << "1";
    QTest::newRow("option list") << "0:Off|1:On|2:Enhanced" << "0" << "2";
    // Split, never expanded: a huge range costs nothing.
    QTest::newRow("huge range") << "0-4294967295" << "0" << "4294967295";
}

void TstSymbologyLists::offOnValues()
{
    QFETCH(QString, range);
    QFETCH(QString, off);
    QFETCH(QString, on);
    const QPair<QString, QString> v = CodeItem::offOnValues(range);
    QCOMPARE(v.first, off);
    QCOMPARE(v.second, on);
}

void TstSymbologyLists::tilesOfTheSampleFamilies_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("height");
    // Seven 1D pages give three rows; the page whose groups are all hidden gives no tile.
    QTest::newRow("1D") << "1D" << QStringList{"C39ENA", "128ENA", "EANENA", "UPAENA", "I25ENA", "CBRENA", "C11ENA"}
                        << 3 * 68 + 10;
    QTest::newRow("2D") << "2D" << QStringList{"QRCENA", "DMXENA", "PDFENA"} << 68 + 10;
    QTest::newRow("OCR") << "OCR" << QStringList{"AMLENA", "ACDENA"} << 68 + 10;
    QTest::newRow("Postal") << "Postal" << QStringList{"CADMOD"} << 68 + 10;
}

void TstSymbologyLists::tilesOfTheSampleFamilies()
{
    QFETCH(QString, family);
    QFETCH(QStringList, ids);
    QFETCH(int, height);
    CodeSettingWidget list;
    QVERIFY(list.init(cmd(), family, true, nullptr));
    QCOMPARE(list.objectName(), family);
    QCOMPARE(tileIds(list), ids);
    QCOMPARE(list.listWidget()->height(), height);
    for (CodeItem *t : list.items()) {
        const QPair<QString, QString> v = CodeItem::offOnValues(
            m_device->command()->values().getOriginalValueString(t->codeId()));
        QCOMPARE(t->offValue(), v.first);
        QCOMPARE(t->onValue(), v.second);
        QCOMPARE(t->checkBox()->isChecked(),
            m_device->command()->values().getValueString(t->codeId()) != v.first);
    }
    if (family == "1D") {
        // Interleaved 2 of 5 reports 0-2: on is 2.
        QCOMPARE(list.item("I25ENA")->onValue(), QString("2"));
        QCOMPARE(list.item("C39ENA")->nameLabel()->text(), QString("Code 39"));
        QCOMPARE(list.item("C39ENA")->property("enableName").toString(),
                 VXI18nUtil::translate("#IDS_ReadCode39"));
    }
    // No command model, or no such page file: nothing to show.
    CodeSettingWidget none;
    QVERIFY(!none.init(QPointer<VXDeviceCommand>(), family, true, nullptr));
    QVERIFY(!none.init(cmd(), "NoSuchFamily", true, nullptr));
}

void TstSymbologyLists::switchReachesTheReader()
{
    CodeSettingWidget list;
    QVERIFY(list.init(cmd(), "1D", true, nullptr));
    m_device->clearFrames();
    CodeItem *i25 = list.item("I25ENA");
    QVERIFY(i25->checkBox()->isChecked());
    click(i25);
    QTRY_COMPARE(m_device->currentState({"I25ENA"}).value("I25ENA").toString(), QString("0"));
    QTRY_VERIFY(!m_device->command()->journal().changedCmds().isEmpty());
    QCOMPARE(m_device->command()->journal().changedCmds().last().cmd, QString("I25ENA"));
    QCOMPARE(m_device->command()->journal().changedCmds().last().displayValue.toString(),
             VXI18nUtil::translate("#IDS_Toggle_Off"));
    click(i25);
    // Switched on again with the reader's on value 2.
    QTRY_COMPARE(m_device->currentState({"I25ENA"}).value("I25ENA").toString(), QString("2"));
    QVERIFY(i25->checkBox()->isChecked());
}

void TstSymbologyLists::refusedSwitchRevertsOnlyItsTile()
{
    CodeSettingWidget list;
    QVERIFY(list.init(cmd(), "1D", true, nullptr));
    // The scripted refusal goes to the next request naming EANENA: an earlier one still on
    // its way (a restore from the last case) would take it.
    QVERIFY(DeviceFixture::waitFor([this] { return m_device->command()->commandThread()->queuedRequestCount() == 0; }));
    QVERIFY(m_device->script("EANENA", {"nak"}));
    const QString before = checkedIds(list);
    // The tile goes back when the reader's answer reaches the model, with no timer of its
    // own: wait for that answer (queued to this thread after the model's own handler), not
    // for a guessed time, as the fake's round trip takes seconds on a loaded machine. Only
    // the switch's own answer counts; another request's may come first.
    QList<bool> answers;
    QMetaObject::Connection answered = connect(
        m_device->command()->commandThread(), &VXDeviceCommandThread::signal_ResultProcessing, this,
        [&answers](bool ok, QByteArray, _struResultUserDatas data) {
            for (const _struResultUserData &entry : qAsConst(data.list))
                if (entry.userData.canConvert<ChangedCmdInfo>()
                    && entry.userData.value<ChangedCmdInfo>().cmd == QLatin1String("EANENA")) {
                    answers << ok;
                    return;
                }
        },
        Qt::QueuedConnection);
    m_device->clearFrames();
    click(list.item("EANENA"));
    QVERIFY(!list.item("EANENA")->checkBox()->isChecked());
    // A ceiling for a broken run only: the answer comes as soon as the fake sends it.
    const bool done = DeviceFixture::waitFor([&answers] { return !answers.isEmpty(); }, 60000);
    disconnect(answered);
    QVERIFY(done);
    QStringList seen;
    for (const DeviceFrame &f : m_device->frames())
        seen << f.commands.join(',');
    QVERIFY2(!answers.first(), qPrintable("the scripted refusal was not the answer; the fake saw: " + seen.join(' ')));
    // The reader refused: the tile went back, the others stayed.
    QVERIFY(list.item("EANENA")->checkBox()->isChecked());
    QCOMPARE(checkedIds(list), before);
}

void TstSymbologyLists::selectAllSkipsTheUnsupported()
{
    // A reader without Code 11: its tile has no box and no say in select all.
    DeviceFixture reader;
    QVERIFY(startReader(reader, m_tables, QString(), {{"CBRENA", "0", "0-1"}, {"EANENA", "0", "0-1"}}, {"C11ENA"}));
    CodeSettingWidget list;
    QVERIFY(list.init(QPointer<VXDeviceCommand>(reader.command()), "1D", true, nullptr));
    QVERIFY(!list.item("C11ENA")->isCheckable());
    QVERIFY(list.item("C11ENA")->checkBox()->isHidden());
    QVERIFY(!list.selectAllBox()->isChecked());
    reader.clearFrames();
    list.selectAllBox()->click();
    // One batch with every supported symbology, the unsupported one left out.
    QTRY_VERIFY(!sentCommands(reader).isEmpty());
    QTest::qWait(100);
    const QStringList sent = sentCommands(reader);
    for (const char *id : {"C39ENA", "128ENA", "EANENA", "UPAENA", "I25ENA", "CBRENA"})
        QVERIFY2(sent.contains(id), id);
    QVERIFY(!sent.contains("C11ENA"));
    QCOMPARE(reader.frames().size(), 1);
    QTRY_VERIFY(list.selectAllBox()->isChecked());
    QCOMPARE(reader.currentState({"CBRENA"}).value("CBRENA").toString(), QString("1"));
    QCOMPARE(reader.currentState({"I25ENA"}).value("I25ENA").toString(), QString("2"));
}

void TstSymbologyLists::devicePushes()
{
    CodeSettingWidget list;
    QVERIFY(list.init(cmd(), "2D", true, nullptr));
    QVERIFY(list.item("QRCENA")->checkBox()->isChecked());
    // A pushed value shows; an unknown command is ignored.
    emit m_device->command()->cmdValueChanged(QVariantMap{{"QRCENA", "0"}, {"NOSUCH", "1"}}, true);
    QVERIFY(!list.item("QRCENA")->checkBox()->isChecked());
    QVERIFY(!list.selectAllBox()->isChecked());
    // cmdChanged reads the model; an empty device value leaves the tile.
    emit m_device->command()->cmdChanged({"QRCENA"}, false);
    QVERIFY(list.item("QRCENA")->checkBox()->isChecked());
}

void TstSymbologyLists::libraryMode()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLib *lib = model->journal().configLib(2);
    QVERIFY(lib);
    CodeSettingWidget list;
    // With a library only its commands give tiles (the hidden page does not matter).
    QVERIFY(list.init(cmd(), "1D", true, lib));
    QCOMPARE(tileIds(list), (QStringList{"C39ENA", "128ENA", "EANENA", "I25ENA"}));
    QCOMPARE(checkedIds(list), QString("128ENA,I25ENA"));
    // Unchecking writes the library and stays unchecked after the library reports it.
    click(list.item("128ENA"));
    QVariant v;
    QVERIFY(lib->getValue("128ENA", v));
    QCOMPARE(v.toString(), QString("0"));
    QVERIFY(!list.item("128ENA")->checkBox()->isChecked());
    // The library's change of another tile shows.
    lib->setValue("C39ENA", "1", false);
    QVERIFY(list.item("C39ENA")->checkBox()->isChecked());
    // Another library: its values; none: the device's effective values.
    list.setConfigLib(model->journal().configLib(0));
    QCOMPARE(checkedIds(list), QString("C39ENA,128ENA,I25ENA"));
    lib->setValue("EANENA", "1", false); // the old library no longer reaches the list
    QVERIFY(!list.item("EANENA")->checkBox()->isChecked());
    list.setConfigLib(nullptr);
    QCOMPARE(list.item("EANENA")->checkBox()->isChecked(),
        model->journal().getEditedValueString("EANENA") != "0");
    model->scripts().reloadConfigLibs();
    // The held library is gone after the libraries are read again: nothing dangles.
    list.reloadFromConfigLib();
}

void TstSymbologyLists::detailPopupAndScreenshot()
{
    // The lists alone, on a host that holds the reader's context as a frame would.
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    context.setConnector(m_device->connector());
    QWidget host;
    VXPageDeviceLink::handTo(&host, &context);
    host.setStyleSheet("background:#ffffff;");
    auto *v = new QVBoxLayout(&host);
    auto *list = new CodeSettingWidget(&host);
    QVERIFY(list->init(cmd(), "1D", true, nullptr));
    v->addWidget(list);
    auto *list2 = new CodeSettingWidget(&host);
    QVERIFY(list2->init(cmd(), "2D", true, nullptr));
    v->addWidget(list2);
    host.resize(460, 420);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    CodePopupWidget *popup = list->item("C39ENA")->openPopup();
    QVERIFY(popup);
    QVERIFY(popup->propertyWidget()->findControl("C39MIN"));
    QCOMPARE(popup->width(), 420);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(150);
    QVERIFY(!hasUntranslated(&host) && !hasUntranslated(popup));
    // One picture: the tiles with the popup where it opened.
    QVERIFY(vxtest::auditScreen(&host));
    QVERIFY(vxtest::auditScreen(popup));
    QImage shot(host.size().width() + popup->width() + 10, qMax(host.height(), popup->height()), QImage::Format_RGB32);
    shot.fill(QColor("#d0d0d0"));
    {
        QPainter p(&shot);
        host.render(&p);
        popup->render(&p, QPoint(host.width() + 10, 0));
    }
    QVERIFY(shot.save(screenshotDir() + "/symbology.png"));
    popup->close();
    // The QR page carries QRCURB: the wide popup.
    CodePopupWidget *qr = list2->item("QRCENA")->openPopup();
    QVERIFY(qr->propertyWidget()->hasControl("QRCURB"));
    QCOMPARE(qr->width(), 600);
    qr->close();
    // A left click on the name opens it too.
    QTest::mousePress(list->item("128ENA")->nameLabel(), Qt::LeftButton);
    QTRY_VERIFY(list->item("128ENA")->findChild<CodePopupWidget *>());
}

VX_BARCODE_TEST_MAIN(TstSymbologyLists)
#include "tst_symbologylists.moc"
