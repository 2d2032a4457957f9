// The script editors: the JavaScript check against node, the Lua check against luac, the
// value forms, import of files made by iconv, export, the assistance panel and the help
// document.
#include "readertest.h"

#include "devicefixture.h"
#include "luasyntax.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxjavascript.h"
#include "vxjs.h"
#include "vxluacontrol.h"
#include "vxqsciscintilla.h"
#include "vxscriptassistance.h"
#include "vxscriptfile.h"
#include "vxuihelper.h"

#include <QLineEdit>
#include <QMutex>

#include "vxsettings.h"

#include "vxtestregistry.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
// node's verdict: whether the text is a function body.
bool nodeAccepts(const QString &text)
{
    // new Function compiles the text as a function body without calling it, so a top-level
    // "return" is accepted and endless loops do no harm. The verdict comes back as the exit code:
    // 0 for accepted, 1 for a thrown error.
    QProcess node;
    node.start("node", {"-e", "try { new Function(require('fs').readFileSync(0, 'utf8')); process.exit(0) } "
                              "catch (e) { process.exit(1) }"});
    node.write(text.toUtf8());
    // Node reads its input up to the end, so it would wait until the timeout if the channel stayed
    // open.
    node.closeWriteChannel();
    node.waitForFinished(20000);
    return node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0;
}

// Asks luac for its verdict: -p parses the file without writing a compiled chunk. The text goes
// through chunk.lua in the caller's directory, which is overwritten on each call and must exist.
bool luacAccepts(const QByteArray &text, const QString &dir)
{
    const QString path = dir + "/chunk.lua";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // Closed before luac starts, so that the buffered bytes are on disk when it reads them.
    f.close();
    QProcess luac;
    luac.start("luac5.4", {"-p", path});
    luac.waitForFinished(20000);
    return luac.exitStatus() == QProcess::NormalExit && luac.exitCode() == 0;
}

// Encodes with an outside tool, so the import decoder is not measured against an encoder of its
// own. The UTF-16LE and UTF-16BE names produce no byte order mark; callers put one in front where
// a row needs it.
QByteArray iconvTo(const QString &text, const char *encoding)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", encoding});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    iconv.waitForFinished(20000);
    return iconv.readAllStandardOutput();
}

// Stands in for the desktop's file opener and keeps the requested addresses. QDesktopServices
// calls open() by its name through the meta-object, so it must remain a slot taking one QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};
} // namespace

