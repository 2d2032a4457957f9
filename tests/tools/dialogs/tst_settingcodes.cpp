// Setting codes: the code texts a sheet is built from, every symbology read back by a decoder
// of its own (zbarimg for Code 128 and QR, dmtxread for Data Matrix, ZXingReader for PDF417
// and the reader-initialisation flag), the sheet's layout, the multi-page PDF read back with
// poppler's tools box by box, the HTML export's images, and the interface dialog.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "barcodeprogramming.h"
#include "comboboxex.h"
#include "makebarcodewidget.h"
#include "modalanswers.h"
#include "printwidget.h"
#include "setcodedialog.h"
#include "settingcodeencoder.h"
#include "spinboxex.h"
#include "toolstest.h"
#include "vxuihelper.h"

#include <zint.h>

namespace {
// Runs a decoder; its standard output, or a null string when it failed to start or run.
QString run(const QString &program, const QStringList &args)
{
    // Standard error is kept on its own channel, so a decoder's warnings can't slip into the text
    // that the tests compare.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    // A program that can't start and one still running after 30 seconds both end here. The exit
    // code isn't looked at, so a decoder that finds no symbol shows up as empty output, which then
    // fails the caller's comparison.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A standalone code as a decoder wants it: each pixel 3 × 3, on a white border.
QImage withBorder(const QImage &code, int scale = 3, int border = 40)
{
    // With the defaults a 100 × 60 code becomes 3 × 100 + 80 = 380 wide and 3 × 60 + 80 = 260
    // high. The white margin is the quiet zone that decoders need to find a symbol's edges.
    QImage out(code.width() * scale + 2 * border, code.height() * scale + 2 * border, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    // The target rectangle does the scaling. Without a smoothing hint the painter repeats whole
    // pixels, so the modules keep their hard edges.
    p.drawImage(QRect(border, border, code.width() * scale, code.height() * scale), code);
    p.end();
    return out;
}

// Returns the path so that a save and a decode can be chained in one expression; a failed save
// gives a null string.
QString savePng(const QImage &image, const QString &path)
{
    return image.save(path) ? path : QString();
}

QString zbar(const QString &file)
{
    // --raw leaves out the symbology name that would otherwise stand before the text, and -q the
    // closing statistics. Trimming then removes the line end that the tool prints after the data.
    return run("zbarimg", {"--raw", "-q", file}).trimmed();
}

// ZXingReader's text and whether it saw the reader-initialisation flag.
QPair<QString, bool> zxing(const QString &file, const QString &format)
{
    const QString out = run("ZXingReader", {"-format", format, file});
    // The dot doesn't match a line end, so the greedy group stops at the last quote on the "Text:"
    // line and keeps any quote inside the text. A missing match gives a null string, while the
    // flag is searched for in the whole output on its own.
    const QRegularExpressionMatch m = QRegularExpression("Text:\\s+\"(.*)\"").match(out);
    return {m.hasMatch() ? m.captured(1) : QString(), out.contains("Reader Initialisation/Programming")};
}

QString dmtx(const QString &file)
{
    // -N1 stops after the first symbol found, so a single code can't be reported twice.
    return run("dmtxread", {"-N1", file}).trimmed();
}

QString decode(int type, const QString &file)
{
    switch (type) {
    case SettingCodeType_Code128:
    case SettingCodeType_QrCode:
        return zbar(file);
    case SettingCodeType_DataMatrix:
    case SettingCodeType_DataMatrixSquare:
        return dmtx(file);
    default:
        // PDF417 is the one type left for this branch. The initialisation flag is dropped here;
        // tests that care about it call zxing() themselves.
        return zxing(file, "PDF417").first;
    }
}

// The sheet a dialog builds from (command, value) pairs or typed text.
struct Build
{
    // An empty command list makes build() take the typed text instead. A digMax of zero or less
    // leaves digit splitting off.
    int type = 1;
    QList<QPair<QString, QString>> commands;
    QString typed;
    int digMax = -1;
};
} // namespace
// This lets a Build travel through QTest's data columns and QFETCH. The macro has to stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TstSettingCodes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Brings a dialog to the state a test wants: type and splitting options first, then the codes,
    // because the options decide how the codes are cut. Commands go through addCommand() and
    // buildCodeList(), typed text through onGenerate().
    static void build(BarcodeProgramming &dlg, const Build &b)
    {
        dlg.selectCodeType(b.type);
        // For example, a digMax of 10 ticks the box and sets the limit to 10, while -1 clears the
        // box and leaves the limit as the dialog has it.
        dlg.digitSplitting()->setChecked(b.digMax > 0);
        if (b.digMax > 0)
            dlg.digitMax()->setValue(b.digMax);
        if (b.commands.isEmpty()) {
            dlg.encodedData()->setText(b.typed);
            dlg.onGenerate();
            return;
        }
        // Whatever the dialog already holds goes first, so the sheet shows the pairs of this Build
        // alone.
        dlg.clearCommands();
        for (const auto &c : b.commands)
            dlg.addCommand(c.first, c.second);
        dlg.buildCodeList();
    }

private slots:
    // The dialog hook and the toast record are shared by all tests and outlive each of them.
    // Several hooks capture a test's local variables by reference, so they must be gone before
    // another test opens a file dialog.
    void cleanup()
    {
        VXUIHelper::setDialogHook({});
        VXNotifier::clearToastCalls();
    }

    // A value is cut at each '|' and the command is put before each part. The data format commands
    // also get one DFMCAL in front, however many parts follow; MPCADD is cut in the same way but
    // gets none.
    void addCommand_data()
    {
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("data format parts") << "DFMADD" << "A|B" << QStringList{"DFMCAL", "DFMADDA", "DFMADDB"};
        QTest::newRow("data format empty") << "DFMADD" << "" << QStringList{"DFMCAL", "DFMADD"};
        // The empty part between the two bars isn't dropped: "1||2" gives three commands, the
        // middle one without a value.
        QTest::newRow("data format set") << "DFMSET" << "1||2" << QStringList{"DFMCAL", "DFMSET1", "DFMSET", "DFMSET2"};
        QTest::newRow("mapping parts") << "MPCADD" << "X|Y" << QStringList{"MPCADDX", "MPCADDY"};
        QTest::newRow("plain") << "ILLTYP" << "1" << QStringList{"ILLTYP1"};
    }
    void addCommand()
    {
        QFETCH(QString, cmd);
        QFETCH(QString, value);
        QFETCH(QStringList, commands);
        BarcodeProgramming dlg;
        dlg.addCommand(cmd, value);
        QCOMPARE(dlg.commands(), commands);
    }

    // What the codes of a sheet hold, fixed codes included, and whether the outputs may go.
    void codeTexts_data()
    {
        using C = QList<QPair<QString, QString>>;
        // The long texts are exactly 300 and 100 characters: 6 + 294 and 6 + 94. They test how a
        // batch is shared out among codes.
        const QString c300a = "AAAAAA" + QString(294, 'a'), c300b = "BBBBBB" + QString(294, 'b');
        const QString c100 = "CCCCCC" + QString(94, 'c');
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("outputs");
        QTest::addColumn<bool>("notSplit");
        // Commands from the opener get one Code 128 symbol each and no closing ';', unlike typed
        // text further down.
        QTest::newRow("history as Code 128") << Build{1, C{{"ILLTYP", "1"}, {"DFMCAL", ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@ILLTYP1", "@DFMCAL", "@SETUPE0"} << true << false;
        // Here the digits are part of the command and the value is empty, so no DFMCAL is added.
        // "0A|1" is read in pairs: 0 and A share a code, the bar gets a code of its own, the lone
        // 1 fills a single-digit code, and DIGSAV ends the run.
        QTest::newRow("data format as digits") << Build{1, C{{"DFMADD0A|1", ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@DFMADD", "@DIGIT0,ITA", "@DIGIVB", "@DIGIT1", "@DIGSAV", "@SETUPE0"} << true << false;
        // With no digits to send there is no DIGSAV either; the bare command is enough.
        QTest::newRow("data format empty value") << Build{1, C{{"DFMADD", ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@DFMCAL", "@DFMADD", "@SETUPE0"} << true << false;
        // The command gives no code of its own, yet the outputs stay enabled, in contrast to the
        // empty typed text below.
        QTest::newRow("lead character, no value") << Build{1, C{{"#DFMADD", ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@SETUPE0"} << true << false;
        // The lower-case a is sent as A, and the ';' adds no code.
        QTest::newRow("lower-case digits") << Build{1, C{{"DFMADD0a;", ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@DFMADD", "@DIGIT0,ITA", "@DIGSAV", "@SETUPE0"} << true << false;
        // Letters past F would reach the reader as other digits: the value goes whole.
        QTest::newRow("text value unsplit") << Build{1, C{{"DFMADD", "Hello"}}, {}, -1}
            << QStringList{"@SETUPE1", "@DFMCAL", "@DFMADDHello", "@SETUPE0"} << true << true;
        // Six letters and four digits make 10 characters. With a limit of 11 the command stays
        // whole, and in the next row a limit of 10 already splits it, so for commands the limit
        // itself counts as too long.
        QTest::newRow("command below the limit") << Build{1, C{{"ABCDEF", "0123"}}, {}, 11}
            << QStringList{"@SETUPE1", "@ABCDEF0123", "@SETUPE0"} << true << false;
        QTest::newRow("command at the limit") << Build{1, C{{"ABCDEF", "0123"}}, {}, 10}
            << QStringList{"@SETUPE1", "@ABCDEF", "@DIGIT0,IT1", "@DIGIT2,IT3", "@DIGSAV", "@SETUPE0"} << true << false;
        // For Code 128 the typed text is cut at ';', empty parts are dropped, and each code gets
        // its ';' back.
        QTest::newRow("typed parts") << Build{1, {}, "ILLTYP1;;FOCPOS5", -1}
            << QStringList{"@SETUPE1", "@ILLTYP1;", "@FOCPOS5;", "@SETUPE0"} << true << false;
        // A 2D type keeps the typed text in one code, the empty part included, and the sheet gets
        // the batch code after the entry code.
        QTest::newRow("typed as one QR code") << Build{4, {}, "ILLTYP1;;FOCPOS5", -1}
            << QStringList{"@SETUPE1", "@BATCHS", "@ILLTYP1;;FOCPOS5;", "@SETUPE0"} << true << false;
        // A leading '#' takes the place of the usual '@' instead of following it.
        QTest::newRow("typed lead kept") << Build{1, {}, "#ILLTYP1", -1}
            << QStringList{"@SETUPE1", "#ILLTYP1;", "@SETUPE0"} << true << false;
        // These 16 characters are over the limit of 10, so the ten digits go out as five pairs.
        // The next row has exactly 10 characters and stays whole: typed text is split only past
        // the limit, where a command is split at it.
        QTest::newRow("typed split past limit") << Build{1, {}, "DFMADD0123456789", 10}
            << QStringList{"@SETUPE1", "@DFMADD", "@DIGIT0,IT1", "@DIGIT2,IT3", "@DIGIT4,IT5", "@DIGIT6,IT7",
                           "@DIGIT8,IT9", "@DIGSAV", "@SETUPE0"} << true << false;
        QTest::newRow("typed at limit not split") << Build{1, {}, "DFMADD0123", 10}
            << QStringList{"@SETUPE1", "@DFMADD0123;", "@SETUPE0"} << true << false;
        // At 13 characters this is past the limit, but its letters aren't hexadecimal digits. It
        // goes out whole and the user is told so by a toast.
        QTest::newRow("typed text unsplit") << Build{1, {}, "HELLOWORLDXYZ", 10}
            << QStringList{"@SETUPE1", "@HELLOWORLDXYZ;", "@SETUPE0"} << true << true;
        // Joined, the two texts would make 603 characters with '@' and both ';', and they get a
        // code each. The three short ones of the next row make 304 and share one.
        QTest::newRow("batch of two long") << Build{3, C{{c300a, ""}, {c300b, ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@BATCHS", "@" + c300a + ";", "@" + c300b + ";", "@SETUPE0"} << true << false;
        QTest::newRow("batch of three short") << Build{2, C{{c100, ""}, {c100, ""}, {c100, ""}}, {}, -1}
            << QStringList{"@SETUPE1", "@BATCHS", "@" + c100 + ";" + c100 + ";" + c100 + ";", "@SETUPE0"} << true << false;
        QTest::newRow("square batch, no fixed codes") << Build{5, C{{"ILLTYP", "1"}, {"FOCPOS", "5"}}, {}, -1}
            << QStringList{"@ILLTYP1;FOCPOS5;"} << true << false;
        QTest::newRow("empty typed text") << Build{1, {}, "", -1} << QStringList{"@SETUPE1", "@SETUPE0"} << false << false;
        // Longer than a Code 128 symbol holds: the build falls back to the fixed codes.
        QTest::newRow("unencodable history") << Build{1, C{{"ILLTYP", "1"}, {"NAMSET", QString(200, 'A')}}, {}, -1}
            << QStringList{"@SETUPE1", "@SETUPE0"} << false << false;
    }
    void codeTexts()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, codes);
        QFETCH(bool, outputs);
        QFETCH(bool, notSplit);
        BarcodeProgramming dlg;
        // Constructing the dialog comes before this point, so only toasts raised by the build
        // itself are counted below.
        VXNotifier::clearToastCalls();
        TstSettingCodes::build(dlg, build);
        QCOMPARE(dlg.sheet()->codeTexts(), codes);
        // The three outputs are switched together, so one expected value serves them all.
        QCOMPARE(dlg.pdfOutput()->isEnabled(), outputs);
        QCOMPARE(dlg.htmlOutput()->isEnabled(), outputs);
        QCOMPARE(dlg.printOutput()->isEnabled(), outputs);
        QCOMPARE(toolstest::toastTexts().contains(toolstest::text("#IDS_SettingCode_NotSplit")), notSplit);
    }

    // Each type read back by its own decoder; types 1 and 5 carry the programming flag.
    void decodesBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("Code 128") << 1 << "@ILLTYP1;";
        QTest::newRow("Data Matrix") << 2 << "@ILLTYP1;FOCPOS5;";
        QTest::newRow("PDF417") << 3 << "@ILLTYP1;FOCPOS5;";
        QTest::newRow("QR") << 4 << "@ILLTYP1;FOCPOS5;";
        QTest::newRow("Data Matrix Square") << 5 << "@ILLTYP1;FOCPOS5;";
        // The text is 1 + 46 × 11 = 507 characters, far longer than the other rows, to show that a
        // full batch still reads back.
        QTest::newRow("long QR batch") << 4 << "@" + QString("ABCDEF0123;").repeated(46);
    }
    void decodesBack()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QImage image;
        QVERIFY(encodeSettingCode(type, text, image));
        // The packed one-bit format, lowest bit first, is what the bit test in imageBits() relies
        // on.
        QCOMPARE(image.format(), QImage::Format_MonoLSB);
        // The name holds just the type, so the second QR row overwrites the first row's file,
        // which has been read by then.
        const QString file = savePng(withBorder(image), m_dir.filePath(QString("code%1.png").arg(type)));
        QVERIFY(!file.isEmpty());
        QCOMPARE(decode(type, file), text);
        // ZXingReader gives a second opinion on the text and is the one decoder here that reports
        // the flag. PDF417 is included as the counter-check: its text must match while the flag
        // stays off.
        if (type == 1 || type == 3 || type == 5) {
            const QString format = type == 1 ? "Code128" : type == 3 ? "PDF417" : "DataMatrix";
            const QPair<QString, bool> z = zxing(file, format);
            QCOMPARE(z.first, text);
            QCOMPARE(z.second, type != 3);
        }
    }

    // Every pixel of the image as the library drew it, dark where its row says anything
    // but '0', and the bits past a line's last pixel clear: widths on and off a byte.
    void imageBits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The texts differ in length and so in symbol width, which moves the last pixel to
        // different places within its byte.
        for (const char *t : {"@A", "@DIGIT5", "@DIGIT1,IT2", "@ILLTYP1;", "@DFMADD0123456789"})
            QTest::newRow(t) << 1 << QString(t);
        QTest::newRow("Data Matrix") << 2 << "@ILLTYP1;FOCPOS5;";
        QTest::newRow("PDF417") << 3 << "@ILLTYP1;FOCPOS5;";
        QTest::newRow("QR") << 4 << "@" + QString("ABCDEF0123;").repeated(20);
        QTest::newRow("Data Matrix Square") << 5 << "@ILLTYP1;";
    }
    void imageBits()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QImage image;
        QVERIFY(encodeSettingCode(type, text, image));
        // A reference symbol is drawn straight through zint. Its settings have to equal those the
        // encoder uses, since the comparison is pixel by pixel: a change of scale, height or
        // option in the encoder needs the same change here.
        zint_symbol *s = ZBarcode_Create();
        // Types 2 and 5 are both Data Matrix here and share all their settings except the
        // READER_INIT flag set below.
        s->symbology = type == 1 ? BARCODE_CODE128 : type == 3 ? BARCODE_PDF417 : type == 4 ? BARCODE_QRCODE
                                                                                          : BARCODE_DATAMATRIX;
        s->show_hrt = 0;
        s->border_width = 1;
        s->scale = type == 1 || type == 3 ? 1.0f : 2.0f;
        s->height = type == 2 || type == 5 ? 60.0f : 30.0f;
        if (type == 2 || type == 5) {
            s->option_3 = DM_SQUARE;
        } else {
            s->input_mode = DATA_MODE;
            s->option_1 = s->option_2 = s->option_3 = 0;
        }
        // OUT_BUFFER_INTERMEDIATE makes the bitmap one character per pixel instead of three colour
        // bytes, so the loop can index it by y × width + x.
        s->output_options |= OUT_BUFFER_INTERMEDIATE | (type == 1 || type == 5 ? READER_INIT : 0);
        const QByteArray bytes = text.toLocal8Bit();
        // Zint's warnings lie below ZINT_ERROR and still leave a usable bitmap, so they pass. The
        // last argument asks for no rotation.
        QVERIFY(ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                           bytes.size(), 0) < ZINT_ERROR);
        // Must come before the loop, which walks by the image's size but indexes the bitmap by the
        // symbol's width.
        QCOMPARE(image.size(), QSize(s->bitmap_width, s->bitmap_height));
        int mismatches = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar *line = image.constScanLine(y);
            // QImage pads each line to a multiple of 32 bits. A 101-pixel line takes 128 bits, so
            // bits 101 to 127 are visited as well and must be clear; the width test comes first so
            // that the bitmap isn't read for them.
            for (int x = 0; x < image.bytesPerLine() * 8; ++x) {
                const bool dark = x < image.width() && s->bitmap[y * s->bitmap_width + x] != '0';
                // Pixel 10, for example, is bit 2 of byte 1: 10 >> 3 is 1 and 10 & 7 is 2, counted
                // from the lowest bit.
                mismatches += bool(line[x >> 3] & (1 << (x & 7))) != dark;
            }
        }
        // Differences are counted rather than compared inside the loop, so the symbol is freed
        // before a failing comparison can leave the function.
        ZBarcode_Delete(s);
        QCOMPARE(mismatches, 0);
    }

    // A sheet's repeated texts share one encoding: every code's image is the one its text
    // gets alone.
    void repeatedCodes()
    {
        BarcodeProgramming dlg;
        dlg.selectCodeType(1);
        dlg.clearCommands();
        dlg.addCommand("ILLTYP", "1");
        // These 22 digits make 11 pairs, with 0 and 1 together at the start, after ten digits and
        // after twenty. That is where the count of three below comes from; the sheet has 18 codes
        // in all.
        dlg.addCommand("DFMADD", "0123456789012345678901");
        dlg.addCommand("ILLTYP", "1");
        dlg.buildCodeList();
        const QList<SettingCodeEntry> &codes = dlg.sheet()->codes();
        QVERIFY(codes.size() > 12);
        QCOMPARE(codes.count(), dlg.sheet()->codeTexts().size());
        QStringList texts;
        for (const SettingCodeEntry &e : codes) {
            // Taken before the fixed codes are skipped, so the counts at the end cover the whole
            // sheet.
            texts.append(e.text);
            if (e.isSetupCode)
                continue;
            SettingCodeEntry alone;
            QVERIFY(makeSettingCodeImage(1, e.text, alone));
            QCOMPARE(e.image.toImage(), alone.image.toImage());
            QCOMPARE(e.caption, e.text);
        }
        QCOMPARE(texts.count("@DIGIT0,IT1"), 3);
        QCOMPARE(texts.count("@ILLTYP1"), 2);
    }

    void encodeRefusals()
    {
        QImage image;
        QVERIFY(!encodeSettingCode(0, "@X", image));
        QVERIFY(!encodeSettingCode(6, "@X", image));
        QVERIFY(!encodeSettingCode(1, QString(), image));
        SettingCodeEntry e;
        // An arbitrary height, set to show that a refused text leaves the caller's entry as it
        // was.
        e.height = 7;
        QVERIFY(!makeSettingCodeImage(1, QString(200, 'A'), e));
        QVERIFY(e.image.isNull());
        QCOMPARE(e.height, 7);
    }

    // The five fixed codes, both forms, as a sheet holds them, read back.
    void fixedCodes()
    {
        MakeBarcodeWidget sheet;
        QStringList seen;
        // The form has to be set before beginSheet(), which adds the entry codes. Data Matrix is
        // chosen because a 2D sheet also carries the batch code.
        for (bool eForm : {true, false}) {
            sheet.useESetupCodes = eForm;
            sheet.setCodeType(SettingCodeType_DataMatrix);
            sheet.clearCodes();
            sheet.beginSheet();
            sheet.endSheet(true);
            for (const SettingCodeEntry &e : sheet.codes()) {
                QVERIFY(e.isSetupCode);
                // The height of the stored image. The sheet draws it twice as high, which gives
                // the 120 used in sheetLayout().
                QCOMPARE(e.height, 60);
                const QString file = savePng(withBorder(e.image.toImage()), m_dir.filePath("fixed.png"));
                // The fixed codes are Code 128 even on this Data Matrix sheet, so zbarimg reads
                // them, and each carries the initialisation flag.
                QCOMPARE(zbar(file), e.text);
                QVERIFY(zxing(file, "Code128").second);
                seen.append(e.text);
            }
        }
        // The batch code is the same in both forms; only the entry and exit codes change their
        // letter.
        QCOMPARE(seen, (QStringList{"@SETUPE1", "@BATCHS", "@SETUPE0", "@SETUPN1", "@BATCHS", "@SETUPN0"}));
        sheet.setCodeType(SettingCodeType_Code128);
        sheet.clearCodes();
        sheet.beginSheet();
        sheet.endSheet(true);
        QCOMPARE(sheet.codes().first().caption, toolstest::text("#IDS_SETUPN1"));
    }

    void sheetLayout()
    {
        MakeBarcodeWidget sheet;
        // The widget is made far too low on purpose: the 400 must come from the sheet's own
        // minimum, not from the widget's size.
        sheet.resize(800, 10);
        // Empty: 400 high and white.
        QCOMPARE(sheet.sheetHeight(), 400);
        sheet.resize(800, 400);
        QImage shot(sheet.size(), QImage::Format_RGB32);
        sheet.render(&shot);
        QCOMPARE(shot.pixelColor(10, 10), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(790, 390), QColor(Qt::white));

        // Type 5: no fixed code at all.
        sheet.setCodeType(SettingCodeType_DataMatrixSquare);
        sheet.clearCodes();
        sheet.beginSheet();
        sheet.endSheet(true);
        QVERIFY(sheet.codes().isEmpty());

        // A 2D sheet draws its fixed codes 4 × 2 whatever the user's ratio.
        sheet.setRatio(0, -3);
        QCOMPARE(sheet.hRatio(), 1);
        QCOMPARE(sheet.vRatio(), 1);
        sheet.setSpacing(-5);
        QCOMPARE(sheet.spacing(), 0);
        sheet.setRatio(2, 2);
        sheet.setSpacing(10);
        sheet.setTextOptions(true, false);
        sheet.setCodeType(SettingCodeType_QrCode);
        sheet.clearCodes();
        sheet.beginSheet();
        SettingCodeEntry data;
        QVERIFY(makeSettingCodeImage(SettingCodeType_QrCode, "@ILLTYP1;", data));
        sheet.addCode(data);
        sheet.endSheet(true);
        sheet.endSheet(true); // one exit code only
        // Taken from the sheet instead of written as a number, so the sums below don't depend on
        // the font.
        const int capH = sheet.captionHeight();
        QVERIFY(capH > 20);
        QCOMPARE(sheet.codeTexts(), (QStringList{"@SETUPE1", "@BATCHS", "@ILLTYP1;", "@SETUPE0"}));
        const QList<QRect> boxes = sheet.codeBoxes();
        // The fixed code is 4 × 100 = 400 wide, centred in 800, so it runs from 200 to 600. It is
        // 2 × 60 = 120 high with the caption below. Both corners count as part of a QRect, so its
        // width() is 401.
        QCOMPARE(boxes.at(0), QRect(QPoint(200, 0), QPoint(600, 120 + capH)));
        QCOMPARE(boxes.at(1).top(), boxes.at(0).bottom() + 10);
        QCOMPARE(boxes.at(2).width(), 201); // 2 × 100, right edge inclusive
        QCOMPARE(boxes.at(2).height(), 200 + capH + 1);
        // Three fixed codes, one data code and the three gaps between the four boxes. There is no
        // gap after the last one.
        QCOMPARE(sheet.sheetHeight(), 3 * (120 + capH) + (200 + capH) + 3 * 10);
        QCOMPARE(sheet.height(), sheet.sheetHeight());
        // Narrower than a box: the box takes the width from x = 0.
        sheet.resize(300, sheet.height());
        // Centring a 400-wide box in 300 would put its left edge at -50 and cut off the start of
        // the bars, so the box is fitted to the width instead.
        QCOMPARE(sheet.codeBoxes().at(0).left(), 0);
        QCOMPARE(sheet.codeBoxes().at(0).right(), 300);

        // Code 128: the fixed codes take the user's ratios.
        sheet.setRatio(3, 2);
        sheet.setCodeType(SettingCodeType_Code128);
        sheet.clearCodes();
        sheet.beginSheet();
        sheet.endSheet(true);
        sheet.resize(800, sheet.height());
        // A horizontal ratio of 3 gives 300 pixels, centred in 800 from 250 to 550; the vertical
        // ratio of 2 gives 120 again.
        QCOMPARE(sheet.codeBoxes().at(0), QRect(QPoint(250, 0), QPoint(550, 120 + capH)));
        QCOMPARE(sheet.sheetHeight(), 400); // 2 × (120 + capH) + 10 is less
    }

    // Over two A4 pages: the header once, every box read back in order from 150 dpi pages.
    void pdfExport()
    {
        BarcodeProgramming dlg;
        dlg.productName = "VXS-FR100";
        dlg.setHeaderTexts("Line 3", "spare");
        TstSettingCodes::build(dlg, Build{1, {{"ILLTYP", "1"}, {"DFMADD", "0123456789ABCDEF0123"}}, {}, -1});
        const QStringList codes = dlg.sheet()->codeTexts();
        // Entry code, ILLTYP1, DFMCAL, DFMADD, ten pairs from the twenty digits, DIGSAV and exit
        // code: 16 codes, enough to run past two pages.
        QCOMPARE(codes.size(), 1 + 1 + 1 + 1 + 10 + 1 + 1);
        const QString pdf = m_dir.filePath("sheet.pdf");
        // Answers the save dialog with the test's path and any other kind of dialog with nothing.
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            return kind == "savefile" ? QStringList{pdf} : QStringList{};
        });
        dlg.OnBtnClickPdf();
        QCOMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#IDS_Save_Success")});

        const QString info = run("pdfinfo", {pdf});
        // If pdfinfo fails, the capture is empty and converts to 0, so the check below fails and
        // prints what the tool said.
        const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
        QVERIFY2(pages >= 3, qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")), qPrintable(info));

        const QStringList text = run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"}).split('\n');
        // The first four lines that aren't blank, so the check doesn't depend on how many empty
        // lines pdftotext puts between them.
        QStringList header;
        for (const QString &l : text)
            if (!l.trimmed().isEmpty() && header.size() < 4)
                header.append(l.trimmed());
        QCOMPARE(header.size(), 4);
        QCOMPARE(header.at(0), QString("Title: Line 3"));
        QCOMPARE(header.at(1), QString("Product: VXS-FR100"));
        QVERIFY2(QRegularExpression("^Date Built: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(header.at(2)).hasMatch(),
                 qPrintable(header.at(2)));
        QCOMPARE(header.at(3), QString("Comments: spare"));
        // No header on later pages.
        QVERIFY(!run("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}).contains("Title:"));

        // The page numbers in the file names are padded to equal length, so sorting by name later
        // gives page order.
        QVERIFY(QProcess::execute("pdftoppm", {"-r", "150", "-png", pdf, m_dir.filePath("page")}) == 0);
        // Where printSheet put each box: 96 dpi inside 20-point margins.
        QPdfWriter probe(m_dir.filePath("probe.pdf"));
        probe.setPageSize(QPageSize(QPageSize::A4));
        probe.setResolution(96);
        probe.setPageMargins(QMarginsF(20, 20, 20, 20));
        const QList<QPair<int, QRect>> boxes = dlg.sheet()->printBoxes(QSize(probe.width(), probe.height()));
        QCOMPARE(boxes.size(), codes.size());
        // The page index in a box counts from 0, so the last box's index plus one is the number of
        // pages.
        QCOMPARE(boxes.last().first + 1, pages);
        // One layout unit covers 150 / 96 = 1.5625 pixels of the rendered page, so a width of 300
        // becomes about 468. Box positions start inside the margins, which add about 41.7 pixels.
        const double k = 150.0 / 96.0;
        const double margin = 20.0 / 72.0 * 150.0;
        const int capH = dlg.sheet()->captionHeight();
        QStringList read;
        QStringList pageFiles = QDir(m_dir.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name);
        QCOMPARE(pageFiles.size(), pages);
        for (int i = 0; i < boxes.size(); ++i) {
            const QImage page(m_dir.filePath(pageFiles.at(boxes.at(i).first)));
            // The caption takes up the bottom of the box; cutting it off leaves just the bars for
            // the decoder.
            QRect r = boxes.at(i).second.adjusted(0, 0, 0, -capH);
            const QRect onPage(int(margin + r.left() * k), int(margin + r.top() * k), int(r.width() * k), int(r.height() * k));
            // Another 40 white pixels on each side give back the quiet zone that the tight crop
            // removed.
            QImage box(onPage.width() + 80, onPage.height() + 80, QImage::Format_RGB32);
            box.fill(Qt::white);
            QPainter p(&box);
            p.drawImage(QPoint(40, 40), page.copy(onPage));
            p.end();
            read.append(zbar(savePng(box, m_dir.filePath("box.png"))));
        }
        QCOMPARE(read, codes);
    }

    void pdfFailures()
    {
        BarcodeProgramming dlg;
        TstSettingCodes::build(dlg, Build{1, {}, "ILLTYP1", -1});
        // More than one path, or none: nothing.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) { return QStringList{"a.pdf", "b.pdf"}; });
        dlg.OnBtnClickPdf();
        QVERIFY(toolstest::toastTexts().isEmpty());
        // The folder doesn't exist, so the file can't be opened for writing, and the user must be
        // told so.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) {
            return QStringList{m_dir.filePath("missing/folder/x.pdf")};
        });
        dlg.OnBtnClickPdf();
        QCOMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#IDS_Save_Failed")});
    }

    // The HTML document: the four lines, and each code an image of this user's that decodes.
    void htmlExport()
    {
        BarcodeProgramming dlg;
        dlg.productName = "VXS-FR100";
        TstSettingCodes::build(dlg, Build{1, {{"ILLTYP", "1"}, {"FOCPOS", "5"}}, {}, -1});
        // The text's id speaks of Docx, but the file offered and written is HTML.
        QCOMPARE(toolstest::text("#IDS_SaveAsDocx_Format"), QString("HTML (*.html)"));
        const QString html = m_dir.filePath("sheet.html");
        VXUIHelper::setDialogHook([&](const QString &, const QString &) { return QStringList{html}; });
        dlg.OnBtnClickWord();
        QCOMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#IDS_Save_Success")});
        QFile f(html);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString body = QString::fromUtf8(f.readAll());
        // The four lines first; an empty title and note still give theirs.
        QVERIFY(body.contains(QRegularExpression(
            "Title: <br />Product: VXS-FR100<br />Date Built: \\d{4}-\\d\\d-\\d\\d [0-9:]{8}<br />Comments: <br />")));
        QRegularExpressionMatchIterator it = QRegularExpression("<img src=\"([^\"]+)\"").globalMatch(body);
        QStringList read;
        QString folder;
        while (it.hasNext()) {
            const QString src = it.next().captured(1);
            // Each image name is 32 hexadecimal digits followed by _0.jpg. The source is a plain
            // file path, which is why QImage can load it directly below.
            QVERIFY2(QRegularExpression("/[0-9a-f]{32}_0\\.jpg$").match(src).hasMatch(), qPrintable(src));
            folder = QFileInfo(src).absolutePath();
            QImage img(src);
            QVERIFY(!img.isNull());
            // The exported images are already enlarged to this width, so withBorder() adds just
            // the margin, at scale 1.
            QCOMPARE(img.width(), 400);
            read.append(zbar(savePng(withBorder(img, 1), m_dir.filePath("html.png"))));
        }
        QCOMPARE(read, dlg.sheet()->codeTexts());
        QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        const QFileDevice::Permissions perms = QFileInfo(folder).permissions();
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // The owner may do everything and nobody else anything: the images hold a user's settings
        // and stay private to that user.
        QCOMPARE(perms & owner, owner);
        QCOMPARE(int(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther)), 0);
        // A second export writes new files next to the first ones.
        const int before = QDir(folder).entryList(QDir::Files).size();
        dlg.OnBtnClickWord();
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2 * before);
    }

    // The image folder cannot be made (a file holds its name): no success is claimed.
    void htmlImageFailure()
    {
        BarcodeProgramming dlg;
        TstSettingCodes::build(dlg, Build{1, {{"ILLTYP", "1"}}, {}, -1});
        const QString folder = MakeBarcodeWidget::wordImageDir();
        // The folder has to go first, because a file can't take a name that a directory holds.
        QVERIFY(QDir(folder).removeRecursively());
        {
            // The block closes the file at once; its mere presence under the folder's name is what
            // stops the folder from being made.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString html = m_dir.filePath("broken.html");
        VXUIHelper::setDialogHook([&](const QString &, const QString &) { return QStringList{html}; });
        dlg.OnBtnClickWord();
        // Done before the checks: a failing one leaves the function, and a blocker left behind
        // would break later HTML exports.
        QFile::remove(folder);
        QCOMPARE(toolstest::toastTexts(), QStringList{toolstest::text("#IDS_Save_Failed")});
        QVERIFY(!QFile::exists(html));
    }

    void dialogControls()
    {
        BarcodeProgramming dlg;
        dlg.show();
        // isVisible() is true only for controls inside a shown window, so the visibility checks
        // need the dialog on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Opens on the square type: no digit or Code 128 ratio controls.
        QCOMPARE(dlg.codeTypes()->currentData().toInt(), 5);
        QVERIFY(!dlg.digitSplitting()->isVisible());
        QVERIFY(!dlg.findChild<QWidget *>("hRatioSlider")->isVisible());
        QVERIFY(dlg.findChild<QWidget *>("ratioSlider")->isVisible());
        dlg.selectCodeType(1);
        QVERIFY(dlg.digitSplitting()->isVisible());
        // The limit appears only once splitting is ticked, as the click further down shows.
        QVERIFY(!dlg.digitMax()->isVisible());
        QCOMPARE(dlg.sheet()->hRatio(), 3);
        QCOMPARE(dlg.sheet()->vRatio(), 2);
        QTest::mouseClick(dlg.digitSplitting(), Qt::LeftButton);
        QVERIFY(dlg.digitMax()->isVisible());
        // Generating from an empty field drops the opener's commands: fixed codes only.
        dlg.addCommand("ILLTYP", "1");
        dlg.buildCodeList();
        // Shows that the outputs were on, so that finding them off after the click is the work of
        // Generate.
        QVERIFY(dlg.pdfOutput()->isEnabled());
        QTest::mouseClick(dlg.findChild<QPushButton *>("btnGenerate"), Qt::LeftButton);
        QVERIFY(dlg.commands().isEmpty());
        QCOMPARE(dlg.sheet()->codeTexts(), (QStringList{"@SETUPE1", "@SETUPE0"}));
        QVERIFY(!dlg.pdfOutput()->isEnabled());
        dlg.close();
    }

    // Enter in any text field keeps the sheet: the opener's pending codes stay and nothing is
    // generated from the typed text.
    void enterKeepsTheSheet()
    {
        BarcodeProgramming dlg;
        dlg.show();
        // The window must be on screen for the focus and key events below to reach the fields as
        // they would for a user.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.selectCodeType(1);
        dlg.clearCommands();
        dlg.addCommand("ILLTYP", "1");
        dlg.buildCodeList();
        const QStringList before = dlg.sheet()->codeTexts();
        QVERIFY(before.contains("@ILLTYP1"));
        // In a QDialog, Enter in a line edit normally presses the default button, which could
        // generate a new sheet or close the window. Each field is tried, since each could pass the
        // key on.
        for (const char *name : {"titleEdit", "noteEdit", "encodedDataEdit"}) {
            auto *edit = dlg.findChild<QLineEdit *>(name);
            QVERIFY(edit);
            edit->setFocus();
            // Gives the field some content, so that a sheet generated by mistake would differ from
            // the one kept.
            QTest::keyClicks(edit, "ABC");
            // The main key and the one on the keypad have different key codes, and both must be
            // harmless.
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(edit, key);
            QVERIFY2(dlg.isVisible(), name);
            QCOMPARE(dlg.commands(), QStringList{"ILLTYP1"});
            QCOMPARE(dlg.sheet()->codeTexts(), before);
        }
        dlg.close();
    }

    void printPreview()
    {
        BarcodeProgramming dlg;
        TstSettingCodes::build(dlg, Build{1, {{"ILLTYP", "1"}}, {}, -1});
        // Set up before the click handler runs, because the preview is modal and the handler
        // doesn't return until it is closed; the closing is done in here.
        ModalAnswers answers({[&](QWidget *d) {
            auto *preview = qobject_cast<PrintWidget *>(d);
            QVERIFY(preview);
            // The preview may lay out its pages only after it is shown, so the count is polled
            // instead of read once.
            QTRY_VERIFY(preview->preview()->pageCount() >= 1);
            d->close();
        }});
        dlg.OnBtnClickPrint();
        QCOMPARE(answers.seen, QStringList{"PrintWidget"});
        // Printing fills in the header line on the sheet, prefix included, even though no title
        // was entered.
        QVERIFY(dlg.sheet()->titleLine.startsWith("Title: "));
    }

    // The interface codes: "8" current, its code read back, the N form, never an exit code.
    void interfaceDialog()
    {
        SetCodeDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        ComboBoxEx *box = dlg.interfaces();
        QVERIFY(box->count() > 1);
        // The "8" is the item's stored value, not its position in the list; it is what follows
        // INTERF in the code.
        QCOMPARE(box->currentData().toString(), QString("8"));
        QCOMPARE(dlg.sheet()->codeTexts(), (QStringList{"@SETUPE1", "@INTERF8;"}));
        // The caption is the interface's name as the user sees it, not the code's text as on the
        // settings sheets.
        QCOMPARE(dlg.sheet()->codes().last().caption, box->currentText());
        const QString file = savePng(withBorder(dlg.sheet()->codes().last().image.toImage()), m_dir.filePath("interf.png"));
        QCOMPARE(zbar(file), QString("@INTERF8;"));
        QVERIFY(zxing(file, "Code128").second);
        // Toggling the form rebuilds the sheet at once, with no generate step, and keeps the
        // chosen interface.
        QTest::mouseClick(dlg.nForm(), Qt::LeftButton);
        QCOMPARE(dlg.sheet()->codeTexts(), (QStringList{"@SETUPN1", "@INTERF8;"}));
        QCOMPARE(dlg.sheet()->codes().first().caption, toolstest::text("#IDS_SETUPN1"));
        box->setCurrentIndex(0);
        // The expected code is put together from the item's own value, so the check doesn't depend
        // on which interface comes first.
        QCOMPARE(dlg.sheet()->codeTexts(), (QStringList{"@SETUPN1", "@INTERF" + box->currentData().toString() + ";"}));
        QTest::mouseClick(dlg.nForm(), Qt::LeftButton);
        QCOMPARE(dlg.sheet()->codes().first().caption, toolstest::text("#IDS_SETUPE1"));
        dlg.close();
    }
};

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included at the end, after the class is complete.
TOOLS_TEST_MAIN(TstSettingCodes)
#include "tst_settingcodes.moc"
