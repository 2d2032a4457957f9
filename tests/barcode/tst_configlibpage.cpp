// The configuration-library page on the fake reader: rows and columns from the reader's
// libraries, cell edits into the libraries (and through the save sequence to the reader),
// image groups with their shared commands and task counts, focus modes, the copy bar, and
// the screenshots of the page.
#include "../common/barcodetest.h"
#include "vxdevicepages.h"
#include "vxdevicescripts.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxtr.h"
#include "../common/configlibtest.h"
#include "../common/modalanswers.h"

#include "comboboxex.h"
#include "configlib.h"
#include "configlibdelegates.h"
#include "configlibdialogs.h"
#include "configlibsettingswidget.h"
#include "vxdevicecontext.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "togglebutton.h"
#include "vxpreimagedlg.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "wmessagebox.h"

#include "vxtestregistry.h"

#include <memory>

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace cltest;

namespace {
using VXText::tr_;

const QString kCmds = QStringLiteral("IMGEXP400;EXPFET300;EXPFGN2;ILLENA1;FOCPOS50;C39ENA1;128ENA0;QRCENA0;");

QStringList rowKeys(QTableWidget *t, ConfigLibSettingsWidget &page)
{
    QStringList keys;
    for (int r = 0; r < t->rowCount(); ++r)
        for (const char *k : {"_Name", "_Enable", "_1DCode", "_2DCode", "_RetryCount", "_ImageGroupNo", "_TaskNo",
                              "IMGEXP", "EXPFET", "EXPFGN", "ILLENA", "ILLLED", "IPPPRE", "FOCPOS"})
            if (page.rowOf(k) == r)
                keys << k;
    return keys;
}

QString cell(ConfigLibSettingsWidget &page, const QString &key, int column)
{
    const int r = page.rowOf(key);
    if (QTableWidgetItem *i = page.table()->item(r, column))
        return i->text();
    if (auto *b = qobject_cast<QPushButton *>(page.table()->cellWidget(r, column)))
        return b->text();
    if (QWidget *w = page.table()->cellWidget(r, column))
        if (auto *t = w->findChild<ToggleButton *>())
            return t->isChecked() ? "1" : "0";
    return QString("<none>");
}

QString libValue(VXDeviceCommand *model, int id, const QString &key)
{
    QVariant v;
    return model->journal().configLib(id) && model->journal().configLib(id)->getValue(key, v)
        ? v.toString()
        : QString("<none>");
}

// The user types into a table item as the editor would commit it.
void userEdits(ConfigLibSettingsWidget &page, const QString &key, int column, const QString &text)
{
    page.table()->item(page.rowOf(key), column)->setData(Qt::EditRole, text);
}
} // namespace

class TstConfigLibPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { delete m_device; }
    void rowsAndColumnsOfTheSample();
    void optionFilter_data();
    void optionFilter();
    void taskCountsByColumnPosition_data();
    void taskCountsByColumnPosition();
    void cellEditsGoIntoTheLibrary_data();
    void cellEditsGoIntoTheLibrary();
    void sharedCommandsFollowTheImageGroup();
    void movingIntoAGroupCopiesAndClampsTasks();
    void focusModes_data();
    void focusModes();
    void copyBar();
    void renameThroughTheDialogReachesTheReader();
    void oneLibraryHidesTheCopyBar();
    void pushesRefreshTheColumns();
    void offlineSampleShowsItsLibraries();
    void codesCellNamesWhatItsPopupShowsOn();
    void screenshots();
    // Last: it changes the reader's offer and reads the settings again.
    void preImageChainThroughThePopupReachesTheReader();

private:
    QPointer<VXDeviceConnector> connector() const { return m_device->connector(); }
    DeviceFixture *m_device = nullptr;
    TableFixture m_tables;
};

void TstConfigLibPage::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    bctest::registerControls();
    m_device = new DeviceFixture;
    // The sample reader as it ships: three libraries, two sharing image group 0.
    QVERIFY(m_device->start(DeviceFixture::Tcp));
    QCOMPARE(m_device->command()->journal().configLibCount(), 3);
}

