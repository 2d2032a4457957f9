/*
 * Holds what the script controls share: an editor with highlighting and completion, a status line,
 * import and export, and an optional function panel. build() creates it all and connects the
 * signals. Each text change triggers a check, while storing waits for the editor's lostFocus
 * signal or an import. The language's own rules come from the derived class, which passes in its
 * texts and lexer and supplies the check and the save.
 */
#include "vxscriptcontrol.h"

#include "toastlabel.h"
#include "vxdeviceconfigs.h"
#include "vxqsciscintilla.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxscriptassistance.h"
#include "vxscriptfile.h"
#include "vxstyle.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qscilexer.h>

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using VXText::tr_;

VXScriptControl::VXScriptControl(const Texts &texts, QObject *parent) : VXControlBase(parent), m_texts(texts) {}

VXScriptControl::~VXScriptControl()
{
    // The word list is prepared in a thread of its own that must end before the lexer
    // goes; the editor may outlive the control for a moment and must not keep the lexer.
    if (m_apis)
        m_apis->cancelPreparation();
    if (m_editor)
        m_editor->setLexer(nullptr);
    // The word list is a child of the lexer and goes with it, so this must stay after the two
    // steps above.
    delete m_lexer;
}

// Takes ownership of the lexer in every case: it is deleted here on failure and by the destructor
// after success. A derived class can therefore pass a new one and just return the result.
bool VXScriptControl::build(QWidget *parent, const QStringList &names, QsciLexer *lexer)
{
    const VXDeviceContext *context = VXDeviceContext::of(this);
    if (!context || !context->command()) {
        delete lexer;
        return false;
    }
    m_names = names;
    m_lexer = lexer;
    m_container = new QWidget(parent);
    auto *main = new QHBoxLayout(m_container);
    main->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(m_container);
    m_status->setFixedWidth(160);
    m_status->setStyleSheet(QStringLiteral("font-size:14px;"));
    tools->addWidget(m_status);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    // Buttons line up from left to right in the order of the calls.
    auto addButton = [&](const QString &key) {
        auto *b = new QPushButton(tr_(key), m_container);
        b->setStyleSheet(qssButton);
        b->setMinimumSize(80, 30);
        tools->addWidget(b);
        return b;
    };
    m_export = addButton(QStringLiteral("#IDS_Export"));
    QPushButton *import = addButton(QStringLiteral("#IDS_Import"));
    connect(m_export, &QPushButton::clicked, this, &VXScriptControl::exportScript);
    connect(import, &QPushButton::clicked, this, &VXScriptControl::importScript);
    if (m_texts.help) {
        QPushButton *help = addButton(QStringLiteral("#IDS_Help"));
        connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    }
    left->addLayout(tools);

    m_editor = new VXQsciScintilla(m_container);
    m_editor->setFixedHeight(m_texts.editorHeight);
    // Narrow enough to share a 1366 px window with the function panel; it grows with the page.
    m_editor->setMinimumWidth(320);
    m_editor->setContentsMargins(5, 2, 5, 2);
    m_editor->setStyleSheet(QStringLiteral("font-size:16px;"));
    QFont font(VXUIHelper::defaultFontFamily());
    m_editor->setFont(font);
    m_editor->setMarginsFont(font);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    // The sample text sets the width, making room for line numbers of about five digits.
    m_editor->setMarginWidth(0, QStringLiteral("00000"));
    m_editor->setMarginLineNumbers(0, true);
    m_editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    m_editor->setTabWidth(4);
    m_editor->setAutoIndent(true);
    m_editor->setCaretLineVisible(true);
    m_editor->setCaretLineBackgroundColor(QColor(0xe8, 0xe8, 0xe8));
    // 65001 is the UTF-8 code page; the bytes that VXQsciScintilla returns for a paste are UTF-8
    // too.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001);
    m_editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    m_editor->setFoldMarginColors(Qt::gray, Qt::lightGray);
    m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, 0, QColor(Qt::red));
    m_editor->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, 0, QColor(Qt::red));
    // With a lexer set, its styles decide the font of the text, so the font given to the editor
    // alone would not reach the script.
    m_lexer->setDefaultFont(font);
    m_lexer->setFont(font);
    m_editor->setLexer(m_lexer);
    // Being constructed with the lexer ties the word list to it as its completion source.
    m_apis = new QsciAPIs(m_lexer);
    for (const QString &name : names)
        m_apis->add(name);
    for (const QString &word : VXDeviceConfigs::instance()->scriptCmds(m_texts.language))
        m_apis->add(word);
    // Words count for completion only once they are prepared, so every add() has to come before
    // this.
    m_apis->prepare();
    m_editor->setAutoCompletionSource(QsciScintilla::AcsAll);
    // Suggestions appear from the first typed character, taken from the document as well as the
    // word list.
    m_editor->setAutoCompletionThreshold(1);
    m_editor->setWrapMode(QsciScintilla::WrapWord);
    left->addWidget(m_editor);
    main->addLayout(left);
    connect(m_editor, &QsciScintilla::textChanged, this, [this] { checkStatus(); });
    // This signal stands for more than focus: the editor also emits it after a paste, which is
    // thus checked and stored at once.
    connect(m_editor, &VXQsciScintilla::lostFocus, this, &VXScriptControl::onLostFocus);

    if (context->editor() == VXDeviceContext::Editor::Vision) {
        m_export->hide();
    } else {
        const QString api = VXScriptFile::documentPath(QStringLiteral("api"), QStringLiteral("xml"));
        // The panel is an extra. Without an API file, or if setup() fails, the control works with
        // the editor alone.
        if (!api.isEmpty()) {
            auto *panel = new VXScriptAssistance;
            if (panel->setup(api, names, 300)) {
                main->addWidget(panel);
                m_assistance = panel;
            } else {
                // The panel gets a parent only when it is added to the layout, so a failed one has
                // no other owner.
                delete panel;
            }
        }
    }
    return VXControlBase::init(parent);
}

