// The driving-licence setting: its three tables, the value text both ways (the worked
// values, the reader's own blocks, cut-short and malformed texts, random selections), and
// the control with its picker outside a reader frame: limits, values shown, changes told,
// and the registration of both editor controls.
#include "dataformattest.h"
#include "deviceeditclient.h"
#include "licensecodeinfodlg.h"
#include "licensecodec.h"
#include "toastlabel.h"
#include "vxdataformat.h"
#include "vxlicensecode.h"
#include "vxpropertyinfo.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {
QString text(const LicenseCodeEntry &e) { return QString::fromUtf8(e.text); }

QStringList texts(const LicenseCodeSelection &s)
{
    QStringList l;
    for (const LicenseCodeEntry *e : s)
        l << QString::fromUtf8(e->text);
    return l;
}

QString idOf(const LicenseCodeEntry &e) { return text(e).mid(1, 3); }

// A property item of the scanning page, with its attributes.
struct Item
{
    explicit Item(const QVariantMap &attributes = {})
    {
        item.id = "DLPSET";
        item.controlType = "LICENSECODE";
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            item.attributes.insert(it.key(), it.value());
    }
    _tagVXPropertyItem item;
};
} // namespace

class TstLicenseCode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { dftest::registerControls(); }
    void tables();
    void encodeWorkedValues();
    void decode_data();
    void decode();
    void randomRoundTrip();
    void registration();
    void maxLength_data();
    void maxLength();
    void setValueAndChanges();
    void pickerLimitsAndPicks();
};

void TstLicenseCode::tables()
{
    LicenseCodeTables t;
    QCOMPARE(text(t.first[0]), QString("(DAC)Customer First Name"));
    QCOMPARE(text(t.first[2]), QString::fromUtf8("(DAG)Address \u2013 Street1"));
    QCOMPARE(text(t.second[19]), QString("(DCT)Customer Given Names"));
    QCOMPARE(text(t.separators[0x0E]), QString("[0E S0]"));
    QCOMPARE(text(t.separators[0x20]), QString("[20 SPACE]"));
    QCOMPARE(text(t.separators[0x2C]), QString("[2c  ,]"));
    QCOMPARE(text(t.separators[0x41]), QString("[41  A]"));
    QCOMPARE(text(t.separators[0x7F]), QString("[7f   ]"));
    QCOMPARE(text(t.separators[0xFF]), QString("[ff   ]"));
    // The codes: both field tables sorted by identifier, numbered from 5.
    QList<const LicenseCodeEntry *> all;
    for (const LicenseCodeEntry &e : t.first)
        all << &e;
    for (const LicenseCodeEntry &e : t.second)
        all << &e;
    QCOMPARE(all.size(), 54);
    std::sort(all.begin(), all.end(), [](auto *a, auto *b) { return idOf(*a) < idOf(*b); });
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(int(all.at(i)->code), 5 + i);
    for (int n = 0; n < 256; ++n) {
        QCOMPARE(t.separators[n].kind, 2);
        QCOMPARE(int(t.separators[n].code), n);
    }
}

void TstLicenseCode::encodeWorkedValues()
{
    LicenseCodeTables t;
    QCOMPARE(LicenseCodeTables::emptyValue(), QString("00045d005e00"));
    const LicenseCodeSelection s{t.entryByCode(0, 20), t.entryByCode(2, 0x0D), t.entryByCode(0, 49)};
    QCOMPARE(texts(s), QStringList({"(DAQ)Customer ID Number", "[0D CR]", "(DCS)Customer Family Name"}));
    QCOMPARE(LicenseCodeTables::encodeValue(s, QString(), true, false), QString("10085d015e00145a0d31"));
}

void TstLicenseCode::decode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("ids"); // identifiers, or "sep XX"
    QTest::addColumn<int>("switches");     // advanced 1, extract 2; starts at 3 (both on)
    QTest::newRow("empty") << "" << false << QStringList() << 3;
    QTest::newRow("four characters") << "1004" << false << QStringList() << 3;
    QTest::newRow("odd length") << "00045d005e0" << false << QStringList() << 3;
    QTest::newRow("worked") << "10085d015e00145a0d31" << true << QStringList{"DAQ", "sep 0d", "DCS"} << 1;
    QTest::newRow("upper-case hex") << "10085D015E00145A0D31" << true << QStringList{"DAQ", "sep 0d", "DCS"} << 1;
    QTest::newRow("first character is not the switch") << "10045d005e00" << true << QStringList() << 0;
    QTest::newRow("device block 5B") << "00145d005e00145b010203040506070831" << true << QStringList{"DAQ", "DCS"} << 0;
    QTest::newRow("device block 5C") << "00115d005e00145c3032aabb31" << true << QStringList{"DAQ", "DCS"} << 0;
    QTest::newRow("5B cut short") << "00085d005e00145b0102" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("5C count blank") << "00095d005e00145c203531" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("5C count negative") << "00095d005e00145c2d3131" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("5C count plus") << "00095d005e00145c2b3331" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("5C count letter") << "00095d005e00145c613931" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("5C longer than the rest") << "00095d005e00145c303931" << false << QStringList{"DAQ"} << 0;
    QTest::newRow("separator markers survive") << "00105d005e005a5a5a5e5a5d" << true << QStringList{"sep 5a", "sep 5e", "sep 5d"} << 0;
    QTest::newRow("end after the advanced flag") << "10025d01" << false << QStringList() << 3;
    QTest::newRow("unknown codes skipped") << "00075d005e00ff0431" << true << QStringList{"DCS"} << 0;
    QTest::newRow("separator marker at the end") << "00055d005e005a" << true << QStringList() << 0;
}

