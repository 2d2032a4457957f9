// The reader-selection wizard and the module-size calculator: the device table as files of
// our own give it, the formulas against an independent oracle, the wizard's rules on its
// real form, and the calculator against symbols drawn by zint.
#include <QDoubleSpinBox>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

#include "comboboxex.h"
#include "modalanswers.h"
#include "setuplabel.h"
#include "toolstest.h"
#include "vxbarcodetoolmil.h"
#include "vxbarcodetoolmildialog.h"
#include "vxconfig.h"
#include "vxquickselectiontool.h"
#include "vxquickselectiontooldialog.h"
#include "vxquickselectionxml.h"
#include "vxsettings.h"
#include "vxtestregistry.h"

using toolstest::child;
using toolstest::writeFile;

namespace {
// A device table of the test's own in a private application folder, for one scope.
class TableScope
{
public:
    // The file goes to the path under the application folder where the wizard looks for its device
    // table, and the override then points that lookup at this folder. Declare the scope before the
    // dialog that is to read it: locals die in reverse order, so the dialog is gone before the
    // table is.
    explicit TableScope(const QByteArray &xml)
    {
        writeFile(m_dir.path() + "/models/barcodesetting/tool/deviceTool_quick.xml", xml);
        VXConfig::setAppDirOverride(m_dir.path());
    }
    // Returns to the test run's common application folder, not to whatever override was set
    // before, so scopes must not be nested: the end of an inner one would also switch off the
    // outer one.
    ~TableScope() { VXConfig::setAppDirOverride(coretest::appDir()); }

private:
    // Removes the folder when the scope ends. Members are destroyed after the destructor's body
    // has run, so the override no longer points here when the files disappear.
    QTemporaryDir m_dir;
};

// The usable/not usable label holds rich text with colour markup, so its text() does not equal the
// plain translated string. The tests strip the markup before they compare.
QString plain(const QString &rich) { return QTextDocumentFragment::fromHtml(rich).toPlainText(); }

// Two sample devices whose field widths at H = 500 are 300 x 200 (offset 0): a liquid lens
// that reads far, and a fixed lens.
const QByteArray kCountTable = R"(<tool>
  <device name="wide" LiquidLens="1" width="4000" min="10" max="0" offset="0">
    <barcode><node type="c" value="0.5" coefficient="0.01"/></barcode>
    <angleH><distance min="0" max="0" angle="33.39848"/></angleH>
    <angleV><distance min="0" max="0" angle="22.61986"/></angleV>
  </device>
  <device name="fixed" width="1280" focus="8" aperture="4" distance="300" angeldistance="40" offset="0">
    <barcode><node type="c" value="1.0" coefficient="0.01"/></barcode>
    <angleH><distance min="0" max="0" angle="42"/></angleH>
    <angleV><distance min="0" max="0" angle="32"/></angleV>
  </device>
  <barcodetype><node type="c" name="Code C"/></barcodetype>
</tool>)";
} // namespace

// Qt Test runs the private slots in the order of declaration and calls a test once for each row
// that the slot of the same name ending in _data adds. Widgets are looked up by object name, so a
// rename in a form breaks the tests that use it. Tests without a TableScope run on the shipped
// device table.
class TstQuickSelection : public QObject
{
    Q_OBJECT
private slots:
    void loaderReadsTheFileAsWritten();
    void loaderRefusesBadFiles_data();
    void loaderRefusesBadFiles();
    void formulasMatchTheOracle();
    void angleLookupAndRoundUp();
    void dialogOpensShowsCloses();
    void visibilityFollowsMountingType_data();
    void visibilityFollowsMountingType();
    void deviceChangeRebuildsMountingList();
    void inputChangesResetResults();
    void usableRules_data();
    void usableRules();
    void deviceCountExampleAndRefusal();
    void installHeightFromFieldOfView();
    void diagramPaintsTextsAtTheirPlaces();
    void moduleSizeWorkedExamples();
    void moduleSizeMatchesDrawnSymbols_data();
    void moduleSizeMatchesDrawnSymbols();
    void picturesFollowLanguage();
};

