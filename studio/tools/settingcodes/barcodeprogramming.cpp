/*
 * Lays out a sheet of setting codes and saves it as PDF or as an HTML document, or prints it. The
 * codes come from commandList, which addCommand() fills, or, when that is empty, from the typed
 * text. Changes of ratio, spacing or caption go through relayout(), which keeps the codes; a
 * change of code type or digit splitting goes through buildCodeList(), which encodes them anew.
 * For Code 128 a command becomes one code or a run of digit codes, while the other types pack
 * several commands into one code. The output buttons are enabled only after a build that
 * succeeded.
 */
#include "barcodeprogramming.h"

#include "comboboxex.h"
#include "makebarcodewidget.h"
#include "printwidget.h"
#include "settingcodeencoder.h"
#include "sliderex.h"
#include "spinboxex.h"
#include "toolfolders.h"
#include "toolslogging.h"
#include "vxnotifier.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

using VXText::tr_;

namespace {

// Sheets saved as PDF or document start where the last one went.
QString sheetFolder()
{
    return ToolFolders::startFolder(QStringLiteral("settingCodes"), QStringLiteral("dir"));
}

void rememberSheetFolder(const QString &file)
{
    ToolFolders::remember(QStringLiteral("settingCodes"), QStringLiteral("dir"), file);
}

// Text already led by '@' or '#' is kept, anything else gets '@': "ABCDEF1" becomes "@ABCDEF1".
QString withLead(const QString &text)
{
    return text.startsWith(QLatin1Char('@')) || text.startsWith(QLatin1Char('#')) ? text
                                                                                  : QLatin1Char('@') + text;
}

// Can be applied twice without harm: "ABCDEF1" becomes "@ABCDEF1;", and that stays as it is.
QString terminated(const QString &text)
{
    QString out = withLead(text);
    if (!out.endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    return out;
}

// Capitals only: 'a' to 'f' are refused, so a value has to be upper-cased before it is tested or
// split.
bool isDigitChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A value digit codes can carry: hexadecimal digits and separators, a terminator at the end.
bool isDigitValue(QString value)
{
    // One closing terminator is allowed for, so "12;" passes while "1;2" does not. The value is a
    // copy, and the caller's text keeps its terminator.
    if (value.endsWith(QLatin1Char(';')))
        value.chop(1);
    for (QChar c : qAsConst(value)) {
        if (!isDigitChar(c) && c != QLatin1Char('|'))
            return false;
    }
    return true;
}

QLabel *fixedLabel(const char *key, QWidget *parent)
{
    auto *l = new QLabel(tr_(key), parent);
    l->setFixedWidth(140);
    return l;
}

SliderEx *ratioSliderIn(QWidget *parent, const char *name)
{
    auto *s = new SliderEx(parent);
    s->setObjectName(QLatin1String(name));
    s->setOrientation(Qt::Horizontal);
    s->setRange(1, 9);
    return s;
}
} // namespace

BarcodeProgramming::BarcodeProgramming(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("BarcodeProgramming"));
    initLayout();
    setTitle(tr_("#IDS_SettingCode"));
    setStyleSheet(MakeBarcodeWidget::dialogStyle());
    QWidget *body = contentWidget();