// Checks both script editors against a fake reader on TCP that is shared by all tests. Syntax
// verdicts are compared with those of node and luac instead of a fixed table. Control tests set
// editor text and emit lostFocus by hand, because leaving the editor is what moves valid text into
// the value. A test that changes a device answer or the seam puts it back for those that follow.
class TestScriptControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        DeviceFixture::prepareEnvironment();
        registerReaderControls();
        VXControlsMnt::instance()->registerDefaultControls();
        VXSettings::instance()->applyLanguage("en");
        QVERIFY(m_device.start(DeviceFixture::Tcp));
        QVERIFY(m_device.resync());
        m_seam.reset(new ConnectorSeam(m_device.connector()));
    }
    void cleanupTestCase()
    {
        // The hook set by importAndExport() is static state of VXUIHelper, so it is taken away
        // here.
        VXUIHelper::setDialogHook(nullptr);
        m_seam.reset();
        m_device.stop();
    }

    void javaScriptVerdicts_data()
    {
        QTest::addColumn<QString>("text");
        // No expected verdicts are listed, as node supplies them. The rows from "var x = ;" on are
        // meant to be refused, including "return 1 }", whose brace would close a naively wrapped
        // function.
        const char *corpus[] = {
            "var a = 1; return a + 2;",
            "function f(x) { return x * 2 } f(3);",
            "let [a, b] = [1, 2]; const {c} = {c: 3};",
            "class A { constructor() { this.x = 1 } get y() { return 2 } }",
            "var s = `t${1 + 1}`; var r = /a+b/g.test('aab');",
            "var f = (a, b = 2, ...rest) => a + b + rest.length;",
            "for (const k of [1, 2]) { if (k ** 2 > 3) break; }",
            "label: for (;;) { continue label; }",
            "var o = { a: 1, ['b' + 1]: 2, m() {} };",
            "return",
            "var x = ;",
            "function (",
            "if (a { }",
            "let let = 1;",
            "var a = 'unterminated",
            "}",
            "return 1 }",
            "/* open comment",
            "yield 1;",
            "'use strict'; with (x) {}",
        };
        for (const char *text : corpus)
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void javaScriptVerdicts()
    {
        QFETCH(QString, text);
        const QByteArray bytes = text.toUtf8();
        // The length is in UTF-8 bytes, not characters, and 1 means accepted.
        QCOMPARE(Vx_JSOK(bytes.constData(), bytes.size(), 200) == 1, nodeAccepts(text));
    }

    void javaScriptIsNeverRun()
    {
        QElapsedTimer clock;
        clock.start();
        // The first text would close a wrapping function and run its assignment if the checker
        // just pasted it in; the second would never end if it were run. Their verdicts do not
        // matter here, just the elapsed time and the probe that follows.
        for (const char *text : {"}, globalThis.x = 1, function(){", "while(true){}", "globalThis.x = 1;"}) {
            Vx_JSOK(text, int(qstrlen(text)), 200);
        }
        QVERIFY(clock.elapsed() < 5000);
        // No probe reached the check's global object.
        QVERIFY(Vx_JSOK("if (typeof x !== 'undefined') throw 0;", 38, 200) == 1);
        // Registered names do not change the verdict.
        Vx_JSUnRegistrationAll();
        // Registered after the list was emptied, so the count of 1 below comes from this name
        // alone.
        Vx_JSRegistrationFunction("isDigit");
        QCOMPARE(vxjs::registeredCount(), 1);
        // 27 is the byte length of the text. unknownName was never registered and still passes:
        // the check is about syntax, not about which names exist.
        QCOMPARE(Vx_JSOK("isDigit(1); unknownName(2);", 27, 0), 1);
    }

    void luaVerdicts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QByteArray("local a = 1\nreturn a + 1\n");
        QTest::newRow("syntax error") << QByteArray("local = 1");
        // The jump passes a local declaration, which Lua allows here because the label stands at
        // the end of the block.
        QTest::newRow("goto") << QByteArray("goto done\nlocal x = 1\n::done::\n");
        // A missing label is found at compile time, so parsing alone is enough to refuse it. The
        // same holds for the assignment to a const below.
        QTest::newRow("bad goto") << QByteArray("goto nowhere\n");
        QTest::newRow("const") << QByteArray("local x <const> = 1\n");
        QTest::newRow("assign to const") << QByteArray("local x <const> = 1\nx = 2\n");
        QTest::newRow("floor division") << QByteArray("return 7 // 2\n");
        QTest::newRow("unclosed") << QByteArray("function f()\n");
    }
    void luaVerdicts()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        // vxLuaCompile() returns 0 on success, hence the comparison before the two verdicts are
        // matched.
        QCOMPARE(vxLuaCompile(text) == 0, luacAccepts(text, dir.path()));
    }

    void luaRefusesBinaryAndStopsAtZero()
    {
        QTemporaryDir dir;
        QProcess luac;
        // The final "-" makes luac read the source from standard input, and -o names the compiled
        // chunk.
        luac.start("luac5.4", {"-o", dir.path() + "/x.luac", "-"});
        luac.write("return 1\n");
        luac.closeWriteChannel();
        QVERIFY(luac.waitForFinished(20000));
        QFile binary(dir.path() + "/x.luac");
        QVERIFY(binary.open(QIODevice::ReadOnly));
        const QByteArray chunk = binary.readAll();
        // Confirms that the file really is a compiled chunk; otherwise the refusal below could
        // have another cause.
        QVERIFY(chunk.startsWith("\x1bLua"));
        QVERIFY(vxLuaCompile(chunk) != 0);
        // The explicit size of 20 keeps the zero byte and the invalid tail in the array: 8 bytes
        // of "return 1", the zero, then 11 more. Success shows that compiling ends at the zero.
        QCOMPARE(vxLuaCompile(QByteArray("return 1\0 garbage ((", 20)), 0);
    }

    void javaScriptValues()
    {
        ControlFixture f(R"(<Item Id="SCRDAT" DisplayName="Script" ControlType="JS"/>)");
        QVERIFY(f.built);
        auto *js = f.as<VXJavaScript>();
        // Three bytes give six hex digits, so "abc" becomes the count 6 followed by 61 62 63;
        // empty text has the count 0 and no digits.
        QCOMPARE(VXJavaScript::valueForm("abc"), QString("0M6L616263"));
        QCOMPARE(VXJavaScript::valueForm(""), QString("0M0L"));
        // The device's function names reach the checker, the completion and the panel.
        QCOMPARE(js->customNames(), QStringList({"isDigit", "padLeft", "crc16"}));
        QVERIFY(vxjs::isRegistered("padLeft"));
        QVERIFY(js->assistance());

        js->setValue("0M6L616263");
        QCOMPARE(js->editor()->text(), QString("abc"));
        QCOMPARE(js->value().toString(), QString("0M6L616263"));
        QCOMPARE(js->statusLabel()->text(), QString("OK"));
        QVERIFY(js->exportButton()->isVisibleTo(js->widget()));
        // A value set from outside is shown and checked but not reported back as an edit.
        QCOMPARE(f.events(), 0);

        // Typing only moves the status; the value follows when the editor is left.
        js->editor()->setText("var = ;");
        QCOMPARE(js->statusLabel()->text(), QString("ERROR"));
        QVERIFY(!js->exportButton()->isVisibleTo(js->widget()));
        emit js->editor()->lostFocus();
        // Text with a syntax error is not taken over: the value is still the one of "abc".
        QCOMPARE(js->value().toString(), QString("0M6L616263"));
        js->editor()->setText("return 1;");
        emit js->editor()->lostFocus();
        QCOMPARE(js->value().toString(), VXJavaScript::valueForm("return 1;"));
        // One report in all, for the valid text; leaving the editor with the faulty text sent
        // none.
        QCOMPARE(f.parent.values, 1);

        js->setValue(QVariant());
        // A null value reads back as the empty form, yet the typed text stays in the editor. The
        // explicit empty form "0M0L" further down does clear it.
        QCOMPARE(js->value().toString(), QString("0M0L"));
        QCOMPARE(js->editor()->text(), QString("return 1;"));
        js->setValue("no form");
        QCOMPARE(js->editor()->text(), QString("return 1;"));
        QVERIFY(!js->exportButton()->isVisibleTo(js->widget()));
        // The malformed value was not stored: the value is once more derived from the text still
        // in the editor.
        QCOMPARE(js->value().toString(), VXJavaScript::valueForm("return 1;"));
        js->setValue("0M0L");
        QCOMPARE(js->editor()->text(), QString());
        // Empty text has neither verdict, so the status is blank rather than "OK".
        QCOMPARE(js->statusLabel()->text(), QString());

        // One check per distinct text.
        const int calls = js->checker().calls();
        js->editor()->setText("var a = 5;");
        emit js->editor()->lostFocus();
        emit js->editor()->lostFocus();
        // Setting the text costs one check; the two focus losses reuse its result because the text
        // is unchanged.
        QCOMPARE(js->checker().calls(), calls + 1);
    }

    void firstEditReportsNothing()
    {
        // No setValue() comes first, unlike in javaScriptValues(). From that state the first edit
        // changes the value but sends no event.
        ControlFixture f(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
        auto *js = f.as<VXJavaScript>();
        js->editor()->setText("return 2;");
        emit js->editor()->lostFocus();
        QCOMPARE(js->value().toString(), VXJavaScript::valueForm("return 2;"));
        QCOMPARE(f.events(), 0);
        ControlFixture l(R"(<Item Id="LUAQRY" ControlType="LUASCRIPT"/>)");
        auto *lua = l.as<VXLuaControl>();
        lua->editor()->setText("return 2");
        emit lua->editor()->lostFocus();
        QCOMPARE(l.events(), 1); // the Lua editor reports even from an empty value
    }

    void luaValuesAndLimits()
    {
        ControlFixture f(R"(<Item Id="LUAQRY" ControlType="LUASCRIPT"/>)");
        QVERIFY(f.built);
        auto *lua = f.as<VXLuaControl>();
        // The limit is the fake reader's answer to this query. luaLengthLimit() changes that
        // answer and sets it back to 2048, which this line relies on.
        QCOMPARE(lua->lengthLimit(), 2048); // "LUAQAS"
        QCOMPARE(lua->customNames(), QStringList({"sendOut", "readInput"}));
        lua->setValue("616263");
        QCOMPARE(lua->editor()->text(), QString("abc"));
        lua->editor()->setText("local x = 1");
        emit lua->editor()->lostFocus();
        // Lua values are bare uppercase hex without the count that the JavaScript form carries:
        // the 11 characters become 22 digits.
        QCOMPARE(lua->value().toString(), QString("6C6F63616C2078203D2031"));
        lua->editor()->setText("local = 1");
        QCOMPARE(lua->statusLabel()->text(), QString("ERROR"));
        lua->setValue(QVariant());
        // Here a null value empties the editor too, whereas the JavaScript editor keeps its text.
        QCOMPARE(lua->editor()->text(), QString());
        QCOMPARE(lua->value().toString(), QString());
    }

    void luaLengthLimit_data()
    {
        QTest::addColumn<QString>("limitAnswer");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("status");
        // The first arg() fills %1 with the translated message and leaves %2 open for the rows, so
        // tooLong.arg(1024) ends in "[1024].".
        const QString tooLong = QString("ERROR:%1[%2].").arg(VXI18nUtil::translate("#ID_FRDTEXT_LUAERROR1"));
        QTest::newRow("default 1024") << "-" << 1024 << "OK";
        // The answer "-" gives the default limit of 1024. The limit is inclusive: 1024 characters
        // pass and 1025 do not.
        QTest::newRow("default 1025") << "-" << 1025 << tooLong.arg(1024);
        QTest::newRow("2048") << "2048" << 2048 << "OK";
        // An answer that is not a number counts as a limit of 0, so even three characters are too
        // long.
        QTest::newRow("not a number") << "x" << 3 << tooLong.arg(0);
    }
    void luaLengthLimit()
    {
        QFETCH(QString, limitAnswer);
        QFETCH(int, length);
        QFETCH(QString, status);
        QVERIFY(m_device.setAnswer("^", "LUAQAS", limitAnswer));
        // The new answer has to be read in before the control is built, since the control takes
        // its limit from the device.
        QVERIFY(m_device.resync());
        ControlFixture f(R"(<Item Id="LUAQRY" ControlType="LUASCRIPT"/>)");
        auto *lua = f.as<VXLuaControl>();
        // A Lua comment is valid at any length, so the length alone decides the status. The two
        // dashes count: for 3 the script is "--x", and a row must not go below 2.
        QString script = "--";
        script += QString(length - 2, QLatin1Char('x'));
        lua->editor()->setText(script);
        QCOMPARE(lua->statusLabel()->text(), status);
        QVERIFY(m_device.setAnswer("^", "LUAQAS", "2048"));
        QVERIFY(m_device.resync());
    }

    void importDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString han = QString::fromUtf8("var s = '\xe4\xb8\xad\xe6\x96\x87';");
        QTest::newRow("utf-8") << iconvTo(han, "UTF-8") << han;
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF") + iconvTo(han, "UTF-8") << han;
        QTest::newRow("utf-16le mark") << QByteArray("\xFF\xFE") + iconvTo(han, "UTF-16LE") << han;
        QTest::newRow("utf-16be mark") << QByteArray("\xFE\xFF") + iconvTo(han, "UTF-16BE") << han;
        // Two mark bytes and four text bytes are followed by a lone "x", which cannot form a
        // UTF-16 unit and is dropped.
        QTest::newRow("utf-16 odd length") << QByteArray("\xFF\xFE") + iconvTo("ab", "UTF-16LE") + "x" << "ab";
        // The size of 11 keeps the zero and "tail" in the input; decoding stops at the zero.
        QTest::newRow("zero byte") << QByteArray("var a;\0tail", 11) << "var a;";
        // There is no mark, and the bytes are not valid UTF-8, so the decoder has to fall back to
        // GBK.
        QTest::newRow("gbk") << iconvTo(han, "GBK") << han;
    }
    void importDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(VXScriptFile::decode(bytes), text);
    }

    void importAndExport()
    {
        QTemporaryDir dir;
        ControlFixture f(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
        auto *js = f.as<VXJavaScript>();
        js->setValue(VXJavaScript::valueForm("var kept = 1;"));
        QString chosen;
        // Takes the place of the file dialogs. It reads chosen by reference at each call, so the
        // steps below just assign a new path; an empty one acts as a cancelled dialog.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
        // A file that cannot be read leaves the script as it was.
        chosen = dir.path() + "/missing.js";
        js->importScript();
        QCOMPARE(js->editor()->text(), QString("var kept = 1;"));
        QCOMPARE(js->value().toString(), VXJavaScript::valueForm("var kept = 1;"));

        QFile in(dir.path() + "/in.js");
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(QByteArray("\xFE\xFF") + iconvTo("var b = 2;", "UTF-16BE"));
        in.close();
        chosen = in.fileName();
        js->importScript();
        QCOMPARE(js->editor()->text(), QString("var b = 2;"));
        QCOMPARE(js->value().toString(), VXJavaScript::valueForm("var b = 2;"));
        // An import that succeeds commits and reports by itself, without a focus loss. The earlier
        // setValue() and the unreadable file added no event.
        QCOMPARE(f.events(), 1);

        // Export: UTF-8 without a mark, no-break spaces as plain spaces.
        js->editor()->setText(QString::fromUtf8("var\xc2\xa0" "c = '\xc3\xa9';"));
        chosen = dir.path() + "/out.js";
        js->exportScript();
        QFile out(chosen);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("var c = '\xc3\xa9';"));
        chosen.clear();
        js->exportScript(); // cancelled: nothing
    }

    void pastedTextHasPlainSpaces()
    {
        ControlFixture f(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
        auto *js = f.as<VXJavaScript>();
        // The protected override is reached through a member pointer taken in a subclass:
        // casting the editor to a subclass it is not would be undefined behaviour.
        struct Peek : VXQsciScintilla
        {
            // Naming the method through Peek satisfies the protected access, while the pointer's
            // type belongs to the class that declares the method, so it can be applied to the real
            // editor.
            static auto fromMime() { return &Peek::fromMimeData; }
        };
        QMimeData data;
        // The literal is split because "b" is a hex digit and would otherwise be read as part of
        // the \xa0 escape.
        data.setText(QString::fromUtf8("a\xc2\xa0" "b"));
        // Starts as true, so the check below proves that the call itself clears it.
        bool rectangular = true;
        QCOMPARE((js->editor()->*Peek::fromMime())(&data, rectangular), QByteArray("a b"));
        QVERIFY(!rectangular);
    }

    void helpDocument()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        struct Unset
        {
            // A failed QVERIFY returns early, so the handler is removed by a destructor. The guard
            // is declared after recorder and is destroyed first, so the handler never points to a
            // dead object.
            ~Unset() { QDesktopServices::unsetUrlHandler("file"); }
        } unset;
        ControlFixture f(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
        QPushButton *help = nullptr;
        for (QPushButton *b : f.page.findChildren<QPushButton *>())
            if (b->text() == VXI18nUtil::translate("#IDS_Help"))
                help = b;
        QVERIFY(help);
        help->click();
        QCOMPARE(recorder.urls.size(), 1);
        const QString pdf = recorder.urls.first().toLocalFile();
        QCOMPARE(pdf, QDir::cleanPath(VXConfig::resourcesDir() + "/doc/js_en.pdf"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        // pdfinfo must be able to read the document; an existing file with other content would
        // fail here.
        QVERIFY(info.waitForFinished(20000));
        QCOMPARE(info.exitCode(), 0);
        // Language codes are names, never paths; only the listed languages have documents.
        for (const char *code : {"../x", "en/../../x", "de", ""})
            QVERIFY2(VXScriptFile::documentPath("js", "pdf", code).isEmpty(), code);
        QVERIFY(!VXScriptFile::documentPath("api", "xml", "zh_cn").isEmpty());
    }

    void assistancePanel_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("titles");
        // "b" matches two entries by simpleName, "free" has none and is shown regardless, and C()
        // is left out because "c" was not asked for. "a" is not described in the file and comes
        // last under its own name.
        QTest::newRow("described and undefined") << QStringList{"a", "b"} << QStringList{"free", "B()", "two", "a"};
        QTest::newRow("empty name") << QStringList{""} << QStringList{"free", ""};
    }
    void assistancePanel()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, titles);
        QTemporaryDir dir;
        QFile api(dir.path() + "/api.xml");
        QVERIFY(api.open(QIODevice::WriteOnly));
        // In this raw string x\ny holds a backslash and an "n". The panel must turn the pair into
        // a line break, which the description check below expects.
        api.write(R"(<doc><group>
            <interface><name>free</name><description>always</description></interface>
            <interface><name>B()</name><simpleName>b</simpleName><description>x\ny</description></interface>
            <interface><name>C()</name><simpleName>c</simpleName></interface>
            <interface><name>two</name><simpleName>b</simpleName><description>Second One</description></interface>
        </group></doc>)");
        api.close();
        VXScriptAssistance panel;
        QVERIFY(panel.setup(api.fileName(), names, 300));
        QStringList shown;
        for (const ScriptApiEntry *e : panel.entries())
            shown << e->name;
        QCOMPARE(shown, titles);
        // The other row shows two entries, so the indexes used here would not exist.
        if (names.size() == 2) {
            QCOMPARE(panel.entries().at(1)->description, QString("x\ny"));
            // The search ignores case and looks in descriptions: "SECOND" finds "Second One" at
            // index 2, while "always" at index 0 is hidden.
            panel.searchBox()->setText("SECOND");
            QVERIFY(panel.list()->item(0)->isHidden());
            QVERIFY(!panel.list()->item(2)->isHidden());
            panel.searchBox()->setText("B()"); // titles are not searched
            QVERIFY(panel.list()->item(1)->isHidden());
            panel.searchBox()->setText("");
            QVERIFY(!panel.list()->item(1)->isHidden());
        }
        VXScriptAssistance broken;
        QVERIFY(!broken.setup(dir.path() + "/none.xml", names, 300));
    }

    void visionContext()
    {
        {
            // Within this block controls are built in the vision context, where the script editor
            // has neither the assistance panel nor an export button.
            ConnectorSeam vision(m_device.connector(), VXDeviceContext::Editor::Vision);
            ControlFixture f(R"(<Item Id="SCRDAT" ControlType="JS"/>)");
            auto *js = f.as<VXJavaScript>();
            QVERIFY(!js->assistance());
            QVERIFY(!js->exportButton()->isVisibleTo(js->widget()));
        }
        // Made anew once the vision seam is gone, so that later controls are built in the default
        // context again.
        m_seam.reset(new ConnectorSeam(m_device.connector()));
    }

private:
    DeviceFixture m_device;
    QScopedPointer<ConnectorSeam> m_seam;
};

VX_TEST_MAIN(TestScriptControls)
#include "tst_scriptcontrols.moc"
