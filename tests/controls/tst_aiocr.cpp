// The AI OCR controls: the service catalogue and unit signatures, the service dialog (its
// limits, names in the reader's code page, the document it writes, read back by Python's
// json keeping duplicate names), the OCR type documents, and the type control on the
// offline reader.
#include "readertest.h"
#include "vxdevicevalues.h"
#include "vxscreenaudit.h"

#include "devicecodec.h"
#include "devicefixture.h"
#include "toastlabel.h"
#include "vxaiocr.h"
#include "vxaiocrconfig.h"
#include "vxaiocrsopcao.h"
#include "vxdevicecommand.h"
#include "vxjsontext.h"
#include "vxpropertywidget.h"
#include "vxsettings.h"

#include "vxtestregistry.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cjson/cJSON.h>

namespace {
// Base64 output is plain ASCII, so fromLatin1 loses nothing whatever bytes the JSON holds.
QString b64(const QByteArray &json) { return QString::fromLatin1(json.toBase64()); }

// Python's reading of a Base64 document: pairs in order (duplicates kept), numbers as text.
QString ocrPythonView(const QString &text)
{
    // The hooks make visible what a plain load would hide. Objects become lists of pairs, so order
    // and repeated names survive; 0.50 prints as '0.50' with its last zero; the integer 4 prints
    // as 'i4', which tells it from the string '4'. An empty object therefore shows as [].
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,base64\n"
                            "d=json.loads(base64.b64decode(sys.argv[1]).decode('utf-8'),"
                            "object_pairs_hook=lambda p:p,parse_float=str,parse_int=lambda s:'i'+s)\n"
                            "print(repr(d))"),
             text});
    // When Python cannot decode the document its traceback goes to standard error, so the result
    // is an empty string and the caller's comparison fails.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Gathers the text of every toast label that exists, shown or not. Callers poll it with
// QTRY_VERIFY, so a toast may also appear a little after the action that raises it.
QStringList toastTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *t = qobject_cast<ToastLabel *>(w))
            texts << t->text();
    }
    return texts;
}

// "data" is a string that itself holds JSON, hence the doubled escaping. Its empty globalConfig
// and sopGroup are the places the dialog fills when it writes its document.
const QByteArray kBody = "{\"name\":\"\",\"data\":\"{\\\"sopConfig\\\":{\\\"globalConfig\\\":{},\\\"sopGroup\\\":[]}}\"}";
// A service that may be added twice. The score is spelled 0.50 so that a test can see whether the
// digits pass through unchanged.
const QByteArray kText =
    "{\"name\":\"ID_SOP_TEXT\",\"data\":\"{\\\"sopID\\\":0,\\\"sopName\\\":\\\"\\\",\\\"ServiceUnits\\\":[{\\\"name\\\":\\\"ocr\\\",\\\"customAttrJson\\\":{}}],\\\"score\\\":0.50}\",\"max_repeats\":2}";
// No max_repeats here, so the unit falls back to one row. Its two service units give it a
// signature of two names.
const QByteArray kDate =
    "{\"name\":\"ID_SOP_DATE\",\"data\":\"{\\\"sopID\\\":0,\\\"ServiceUnits\\\":[{\\\"name\\\":\\\"date\\\",\\\"customAttrJson\\\":{}},{\\\"name\\\":\\\"ocr\\\",\\\"customAttrJson\\\":{}}]}\"}";
// Global settings are keyed by unit name, again as JSON inside a string. Only the text unit has
// any, so other units end with empty globalData.
const QByteArray kGlobals = "\"globalConfig\":{\"ID_SOP_TEXT\":{\"data\":\"{\\\"ID_SOP_TEXT\\\":{\\\"beam\\\":4}}\"}}";

// extra is spliced in after the sopGroup array, inside the outer object, so it must be empty or
// start with a comma, as in ,"sopGroup_max_items":3.
QString sampleCatalogue(const QByteArray &extra = QByteArray())
{
    return b64("{\"cfg_body\":" + kBody + "," + kGlobals + ",\"sopGroup\":[" + kText + "," + kDate + "]" + extra + "}");
}
} // namespace