    // Made without a parent; the grid joins the body when its row is added to the outer layout
    // further down.
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(0, 0, 0, 0);
    encodedDataEdit = new QLineEdit(body);
    encodedDataEdit->setObjectName(QStringLiteral("encodedDataEdit"));
    encodedDataEdit->setFixedWidth(400);
    auto *generate = new QPushButton(tr_("#IDS_GenerateSettingCode"), body);
    generate->setObjectName(QStringLiteral("btnGenerate"));
    generate->setStyleSheet(VXStyle::qssPrimaryButton);
    codeTypeBox = new ComboBoxEx(body);
    codeTypeBox->setObjectName(QStringLiteral("codeTypeBox"));
    codeTypeBox->setFixedWidth(200);
    ratioLabel = fixedLabel("#IDS_Ratio", body);
    ratioSlider = ratioSliderIn(body, "ratioSlider");
    hRatioLabel = fixedLabel("#IDS_Ratio_Horizontal", body);
    hRatioSlider = ratioSliderIn(body, "hRatioSlider");
    vRatioLabel = fixedLabel("#IDS_Ratio_Vertical", body);
    vRatioSlider = ratioSliderIn(body, "vRatioSlider");
    spacingLabel = fixedLabel("#IDS_Barcode_Spacing", body);
    spacingSpin = new SpinBoxEx(body);
    spacingSpin->setObjectName(QStringLiteral("spacingSpin"));
    spacingSpin->setRange(0, 999);
    spacingSpin->setValue(20);
    spacingSpin->setFixedWidth(200);
    captionBox = new QCheckBox(tr_("#IDS_DisplayText"), body);
    captionBox->setObjectName(QStringLiteral("captionBox"));
    aboveBox = new QCheckBox(tr_("#IDS_TextOnTop"), body);
    aboveBox->setObjectName(QStringLiteral("aboveBox"));
    digEnableBox = new QCheckBox(tr_("#IDS_DIG_ENABLE"), body);
    digEnableBox->setObjectName(QStringLiteral("digEnableBox"));
    digMaxLabel = fixedLabel("#IDS_DIG_MAX", body);
    digMaxSpin = new SpinBoxEx(body);
    digMaxSpin->setObjectName(QStringLiteral("digMaxSpin"));
    digMaxSpin->m_clampToMaximum = true;
    digMaxSpin->setRange(10, 9999);
    digMaxSpin->setValue(20);
    digMaxSpin->setFixedWidth(200);
    titleEdit = new QLineEdit(body);
    titleEdit->setObjectName(QStringLiteral("titleEdit"));
    titleEdit->setMaxLength(40);
    titleEdit->setFixedWidth(200);
    noteEdit = new QLineEdit(body);
    noteEdit->setObjectName(QStringLiteral("noteEdit"));
    noteEdit->setMaxLength(20);
    noteEdit->setFixedWidth(200);
    pdfButton = new QPushButton(tr_("#IDS_SaveAsPdf"), body);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    wordButton = new QPushButton(tr_("#IDS_SaveAsWord"), body);
    wordButton->setObjectName(QStringLiteral("wordButton"));
    printButton = new QPushButton(tr_("#IDS_Print"), body);
    printButton->setObjectName(QStringLiteral("printButton"));
    for (QPushButton *b : {pdfButton, wordButton, printButton})
        b->setFixedWidth(200);

    grid->addWidget(fixedLabel("#IDS_EncodedData", body), 0, 0);
    grid->addWidget(encodedDataEdit, 0, 1, 1, 2);
    grid->addWidget(generate, 0, 3);
    grid->addWidget(fixedLabel("#IDS_EncodedType", body), 1, 0);
    grid->addWidget(codeTypeBox, 1, 1);
    grid->addWidget(ratioLabel, 1, 2);
    grid->addWidget(ratioSlider, 1, 3);
    grid->addWidget(hRatioLabel, 2, 0);
    grid->addWidget(hRatioSlider, 2, 1);
    grid->addWidget(vRatioLabel, 2, 2);
    grid->addWidget(vRatioSlider, 2, 3);
    grid->addWidget(spacingLabel, 3, 0);
    grid->addWidget(spacingSpin, 3, 1);
    grid->addWidget(captionBox, 4, 1);
    grid->addWidget(aboveBox, 4, 3);
    grid->addWidget(digEnableBox, 5, 1);
    grid->addWidget(digMaxLabel, 5, 2);
    grid->addWidget(digMaxSpin, 5, 3);
    grid->addWidget(fixedLabel("#IDS_PrintTitle", body), 6, 0);
    grid->addWidget(titleEdit, 6, 1);
    grid->addWidget(fixedLabel("#IDS_PrintNote", body), 6, 2);
    grid->addWidget(noteEdit, 6, 3);
    grid->addWidget(pdfButton, 7, 1);
    grid->addWidget(wordButton, 7, 2);
    grid->addWidget(printButton, 7, 3);

