// Building barcode property pages from the sample package on the fake reader, and device
// values reaching them: pruning, failed initialisers, the focus lock, symbology panels,
// pushes with and without change reports, page rebuilds and library pages.
#include "../common/barcodepagetest.h"
#include "bcodepropertywidget.h"
#include "codesettingwidget.h"
#include "configlib.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxpropertyinfo.h"
#include "vxsavesequence.h"

#include "vxtestregistry.h"

#include <QDomDocument>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

using namespace bctest;

namespace {

// A copy of the sample table with some texts replaced, in dir.
QString tableWith(const QTemporaryDir &dir, const QList<QPair<QByteArray, QByteArray>> &edits)
{
    QFile in(FakeReaderProcess::sampleTable());
    in.open(QIODevice::ReadOnly);
    QByteArray table = in.readAll();
    for (const auto &e : edits)
        table.replace(e.first, e.second);
    QFile out(dir.filePath("table.xml"));
    out.open(QIODevice::WriteOnly);
    out.write(table);
    return out.fileName();
}

// A second reader beside the suite's: logged in, not registered, so stopping it leaves the
// suite's reader connected.
bool startSecond(DeviceFixture &reader, const QString &table)
{
    return reader.connect(DeviceFixture::Tcp, table) && reader.login() == 0;
}

} // namespace

class TstBCodePropertyPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { delete m_device; }
    void failedInitialiserClearsTabs();
    void globalPagePrunedToDevice();
    void libraryPageWithoutLibraryHidesFamilies();
    void focusModeOneLocksFocus();
    void symbologyPanelsHideWhenListMissing();
    void symbologyListsMadeWithTheirPage();
    void pushReportsOrRebuilds_data();
    void pushReportsOrRebuilds();
    void triggerPushRebuildsPageOnce();
    void configLibsChangedPerClass();
    void triggerOnCommandWithoutControl();

private:
    DeviceFixture *m_device = nullptr;
    QPointer<VXDeviceCommand> cmd() const { return QPointer<VXDeviceCommand>(m_device->command()); }
};

void TstBCodePropertyPages::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    registerControls();
    m_device = new DeviceFixture;
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TstBCodePropertyPages::init()
{
    m_device->clearFrames();
    MainFrame::clearToastCalls();
}

void TstBCodePropertyPages::failedInitialiserClearsTabs()
{
    CommandPropertyWidget page;
    QVERIFY(!page.initPages(QPointer<VXDeviceCommand>(), "Page Other"));
    QVERIFY(page.initPages(cmd(), "Page Other"));
    QVERIFY(page.tabWidget()->count() > 0);
    QVERIFY(page.findControl("NGRENA"));
    // A null model changes nothing.
    QVERIFY(!page.initPages(QPointer<VXDeviceCommand>(), "Page Device Settings"));
    QVERIFY(page.findControl("NGRENA"));
    // A page file that is not there leaves no tab bound to a set that is gone.
    QVERIFY(!page.initPages(cmd(), "Page Nowhere"));
    QCOMPARE(page.tabWidget()->count(), 0);
    QVERIFY(!page.pageSet());
    QVERIFY(!page.findControl("NGRENA"));
    QVERIFY(!page.hasNonSymbologyItems());
    // Pushes and restores find nothing to touch.
    emit m_device->command()->cmdValueChanged(QVariantMap{{"NGRENA", "1"}}, true);
    page.restoreControl("NGRENA");
}

void TstBCodePropertyPages::globalPagePrunedToDevice()
{
    // A reader without the postal command and without the gamma setting.
    QTemporaryDir dir;
    DeviceFixture reader;
    QVERIFY(startSecond(reader, tableWith(dir, {{"<CommandName>CADMOD<", "<CommandName>ZZDMOD<"},
                                                {"<CommandName>IMGGMA<", "<CommandName>ZZGGMA<"}})));
    CommandPropertyWidget page;
    QVERIFY(page.initPages(QPointer<VXDeviceCommand>(reader.command()), "Page Global Settings"));
    _tagVXPropertyInfo *set = page.pageSet();
    QVERIFY(set);
    QVERIFY(set->findGroup("Postal")->items.isEmpty());
    QCOMPARE(set->findGroup("OCR")->items.size(), 1);
    QCOMPARE(set->findGroup("1D")->items.size(), 1);
    QCOMPARE(set->findGroup("2D")->items.size(), 1);
    QVERIFY(!set->findPropertyInfo("IMGGMA"));
    QVERIFY(set->findPropertyInfo("IMGSHP"));
    QVERIFY(page.hasNonSymbologyItems());
    // Another topic is not pruned: its unsupported items are the model's business.
    CommandPropertyWidget exposure;
    QVERIFY(exposure.initPages(QPointer<VXDeviceCommand>(reader.command()), "Page Exposure Settings"));
    QCOMPARE(exposure.pageSet()->findGroup("Postal")->items.size(), 1);
}