void TstQuickSelection::loaderReadsTheFileAsWritten()
{
    VXQuickSelectionXml xml;
    // One input holds the odd cases together: a device with no attributes, attributes that are
    // empty or no numbers, repeated groups, unknown elements, and stray text and a comment between
    // devices. The loader must step over what it does not know and still return true.
    QVERIFY(xml.loadBytes(R"(<tool>
      <!-- a comment --> text
      <device/>
      <device width="" LiquidLens="true" focus="abc" aperture="nan" name="n" image="i.png" min="5" max="9" offset="-3">
        <barcode><node type="a" value="1.5" coefficient="0.2"/><other/></barcode>
        <barcode><node type="b" value="2" coefficient="0.3"/></barcode>
        <angleH><distance min="0" max="100" angle="40"/></angleH><angleH><distance angle="30"/></angleH>
        <angleViewV><distance min="1" max="2" angle="3"/></angleViewV>
      </device>
      <device LiquidLens="2"/><device LiquidLens="1"/>
      <barcodetype><node type="t1" name="One"/><node type="t2" name="Two"/></barcodetype>
      <skip/>
      <barcodetype><node type="t3" name="Three"/><node type="t4" name="Four"/></barcodetype>
    </tool>)"));
    QCOMPARE(xml.deviceCount(), 4);
    const STRU_DEVICE_QUICK_INFO *bare = xml.device(0);
    // A missing attribute takes the default, 1280 x 960 for the size and 0 for the focus. The next
    // device shows that an empty one is treated differently.
    QCOMPARE(bare->width, 1280);
    QCOMPARE(bare->height, 960);
    QCOMPARE(bare->focus, 0.0);
    QVERIFY(!bare->LiquidLens);
    QVERIFY(bare->name.isEmpty() && bare->image.isEmpty() && bare->barcode.isEmpty());
    const STRU_DEVICE_QUICK_INFO *d = xml.device(1);
    QCOMPARE(d->width, 0); // present but empty: no default
    QCOMPARE(d->height, 960);
    // Of the three spellings tried, "true", "2" and "1", only "1" turns the liquid lens on.
    QVERIFY(!d->LiquidLens);
    QCOMPARE(d->focus, 0.0);
    QCOMPARE(d->aperture, 0.0); // "nan" is no number
    QCOMPARE(d->offset, -3);
    QCOMPARE(d->min, 5);
    QCOMPARE(d->max, 9);
    // The nodes of both barcode groups end up in one list, in file order, and the unknown element
    // between them adds no entry.
    QCOMPARE(d->barcode.size(), 2);
    QCOMPARE(d->barcode.at(1).type, QString("b"));
    QCOMPARE(d->barcode.at(1).coefficient, 0.3);
    QCOMPARE(d->angleH.size(), 2);
    // The second angleH group gives only an angle, so its limits are 0. A max of 0 has a meaning
    // of its own in the angle lookup, tested further down.
    QCOMPARE(d->angleH.at(1).max, 0);
    QCOMPARE(d->angleViewV.size(), 1);
    QVERIFY(!xml.device(2)->LiquidLens);
    QVERIFY(xml.device(3)->LiquidLens);
    // The types of both barcodetype groups are counted together, and the unknown element between
    // the groups does not end the reading.
    QCOMPARE(xml.barcodeTypeCount(), 4);
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names << xml.barcodeType(i)->name;
    QCOMPARE(names, QStringList({"One", "Two", "Three", "Four"}));
    // Both outputs start at -1, a value that no node in this table holds, so a write by the lookup
    // would show.
    double value = -1, coefficient = -1;
    STRU_BARCODE_TYPE_INFO other{"zz", "none"};
    d->findBarcodeNode(&other, value, coefficient);
    QCOMPARE(value, -1.0); // no match leaves the outputs alone

    // The shipped table: three devices, one with a liquid lens, three barcode types.
    QVERIFY(xml.load());
    // Loading again replaces the earlier content: the same object now counts 3 devices, not 4 + 3,
    // and 3 barcode types in the same way.
    QCOMPARE(xml.deviceCount(), 3);
    QCOMPARE(xml.barcodeTypeCount(), 3);
    int liquid = 0;
    for (int i = 0; i < 3; ++i)
        liquid += xml.device(i)->LiquidLens ? 1 : 0;
    QCOMPARE(liquid, 1);
}

void TstQuickSelection::loaderRefusesBadFiles_data()
{
    // Three ways to fail: the XML is well formed but has the wrong root, the error comes after a
    // device has already been opened, and there is no root at all.
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("other root") << QByteArray("<tools><device/></tools>");
    QTest::newRow("malformed") << QByteArray("<tool><device></tool>");
    QTest::newRow("empty") << QByteArray();
}

void TstQuickSelection::loaderRefusesBadFiles()
{
    QFETCH(QByteArray, xml);
    VXQuickSelectionXml table;
    // A good table goes in first. Without it the zero counts below would also hold for a loader
    // that fails but leaves its old content in place.
    QVERIFY(table.loadBytes("<tool><device/><barcodetype><node/></barcodetype></tool>"));
    QVERIFY(!table.loadBytes(xml));
    QCOMPARE(table.deviceCount(), 0);
    QCOMPARE(table.barcodeTypeCount(), 0);
    // The wizard on such a file: empty lists, and Calculate does nothing.
    TableScope scope(xml);
    VXQuickSelectionToolDialog dlg;
    VXQuickSelectionTool *page = dlg.page();
    QCOMPARE(child<ComboBoxEx>(page, "comboBox_Device")->count(), 0);
    QCOMPARE(child<ComboBoxEx>(page, "comboBox_BarcodeType")->count(), 0);
    QCOMPARE(child<ComboBoxEx>(page, "comboBox_Setup")->count(), 0);
    QCOMPARE(child<QLabel>(page, "label_Result_Cap_DeviceOK")->text(), QString::fromUtf8("设备是否可用:"));
    // "TextLabel" is the text Qt Designer gives a new label. Finding it here shows that no device
    // picture was put in its place.
    QCOMPARE(child<QLabel>(page, "label_Image_Device")->text(), QString("TextLabel"));
    // ModalAnswers must exist before the click, because a modal dialog holds up the click until it
    // is closed. seen collects the class names of the dialogs that opened, so an empty list means
    // no message.
    ModalAnswers answers({});
    QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
    QVERIFY(answers.seen.isEmpty());
    // With no device to select there is no current device either. Each calculation has to notice
    // that and give up with 0 or false.
    QCOMPARE(page->updateWorkingRange(), 0);
    QVERIFY(!page->calcAtHeight() && !page->calcInstallHeight() && !page->calcDeviceCount());
}

void TstQuickSelection::formulasMatchTheOracle()
{
    QProcess oracle;
    // The expected values come from a separate Python script, so a mistake in the C++ formulas is
    // not repeated in them. python3 must be on the path; if it cannot be started, the wait below
    // fails.
    oracle.start("python3", {VX_SOURCE_DIR "/tests/tools/dialogs/quickselection_oracle.py"});
    QVERIFY(oracle.waitForFinished(30000));
    QCOMPARE(oracle.exitCode(), 0);
    const QJsonArray cases = QJsonDocument::fromJson(oracle.readAllStandardOutput()).array();
    // Output that is not valid JSON parses to an empty array, and the loop would then pass without
    // checking anything. The lower bound rules that out.
    QVERIFY(cases.size() > 2000);
    VXQuickSelectionXml x;
    int checked = 0;
    for (const QJsonValue &v : cases) {
        const QJsonObject c = v.toObject();
        const QJsonArray a = c.value("args").toArray();
        const QString f = c.value("f").toString();
        auto d = [&](int i) { return a.at(i).toDouble(); };
        // QJsonValue::toInt returns 0 for a number with a fraction, so the script must write whole
        // numbers wherever a formula takes an int.
        auto n = [&](int i) { return a.at(i).toInt(); };
        // A function name that no branch knows leaves -1 here, so such a case fails unless the
        // oracle itself expects -1.
        int got = -1;
        if (f == "maxRead")
            got = x.calcMaxReadDistance(n(0), d(1), d(2), d(3));
        else if (f == "near")
            got = x.calcNearDistance(n(0), d(1), d(2), d(3), d(4), d(5), d(6));
        else if (f == "far")
            got = x.calcFarDistance(n(0), d(1), d(2), d(3), d(4), d(5), d(6), n(7));
        else if (f == "fov")
            got = x.calcFieldOfView(n(0), d(1), n(2));
        else if (f == "distForFov")
            got = x.calcDistanceForFieldOfView(n(0), d(1));
        else if (f == "rnd")
            got = VXQuickSelectionXml::rnd(d(0));
        QVERIFY2(got == c.value("want").toInt(),
                 qPrintable(QString("%1 %2: %3, oracle %4").arg(f, QJsonDocument(a).toJson(QJsonDocument::Compact))
                                .arg(got).arg(c.value("want").toInt())));
        ++checked;
    }
    // Worked by hand: 2 · 100 · tan 30° = 115.47 gives 115. The way back, 57.5 / tan 30° = 99.59,
    // gives 99 and not 100, so a round trip can come out one short.
    QCOMPARE(x.calcFieldOfView(100, 60.0, 0), 115);
    QCOMPARE(x.calcDistanceForFieldOfView(115, 60.0), 99);
    QCOMPARE(checked, cases.size());
}

void TstQuickSelection::angleLookupAndRoundUp()
{
    using L = QList<STRU_DISTANCE_ANGLE_INFO>;
    const L one{{100, 200, 12.0}};
    // Neighbouring ranges share the limit 100. The lower limit belongs to a range and the upper
    // one does not, so 99 finds 10.0, 100 finds 20.0 and 300 finds nothing.
    const L two{{0, 100, 10.0}, {100, 300, 20.0}};
    // The key 100 lies inside the second range and below the min of the first, yet the first entry
    // wins: a max of 0 makes an entry match whatever its min says, and the list is searched from
    // the front.
    const L openFirst{{500, 0, 7.0}, {0, 1000, 9.0}};
    // An empty list or a key outside the ranges leaves the angle at the 0.0 it started with. A
    // list with a single entry is used whatever the key: 5000 finds the angle of 100 to 200.
    struct Case
    {
        L list;
        int key;
        double want;
    } cases[] = {{{}, 50, 0.0},      {one, 5000, 12.0},   {two, 99, 10.0},      {two, 100, 20.0},
                 {two, 300, 0.0},    {openFirst, 100, 7.0}, {two, -1, 0.0}};
    for (const Case &c : cases) {
        double angle = 0.0;
        angleForDistance(c.list, c.key, angle);
        QCOMPARE(angle, c.want);
    }
    // A divisor of 0 gives 1 instead of a division by zero. The other cases show that only a
    // remainder adds one: 10 / 5 stays 2, 11 / 5 becomes 3, and 0 stays 0.
    QCOMPARE(divideRoundUp(5, 0), 1);
    QCOMPARE(divideRoundUp(10, 5), 2);
    QCOMPARE(divideRoundUp(11, 5), 3);
    QCOMPARE(divideRoundUp(0, 5), 0);
}

void TstQuickSelection::dialogOpensShowsCloses()
{
    // QPointer turns null if the dialog deletes itself on closing. The check at the end can
    // therefore accept a deleted dialog as well as a hidden one, and the final delete does nothing
    // on null.
    QPointer<VXQuickSelectionToolDialog> dlg = new VXQuickSelectionToolDialog;
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    bool titled = false;
    for (QLabel *l : dlg->findChildren<QLabel *>())
        titled = titled || l->text() == toolstest::text("#ID_TOOL_QUICK1");
    QVERIFY(titled);
    VXQuickSelectionTool *page = dlg->page();
    // Opening: the first device and barcode type, mounting type 1, only the install height.
    QCOMPARE(child<ComboBoxEx>(page, "comboBox_Device")->currentIndex(), 0);
    QCOMPARE(child<ComboBoxEx>(page, "comboBox_BarcodeType")->currentIndex(), 0);
    QCOMPARE(page->mountingType(), int(MountAtHeight));
    QVERIFY(child<QSpinBox>(page, "spinBox_SetupHeight")->isVisible());
    QVERIFY(!child<QSpinBox>(page, "spinBox_WidthN")->isVisible());
    QVERIFY(!child<QSpinBox>(page, "spinBox_Width_M")->isVisible());
    QVERIFY(!child<QLabel>(page, "label_Image_Device")->pixmap(Qt::ReturnByValue).isNull());
    // The help button opens the module-size calculator, modally.
    ModalAnswers answers({[](QWidget *d) { d->close(); }});
    QTest::mouseClick(child<QPushButton>(page, "pushButton_Mil"), Qt::LeftButton);
    QCOMPARE(answers.seen, QStringList{"VXBarcodeToolMilDialog"});
    // Invoked by name through the meta-object, so the slot need not be public.
    QVERIFY(QMetaObject::invokeMethod(dlg, "onBtnMenu_Close_Clicked"));
    QTRY_VERIFY(dlg.isNull() || !dlg->isVisible());
    delete dlg.data();
}

void TstQuickSelection::visibilityFollowsMountingType_data()
{
    QTest::addColumn<int>("type");
    // One digit for each widget in that order, 1 for visible, with a space between inputs and
    // results. "0100 00" means that only the height input shows and neither result does.
    QTest::addColumn<QString>("shown");  // input rows: L, H, N, M; results: height, count
    QTest::addColumn<QString>("caption");
    QTest::newRow("at height") << 1 << "0100 00" << "#ID_TOOL_QUICK35";
    QTest::newRow("from field of view") << 2 << "0011 10" << "#ID_TOOL_QUICK36";
    QTest::newRow("several devices") << 3 << "1111 01" << "#ID_TOOL_QUICK13";
}

void TstQuickSelection::visibilityFollowsMountingType()
{
    QFETCH(int, type);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    auto *devices = child<ComboBoxEx>(page, "comboBox_Device");
    // Each mounting type is tried with both kinds of lens, because the lens decides which types
    // are offered and whether the depth rows appear.
    for (int liquid = 0; liquid < 2; ++liquid) {
        // Each match is selected in turn, so the test goes on with the last device of the wanted
        // kind.
        for (int i = 0; i < devices->count(); ++i)
            if (page->table().device(i)->LiquidLens == bool(liquid))
                devices->setCurrentIndex(i);
        auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
        // Only one combination may be absent: the height from a field of view with a fixed lens.
        // If another type were missing, these checks would fail instead of skipping it.
        if (setup->findData(type) < 0) {
            QCOMPARE(type, int(MountFromFieldOfView));
            QVERIFY(!liquid);
            continue;
        }
        setup->setCurrentIndex(setup->findData(type));
        const char *rows[] = {"spinBox_BarcodeMaxLen", "spinBox_SetupHeight", "spinBox_WidthN", "spinBox_Width_M"};
        QString got;
        // isVisible() is false for every child of a window that is not shown, which is why the
        // dialog is shown first.
        for (const char *r : rows)
            got += child<QWidget>(page, r)->isVisible() ? '1' : '0';
        got += ' ';
        got += child<QLabel>(page, "label_Result_INSTALL_HEIGHT")->isVisible() ? '1' : '0';
        got += child<QLabel>(page, "label_Result_DeviceCnt")->isVisible() ? '1' : '0';
        QCOMPARE(got, shown);
        QVERIFY(child<QLabel>(page, "label_Result_horizontal")->isVisible());
        QCOMPARE(child<QLabel>(page, "label_Result_Cap_DeviceOK")->text(), toolstest::text(qPrintable(caption)) + ":");
        // Depth rows only for a fixed lens.
        QCOMPARE(child<QLabel>(page, "label_Result_NEAR")->isVisible(), !liquid);
        QCOMPARE(child<QLabel>(page, "label_Result_Cap_FAR")->isVisible(), !liquid);
    }
}

void TstQuickSelection::deviceChangeRebuildsMountingList()
{
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    auto *devices = child<ComboBoxEx>(page, "comboBox_Device");
    auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
    // Starting at -1 lets the check after the loop prove that the table holds both kinds of lens.
    // The conditional in the loop picks which variable receives the index.
    int liquid = -1, fixed = -1;
    for (int i = 0; i < devices->count(); ++i)
        (page->table().device(i)->LiquidLens ? liquid : fixed) = i;
    QVERIFY(liquid >= 0 && fixed >= 0);
    devices->setCurrentIndex(liquid);
    QCOMPARE(setup->count(), 3);
    setup->setCurrentIndex(setup->findData(int(MountFromFieldOfView)));
    devices->setCurrentIndex(fixed);
    QCOMPARE(setup->count(), 2);
    QCOMPARE(setup->findData(int(MountFromFieldOfView)), -1);
    // The type chosen before is not offered for a fixed lens, so the rebuilt list falls back to
    // its last entry, not its first.
    QCOMPARE(page->mountingType(), int(MountMultiDevice)); // the last entry
    QVERIFY(child<QLabel>(page, "label_Result_NEAR")->isVisible());
    // A choice the new device offers survives the change.
    setup->setCurrentIndex(setup->findData(int(MountAtHeight)));
    devices->setCurrentIndex(liquid);
    QCOMPARE(page->mountingType(), int(MountAtHeight));
}

void TstQuickSelection::inputChangesResetResults()
{
    TableScope scope(kCountTable);
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    child<ComboBoxEx>(page, "comboBox_Device")->setCurrentIndex(1); // fixed lens
    auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
    setup->setCurrentIndex(setup->findData(int(MountMultiDevice)));
    // With several devices the height must lie strictly above the near limit, so one more than the
    // limit is the smallest height that can be usable.
    child<QSpinBox>(page, "spinBox_SetupHeight")->setValue(page->nearDepth() + 1);
    child<QSpinBox>(page, "spinBox_WidthN")->setValue(100);
    child<QSpinBox>(page, "spinBox_Width_M")->setValue(100);
    ModalAnswers answers({});
    QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
    QVERIFY(answers.seen.isEmpty());
    QCOMPARE(child<QLabel>(page, "label_Result_DeviceCnt")->text(), QString("1"));
    QCOMPARE(plain(child<QLabel>(page, "label_Result_DeviceOK")->text()), toolstest::text("#ID_TOOL_QUICK18"));
    // The working depth depends on the module size and is updated as soon as that changes. The
    // field of view and the device count turn to "/" until Calculate is pressed again.
    const int nearBefore = page->nearDepth();
    child<QDoubleSpinBox>(page, "doubleSpinBox_Mil")->setValue(20.0);
    for (const char *name : {"label_Result_horizontal", "label_Result_vertical", "label_Result_DeviceCnt"})
        QCOMPARE(child<QLabel>(page, name)->text(), QString("/"));
    QCOMPARE(plain(child<QLabel>(page, "label_Result_DeviceOK")->text()), QString("/"));
    QVERIFY(page->nearDepth() != nearBefore);
    QCOMPARE(child<QLabel>(page, "label_Result_NEAR")->text(), QString::number(page->nearDepth()));
    QCOMPARE(child<QLabel>(page, "label_Result_FAR")->text(), QString::number(page->farDepth()));
    // An empty module size field changes nothing on screen.
    child<QLabel>(page, "label_Result_NEAR")->setText("kept");
    child<QDoubleSpinBox>(page, "doubleSpinBox_Mil")->findChild<QLineEdit *>()->clear();
    // Clearing the editor leaves the field without text to read as a size. The slot is called
    // directly, so the check does not depend on clearing to trigger it.
    page->onModuleSizeChanged();
    QCOMPARE(child<QLabel>(page, "label_Result_NEAR")->text(), QString("kept"));
}

void TstQuickSelection::usableRules_data()
{
    QTest::addColumn<int>("type");
    // Both limits count as usable for a single height, but neither does for an area covered by
    // several devices. Only heights at or next to a limit tell the two rules apart.
    QTest::addColumn<int>("at"); // -1 near limit, 0 between, 1 far limit, 2 beyond
    QTest::addColumn<bool>("usable");
    QTest::newRow("height at near limit") << 1 << -1 << true;
    QTest::newRow("height at far limit") << 1 << 1 << true;
    QTest::newRow("height beyond") << 1 << 2 << false;
    QTest::newRow("area at near limit") << 3 << -1 << false;
    QTest::newRow("area at far limit") << 3 << 1 << false;
    QTest::newRow("area between") << 3 << 0 << true;
}

void TstQuickSelection::usableRules()
{
    QFETCH(int, type);
    QFETCH(int, at);
    QFETCH(bool, usable);
    TableScope scope(kCountTable);
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    child<ComboBoxEx>(page, "comboBox_Device")->setCurrentIndex(1);
    auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
    setup->setCurrentIndex(setup->findData(type));
    // The area is kept small so that the height alone decides whether the setup is usable.
    child<QSpinBox>(page, "spinBox_WidthN")->setValue(50);
    child<QSpinBox>(page, "spinBox_Width_M")->setValue(50);
    page->updateWorkingRange();
    const int nearD = page->nearDepth(), farD = page->farDepth();
    // The middle value must differ from both limits. With limits of 100 and 101, (100 + 101) / 2
    // is 100, which is the near limit itself.
    QVERIFY2(nearD + 2 < farD, qPrintable(QString("%1 %2").arg(nearD).arg(farD)));
    const int h = at == -1 ? nearD : at == 1 ? farD : at == 0 ? (nearD + farD) / 2 : farD + 1;
    child<QSpinBox>(page, "spinBox_SetupHeight")->setValue(h);
    ModalAnswers answers({});
    QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
    QCOMPARE(plain(child<QLabel>(page, "label_Result_DeviceOK")->text()),
             toolstest::text(usable ? "#ID_TOOL_QUICK18" : "#ID_TOOL_QUICK19"));
    // A refusal shows in four places that must agree: the red text, the message, the diagram's
    // failed flag and the result label.
    QCOMPARE(child<QLabel>(page, "label_Result_DeviceOK")->text().contains("#ff0000"), !usable);
    QCOMPARE(answers.seen.size(), usable ? 0 : 1);
    QCOMPARE(page->diagram()->failed, !usable);
    QCOMPARE(page->diagram()->horizontalText, child<QLabel>(page, "label_Result_horizontal")->text());
}

void TstQuickSelection::deviceCountExampleAndRefusal()
{
    TableScope scope(kCountTable);
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
    setup->setCurrentIndex(setup->findData(int(MountMultiDevice)));
    // Sets every input the count depends on, so no run takes a value over from the one before. n
    // and m are the sides of the area and l is the longest barcode, by which neighbouring fields
    // must overlap.
    auto set = [&](int n, int m, int l) {
        child<QSpinBox>(page, "spinBox_SetupHeight")->setValue(500);
        child<QSpinBox>(page, "spinBox_WidthN")->setValue(n);
        child<QSpinBox>(page, "spinBox_Width_M")->setValue(m);
        child<QSpinBox>(page, "spinBox_BarcodeMaxLen")->setValue(l);
    };
    set(1000, 100, 50);
    {
        ModalAnswers answers({});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
        QVERIFY(answers.seen.isEmpty());
    }
    // From the angles of the first device: 2 · 500 · tan(33.39848° / 2) = 300 and 2 · 500 ·
    // tan(22.61986° / 2) = 200.
    QCOMPARE(child<QLabel>(page, "label_Result_horizontal")->text(), QString("300"));
    QCOMPARE(child<QLabel>(page, "label_Result_vertical")->text(), QString("200"));
    // Fields of 300 that overlap by 50 advance by 250: three of them span 800 and four span 1050,
    // so a length of 1000 needs four. One row of height 200 covers the 100 across.
    QCOMPARE(child<QLabel>(page, "label_Result_DeviceCnt")->text(), QString("4"));
    QCOMPARE(page->diagram()->heightText, QString("500"));
    // A field no wider than L cannot overlap: refused with a message, diagram cleared, the
    // count left as it was.
    for (int l : {300, 450}) {
        set(1000, 100, l);
        QStringList texts;
        // The message is gone once the click returns, so its labels are read inside the handler,
        // before it is closed. texts is declared first and so outlives the handler that refers to
        // it.
        ModalAnswers answers({[&texts](QWidget *d) {
            for (QLabel *lab : d->findChildren<QLabel *>())
                texts << lab->text();
            d->close();
        }});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
        // Waits with the event loop running, so a message that opens only after the click has
        // returned is counted too.
        QTRY_COMPARE(answers.seen.size(), 1);
        QVERIFY2(texts.join("\n").contains(toolstest::text("#ID_TOOL_QUICK40").left(20)), qPrintable(texts.join("|")));
        // The 4 is left from the run above: neither the new barcode length nor the refusal clears
        // it.
        QCOMPARE(child<QLabel>(page, "label_Result_DeviceCnt")->text(), QString("4"));
        QVERIFY(page->diagram()->heightText.isEmpty() && page->diagram()->horizontalText.isEmpty());
    }
    // A small area needs one device; an empty one none.
    set(200, 150, 50);
    {
        ModalAnswers answers({});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
    }
    QCOMPARE(child<QLabel>(page, "label_Result_DeviceCnt")->text(), QString("1"));
    set(0, 150, 50);
    {
        ModalAnswers answers({});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
    }
    QCOMPARE(child<QLabel>(page, "label_Result_DeviceCnt")->text(), QString("0"));
}

void TstQuickSelection::installHeightFromFieldOfView()
{
    VXQuickSelectionToolDialog dlg;
    dlg.show();
    VXQuickSelectionTool *page = dlg.page();
    auto *devices = child<ComboBoxEx>(page, "comboBox_Device");
    // Only a liquid lens offers this mounting type, so such a device is selected first.
    for (int i = 0; i < devices->count(); ++i)
        if (page->table().device(i)->LiquidLens)
            devices->setCurrentIndex(i);
    auto *setup = child<ComboBoxEx>(page, "comboBox_Setup");
    setup->setCurrentIndex(setup->findData(int(MountFromFieldOfView)));
    auto *caption = child<QLabel>(page, "label_Result_Cap_INSTALL_HEIGHT");
    auto *height = child<QLabel>(page, "label_Result_INSTALL_HEIGHT");
    // A field too wide for the barcode: the farthest distance instead, in red, with a message.
    child<QSpinBox>(page, "spinBox_WidthN")->setValue(2000);
    child<QSpinBox>(page, "spinBox_Width_M")->setValue(2000);
    {
        ModalAnswers answers({});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
        QTRY_COMPARE(answers.seen.size(), 1);
    }
    QCOMPARE(caption->text(), toolstest::text("#ID_TOOL_QUICK37") + ":");
    QVERIFY(page->diagram()->failed);
    // The diagram does not show a plain height here but a text with " > " in it.
    QVERIFY(page->diagram()->heightText.contains(" > "));
    QVERIFY(!child<QLabel>(page, "label_Result_horizontal")->isVisible());
    // A small field: the height that gives it, usable.
    child<QSpinBox>(page, "spinBox_WidthN")->setValue(100);
    child<QSpinBox>(page, "spinBox_Width_M")->setValue(80);
    {
        ModalAnswers answers({});
        QTest::mouseClick(child<QPushButton>(page, "pushButton_Calc"), Qt::LeftButton);
        QVERIFY(answers.seen.isEmpty());
    }
    QCOMPARE(caption->text(), toolstest::text("#ID_TOOL_QUICK38") + ":");
    const VXQuickSelectionXml &x = page->table();
    const STRU_DEVICE_QUICK_INFO *dev = page->currentDevice();
    double aH = 0, aV = 0;
    // Here the tables are searched by the wanted field size, 100 and 80, and not by a distance,
    // which is still unknown at this point.
    angleForDistance(dev->angleViewH, 100, aH);
    angleForDistance(dev->angleViewV, 80, aV);
    // The larger of the two heights counts. At the smaller one the other side of the field would
    // fall short of the size asked for.
    const int want = std::max(x.calcDistanceForFieldOfView(100, aH), x.calcDistanceForFieldOfView(80, aV));
    QCOMPARE(height->text(), QString::number(want));
    QCOMPARE(page->diagram()->heightText, QString::number(want));
    QVERIFY(!page->diagram()->failed);
    QVERIFY(page->diagram()->rangeText.startsWith(toolstest::text("#ID_RANGE") + "["));
}

void TstQuickSelection::diagramPaintsTextsAtTheirPlaces()
{
    SetupLabel label;
    label.setFixedSize(273, 300);
    // On a white background any coloured pixel comes from the painted text. The picture itself is
    // looked at separately at the end.
    label.setStyleSheet("background:white;");
    label.horizontalText = "888";
    label.verticalText = "777";
    label.heightText = "12345";
    label.rangeText = "RANGE";
    // Scans the rectangle including its last row and column, since QRect's right() and bottom()
    // lie inside it. One matching pixel is enough, because the exact shape of the glyphs depends
    // on the font.
    auto inked = [](const QImage &img, const QRect &r, auto test) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (test(QColor(img.pixel(x, y))))
                    return true;
        return false;
    };
    // The limits leave room for the blended pixels at the edges of glyphs, yet no colour can pass
    // two of these tests.
    auto blue = [](const QColor &c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    auto red = [](const QColor &c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    auto green = [](const QColor &c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };
    for (bool failed : {false, true}) {
        label.failed = failed;
        const QImage img = label.grab().toImage();
        // The range colours read on white (contrast 4.5 at least).
        auto luminance = [](const QColor &c) {
            auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        // 1.05 is the luminance of white plus 0.05. Pure green would reach only 1.05 / 0.765 = 1.4
        // and pure red 1.05 / 0.263 = 4.0, so both colours must be darker than that; a green of
        // 128 gives about 5.1.
        QVERIFY((1.05) / (luminance(SetupLabel::rangeColor(failed)) + 0.05) >= 4.5);
        // Each text sits just above its baseline point.
        QVERIFY(inked(img, QRect(139, 288, 30, 12), blue));
        QVERIFY(inked(img, QRect(8, 208, 30, 12), blue));
        const QPoint h = label.heightPos();
        // The height text must start in the right half and leave 10 pixels to the edge, which also
        // keeps the rectangle scanned below from being empty.
        QVERIFY(h.x() > 150 && h.x() < 273 - 10);
        QVERIFY(inked(img, QRect(h.x(), 42, 273 - 10 - h.x(), 12), blue));
        // rangePos() is the baseline, so the rectangle starts 11 pixels above it to cover the body
        // of the letters.
        const QRect range(label.rangePos() - QPoint(0, 11), QSize(40, 12));
        QVERIFY(inked(img, range, failed ? red : green));
        QVERIFY(!inked(img, range, failed ? green : red));
        // Nothing blue where no text goes.
        QVERIFY(!inked(img, QRect(60, 130, 60, 40), blue));
    }
    label.horizontalText.clear();
    // The same rectangle that held ink before must now be blank, which proves that the earlier hit
    // was the text and not the background.
    QVERIFY(!inked(label.grab().toImage(), QRect(139, 288, 30, 12), blue));

    // On the top view itself the whole range text stays off the picture's lines.
    const QImage view = QImage(":/res/quickselection/topview.png").scaled(273, 300).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!view.isNull());
    for (const QString &text : {QStringLiteral("Range[216,384]"), QStringLiteral("范围[2160,38400]")}) {
        // Set before rangePos() is asked, so the position belongs to the text being measured. The
        // two samples differ in length and script, and so in width.
        label.rangeText = text;
        QFont bold = label.font();
        // 75 is bold on the weight scale of Qt 5. The measured box stands for the painted text
        // only as long as the label draws the range in bold.
        bold.setWeight(75);
        // boundingRect() is relative to the start of the baseline, so moving it by rangePos()
        // gives label coordinates. The extra pixel on each side allows for smoothed edges.
        const QRect box = QFontMetrics(bold).boundingRect(text).translated(label.rangePos()).adjusted(-1, -1, 1, 1);
        // Checked before the scan, which reads pixels by position and must stay inside the
        // picture.
        QVERIFY2(QRect(0, 0, 273, 300).contains(box), qPrintable(text));
        QVERIFY2(!inked(view, box, [](const QColor &c) { return c.lightness() < 200; }),
                 qPrintable(QString("%1 over a line at %2,%3 %4x%5").arg(text).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    }
}

void TstQuickSelection::moduleSizeWorkedExamples()
{
    VXBarcodeToolMilDialog dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    VXBarcodeToolMil *tool = dlg.tool();
    auto *type = child<ComboBoxEx>(tool, "comboBox_TYPE_SELECT");
    auto *len = child<QDoubleSpinBox>(tool, "doubleSpinBox_LEN");
    auto *count = child<QDoubleSpinBox>(tool, "doubleSpinBox_Number");
    auto *result = child<QLabel>(tool, "label_Right_Result");
    auto *calc = child<QPushButton>(tool, "pushButton_CALC");
    QCOMPARE(child<QLabel>(tool, "label_LEN")->text(), toolstest::text("#ID_TOOL_MIL13") + ":");
    QCOMPARE(result->text(), QString("0.000000"));
    // First case: 30 mm are 1181.1 mil. 31 bars are nine Code 128 characters of 3 bars and 11
    // modules plus the stop with 4 bars and 13 modules, 112 in all, and 1181.1 / 112 = 10.5456.
    // EAN-13 has a fixed 95 modules, so its 77 is ignored: 1234.25 / 95 = 12.9921.
    struct Case
    {
        QString type;
        double length;
        int count;
        QString want;
    } cases[] = {{"Code 128", 30, 31, "10.545557"}, {"Code 128", 2.54, 1, "50.000000"},
                 {"Code 93", 30, 0, "0.000000"},    {"EAN-13", 31.35, 77, "12.992126"},
                 {"QR Code", 10, 25, "15.748031"},  {"QR Code", 10, 0, "15.748031"}, // count 0 keeps it
                 {"Data Matrix", 5.08, 20, "10.000000"}};
    for (const Case &c : cases) {
        // The type comes first, because each type keeps its own length, count and result. Values
        // entered before the switch would belong to the previous type.
        type->setCurrentIndex(type->findText(c.type));
        len->setValue(c.length);
        count->setValue(c.count);
        QTest::mouseClick(calc, Qt::LeftButton);
        QVERIFY2(result->text() == c.want, qPrintable(c.type + ": " + result->text()));
    }
    // EAN-13 hides the count; back on Code 128 its last inputs and result return.
    type->setCurrentIndex(type->findText("EAN-13"));
    QVERIFY(!count->isVisible() && !child<QLabel>(tool, "label_Number")->isVisible());
    QCOMPARE(result->text(), QString("12.992126"));
    type->setCurrentIndex(type->findText("Code 128"));
    QVERIFY(count->isVisible());
    // These are the inputs of the last Code 128 case, 2.54 mm and 1 bar, and not those of the
    // types tried since.
    QCOMPARE(count->value(), 1.0);
    QCOMPARE(len->value(), 2.54);
    QCOMPARE(result->text(), QString("50.000000"));
    QCOMPARE(child<QLabel>(tool, "label_Number")->text(), toolstest::text("#ID_TOOL_MIL3") + ":");
    QVERIFY(!child<QLabel>(tool, "label_Right_Image")->pixmap(Qt::ReturnByValue).isNull());
    dlg.close();
}

void TstQuickSelection::moduleSizeMatchesDrawnSymbols_data()
{
    // The symbology is zint's number for the code, while name is the entry in the calculator's
    // list. Both must mean the same code in a row.
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("code 93 short") << "25" << "Code 93" << "QB42";
    QTest::newRow("code 93 long") << "25" << "Code 93" << "QUORBIX-2026 SYNC";
    QTest::newRow("code 128") << "20" << "Code 128" << "Reader 7";
    QTest::newRow("code 128 digits") << "20" << "Code 128" << "A1b2C3d4";
}

void TstQuickSelection::moduleSizeMatchesDrawnSymbols()
{
    QFETCH(QString, symbology);
    QFETCH(QString, name);
    QFETCH(QString, text);
    // zint's dump of the symbol: the module row as hexadecimal; the symbol ends on a bar.
    QProcess zint;
    zint.start("zint", {"-b", symbology, "-d", text, "--dump"});
    QVERIFY(zint.waitForFinished(10000));
    const QByteArray hex = zint.readAllStandardOutput().trimmed().replace(" ", "");
    QVERIFY(!hex.isEmpty());
    QString bits;
    // Each hexadecimal digit stands for four modules. Without the padding to four digits a 1 would
    // add one module instead of 0001 and shift all that follow.
    for (char h : hex)
        bits += QString::number(QByteArray(1, h).toInt(nullptr, 16), 2).rightJustified(4, '0');
    // Zeros before the first bar and after the last are quiet zone or padding of the dump, not
    // part of the symbol's length.
    const int first = bits.indexOf('1'), last = bits.lastIndexOf('1');
    const int modules = last - first + 1;
    int bars = 0;
    // A bar is counted where it begins, at a 1 with a 0 or nothing before it, so a bar several
    // modules wide counts once.
    for (int i = first; i <= last; ++i)
        bars += bits[i] == '1' && (i == first || bits[i - 1] == '0') ? 1 : 0;
    // Printed at 12.5 mil: the calculator must find 12.5 from the bars it is told.
    const double mil = 12.5;
    VXBarcodeToolMil tool;
    auto *type = child<ComboBoxEx>(&tool, "comboBox_TYPE_SELECT");
    type->setCurrentIndex(type->findText(name));
    // One mil is 0.0254 mm. Code 93 with 73 modules gives 73 · 12.5 · 0.0254 = 23.1775 mm, which
    // the field rounds to 23.18.
    child<QDoubleSpinBox>(&tool, "doubleSpinBox_LEN")->setValue(modules * mil * 0.0254);
    child<QDoubleSpinBox>(&tool, "doubleSpinBox_Number")->setValue(bars);
    tool.onCalcClicked();
    const double got = child<QLabel>(&tool, "label_Right_Result")->text().toDouble();
    // The length field holds two decimals: the result is within that rounding.
    QVERIFY2(qAbs(got - mil) < 0.005 / (modules * 0.0254) + 1e-6,
             qPrintable(QString("%1 bars, %2 modules: %3").arg(bars).arg(modules).arg(got)));
}

void TstQuickSelection::picturesFollowLanguage()
{
    QCOMPARE(VXBarcodeToolMil::pictureFolder("zh_cn"), QString("cn"));
    // Only Simplified Chinese has a picture folder of its own among the languages tried;
    // Traditional Chinese gets the English pictures.
    QCOMPARE(VXBarcodeToolMil::pictureFolder("zh_tw"), QString("en"));
    QCOMPARE(VXBarcodeToolMil::pictureFolder("en"), QString("en"));
    // The language belongs to the shared settings object, so it is set before a calculator is
    // built, and it stays changed after this test.
    VXSettings::instance()->applyLanguage("zh_cn");
    {
        VXBarcodeToolMil tool;
        for (const STRU_BARCODE_CALC_MIL *r : tool.records()) {
            QVERIFY2(r->imagePath.contains("/tool/cn/"), qPrintable(r->imagePath));
            QVERIFY2(QFileInfo::exists(r->imagePath), qPrintable(r->imagePath));
        }
    }
    VXSettings::instance()->applyLanguage("en");
    // A new calculator, built after the switch, so the path checked is one chosen under English.
    VXBarcodeToolMil tool;
    QVERIFY(tool.records().first()->imagePath.endsWith("/tool/en/Code 128.png"));
}

// The generated .moc file is included at the end because a Q_OBJECT class defined in a .cpp file
// needs its meta-object code compiled where the class is visible.
TOOLS_TEST_MAIN(TstQuickSelection)
#include "tst_quickselection.moc"