    auto *v = new QVBoxLayout(body);
    v->setContentsMargins(20, 10, 20, 20);
    v->setSpacing(40);
    auto *row = new QHBoxLayout;
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(grid);
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    v->addLayout(row);
    QWidget *scroll = nullptr;
    sheetWidget = MakeBarcodeWidget::inScrollArea(body, &scroll);
    v->addWidget(scroll, 0, Qt::AlignHCenter);

    codeTypeBox->addItem(tr_("#IDS_BatchProcBarcode_1D"), int(SettingCodeType_Code128));
    codeTypeBox->addItem(tr_("#IDS_BatchProcBarcode_PDF417"), int(SettingCodeType_Pdf417));
    codeTypeBox->addItem(tr_("#IDS_BatchProcBarcode_QR"), int(SettingCodeType_QrCode));
    codeTypeBox->addItem(tr_("#IDS_BatchProcBarcode_DataMatrix"), int(SettingCodeType_DataMatrix));
    codeTypeBox->addItem(QStringLiteral("Data Matrix Square"), int(SettingCodeType_DataMatrixSquare));
    // Connected only now, after sheetWidget exists and the items are in: the first addItem() moves
    // the index from -1 to 0 and would already run the handler. The setCurrentIndex() below then
    // runs it once, on the last type, which also shows and hides the controls to match.
    connect(codeTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onCodeTypeChanged(); });
    codeTypeBox->setCurrentIndex(codeTypeBox->count() - 1);

    // No button is the dialog's default: Enter in a text field (the title, say) would press
    // "Generate codes" and drop the opener's pending codes for whatever was typed.
    for (QPushButton *b : body->findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(generate, &QPushButton::clicked, this, &BarcodeProgramming::onGenerate);
    connect(hRatioSlider, &QSlider::valueChanged, this, [this](int h) {
        sheetWidget->setRatio(h, vRatioSlider->value());
        relayout();
    });
    connect(vRatioSlider, &QSlider::valueChanged, this, [this](int vr) {
        sheetWidget->setRatio(hRatioSlider->value(), vr);
        relayout();
    });
    connect(ratioSlider, &QSlider::valueChanged, this, [this](int r) {
        sheetWidget->setRatio(r, r);
        relayout();
    });
    connect(spacingSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int s) {
        sheetWidget->setSpacing(s);
        relayout();
    });
    // Uses clicked, which setChecked() from code does not emit. Hiding the "above" box also
    // unticks it, so that a hidden choice has no effect on the sheet.
    connect(captionBox, &QCheckBox::clicked, this, [this](bool on) {
        aboveBox->setVisible(on);
        if (!on)
            aboveBox->setChecked(false);
        sheetWidget->setTextOptions(captionBox->isChecked(), aboveBox->isChecked());
        relayout();
    });
    connect(aboveBox, &QCheckBox::clicked, this, [this] {
        sheetWidget->setTextOptions(captionBox->isChecked(), aboveBox->isChecked());
        relayout();
    });
    // Needs a full rebuild and not just a new layout, because it decides which commands are split
    // and so which codes exist.
    connect(digEnableBox, &QCheckBox::clicked, this, [this](bool on) {
        digMaxLabel->setVisible(on);
        digMaxSpin->setVisible(on);
        buildCodeList();
    });
    connect(digMaxSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { buildCodeList(); });
    connect(pdfButton, &QPushButton::clicked, this, &BarcodeProgramming::OnBtnClickPdf);
    connect(wordButton, &QPushButton::clicked, this, &BarcodeProgramming::OnBtnClickWord);
    connect(printButton, &QPushButton::clicked, this, &BarcodeProgramming::OnBtnClickPrint);

    hRatioSlider->setValue(3);
    vRatioSlider->setValue(2);
    // setRange(1, 9) has already lifted this slider to 1, so this call changes nothing and emits
    // no signal. The sheet is still at 3 by 2 from the two sliders above.
    ratioSlider->setValue(1);
    // Does not run the clicked handler, hence the explicit setTextOptions() below.
    captionBox->setChecked(true);
    // The sliders above moved the Code 128 ratios; the sheet takes those of its own type.
    applyRatio();
    sheetWidget->setTextOptions(captionBox->isChecked(), aboveBox->isChecked());
    // Stays off until buildCodeList() has put codes on the sheet.
    setOutputsEnabled(false);
    resize(900, 960);
}