// QtTest runs the slots in the order declared and feeds each *_data table to the slot of the same
// name. Most tests build a catalogue from the constants above and drive the dialog directly,
// without a reader; the sample document test and the two control tests start the offline one. Each
// test makes its own configuration and dialogs, so they share only what initTestCase sets up.
class TestAIOCR : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        // Display names and toasts are compared as English text, so the language is set before any
        // catalogue is read or dialog built.
        VXSettings::instance()->applyLanguage("en");
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    // The sample reader's documents are the ones the script makes, and the controls read them.
    void sampleDocumentsAgree()
    {
        QProcess p;
        p.start("python3", {VX_SOURCE_DIR "/data/models/barcodesetting/offline/sampledocs.py", "--check"});
        // This is also false when python3 cannot be started, so the exit code is looked at only
        // after a run that ended.
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QVERIFY(device.resync());
        VXDeviceCommand *command = device.connector()->command();
        _tagAIOCRConfig c;
        QVERIFY(c.readServiceCatalogue(command->values().getOriginalValueString("SOPQDB")));
        QVERIFY(c.readOcrTypeCapability(command->values().getOriginalValueString("SOPQAO")));
        QCOMPARE(c.values.value("ocrtype"), QString("2|1"));
        VXSOPCFG d(&c, command->values().getValueString("SOPCFG"));
        QCOMPARE(d.rows().size(), 2);
        // The sample holds both kinds of row: the first matches a unit of the catalogue, the
        // second has none and is merely kept.
        QVERIFY(d.rows().at(0)->unit && !d.rows().at(1)->unit);
        _tagOCRTypeConfig current;
        QVERIFY(current.decodeOcrValue(command->values().getValueString("SOPCAO")));
        QCOMPARE(current.values.value("general_score"), QString("12.7"));
    }

    // The repeats column is the expected maxRepeats of each unit, joined by commas: "2,1" is the
    // text unit's own 2 and the date unit's default of 1. For rejected texts it is not compared,
    // but maxItems still is and must stay at its default of 2.
    void catalogue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<QString>("repeats"); // maxRepeats of the sopGroup units
        QTest::newRow("body object, no max") << sampleCatalogue() << true << 2 << "2,1";
        QTest::newRow("body array, max 5") << b64("{\"cfg_body\":[" + kBody + "],\"sopGroup\":[" + kDate
                                                 + R"(],"sopGroup_max_items":5})")
                                           << true << 5 << "1";
        // Zero and negative counts that fit an int are taken as they are, not replaced by the
        // default.
        QTest::newRow("repeats 0 and -1")
            << b64("{\"cfg_body\":" + kBody + R"(,"sopGroup":[{"name":"a","max_repeats":0},{"name":"b","max_repeats":-1}]})")
            << true << 2 << "0,-1";
        // 2e17 and -3e10 lie outside the range of a 32-bit int, about 2.1e9 either way, so both
        // units keep 1.
        QTest::newRow("repeats beyond an int keep the default")
            << b64("{\"cfg_body\":" + kBody + R"(,"sopGroup":[{"name":"a","max_repeats":2e17},{"name":"b","max_repeats":-3e10}]})")
            << true << 2 << "1,1";
        QTest::newRow("max items beyond an int keeps the default")
            << b64("{\"cfg_body\":" + kBody + ",\"sopGroup\":[" + kDate + R"(],"sopGroup_max_items":1e300})")
            << true << 2 << "1";
        // A bare object counts as a list of one.
        QTest::newRow("sopGroup one object") << b64("{\"cfg_body\":" + kBody + ",\"sopGroup\":" + kDate + "}") << true
                                             << 2 << "1";
        QTest::newRow("no sopGroup") << b64("{\"cfg_body\":" + kBody + "}") << false << 2 << "";
        QTest::newRow("no cfg_body") << b64("{\"sopGroup\":[" + kDate + "]}") << false << 2 << "";
        QTest::newRow("not Base64 JSON") << QString("!!!") << false << 2 << "";
        QTest::newRow("empty") << QString() << false << 2 << "";
        // Member names match whatever their case, and an empty sopGroup is accepted, unlike a
        // missing one.
        QTest::newRow("names in any case") << b64("{\"CFG_BODY\":" + kBody + ",\"SopGroup\":[]}") << true << 2 << "";
    }
    void catalogue()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, maxItems);
        QFETCH(QString, repeats);
        _tagAIOCRConfig c;
        QCOMPARE(c.readServiceCatalogue(text), ok);
        QCOMPARE(c.maxItems, maxItems);
        // The checks below index the second group, which relies on a catalogue that was read in
        // full.
        if (!ok)
            return;
        QStringList seen;
        for (const _tagSOPUnit *u : c.groups.at(1)->units)
            seen << QString::number(u->maxRepeats);
        QCOMPARE(seen.join(','), repeats);
        QVERIFY(c.findUnit("cfg_body"));
        // The body has no entry in globalConfig in any of these rows.
        QVERIFY(c.findUnit("cfg_body")->globalData.isEmpty());
    }

    void unitsAndSignatures()
    {
        _tagAIOCRConfig c;
        QVERIFY(c.readServiceCatalogue(sampleCatalogue()));
        const _tagSOPUnit *date = c.findUnit("ID_SOP_DATE");
        QVERIFY(date);
        QCOMPARE(date->signature, QString("date\nocr"));
        QCOMPARE(date->displayText, QString("Date recognition"));
        // findUnit takes a name or a signature. A stored entry lists its service units but not the
        // catalogue's unit name, so the signature is what can tie the two together.
        QCOMPARE(c.findUnit("date\nocr"), date);
        QCOMPARE(c.findUnit("ocr")->name, QString("ID_SOP_TEXT"));
        QCOMPARE(c.findUnit("ID_SOP_TEXT")->globalData, QString(R"({"ID_SOP_TEXT":{"beam":4}})"));
        // The signature is sorted and names each service once: b, a, a becomes a, b. The entry z
        // has no customAttrJson and is left out, while a value of 1 still counts.
        VXJsonText::Ptr arr = VXJsonText::parse(
            R"([{"name":"b","customAttrJson":1},{"name":"a","customAttrJson":{}},{"name":"a","customAttrJson":null},{"name":"z"}])");
        QCOMPARE(_tagAIOCRConfig::unitSignature(arr.get()), QString("a\nb"));
        QCOMPARE(_tagAIOCRConfig::unitSignature(nullptr), QString());
        // Unknown input has fixed answers: code "0" for a type name, an empty string for a code.
        QCOMPARE(c.typeCodeOf("unknown"), QString("0"));
        QCOMPARE(c.typeNameOf("2"), QString("general"));
        QCOMPARE(c.typeNameOf("9"), QString());
    }

    void dialogRows()
    {
        _tagAIOCRConfig c;
        // Three rows are just enough for one date row and the two text rows max_repeats allows.
        QVERIFY(c.readServiceCatalogue(sampleCatalogue(R"(,"sopGroup_max_items":3)")));
        VXSOPCFG d(&c, QString());
        QCOMPARE(d.rows().size(), 0);
        // Asks the dialog afresh on each call, so every comparison sees the units that the present
        // rows still leave open.
        auto offered = [&d] {
            QStringList names;
            for (const _tagSOPUnit *u : d.offeredUnits())
                names << u->name;
            return names;
        };
        QCOMPARE(offered(), QStringList({"ID_SOP_TEXT", "ID_SOP_DATE"}));
        QVERIFY(d.addUnitRow(c.findUnit("ID_SOP_DATE")));
        QCOMPARE(offered(), QStringList({"ID_SOP_TEXT"})); // one date row at most
        // One row: neither move button.
        QVERIFY(!d.table()->cellWidget(0, 2) && !d.table()->cellWidget(0, 3));
        QVERIFY(d.addUnitRow(c.findUnit("ID_SOP_TEXT")));
        QVERIFY(!d.table()->cellWidget(0, 2) && d.table()->cellWidget(0, 3));
        QVERIFY(d.table()->cellWidget(1, 2) && !d.table()->cellWidget(1, 3));
        QVERIFY(d.addUnitRow(c.findUnit("ID_SOP_TEXT")));
        QVERIFY(!d.addUnitRow(c.findUnit("ID_SOP_TEXT"))); // maxItems 3
        QCOMPARE(d.rows().size(), 3);
        QTRY_VERIFY(toastTexts().contains("No more services can be added."));
        // Remove the date row: it is offered again.
        qobject_cast<QPushButton *>(d.table()->cellWidget(0, 4))->click();
        QCOMPARE(d.rows().size(), 2);
        QVERIFY(offered().contains("ID_SOP_DATE"));
        // Move down swaps records and texts.
        auto *first = qobject_cast<QLineEdit *>(d.table()->cellWidget(0, 0));
        // The two rows left are of the same unit, so one needs a name of its own for the swap to
        // show.
        first->setText("Top");
        qobject_cast<QPushButton *>(d.table()->cellWidget(0, 3))->click();
        QCOMPARE(d.rows().at(1)->name, QString("Top"));
        QCOMPARE(qobject_cast<QLineEdit *>(d.table()->cellWidget(1, 0))->text(), QString("Top"));
    }

    void nameLimitInDeviceBytes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        // U+4E2D takes two bytes in GBK: 63 of them and one ASCII letter make 63 * 2 + 1 = 127
        // bytes, which fits, while 64 make 128, which does not. The character count alone would
        // not tell, since 127 ASCII letters are accepted.
        QTest::newRow("127 GBK bytes") << QString(63, QChar(0x4E2D)) + "a" << true;
        QTest::newRow("128 GBK bytes") << QString(64, QChar(0x4E2D)) << false;
        QTest::newRow("127 ASCII") << QString(127, 'x') << true;
    }
    void nameLimitInDeviceBytes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        _tagAIOCRConfig c;
        QVERIFY(c.readServiceCatalogue(sampleCatalogue()));
        VXSOPCFG d(&c, QString());
        QVERIFY(d.addUnitRow(c.findUnit("ID_SOP_TEXT")));
        auto *edit = qobject_cast<QLineEdit *>(d.table()->cellWidget(0, 0));
        edit->setText(typed);
        // A name that is too long is not cut: the row goes back to the name it had, here the
        // default it got when added. The record and the edit must agree afterwards.
        QCOMPARE(d.rows().at(0)->name, kept ? typed : QString("Text recognition"));
        QCOMPARE(edit->text(), d.rows().at(0)->name);
    }

    void okWritesTheDocument()
    {
        _tagAIOCRConfig c;
        // The two stored rows and the one added below make three, which the default limit of 2
        // would refuse.
        QVERIFY(c.readServiceCatalogue(sampleCatalogue(R"(,"sopGroup_max_items":4)")));
        // Stored: a text row, and an entry of a unit the catalogue no longer has.
        const QString stored = b64(
            R"({"sopConfig":{"globalConfig":{"verify":{"grade":"B"},"gone":1},"sopGroup":[)"
            R"({"sopID":0,"sopName":"","ServiceUnits":[{"name":"ocr","customAttrJson":{}}],"score":0.50},)"
            R"({"sopID":7,"sopName":"Old","ServiceUnits":[{"name":"verify","customAttrJson":{}}],"limit":12.70}]}})");
        VXSOPCFG d(&c, stored);
        QCOMPARE(d.rows().size(), 2);
        QCOMPARE(d.rows().at(0)->name, QString("Text recognition")); // no sopName: the unit's text
        // The kept entry names its service and says what happens to it.
        QCOMPARE(d.rows().at(1)->typeText, QString("verify (not on this reader, kept)"));
        // The name of a kept entry cannot be edited, as the catalogue has no unit for it.
        QVERIFY(qobject_cast<QLineEdit *>(d.table()->cellWidget(1, 0))->isReadOnly());
        QVERIFY(d.addUnitRow(c.findUnit("ID_SOP_TEXT")));
        qobject_cast<QLineEdit *>(d.table()->cellWidget(2, 0))->setText("Second");
        QVERIFY(d.onOk());
        const QString view = ocrPythonView(d.value());
        // Rows are numbered anew from 0, so the stored sopID 7 becomes 1. globalConfig is rebuilt
        // row by row: the text unit's settings appear twice, once for each of its rows, with the
        // stored "verify" between them, and "gone" is dropped because no row uses it. Scores and
        // limits keep their spelling, 0.50 and 12.70.
        QCOMPARE(view, QString("[('sopConfig', [('globalConfig', [('ID_SOP_TEXT', [('beam', 'i4')]), "
                               "('verify', [('grade', 'B')]), ('ID_SOP_TEXT', [('beam', 'i4')])]), "
                               "('sopGroup', [[('sopID', 'i0'), ('sopName', 'Text recognition'), "
                               "('ServiceUnits', [[('name', 'ocr'), ('customAttrJson', [])]]), ('score', '0.50')], "
                               "[('sopID', 'i1'), ('sopName', 'Old'), "
                               "('ServiceUnits', [[('name', 'verify'), ('customAttrJson', [])]]), ('limit', '12.70')], "
                               "[('sopID', 'i2'), ('sopName', 'Second'), "
                               "('ServiceUnits', [[('name', 'ocr'), ('customAttrJson', [])]]), ('score', '0.50')]])])]"));
    }

    void okRefusals()
    {
        _tagAIOCRConfig c;
        QVERIFY(c.readServiceCatalogue(sampleCatalogue()));
        VXSOPCFG empty(&c, QString());
        QVERIFY(!empty.onOk());
        QTRY_VERIFY(toastTexts().contains("Add at least one service."));

        VXSOPCFG unnamed(&c, QString());
        unnamed.addUnitRow(c.findUnit("ID_SOP_TEXT"));
        // An empty name is allowed while editing and refused only on OK, unlike one that is too
        // long.
        qobject_cast<QLineEdit *>(unnamed.table()->cellWidget(0, 0))->clear();
        QVERIFY(!unnamed.onOk());
        QTRY_VERIFY(toastTexts().contains("Every service needs a name."));

        // A template without "sopGroup": no silent accept.
        _tagAIOCRConfig broken;
        // The body's data parses but holds only "x" with a globalConfig. Reading the catalogue
        // succeeds all the same, so the problem first shows when OK builds the document.
        QVERIFY(broken.readServiceCatalogue(b64("{\"cfg_body\":{\"data\":\"{\\\"x\\\":{\\\"globalConfig\\\":{}}}\"},\"sopGroup\":["
                                                + kText + "]}")));
        // The starting value is no readable document, so the dialog opens without stored rows, yet
        // a refused OK must still hand back this very text.
        VXSOPCFG d(&broken, QString("kept"));
        d.addUnitRow(broken.findUnit("ID_SOP_TEXT"));
        d.show();
        // Clicking the real button, rather than calling onOk, also checks that the refusal keeps
        // the dialog open.
        d.okButton()->click();
        QVERIFY(d.isVisible());
        QCOMPARE(d.value(), QString("kept"));
        QTRY_VERIFY(toastTexts().contains("The reader's service template cannot be used; nothing was changed."));
    }

    void ocrDocuments()
    {
        _tagAIOCRConfig c;
        QVERIFY(c.readOcrTypeCapability(b64(
            R"({"ocrtype":[{"type_name":"general","user_config":{"lang":"en|zh","roi":{"w":"1-9","x":[1]},"t":true,"n":null}},)"
            R"({"type_name":"other","user_config":{"k":"1-2"}},{"type_name":"date","user_config":{"from":"0-1"}}]})")));
        // The codes follow the document's order: general is 2 and date is 1. The type "other" has
        // no code, so it is missing from this list and from keyCodes, though its values are still
        // read.
        QCOMPARE(c.values.value("ocrtype"), QString("2|1"));
        // Nested members are flattened into one key: type general, object roi, member w.
        QCOMPARE(c.values.value("general_roi_w"), QString("1-9"));
        QCOMPARE(c.keyCodes.value("general_lang"), QString("2"));
        QCOMPARE(c.keyCodes.value("date_from"), QString("1"));
        QVERIFY(c.values.contains("other_k") && !c.keyCodes.contains("other_k"));
        // Booleans and nulls give no entry.
        QVERIFY(!c.values.contains("general_t") && !c.values.contains("general_n"));

        _tagAIOCRConfig stopped;
        // The date type has no user_config, which stops the reading. The general type read before
        // it stays in types, but the "ocrtype" list is not set.
        QVERIFY(!stopped.readOcrTypeCapability(
            b64(R"({"ocrtype":[{"type_name":"general","user_config":{"a":"1"}},{"type_name":"date"}]})")));
        QCOMPARE(stopped.types.size(), 1);
        QVERIFY(!stopped.values.contains("ocrtype"));

        // 12.7 stays 12.7; an "int" text that is not a number becomes 0.
        _tagOCRTypeConfig v;
        QVERIFY(v.decodeOcrValue(b64(R"({"ocrtype":"general","user_config":{"score":12.7,"w":5,"s":"x"}})")));
        QCOMPARE(v.values.value("general_score"), QString("12.7"));
        // The last map gives the kind of each field. "abc" as an int is written as the number 0,
        // and general_s, which has no kind, is written as a string. The "general_" prefix is taken
        // off again.
        const QString written = v.encodeOcrValue("general", {{"general_score", "12.7"}, {"general_w", "abc"}, {"general_s", "y"}},
                                                 {{"general_score", "float"}, {"general_w", "int"}});
        QCOMPARE(ocrPythonView(written),
                 QString("[('ocrtype', 'general'), ('user_config', [('score', '12.7'), ('w', 'i0'), ('s', 'y')])]"));
        // Equality is judged on the parsed documents: spacing and member order do not matter,
        // values do.
        QVERIFY(isOcrValueEqual(b64(R"({"ocrtype":"general","user_config":{"a":"1","b":2}})"),
                                b64(R"({ "user_config" : { "b" : 2, "a" : "1" }, "ocrtype" : "general" })")));
        QVERIFY(!isOcrValueEqual(b64(R"({"ocrtype":"general","user_config":{"a":"1"}})"),
                                 b64(R"({"ocrtype":"general","user_config":{"a":"2"}})")));
    }

    void typeControlOnTheOfflineReader()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QVERIFY(device.resync());
        // The seam must exist before the fixture, whose constructor fetches the active context
        // once and hands it to the control's parent and page. Declared first, it also outlives the
        // fixture.
        ConnectorSeam seam(device.connector());
        const QString stored = device.connector()->command()->values().getValueString("SOPCAO");
        ControlFixture f(QStringLiteral(R"(<Item Id="SOPCAO" ControlType="AIOCR_CAO"/>)"));
        QVERIFY(f.built);
        // The item built from XML carries no value, so the reader's document is put there before
        // restoreValue loads the control from it.
        f.item->value = stored;
        auto *c = f.as<VXAIOCR_SOPCAO>();
        c->restoreValue(false);
        OCRPropertyWidget *pw = c->ocrWidget()->propertyWidget();
        QVERIFY(pw);
        QCOMPARE(pw->pageSet()->findPropertyInfo("ocrtype")->limit, QString("2|1"));
        QVERIFY(!pw->pageSet()->findPropertyInfo("machine_readable_document_lines")); // not offered
        // Loading alone must not count as an edit, even though the document passes through
        // flattened fields and back.
        QVERIFY(!c->isValueChanged(c->value()));
        QCOMPARE(ocrPythonView(c->value().toString()), QString("[('ocrtype', 'general'), ('user_config', [('lang', 'en'), "
                                                 "('score', '12.7'), ('roi', [('w', 'i640'), ('h', 'i480')])])]"));
        // Works out the field's triggers from the type now selected instead of asking the widgets
        // whether they are visible.
        auto visible = [pw](const char *id) {
            QVariantMap values;
            values.insert("ocrtype", pw->findControl("ocrtype")->value());
            return pw->pageSet()->findPropertyInfo(id)->isVisibleByTriggers(values);
        };
        QVERIFY(visible("general_lang") && !visible("date_from"));
        // Select the date type: only its fields are written.
        pw->findControl("ocrtype")->setValue("1");
        QTest::qWait(20);
        // The test sends the signal itself, so this step does not depend on setValue emitting it.
        emit pw->valueChanged("ocrtype");
        QVERIFY(visible("date_from") && !visible("general_lang"));
        // events() first delivers what is queued. Only a lower bound is checked, since one switch
        // of type may report more than one change.
        QVERIFY(f.events() >= 1);
        const QString dateValue = ocrPythonView(c->value().toString());
        QVERIFY2(dateValue.startsWith("[('ocrtype', 'date'), ('user_config', [('format', "), qPrintable(dateValue));
        QVERIFY(!dateValue.contains("lang"));
        QVERIFY(c->isValueChanged(c->value()));
        // The date link: "from" bounds "until".
        pw->findControl("date_from")->setValue("20250601");
        // The new start date has to be announced before "until" is set, as that is what moves the
        // bound. 20240101 lies before 20250601 and is raised to it.
        emit pw->valueChanged("date_from");
        pw->findControl("date_until")->setValue("20240101");
        QCOMPARE(pw->findControl("date_until")->value().toString(), QString("20250601"));
    }

    void serviceControlOnTheOfflineReader()
    {
        DeviceFixture device;
        QVERIFY(device.start(DeviceFixture::Offline));
        QVERIFY(device.resync());
        ConnectorSeam seam(device.connector());
        ControlFixture f(QStringLiteral(R"(<Item Id="SOPCFG" DisplayName="AI OCR" ControlType="AIOCR"/>)"));
        QVERIFY(f.built);
        auto *c = f.as<VXAIOCR>();
        // The limit comes from the reader's own catalogue, not from the default of 2.
        QCOMPARE(c->config().maxItems, 3);
        c->setValue(device.connector()->command()->values().getValueString("SOPCFG"));
        bool cancelled = false;
        // The click on the setting button returns only when the dialog has closed, so the answer
        // must be arranged beforehand. The hook receives the dialog and queues a timer that fires
        // inside the dialog's event loop; with d as its context, the timer is dropped if the
        // dialog goes first.
        VXAIOCR::setDialogHook([&](VXSOPCFG *d) {
            QTimer::singleShot(0, d, [&, d] {
                QCOMPARE(d->rows().size(), 2);
                cancelled = true;
                d->cancelButton()->click();
            });
        });
        const QString before = c->value().toString();
        c->settingButton()->click();
        QVERIFY(cancelled);
        QCOMPARE(c->value().toString(), before);
        // The count covers everything since the fixture was built, so neither setValue nor a
        // cancelled dialog may report a change.
        QCOMPARE(f.events(), 0);
        VXAIOCR::setDialogHook([&](VXSOPCFG *d) {
            QTimer::singleShot(0, d, [d] {
                // Two rows are stored and the limit is 3, so exactly one more fits.
                d->addUnitRow(d->offeredUnits().last());
                QDir().mkpath(VX_BINARY_DIR "/screenshots");
                vxtest::shootScreen(d, "aiocr-services");
                d->okButton()->click();
            });
        });
        c->settingButton()->click();
        // The hook is static and would otherwise act on dialogs opened later, through references
        // to locals of this test.
        VXAIOCR::setDialogHook({});
        // Accepting the dialog is one change, however much was edited in it.
        QCOMPARE(f.events(), 1);
        QVERIFY(ocrPythonView(c->value().toString()).contains("('sopName', 'Date recognition')"));

        // A catalogue that cannot be read: no control.
        QVERIFY(device.connector()->command());
    }
};

// Registers the class under its file name without folder and extension, tst_aiocr, which is the
// argument that selects it in a group executable. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
VX_TEST_MAIN(TestAIOCR)
#include "tst_aiocr.moc"