void TstBCodePropertyPages::libraryPageWithoutLibraryHidesFamilies()
{
    ConfigLibPropertyWidget page;
    QVERIFY(!m_device->command()->journal().configLib(7));
    QVERIFY(page.initPages(cmd(), 7));
    QCOMPARE(page.configLibId(), 7);
    QVERIFY(!page.configLib());
    for (const char *family : {"1D", "2D", "OCR", "Postal"})
        QVERIFY2(!page.pageSet()->findGroup(family)->visible, family);
    QVERIFY(page.pageSet()->findGroup("Exposure")->visible);
    QVERIFY(page.findControl("IMGEXP"));
}

void TstBCodePropertyPages::focusModeOneLocksFocus()
{
    for (const QString mode : {QString("1"), QString("2")}) {
        DeviceFixture reader;
        // The reader reports its focus mode in the range answer of INCQFE.
        QVERIFY(reader.connect(DeviceFixture::Tcp));
        QVERIFY(reader.setAnswer("^", "INCQFE", mode));
        QCOMPARE(reader.login(), 0);
        QCOMPARE(reader.command()->capabilities().incqfeLevel(), mode.toInt());
        CommandPropertyWidget page;
        QVERIFY(page.initPages(QPointer<VXDeviceCommand>(reader.command()), "Page Exposure Settings"));
        VXControlBase *focus = page.findControl("FOCPOS");
        QVERIFY(focus);
        QCOMPARE(focus->widget()->isEnabled(), mode != "1");
    }
}

void TstBCodePropertyPages::symbologyPanelsHideWhenListMissing()
{
    // A reader without the postal command: that family's list cannot be built.
    QTemporaryDir dir;
    DeviceFixture reader;
    QVERIFY(startSecond(reader, tableWith(dir, {{"<CommandName>CADMOD<", "<CommandName>ZZDMOD<"}})));
    CommandPropertyWidget page;
    QVERIFY(page.initPages(QPointer<VXDeviceCommand>(reader.command()), "Page Exposure Settings"));
    page.show();
    QStringList shown, hidden;
    for (VXControlBase *c : page.controls("Panel")) {
        if (!BCodePropertyWidget::isSymbologyPanelId(c->id()))
            continue;
        if (!c->widget()->isHidden()) {
            // A shown panel carries its list of tiles.
            QVERIFY2(c->widget()->findChild<CodeSettingWidget *>(), qPrintable(c->id()));
            shown << c->id();
            continue;
        }
        hidden << c->id();
        // The panel and its group's title row go.
        const GroupContextValue ctx = c->widget()->parentWidget()->property("groupContextValue").value<GroupContextValue>();
        if (ctx.titleRow)
            QVERIFY(ctx.titleRow->isHidden());
    }
    QCOMPARE(shown, (QStringList{"1D.xml", "2D.xml", "OCR.xml"}));
    QCOMPARE(hidden, QStringList{"Postal.xml"});
    QVERIFY(!page.findControl("IMGEXP")->widget()->isHidden());
}

void TstBCodePropertyPages::symbologyListsMadeWithTheirPage()
{
    // A set whose lists are on its second page.
    const QByteArray xml = R"(<r><Pages>
        <Page Id="First" DisplayName="First"><Group Id="G"><Item Id="ILLENA" ControlType="ComboBox" StringList="0:Off|1:On"/></Group></Page>
        <Page Id="Codes" DisplayName="Codes"><Group Id="1D"><Item Id="1D.xml" ControlType="Panel"/></Group>
          <Group Id="2D"><Item Id="2D.xml" ControlType="Panel"/></Group></Page></Pages></r>)";
    const auto set = [&xml] {
        QDomDocument doc;
        doc.setContent(xml);
        return readPropertyDocument(doc);
    };
    CommandPropertyWidget page;
    QVERIFY(page.initPages(cmd(), "Page Codes", set(), VXPropertyValue()));
    page.show();
    QWidget *codes = page.pageScrollArea("Codes")->widget();
    // Not opened, the page and its lists are not made.
    QVERIFY(codes->findChildren<QWidget *>().isEmpty());
    page.tabWidget()->setCurrentWidget(page.pageScrollArea("Codes"));
    QCoreApplication::processEvents();
    QCOMPARE(codes->findChildren<CodeSettingWidget *>().size(), 2);
    for (const char *id : {"1D.xml", "2D.xml"}) {
        QWidget *panel = page.findControl(id)->widget();
        QCOMPARE(panel->findChildren<CodeSettingWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QVERIFY2(panel->findChild<CodeSettingWidget *>()->isVisible(), id);
    }
    // Built again, the page keeps one list a panel.
    QVERIFY(page.rebuildPage("Codes"));
    QCOMPARE(codes->findChildren<CodeSettingWidget *>().size(), 2);

    // A control asked for by id (values, search) brings its page with the lists.
    CommandPropertyWidget asked;
    QVERIFY(asked.initPages(cmd(), "Page Codes", set(), VXPropertyValue()));
    VXControlBase *panel = asked.findControl("2D.xml");
    QVERIFY(panel && panel->widget()->findChild<CodeSettingWidget *>());
}