int BarcodeProgramming::currentType() const { return codeTypeBox->currentData().toInt(); }

// An unknown type leaves the choice alone. A type that is already selected does not change the
// index, so no rebuild follows from it.
void BarcodeProgramming::selectCodeType(int type)
{
    const int i = codeTypeBox->findData(type);
    if (i >= 0)
        codeTypeBox->setCurrentIndex(i);
}

// The edits cut what they are given to their maximum length: 40 characters for the title, 20 for
// the note.
void BarcodeProgramming::setHeaderTexts(const QString &title, const QString &note)
{
    titleEdit->setText(title);
    noteEdit->setText(note);
}

// Code 128 has separate horizontal and vertical ratios; the other types use one slider for both
// directions, which keeps their modules evenly scaled.
void BarcodeProgramming::applyRatio()
{
    if (currentType() == SettingCodeType_Code128)
        sheetWidget->setRatio(hRatioSlider->value(), vRatioSlider->value());
    else
        sheetWidget->setRatio(ratioSlider->value(), ratioSlider->value());
}

// Keeps the codes on the sheet and the state of the output buttons, as a change of look does not
// alter what is encoded.
void BarcodeProgramming::relayout() { sheetWidget->endSheet(true); }

void BarcodeProgramming::setOutputsEnabled(bool on)
{
    for (QPushButton *b : {pdfButton, wordButton, printButton})
        b->setEnabled(on);
}

void BarcodeProgramming::onCodeTypeChanged()
{
    const int type = currentType();
    const bool code128 = type == SettingCodeType_Code128;
    digEnableBox->setVisible(code128);
    // The limit is shown only when splitting both applies to the type and is ticked; the tick
    // itself survives a switch to another type and back.
    digMaxLabel->setVisible(code128 && digEnableBox->isChecked());
    digMaxSpin->setVisible(code128 && digEnableBox->isChecked());
    for (QWidget *w : {static_cast<QWidget *>(hRatioSlider), static_cast<QWidget *>(hRatioLabel),
                       static_cast<QWidget *>(vRatioSlider), static_cast<QWidget *>(vRatioLabel)})
        w->setVisible(code128);
    ratioSlider->setVisible(!code128);
    ratioLabel->setVisible(!code128);
    spacingSpin->setVisible(type != SettingCodeType_DataMatrixSquare);
    spacingLabel->setVisible(type != SettingCodeType_DataMatrixSquare);
    // Ratio, text options and spacing are handed over before the build, so the layout that ends it
    // already uses them.
    applyRatio();
    sheetWidget->setTextOptions(captionBox->isChecked(), aboveBox->isChecked());
    sheetWidget->setSpacing(spacingSpin->text().toInt());
    buildCodeList();
}

void BarcodeProgramming::onGenerate()
{
    // The pending commands have to go first: buildCodeList() prefers them, and the typed text
    // would otherwise be ignored.
    clearCommands();
    applyRatio();
    sheetWidget->setTextOptions(captionBox->isChecked(), aboveBox->isChecked());
    sheetWidget->setSpacing(spacingSpin->value());
    buildCodeList();
}