void TstConfigLibPage::cleanup()
{
    // Library edits are acknowledged a moment later; then they are taken back.
    QTest::qWait(150);
    if (VXDeviceCommand *c = m_device->command())
        if (!c->journal().changedCmds().isEmpty())
            c->saveSequence().restoreChangedCmds(nullptr, true);
    m_device->command()->scripts().reloadConfigLibs();
}

void TstConfigLibPage::rowsAndColumnsOfTheSample()
{
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    QTableWidget *t = page.table();
    QCOMPARE(t->columnCount(), 3);
    // Fixed rows, the group rows, then the exposure rows in the library's stored order.
    QCOMPARE(rowKeys(t, page), (QStringList{"_Name", "_Enable", "_1DCode", "_2DCode", "_RetryCount", "_ImageGroupNo",
                                            "_TaskNo", "IMGEXP", "EXPFET", "EXPFGN", "ILLENA", "ILLLED", "IPPPRE", "FOCPOS"}));
    QCOMPARE(t->verticalHeaderItem(0)->text(), tr_("#IDS_ConfigName"));
    QCOMPARE(cell(page, "_Name", 2), QString("Night shift"));
    QCOMPARE(cell(page, "_Enable", 2), QString("0"));
    QCOMPARE(cell(page, "_RetryCount", 1), QString("5"));
    // Image groups are offered as 1..n; the stored group 2 shows as "3".
    QCOMPARE(cell(page, "_ImageGroupNo", 2), QString("3"));
    // Gain: x2 is hidden, the current x4 shown by its text (the reader's limit 0-4 binds).
    QCOMPARE(cell(page, "EXPFGN", 0), QString("x4"));
    auto *gain = qobject_cast<CEComboBoxDelegate *>(t->itemDelegateForRow(page.rowOf("EXPFGN")));
    QVERIFY(gain);
    QStringList texts;
    for (const QVariant &v : gain->options())
        texts << v.value<VXFeatureInfo>().text.toString();
    QCOMPARE(texts, (QStringList{"x1", "x4", "x8", "x16"}));
    // Codes: names of the enabled ones. UPC-A, which the libraries do not set, is read with the
    // reader's own value, as the codes popup shows it.
    QCOMPARE(cell(page, "_1DCode", 0), QString("Code 39,Code 128,UPC-A,Interleaved 2 of 5"));
    QCOMPARE(cell(page, "_1DCode", 2), QString("Code 128,UPC-A,Interleaved 2 of 5"));
    QCOMPARE(cell(page, "_2DCode", 1), QString("QR Code,PDF417"));
    // The LEDs and the pre-processing in the words of their options, as the settings page shows them.
    QCOMPARE(cell(page, "ILLLED", 0), QString("Top and bottom"));
    QCOMPARE(cell(page, "IPPPRE", 0), QString("None"));
    QCOMPARE(libValue(m_device->command(), 0, "ILLLED"), QString("3"));
    auto *retry = qobject_cast<CESpinBoxDelegate *>(t->itemDelegateForRow(page.rowOf("_RetryCount")));
    QVERIFY(retry);
    QCOMPARE(retry->minimum(), qint64(1));
    QCOMPARE(retry->maximum(), qint64(255));
    QVERIFY(page.copyBar()->isVisibleTo(&page));
}

void TstConfigLibPage::taskCountsByColumnPosition_data()
{
    QTest::addColumn<QList<QJsonObject>>("libs");
    QTest::addColumn<QVector<int>>("counts");
    QTest::addColumn<QStringList>("taskCells");
    // Ids with gaps: columns by position; library 5's task 3 is clamped to its group's 2.
    QTest::newRow("ids 0 2 5") << QList<QJsonObject>{library(0, "A", kCmds, 0, 1), library(2, "B", kCmds, 1, 1),
                                                     library(5, "C", kCmds, 0, 3)}
                               << QVector<int>{2, 1, 2} << QStringList{"1", "1", "2"};
    QList<QJsonObject> many;
    QStringList cells;
    for (int i = 0; i < 70; ++i) {
        many << library(i, QString("L%1").arg(i), kCmds, i % 2, 1);
        cells << "1";
    }
    QVector<int> counts(70, 35);
    QTest::newRow("70 libraries") << many << counts << cells;
}