void TstBCodePropertyPages::pushReportsOrRebuilds_data()
{
    QTest::addColumn<bool>("emitChanged");
    QTest::newRow("reported like an edit") << true;
    QTest::newRow("silent, pages refreshed") << false;
}

void TstBCodePropertyPages::pushReportsOrRebuilds()
{
    QFETCH(bool, emitChanged);
    CommandPropertyWidget page;
    QVERIFY(page.initPages(cmd(), "Page Global Settings"));
    QSignalSpy edits(&page, qOverload<QString>(&VXPropertyWidget::valueChanged));
    QSignalSpy rebuilt(&page, &VXPropertyWidget::pageCreated);
    VXDeviceCommand *model = m_device->command();
    // The device's value moves under the page.
    QVERIFY(model->values().updateTagValue("ILLENA", "0\x06"));
    emit model->cmdChanged({"ILLENA"}, emitChanged);
    QCOMPARE(page.findControl("ILLENA")->value().toInt(), 0);
    QCOMPARE(edits.count(), emitChanged ? 1 : 0);
    // ILLCOL follows ILLENA: the silent push refreshes the page; a reported one goes the
    // way of an edit, whose acknowledgement refreshes it.
    if (!emitChanged)
        QCOMPARE(rebuilt.count(), 1);
    QVERIFY(model->values().updateTagValue("ILLENA", "1\x06"));
    emit model->cmdChanged({"ILLENA"}, false);
    m_device->clearFrames();
    QTest::qWait(50);
    // A reported push went out as an edit; restore the device.
    if (emitChanged)
        model->saveSequence().restoreChangedCmds(nullptr, true);
}

void TstBCodePropertyPages::triggerPushRebuildsPageOnce()
{
    CommandPropertyWidget page;
    QVERIFY(page.initPages(cmd(), "Page Other"));
    QSignalSpy rebuilt(&page, &VXPropertyWidget::pageCreated);
    QSignalSpy edits(&page, qOverload<QString>(&VXPropertyWidget::valueChanged));
    // Both trigger commands of TSUSET in one push: one rebuild.
    emit m_device->command()->cmdValueChanged(QVariantMap{{"TSUENA", "1"}, {"NGRENA", "0"}, {"NOSUCH", "1"}}, true);
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(page.findControl("TSUENA")->value().toInt(), 1);
    QCOMPARE(edits.count(), 0);
    // A push of commands nothing depends on rebuilds nothing.
    emit m_device->command()->cmdValueChanged(QVariantMap{{"DBGCNT", "1"}}, true);
    QCOMPARE(rebuilt.count(), 1);
}

void TstBCodePropertyPages::configLibsChangedPerClass()
{
    // Without libraries a library page keeps its set; with one it is rebuilt for its id.
    ConfigLibPropertyWidget libPage;
    QVERIFY(libPage.initPages(cmd(), 0));
    CommandPropertyWidget plain;
    QVERIFY(plain.initPages(cmd(), "Page Global Settings"));
    QSignalSpy libRebuilt(&libPage, &VXPropertyWidget::pageCreated);
    QSignalSpy plainRebuilt(&plain, &VXPropertyWidget::pageCreated);
    _tagVXPropertyInfo *before = plain.pageSet();
    emit m_device->command()->cmdChanged({"MPCADD"}, true);
    QCOMPARE(plain.pageSet(), before);
    QCOMPARE(plainRebuilt.count(), 0);
    if (libPage.configLib())
        QVERIFY(libRebuilt.count() > 0);
    else
        QCOMPARE(libRebuilt.count(), 0);
}

void TstBCodePropertyPages::triggerOnCommandWithoutControl()
{
    // TSUSET's trigger NGRENA lives on the same page; 232BAD's INTERF is on the Interface
    // page but the value comes from the model when no control carries it.
    CommandPropertyWidget page;
    QVERIFY(page.initPages(cmd(), "Page Interface"));
    _tagVXPropertyItem *baud = page.pageSet()->findPropertyInfo("232BAD");
    QVERIFY(baud);
    const QString interf = m_device->command()->values().getValueString("INTERF");
    QCOMPARE(page.isItemVisible(baud), interf == "2");
}

VX_TEST_MAIN(TstBCodePropertyPages)
#include "tst_bcodepropertypages.moc"