// Splits list values into one command per part. "DFMSET" with "01|02" gives "DFMCAL", "DFMSET01",
// "DFMSET02"; "MPCADD" does the same without the leading "DFMCAL". Other commands keep a '|'
// inside their value. An empty value still gives one bare command. The sheet is not rebuilt here,
// so several commands can be queued before one buildCodeList().
void BarcodeProgramming::addCommand(const QString &cmd, const QString &value)
{
    if (cmd == QLatin1String("DFMSET") || cmd == QLatin1String("DFMADD")) {
        commandList.append(QStringLiteral("DFMCAL"));
        for (const QString &part : value.split(QLatin1Char('|')))
            commandList.append(cmd + part);
    } else if (cmd == QLatin1String("MPCADD")) {
        for (const QString &part : value.split(QLatin1Char('|')))
            commandList.append(cmd + part);
    } else {
        commandList.append(cmd + value);
    }
}

// -1 means that length never causes a split; callers test for a limit above 0.
int BarcodeProgramming::digitMaximum() const
{
    return digEnableBox->isChecked() ? digMaxSpin->value() : -1;
}

bool BarcodeProgramming::addText(const QString &text)
{
    // A long data format repeats the same few digit codes hundreds of times: each text is
    // encoded once a sheet, and its repeats share the image.
    auto known = m_encoded.constFind(text);
    if (known == m_encoded.constEnd()) {
        SettingCodeEntry e;
        // A text that cannot be encoded is neither cached nor put on the sheet; the caller learns
        // of it from the result.
        if (!makeSettingCodeImage(SettingCodeType_Code128, text, e))
            return false;
        known = m_encoded.insert(text, e);
    }
    sheetWidget->addCode(*known, false);
    return true;
}

void BarcodeProgramming::buildCodeList()
{
    // Off for the whole build and switched on at the end only if it succeeded. With neither
    // commands nor typed text, built stays false and an empty sheet cannot be saved or printed.
    setOutputsEnabled(false);
    m_notSplit = false;
    const int type = currentType();
    sheetWidget->setCodeType(type);
    sheetWidget->clearCodes();
    sheetWidget->beginSheet();
    bool built = false;
    if (!commandList.isEmpty()) {
        built = type == SettingCodeType_Code128 ? buildCode128Codes(digitMaximum()) : buildBatchCodes(type);
        // A command list is shown whole or not at all: codes added before the failing one are
        // taken off again, since a partial set would leave the reader half configured.
        if (!built) {
            sheetWidget->clearCodes();
            sheetWidget->beginSheet();
        }
    } else {
        QString text = encodedDataEdit->text();
        if (!text.isEmpty()) {
            text = terminated(text);
            built = true;
            if (type == SettingCodeType_Code128) {
                const int digMax = digitMaximum();
                // Each typed command gets its own code, with lead and terminator put back after
                // the split: "ABCDEF1;GHIJKL2" gives "@ABCDEF1;" and "@GHIJKL2;". Empty parts are
                // dropped.
                for (const QString &raw : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const QString part = terminated(raw);
                    // The 2 allows for the lead and the terminator, which do not count towards the
                    // limit: with a limit of 20, a part of 22 characters stays whole and one of 23
                    // is split.
                    if (digMax > 0 && part.size() > digMax + 2) {
                        addSplitCommandCodes(part);
                    } else if (!addText(part)) {
                        built = false;
                        break;
                    }
                }
            } else {
                // The other types take the whole typed text, separators included, as a single
                // code.
                SettingCodeEntry e;
                built = makeSettingCodeImage(type, text, e);
                if (built)
                    sheetWidget->addCode(e, false);
            }
        }
    }
    // The cached images serve one build only and are released here, whether it succeeded or not.
    m_encoded.clear();
    sheetWidget->endSheet(true);
    setOutputsEnabled(built);
    // Raised once per build, however many commands had to stay whole.
    if (m_notSplit)
        VXNotifier::toast(tr_("#IDS_SettingCode_NotSplit"));
}