void TstConfigLibPage::taskCountsByColumnPosition()
{
    QFETCH(QList<QJsonObject>, libs);
    QFETCH(QVector<int>, counts);
    QFETCH(QStringList, taskCells);
    DeviceFixture device;
    QVERIFY(startReader(device, m_tables, libraries(libs)));
    QCOMPARE(device.command()->journal().configLibCount(), libs.size());
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(device.connector()));
    QCOMPARE(page.table()->columnCount(), libs.size());
    QCOMPARE(page.taskCounts(), counts);
    QStringList shown;
    for (int c = 0; c < libs.size(); ++c)
        shown << cell(page, "_TaskNo", c);
    QCOMPARE(shown, taskCells);
    // The last column names the last library, whatever its id.
    QCOMPARE(cell(page, "_Name", libs.size() - 1), libs.last().value("name").toString());
    // The task editor of the last column offers that column's count.
    auto *task = qobject_cast<CETaskNoDelegate *>(page.table()->itemDelegateForRow(page.rowOf("_TaskNo")));
    QVERIFY(task);
    const QModelIndex index = page.table()->model()->index(page.rowOf("_TaskNo"), libs.size() - 1);
    std::unique_ptr<QWidget> editor(task->createEditor(page.table()->viewport(), QStyleOptionViewItem(), index));
    task->setEditorData(editor.get(), index);
    QCOMPARE(qobject_cast<QComboBox *>(editor.get())->count(), counts.last());
}

void TstConfigLibPage::cellEditsGoIntoTheLibrary_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("retries") << "_RetryCount" << "7" << "7" << "7";
    QTest::newRow("combo text to value") << "EXPFGN" << "x8" << "3" << "x8";
    QTest::newRow("combo text matching no option") << "EXPFGN" << "9" << "9" << "9";
    QTest::newRow("plain spin") << "IMGEXP" << "450" << "450" << "450";
    QTest::newRow("same value changes nothing") << "IMGEXP" << "400" << "400" << "400";
}

void TstConfigLibPage::cellEditsGoIntoTheLibrary()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    const int before = model->journal().changedCmds().size();
    userEdits(page, key, 2, typed);
    QCOMPARE(libValue(model, 2, key), stored);
    QCOMPARE(cell(page, key, 2), shown);
    // A real change goes to the reader at once as the library's "MPCADD" edit and joins the
    // pending edits when acknowledged; the same value sends nothing.
    const bool changed = typed != "400";
    if (!changed) {
        QTest::qWait(100);
        QCOMPARE(model->journal().changedCmds().size(), before);
        return;
    }
    QTRY_COMPARE(model->journal().changedCmds().size(), before + 1);
    QCOMPARE(model->journal().changedCmds().last().cmd, QString("MPCADD"));
    // The reader got the edited library's block.
    const QJsonArray libs = readLibraries(m_device->currentState({"MPCADD"}).value("MPCADD").toString());
    QCOMPARE(libs.size(), 1);
    const QJsonObject sent = libs[0].toObject();
    QCOMPARE(sent.value("id").toInt(), 2);
    if (!key.startsWith('_'))
    {
        // Commands of one family share their prefix: "EXPFET300,FGN3;".
        const QString commands = sent.value("commands").toString();
        const QRegularExpression re(QString("(^|;)%1%2[;,]|,%3%2[;,]").arg(key, stored, key.mid(3)));
        QVERIFY2(commands.contains(re), qPrintable(commands));
    }
    else
        QCOMPARE(sent.value("retry").toInt(), stored.toInt());
}

void TstConfigLibPage::sharedCommandsFollowTheImageGroup()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    userEdits(page, "EXPFET", 0, "1200");
    // Library 1 shares image group 0, library 2 does not.
    QCOMPARE(libValue(model, 1, "EXPFET"), QString("1200"));
    QCOMPARE(cell(page, "EXPFET", 1), QString("1200"));
    QCOMPARE(libValue(model, 2, "EXPFET"), QString("300"));
    // Not a shared command: only the edited library.
    userEdits(page, "IMGEXP", 0, "450");
    QCOMPARE(libValue(model, 0, "IMGEXP"), QString("450"));
    QCOMPARE(libValue(model, 1, "IMGEXP"), QString("400"));
}