void TstLicenseCode::decode()
{
    QFETCH(QString, value);
    QFETCH(bool, done);
    QFETCH(QStringList, ids);
    QFETCH(int, switches);
    LicenseCodeTables t;
    LicenseCodeSelection s{&t.first[0]};
    bool advanced = true, extract = true;
    QCOMPARE(t.decodeValue(value, s, advanced, extract), done);
    QStringList got;
    for (const LicenseCodeEntry *e : s)
        got << (e->kind == 2 ? QStringLiteral("sep %1").arg(e->code, 2, 16, QLatin1Char('0')) : idOf(*e));
    QCOMPARE(got, ids);
    QCOMPARE(int(advanced) | int(extract) << 1, switches);
}

void TstLicenseCode::randomRoundTrip()
{
    LicenseCodeTables t;
    QRandomGenerator g(27);
    for (int round = 0; round < 500; ++round) {
        LicenseCodeSelection s;
        for (int i = 0, n = g.bounded(0, 30); i < n; ++i) {
            const int table = g.bounded(3);
            s << (table == 0 ? &t.first[g.bounded(34)] : table == 1 ? &t.second[g.bounded(20)] : &t.separators[g.bounded(256)]);
        }
        const bool a = g.bounded(2), x = g.bounded(2);
        const QString v = LicenseCodeTables::encodeValue(s, QString(), a, x);
        int data = 0, seps = 0;
        for (auto *e : s)
            (e->kind == 2 ? seps : data)++;
        QCOMPARE(v.size(), 4 + 2 * (4 + data + 2 * seps));
        LicenseCodeSelection back;
        bool a2 = !a, x2 = !x;
        QVERIFY(t.decodeValue(v, back, a2, x2));
        QCOMPARE(back, s);
        QCOMPARE(a2, a);
        QCOMPARE(x2, x);
    }
}

void TstLicenseCode::registration()
{
    QObject parent;
    for (const char *key : {"DATAFORMAT", "LICENSECODE"}) {
        VXControlBase *c = VXControlsMnt::instance()->createControl(key, &parent);
        QVERIFY2(c, key);
        QCOMPARE(c->parent(), &parent);
        QCOMPARE(QString(c->metaObject()->className()), QString(key == QByteArray("DATAFORMAT") ? "VXDataFormat" : "VXLicenseCode"));
        QCOMPARE(VXControlsMnt::instance()->returnType(key), QString());
    }
    QVERIFY(!VXControlsMnt::instance()->createControl("licensecode", &parent));
    QVERIFY(!VXControlsMnt::instance()->createControl("dataformat", &parent));
}

void TstLicenseCode::maxLength_data()
{
    QTest::addColumn<QVariantMap>("attributes");
    QTest::addColumn<int>("max");
    QTest::newRow("none") << QVariantMap() << 500;
    QTest::newRow("MaxLength 300") << QVariantMap{{"MaxLength", "300"}} << 300;
    QTest::newRow("maxlength 5000") << QVariantMap{{"maxlength", "5000"}} << 999;
    QTest::newRow("MAXLENGTH -3") << QVariantMap{{"MAXLENGTH", "-3"}} << 0;
    QTest::newRow("not a number") << QVariantMap{{"MaxLength", "many"}} << 0;
}

void TstLicenseCode::maxLength()
{
    QFETCH(QVariantMap, attributes);
    QFETCH(int, max);
    Item item(attributes);
    QWidget host;
    VXLicenseCode c;
    QVERIFY(c.create(&item.item, &host));
    QCOMPARE(c.maxLength(), max);
}