// Adds the codes in the order of commandList, which is the order in which they are to be scanned.
// Stops at the first plain command that cannot be encoded and leaves the clearing up to
// buildCodeList().
bool BarcodeProgramming::buildCode128Codes(int digMax)
{
    for (const QString &command : qAsConst(commandList)) {
        // A command is a six-letter tag followed by its value. A bare "DFMSET" has nothing to
        // split and goes on below as plain text.
        if (command.size() >= 7) {
            const bool lead = command.startsWith(QLatin1Char('#')) || command.startsWith(QLatin1Char('@'));
            const QString tag = command.mid(lead ? 1 : 0, 6);
            // Data-format commands always go as digit codes.
            if (tag == QLatin1String("DFMSET") || tag == QLatin1String("DFMADD")) {
                addSplitCommandCodes(command);
                continue;
            }
        }
        const QString text = QLatin1Char('@') + command;
        // The command is measured without its '@': with a limit of 20, one of 19 characters goes
        // whole and one of 20 is split.
        if (digMax > 0 && command.size() >= digMax)
            addSplitCommandCodes(text);
        else if (!addText(text))
            return false;
    }
    return true;
}

// Packs the commands in order into as few codes as the length test allows, each code starting with
// '@' and each command ending in ';'. "ABCDEF1" and "GHIJKL2" together become "@ABCDEF1;GHIJKL2;".
bool BarcodeProgramming::buildBatchCodes(int type)
{
    QString text = QStringLiteral("@");
    for (int i = 0; i < commandList.size(); ++i) {
        const int l = text.size();
        const int m = commandList.at(i).size();
        const bool last = i == commandList.size() - 1;
        const int n = last ? 0 : commandList.at(i + 1).size();
        text += commandList.at(i) + QLatin1Char(';');
        // Looks ahead: the code is closed here if the next command would take it past the limit,
        // or if there is no next one. With 30 characters so far, a command of 20 and a next one of
        // 10, the sum tested is 60. A command is never cut in two, so one longer than the limit
        // gets a code of its own.
        if (last || l + m + n > maxBatchCodeLength) {
            SettingCodeEntry e;
            if (!makeSettingCodeImage(type, text, e))
                return false;
            sheetWidget->addCode(e, false);
            text = QStringLiteral("@");
        }
    }
    return true;
}

// Turns one command into a code for its tag followed by digit codes for its value. "@MPCADD0A"
// gives "@MPCADD", "@DIGIT0,ITA" and "@DIGSAV". A command without a value adds nothing.
void BarcodeProgramming::addSplitCommandCodes(const QString &s)
{
    if (s.isEmpty())
        return;
    const bool lead = s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1Char('@'));
    // Seven characters are the lead and the six-letter tag; without a lead, six are taken and '@'
    // is put in front.
    const QString head = lead ? s.left(7) : QLatin1Char('@') + s.left(6);
    const QString value = s.mid(lead ? 7 : 6).toUpper();
    if (value.isEmpty())
        return;
    // Digit codes carry hexadecimal digits only: other text would reach the reader as another
    // value, so it goes as one code as it stands.
    if (!isDigitValue(value)) {
        m_notSplit = true;
        // Passes on s and not the upper-cased value, so the text keeps its own case.
        addText(withLead(s));
        return;
    }
    // Digit codes mean nothing without the command they belong to, so they are left out when the
    // tag could not be added.
    if (addText(head))
        addDigitCodes(value);
}

// Packs the digits two to a code and closes with "@DIGSAV". "12|3;" gives "@DIGIT1,IT2",
// "@DIGIVB", "@DIGIT3", "@DIGSAV". The final ';' matches neither branch and is dropped.
bool BarcodeProgramming::addDigitCodes(const QString &value)
{
    const QString start = QStringLiteral("@DIG");
    QString pending = start;
    for (QChar c : value) {
        if (c == QLatin1Char('|')) {
            // A single digit still waiting has to go out before the separator, or it would be
            // scanned on the wrong side of it. Pairing then starts afresh.
            if (pending.size() > start.size()) {
                if (!addText(pending))
                    return false;
                pending = start;
            }
            if (!addText(QStringLiteral("@DIGIVB")))
                return false;
        } else if (isDigitChar(c)) {
            if (pending.size() > start.size()) {
                pending += QStringLiteral(",IT") + c;
                if (!addText(pending))
                    return false;
                pending = start;
            } else {
                pending += QStringLiteral("IT") + c;
            }
        }
    }
    // An odd count leaves one digit over, which gets a code of its own.
    if (pending.size() > start.size() && !addText(pending))
        return false;
    return addText(QStringLiteral("@DIGSAV"));
}