void TstConfigLibPage::movingIntoAGroupCopiesAndClampsTasks()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    QCOMPARE(page.taskCounts(), (QVector<int>{2, 2, 1}));
    // Into group 1 (shown "2"), empty: nothing copied, nothing recounted.
    userEdits(page, "_ImageGroupNo", 2, "2");
    QCOMPARE(libValue(model, 2, "_ImageGroupNo"), QString("1"));
    QCOMPARE(page.taskCounts(), (QVector<int>{2, 2, 1}));
    QCOMPARE(libValue(model, 2, "EXPFET"), QString("300"));
    // Into group 0 with two members: their shared values come over, three tasks each.
    userEdits(page, "_ImageGroupNo", 2, "1");
    QCOMPARE(libValue(model, 2, "_ImageGroupNo"), QString("0"));
    QCOMPARE(page.taskCounts(), (QVector<int>{3, 3, 3}));
    QCOMPARE(libValue(model, 2, "EXPFET"), libValue(model, 0, "EXPFET"));
    // Back into group 1 alone: library 1's task 2 stays (group 0 keeps two members).
    userEdits(page, "_TaskNo", 2, "3");
    QCOMPARE(libValue(model, 2, "_TaskNo"), QString("3"));
}

void TstConfigLibPage::focusModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("locked") << "1";
    QTest::newRow("shared") << "2";
    QTest::newRow("free") << "0";
}

void TstConfigLibPage::focusModes()
{
    QFETCH(QString, mode);
    DeviceFixture device;
    QVERIFY(startReader(device, m_tables, libraries({library(0, "A", kCmds, 0, 1), library(1, "B", kCmds, 1, 1)}),
                        {{"INCQFE", "0", mode}}));
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(device.connector()));
    QTableWidgetItem *focus = page.table()->item(page.rowOf("FOCPOS"), 0);
    QVERIFY(focus);
    QCOMPARE(bool(focus->flags() & Qt::ItemIsEditable), mode != "1");
    QCOMPARE(focus->toolTip(), mode == "1" ? tr_("#ID_STRING_Disabled") : QString());
    if (mode == "1")
        return;
    userEdits(page, "FOCPOS", 0, "70");
    // In different image groups; only the shared focus mode carries it over.
    QCOMPARE(libValue(device.command(), 1, "FOCPOS"), mode == "2" ? QString("70") : QString("50"));
    QCOMPARE(cell(page, "FOCPOS", 1), mode == "2" ? QString("70") : QString("50"));
}

void TstConfigLibPage::copyBar()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QSignalSpy enable(&page, &ConfigLibSettingsWidget::OnSignalConfigLibEnable);
    QVERIFY(page.init(connector()));
    ComboBoxEx *from = page.copyFromCombo();
    ComboBoxEx *to = page.copyToCombo();
    auto datas = [](QComboBox *c) {
        QList<int> d;
        for (int i = 0; i < c->count(); ++i)
            d << c->itemData(i).toInt();
        return d;
    };
    // The reader has MPCQL0: the current configuration is a source and a target.
    QCOMPARE(datas(from), (QList<int>{255, 0, 1, 2}));
    QCOMPARE(from->itemText(0), tr_("#IDS_CurrentConfigLib"));
    QCOMPARE(datas(to), (QList<int>{0, 1, 2}));
    from->setCurrentIndex(from->findData(1));
    QCOMPARE(datas(to), (QList<int>{255, 0, 2}));
    // Library 1 into library 2: asked first, naming both; Cancel leaves library 2 alone.
    to->setCurrentIndex(to->findData(2));
    const QString before = libValue(model, 2, "EXPFET");
    QStringList asked;
    auto askedText = [&](QWidget *d) {
        if (auto *box = qobject_cast<WMessageBox *>(d))
            asked << box->messageLabel()->text();
    };
    {
        ModalAnswers answers({[&](QWidget *d) { askedText(d); ModalAnswers::second()(d); }});
        page.copyButton()->click();
        QCOMPARE(answers.seen, QStringList{"WMessageBox"});
    }
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first(),
        WMessageBox::messageMarkup(
            tr_("#IDS_ConfigLib_Copy_Tips").arg(model->journal().configLibName(1), "Night shift"),
            true));
    QCOMPARE(libValue(model, 2, "EXPFET"), before);
    QCOMPARE(enable.count(), 0);
    // OK: values, not the name or group.
    ModalAnswers ok({ModalAnswers::first(), ModalAnswers::first()});
    page.copyButton()->click();
    QCOMPARE(libValue(model, 2, "EXPFET"), QString("800"));
    QCOMPARE(libValue(model, 2, "C39ENA"), QString("1"));
    QCOMPARE(libValue(model, 2, "_Name"), QString("Night shift"));
    QCOMPARE(libValue(model, 2, "_ImageGroupNo"), QString("2"));
    QCOMPARE(cell(page, "EXPFET", 2), QString("800"));
    QCOMPARE(enable.count(), 1);
    // The current configuration into library 0: the reader's values.
    from->setCurrentIndex(0);
    to->setCurrentIndex(to->findData(0));
    page.copyButton()->click();
    QCOMPARE(libValue(model, 0, "EXPFET"), model->journal().getEditedValueString("EXPFET"));
    QCOMPARE(enable.count(), 2);
}