// Shows the result of a check and returns 0 for an empty editor, 1 for a valid script and -1 for a
// faulty one. Export is offered only for a script that passed.
int VXScriptControl::showStatus(bool valid, const QString &error)
{
    // Tested before valid, because an empty script counts as valid but should show neither OK nor
    // an error.
    if (m_editor->text().isEmpty()) {
        m_status->setText(QString());
        m_export->hide();
        return 0;
    }
    if (valid) {
        // Darker than plain green and red, which are too faint on the page's grey.
        m_status->setStyleSheet(QStringLiteral("color: #1a6b1a;"));
        m_status->setText(QStringLiteral("OK"));
        m_export->show();
        return 1;
    }
    m_status->setStyleSheet(QStringLiteral("color: #c00000;"));
    // A check may fail without a message, as a failed Lua compile does; then only the bare word is
    // shown.
    m_status->setText(error.isEmpty() ? QStringLiteral("ERROR") : QStringLiteral("ERROR:") + error);
    m_export->hide();
    return -1;
}

void VXScriptControl::setEditorText(const QString &text)
{
    // Keeps textChanged from firing, so no check runs for text set from code. A caller that wants
    // the status updated has to do it itself, as VXLuaControl::setValue() does.
    const QSignalBlocker quiet(m_editor);
    m_editor->setText(text);
}

void VXScriptControl::onLostFocus()
{
    // The status is refreshed even when the script is faulty and the save refuses it.
    checkStatus();
    saveScript(true);
}

void VXScriptControl::importScript()
{
    const QStringList paths = VXUIHelper::showFileDialog(QStringLiteral("openfile"),
                                                         tr_(m_texts.importCaption), m_texts.filter);
    // Anything but exactly one path, such as a cancelled dialog, ends the import without a toast.
    if (paths.size() != 1 || !m_editor)
        return;
    QFile file(paths.first());
    // The editor keeps its script until the new one is read: a failed import must not
    // leave an empty script behind for the next focus loss to store.
    if (!file.open(QIODevice::ReadOnly)) {
        ToastLabel::toast(m_container, tr_(m_texts.importFailed), 3000, 12, -1, -1);
        return;
    }
    // Decoding is left to VXScriptFile, the counterpart of the encode() used on export.
    const QString text = VXScriptFile::decode(file.readAll());
    file.close();
    // Unlike setEditorText(), this lets textChanged through. The new text is then stored at once,
    // without waiting for the editor to lose focus.
    m_editor->setText(text);
    checkStatus();
    saveScript(true);
    m_editor->setFocus();
    ToastLabel::toast(m_container, tr_(m_texts.importDone), 3000, 12, -1, -1);
}

void VXScriptControl::exportScript()
{
    const QStringList paths = VXUIHelper::showFileDialog(QStringLiteral("savefile"),
                                                         tr_(m_texts.exportCaption), m_texts.filter);
    if (paths.size() != 1 || !m_editor)
        return;
    const QByteArray bytes = VXScriptFile::encode(m_editor->text());
    QFile file(paths.first());
    // A short write counts as a failure: for 100 encoded bytes, write() must return 100.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    // Written bytes may still sit in the buffer, and a full disk may show only when they are
    // flushed. The flush therefore comes before the toast, and stands first in the expression so
    // that it runs even if ok is already false.
    ok = file.flush() && ok;
    file.close();
    ToastLabel::toast(m_container, tr_(ok ? m_texts.exportDone : m_texts.exportFailed), 3000, 12,
                      -1, -1);
}