// Called right before each output, so the sheet carries the texts as they now stand in the edits
// and the time of saving or printing.
void BarcodeProgramming::setHeaderLines()
{
    sheetWidget->titleLine = QStringLiteral("Title: ") + titleEdit->text();
    sheetWidget->productLine = QStringLiteral("Product: ") + productName;
    sheetWidget->dateLine = QStringLiteral("Date Built: ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).trimmed();
    sheetWidget->commentsLine = QStringLiteral("Comments: ") + noteEdit->text();
}

void BarcodeProgramming::OnBtnClickPdf()
{
    const QStringList paths = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_SaveAsPdf"),
                                                         QStringLiteral("pdf (*.pdf)"), nullptr, sheetFolder());
    // A cancelled dialog gives no path and ends here without a message.
    if (paths.size() != 1)
        return;
    rememberSheetFolder(paths.first());
    QFile file(paths.first());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        VXNotifier::toast(tr_("#IDS_Save_Failed"));
        return;
    }
    bool ok = false;
    {
        // The inner block makes the painter and then the writer go away before the file is flushed
        // and closed, as both still refer to it.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Sets the painter's unit to 1/96 inch, so the 210 mm width of A4 is about 794 units
        // before margins.
        writer.setResolution(96);
        writer.setPageMargins(QMarginsF(20, 20, 20, 20));
        QPainter painter;
        if (painter.begin(&writer)) {
            setHeaderLines();
            sheetWidget->printSheet(painter, writer);
            ok = painter.end();
        }
    }
    // The writer does not report a full disk itself. The file's error state shows failed writes,
    // and flush() forces out what is still buffered, so success is announced only after both.
    ok = ok && file.error() == QFileDevice::NoError && file.flush();
    file.close();
    VXNotifier::toast(tr_(ok ? "#IDS_Save_Success" : "#IDS_Save_Failed"));
}

void BarcodeProgramming::OnBtnClickWord()
{
    const QStringList paths = VXUIHelper::showFileDialog(QStringLiteral("savefile"), tr_("#IDS_SaveAsDocx"),
                                                         tr_("#IDS_SaveAsDocx_Format"), nullptr, sheetFolder());
    if (paths.size() != 1)
        return;
    rememberSheetFolder(paths.first());
    setHeaderLines();
    QTextDocument doc;
    // Built before the file is opened, so a sheet that gives no document leaves the chosen file
    // untouched.
    if (!sheetWidget->buildDocument(doc)) {
        VXNotifier::toast(tr_("#IDS_Save_Failed"));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the chosen one on commit(); when saving
    // fails, an earlier file of that name survives.
    QSaveFile file(paths.first());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        VXNotifier::toast(tr_("#IDS_Save_Failed"));
        return;
    }
    QTextStream out(&file);
    out << doc.toHtml();
    // The stream has its own buffer, which must reach the file before commit() closes it; only
    // then does status() cover all the text.
    out.flush();
    const bool ok = out.status() == QTextStream::Ok && file.commit();
    VXNotifier::toast(tr_(ok ? "#IDS_Save_Success" : "#IDS_Save_Failed"));
}

void BarcodeProgramming::OnBtnClickPrint()
{
    setHeaderLines();
    PrintWidget preview(sheetWidget, nullptr);
    // exec() returns once the preview is closed, so the local object lives as long as it is shown,
    // and the sheet it displays remains owned by this dialog.
    preview.exec();
}