void TstConfigLibPage::renameThroughTheDialogReachesTheReader()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QSignalSpy renamed(&page, &ConfigLibSettingsWidget::OnSignalConfigLibNameChange);
    QVERIFY(page.init(connector()));
    auto *button = qobject_cast<QPushButton *>(page.table()->cellWidget(page.rowOf("_Name"), 1));
    QVERIFY(button);
    auto typeName = [](const QString &name) {
        return [name](QWidget *d) {
            auto *dlg = qobject_cast<ConfigLibRenameDlg *>(d);
            if (!dlg) {
                d->close();
                return;
            }
            dlg->editor()->setText(name);
            dlg->okButton()->click();
        };
    };
    {
        // The same name again changes nothing.
        ModalAnswers answers({typeName("Line B")});
        button->click();
        QCOMPARE(answers.seen, QStringList{"ConfigLibRenameDlg"});
    }
    QCOMPARE(renamed.count(), 0);
    {
        ModalAnswers answers({typeName("  Packing: east ")});
        button->click();
    }
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first(), (QVariantList{1, QString("Packing east")}));
    QCOMPARE(button->text(), QString("Packing east"));
    QCOMPARE(model->journal().configLibName(1), QString("Packing east"));
    // The library goes to the reader at once with its new name.
    QTRY_COMPARE(readLibraries(m_device->currentState({"MPCADD"}).value("MPCADD").toString())
                     .first().toObject().value("name").toString(),
                 QString("Packing east"));
}