void TstLicenseCode::setValueAndChanges()
{
    Item item;
    QWidget host;
    VXLicenseCode c;
    QVERIFY(c.create(&item.item, &host));
    for (const QVariant &v : {QVariant("0000"), QVariant(""), QVariant()}) {
        c.setValue(v);
        QVERIFY(c.selection().isEmpty());
        QVERIFY(!c.advancedBox()->isChecked() && !c.extractBox()->isChecked());
        QCOMPARE(c.valueText(), QString("00045d005e00"));
    }
    c.setValue("10085d015e00145a0d31");
    QCOMPARE(c.listWidget()->count(), 3);
    QCOMPARE(c.listWidget()->item(1)->text(), QString("[0D CR]"));
    QVERIFY(c.advancedBox()->isChecked());
    // Outside a reader frame the control compares with its own value text.
    QVERIFY(!c.isValueChanged("10085d015e00145a0d31"));
    QVERIFY(c.isValueChanged("00045d005e00"));

    // Ticking a switch as the user does recomputes the value.
    c.extractBox()->click();
    QCOMPARE(c.valueText(), QString("10085d015e01145a0d31"));

    // Clear outside a reader frame with no connector: nothing happens.
    c.clearButton()->click();
    QCOMPARE(c.valueText(), QString("10085d015e01145a0d31"));
}

void TstLicenseCode::pickerLimitsAndPicks()
{
    Item item;
    QWidget host;
    VXLicenseCode c;
    QVERIFY(c.create(&item.item, &host));
    c.setValue("0000");
    LicenseCodeSelection target;
    LicenseCodeTables &t = c.tables();
    LicenseCodeInfoDlg dlg(&c, &target, t.first, 34, t.second, 20, t.separators, 256);
    QCOMPARE(dlg.limitLabel()->text(), "[0-500]" + dftest::tr_("#IDS_Byte"));
    QCOMPARE(dlg.list("listWidgetData1")->count(), 34);
    QCOMPARE(dlg.list("listWidgetData2")->count(), 20);
    QCOMPARE(dlg.list("listWidgetSep")->count(), 256);
    QSignalSpy refused(&dlg, &LicenseCodeInfoDlg::refused);
    QListWidget *data = dlg.list("listWidgetData1");
    QListWidget *set = dlg.list("listWidgetSet");

    // Nothing picked and room left: nothing added, nothing said.
    dlg.button("btnAdd")->click();
    QCOMPARE(set->count(), 0);
    QCOMPARE(refused.count(), 0);
    // A picked item, clicked again, is un-picked.
    emit data->itemClicked(data->item(7));
    emit data->itemClicked(data->item(7));
    dlg.button("btnAdd")->click();
    QCOMPARE(set->count(), 0);
    // 244 elements fit in 500 characters (12 + 2 each); the 245th is refused.
    emit data->itemClicked(data->item(7));
    for (int i = 0; i < 245; ++i)
        dlg.button("btnAdd")->click();
    QCOMPARE(set->count(), 244);
    QCOMPARE(refused.count(), 1);
    // A separator costs 4: with two elements gone one separator fits, a second does not.
    set->setCurrentRow(0);
    dlg.button("btnDel")->click();
    set->setCurrentRow(0);
    dlg.button("btnDel")->click();
    emit data->itemClicked(data->item(7)); // un-pick the element
    QListWidget *sep = dlg.list("listWidgetSep");
    emit sep->itemClicked(sep->item(0x0D));
    dlg.button("btnAdd")->click();
    QCOMPARE(set->count(), 243);
    dlg.button("btnAdd")->click();
    QCOMPARE(set->count(), 243);
    QCOMPARE(refused.count(), 2);
    // Move the separator up; the first row stays put.
    set->setCurrentRow(242);
    dlg.button("btnMoveUp")->click();
    QCOMPARE(set->currentRow(), 241);
    QCOMPARE(set->item(241)->text(), QString("[0D CR]"));
    set->setCurrentRow(0);
    dlg.button("btnMoveUp")->click();
    QCOMPARE(set->currentRow(), 0);
    dlg.button("btnClearAll")->click();
    emit sep->itemClicked(sep->item(0x0D)); // un-pick
    emit data->itemClicked(data->item(7));  // DAQ
    dlg.button("btnAdd")->click();
    emit data->itemClicked(data->item(7));
    emit sep->itemClicked(sep->item(0x0D));
    dlg.button("btnAdd")->click();
    emit sep->itemClicked(sep->item(0x0D));
    emit data->itemClicked(data->item(25)); // DCS
    dlg.button("btnAdd")->click();
    dlg.button("btnConfirm")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(texts(target), QStringList({"(DAQ)Customer ID Number", "[0D CR]", "(DCS)Customer Family Name"}));

    // A limit of 0 (no reader limit) refuses every press, even with nothing picked.
    Item zero({{"MaxLength", "0"}});
    VXLicenseCode none;
    QVERIFY(none.create(&zero.item, &host));
    LicenseCodeSelection empty;
    LicenseCodeInfoDlg refuse(&none, &empty, t.first, 34, t.second, 20, t.separators, 256);
    QSignalSpy refusedAll(&refuse, &LicenseCodeInfoDlg::refused);
    refuse.button("btnAdd")->click();
    QCOMPARE(refusedAll.count(), 1);
    refuse.button("btnConfirm")->click();
    QVERIFY(empty.isEmpty());
}

DF_TEST_MAIN(TstLicenseCode)
#include "tst_licensecode.moc"