// The reader offers a pre-processing chain (four slots; methods 1, 2 with strengths 1 to 3,
// and 5): the library's button opens the chain editor on that offer, and the chain built there
// goes to the reader in the library's block.
void TstConfigLibPage::preImageChainThroughThePopupReachesTheReader()
{
    VXDeviceCommand *model = m_device->command();
    QVERIFY(m_device->setAnswer("^", "IPPPRE", "0ZI1-4ZS1|2|5ZF0AB1-3AC0AF"));
    QVERIFY(m_device->resync());
    QVERIFY(model->journal().configLibCount() > 0);
    const int lib = model->journal().configLibs().firstKey();
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    auto *button = qobject_cast<QPushButton *>(page.table()->cellWidget(page.rowOf("IPPPRE"), 0));
    QVERIFY(button);
    QStringList offered;
    ModalAnswers answers({[&offered](QWidget *d) {
        auto *dlg = qobject_cast<PreImagePopupDlg *>(d);
        if (!dlg || !dlg->editor()) {
            d->close();
            return;
        }
        VXPreImageDlg *editor = dlg->editor();
        for (int i = 0; i < editor->typeCombo()->count(); ++i)
            offered << editor->typeCombo()->itemText(i);
        // Method 2 at strength 3 added twice; the second row then becomes method 5 (a choice
        // applies to the current row).
        editor->typeCombo()->setCurrentIndex(1);
        editor->valueCombo()->setCurrentIndex(editor->valueCombo()->findData(3));
        editor->addButton()->click();
        editor->addButton()->click();
        editor->typeCombo()->setCurrentIndex(2);
        ModalAnswers::first()(d);
    }});
    button->click();
    QCOMPARE(answers.seen, QStringList{"PreImagePopupDlg"});
    QCOMPARE(offered.size(), 3);
    const QString chain("0ZI4ZS2ZF3AC5ZF0AF0ZF0AA0ZF0AA");
    QCOMPARE(libValue(model, lib, "IPPPRE"), chain);
    QCOMPARE(button->text(), offered.at(1) + "(" + VXI18nUtil::textById("ID_IMAGE_LOW") + ")," + offered.at(2));
    QTRY_VERIFY(!readLibraries(m_device->currentState({"MPCADD"}).value("MPCADD").toString()).isEmpty());
    const QJsonObject sent = readLibraries(m_device->currentState({"MPCADD"}).value("MPCADD").toString())
                                 .first().toObject();
    QCOMPARE(sent.value("id").toInt(), lib);
    const QString commands = sent.value("commands").toString();
    QVERIFY2(commands.contains("IPPPRE" + chain) || commands.contains(",PRE" + chain), qPrintable(commands));
    // The reader's own offer again for the other cases.
    QVERIFY(m_device->setAnswer("^", "IPPPRE", ""));
    QVERIFY(m_device->resync());
}

void TstConfigLibPage::oneLibraryHidesTheCopyBar()
{
    DeviceFixture device;
    QVERIFY(startReader(device, m_tables, libraries({library(0, "Only", kCmds)})));
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(device.connector()));
    QCOMPARE(page.table()->columnCount(), 1);
    QVERIFY(!page.copyBar()->isVisibleTo(&page));
    // Without image groups and tasks there are no group rows.
    QCOMPARE(page.rowOf("_ImageGroupNo"), -1);
    QCOMPARE(page.rowOf("_TaskNo"), -1);
    // No libraries at all: the page refuses, the table stays empty.
    DeviceFixture none;
    QVERIFY(startReader(none, m_tables, QString()));
    ConfigLibSettingsWidget empty;
    QVERIFY(!empty.init(none.connector()));
    QCOMPARE(empty.table()->columnCount(), 0);
}

void TstConfigLibPage::pushesRefreshTheColumns()
{
    VXDeviceCommand *model = m_device->command();
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(connector()));
    // A library changed behind the page shows after the model's pushes.
    model->journal().configLib(0)->setValue("IMGEXP", "777", false);
    model->journal().configLib(2)->setValue("C39ENA", "0", false);
    model->journal().configLib(2)->setValue("I25ENA", "0", false);
    model->journal().configLib(2)->setValue("128ENA", "0", false);
    QCOMPARE(cell(page, "IMGEXP", 0), QString("400"));
    page.OnCmdChanged({"MPCADD"}, false);
    QCOMPARE(cell(page, "IMGEXP", 0), QString("777"));
    // The library's own codes are off; UPC-A, which it does not set, keeps the reader's value.
    QCOMPARE(cell(page, "_1DCode", 2), QString("UPC-A"));
    model->journal().configLib(1)->setValue("_Enable", "0", false);
    emit model->MPCADDImportChangeUI();
    QCOMPARE(cell(page, "_Enable", 1), QString("0"));
}

// The offline VXS-FR100's libraries: each "1D codes" and "2D codes" cell names exactly the codes
// its popup shows switched on.
void TstConfigLibPage::codesCellNamesWhatItsPopupShowsOn()
{
    DeviceFixture offline;
    QVERIFY(offline.connect(DeviceFixture::Offline) && offline.login() == 0);
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(offline.connector()));
    // The device the page would hand its popups.
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    context.setConnector(offline.connector());
    VXDeviceCommand *model = offline.command();
    int compared = 0;
    for (int column = 0; column < page.table()->columnCount(); ++column) {
        for (const char *key : {"_1DCode", "_2DCode"}) {
            TablePopupDlg popup(&context);
            QVERIFY(popup.init(QPointer<VXDeviceCommand>(model),
                model->journal().configLibs().values().at(column), "Codes", key));
            QStringList on;
            VXPropertyValue values;
            std::unique_ptr<_tagVXPropertyInfo> info(model->pages().loadBarcodePages(
                "ConfigLib Settings.xml", &values, QString(key) == "_1DCode" ? "1D" : "2D",
                model->journal().configLibs().values().at(column)));
            QVERIFY(info);
            for (const _tagVXPropertyPage *p : info->pages)
                for (const _tagVXPropertyGroup *g : p->groups)
                    for (const _tagVXPropertyItem *item : g->items) {
                        QVariant v;
                        if (!model->values().isCmdSupported(item->id)
                            || !popup.propertyWidget()->getValue(item->id, v))
                            continue;
                        if (v.toInt() != 0)
                            on << VXI18nUtil::translate(item->displayName);
                    }
            const QString expected = on.isEmpty() ? tr_("#IDS_BarCodeIsDisable") : on.join(',');
            QCOMPARE(cell(page, key, column), expected);
            ++compared;
        }
    }
    QVERIFY(compared >= 2);
}

void TstConfigLibPage::offlineSampleShowsItsLibraries()
{
    // The demo reader without a device: page 2 from the sample's libraries.
    DeviceFixture offline;
    QVERIFY(offline.connect(DeviceFixture::Offline) && offline.login() == 0);
    ConfigLibSettingsWidget page;
    QVERIFY(page.init(offline.connector()));
    QCOMPARE(page.table()->columnCount(), 3);
    QStringList names;
    for (int c = 0; c < 3; ++c)
        names << cell(page, "_Name", c);
    QCOMPARE(names, (QStringList{"Line A", "Line B", "Night shift"}));
    QCOMPARE(cell(page, "EXPFET", 1), QString("800"));
}

void TstConfigLibPage::screenshots()
{
    ConfigLibSettingsWidget page;
    page.resize(1200, 760);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.init(connector()));
    QVERIFY(saveShot(&page, "configlib.png"));
    // The rename dialog over the page.
    ConfigLibRenameDlg rename(QPointer<VXDeviceCommand>(m_device->command()), 2);
    rename.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rename));
    rename.editor()->setText(QString::fromUtf8("夜班 Night"));
    QVERIFY(saveShot(&rename, "configlib-rename.png"));
    rename.close();
    auto *enable = new ConfigLibEnableDlg(QPointer<VXDeviceCommand>(m_device->command()));
    QPointer<ConfigLibEnableDlg> guard(enable);
    enable->show();
    QVERIFY(QTest::qWaitForWindowExposed(enable));
    QVERIFY(saveShot(enable, "configlib-enable.png"));
    enable->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void TstConfigLibPage::optionFilter_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("kept");
    QTest::newRow("all") << "0:Off|1:On" << "" << "" << "0" << "0:Off|1:On";
    QTest::newRow("limited") << "0:Off|1:On|2:Auto" << "1-2" << "" << "1" << "1:On|2:Auto";
    QTest::newRow("hidden") << "0:Off|1:On|2:Auto" << "" << "2" << "0" << "0:Off|1:On";
    QTest::newRow("current stays") << "0:Off|1:On|2:Auto" << "" << "1-2" << "2" << "0:Off|2:Auto";
    // Full-size ranges on every side: the cost stays linear in the values, the result exact.
    QTest::newRow("full ranges") << "0-65535" << "0-65535" << "0-65535" << "7" << "7:7";
    QTest::newRow("full options, small limit") << "0-65535" << "100-103" << "101" << "" << "100:100|102:102|103:103";
}

void TstConfigLibPage::optionFilter()
{
    QFETCH(QString, options);
    QFETCH(QString, limit);
    QFETCH(QString, hide);
    QFETCH(QString, current);
    QFETCH(QString, kept);
    QCOMPARE(ConfigLibSettingsWidget::filterOptions(options, limit, hide, current), kept);
}

VX_BARCODE_TEST_MAIN(TstConfigLibPage)
#include "tst_configlibpage.moc"
