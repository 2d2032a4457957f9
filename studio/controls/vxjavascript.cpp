/*
 * Edits a JavaScript whose stored value has the form "0M<length>L<hex>", and checks its syntax
 * through functions loaded from a separate library. init reads the function names from the
 * device's answers, registers them with the checker and passes them to the editor along with a
 * lexer. Loading decodes the hex into the editor and shows the check's result; saving encodes the
 * editor's text, but only if the check passes. CJsCustomFunction remembers its last text and
 * result, so a load followed by a save checks a script once.
 */
#include "vxjavascript.h"

#include "controlslogging.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxjs.h"
#include "vxqsciscintilla.h"
#include "vxdevicecontext.h"
#include "vxedittohex.h"
#include "vxscriptfile.h"
#include "vxsiblinglibrary.h"
#include "vxuihelper.h"

#include <Qsci/qscilexerjavascript.h>

#include <QDebug>
#include <QPushButton>

namespace {
// The syntax check's library, with the script engine it brings, loads when a script editor
// first needs it rather than at every start of the studio.
struct JsCheck
{
    decltype(&Vx_JSUnRegistrationAll) unregisterAll = nullptr;
    decltype(&Vx_JSRegistrationFunction) registerFunction = nullptr;
    decltype(&Vx_JSOK) compiles = nullptr;
};

const JsCheck &jsCheck()
{
    // Runs once per process; a failed load is remembered as well and not tried again.
    static const JsCheck check = [] {
        const QString file = QStringLiteral("libvxjs.so");
        QString error;
        JsCheck c;
        c.unregisterAll = reinterpret_cast<decltype(&Vx_JSUnRegistrationAll)>(
            vxSiblingLibraryFunction(file, "Vx_JSUnRegistrationAll", &error));
        c.registerFunction = reinterpret_cast<decltype(&Vx_JSRegistrationFunction)>(
            vxSiblingLibraryFunction(file, "Vx_JSRegistrationFunction", &error));
        c.compiles = reinterpret_cast<decltype(&Vx_JSOK)>(vxSiblingLibraryFunction(file, "Vx_JSOK", &error));
        if (!c.unregisterAll || !c.registerFunction || !c.compiles) {
            qCWarning(lcControls) << "JavaScript check: its library cannot be loaded, no script passes:" << error;
            // Hands out all three functions or none, so callers need to test just one pointer.
            c = JsCheck();
        }
        return c;
    }();
    return check;
}
} // namespace

// An empty text passes without touching the library. Without the library, every other text fails.
bool CJsCustomFunction::check(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text == m_lastText)
        return m_lastResult;
    m_lastText = text;
    const QByteArray bytes = text.toUtf8();
    ++m_calls;
    const JsCheck &js = jsCheck();
    // The length counts UTF-8 bytes, not characters, and any result other than 1 is a failure.
    m_lastResult = js.compiles && js.compiles(bytes.constData(), bytes.size(), 200) == 1;
    return m_lastResult;
}

namespace {
VXScriptControl::Texts jsTexts()
{
    VXScriptControl::Texts t;
    t.language = QStringLiteral("JavaScript");
    t.filter = QStringLiteral("js (*.js)");
    t.importCaption = QStringLiteral("#IDS_Import_JS");
    t.importFailed = QStringLiteral("#IDS_Import_JS_Failed");
    t.importDone = QStringLiteral("#IDS_Import_JS_Success");
    t.exportCaption = QStringLiteral("#IDS_Export_JS");
    t.exportFailed = QStringLiteral("#IDS_Export_JS_Failed");
    t.exportDone = QStringLiteral("#IDS_Export_JS_Success");
    t.editorHeight = 400;
    t.help = true;
    return t;
}
} // namespace

VXJavaScript::VXJavaScript(QObject *parent) : VXScriptControl(jsTexts(), parent) {}

// The length counts hex digits, two for each UTF-8 byte: "a" gives "0M2L61", and an empty script
// gives "0M0L".
QString VXJavaScript::valueForm(const QString &script)
{
    const QString hex = VXEditToHex::utf8Hex(script);
    return QStringLiteral("%1M%2L%3").arg(0).arg(hex.size()).arg(hex);
}

bool VXJavaScript::init(QWidget *parent)
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command)
        return false;
    QByteArray answer = command->values().getOriginalValue(QStringLiteral("SCRQFN"));
    // The second answer is asked for only when the first is empty.
    if (answer.isEmpty())
        answer = command->values().getOriginalValue(QStringLiteral("SCRQAA"));
    const QStringList names = QString::fromUtf8(answer).split(QLatin1Char('|'));
    const JsCheck &js = jsCheck();
    // Testing one pointer covers registerFunction too. The unregister call has to come first,
    // before this device's names are entered.
    if (js.unregisterAll) {
        js.unregisterAll();
        for (const QString &name : names)
            js.registerFunction(name.toUtf8().constData());
    }
    return build(parent, names, new QsciLexerJavaScript);
}

void VXJavaScript::on_textEdit_CheckJS()
{
    if (!m_editor)
        return;
    const QString text = m_editor->text();
    showStatus(text.isEmpty() || m_checker.check(text), QString());
}

// A script that fails the check leaves m_value as it was, so the last accepted one stays stored.
// With no earlier value the new one is stored without a notification, as filling an empty control
// is no edit.
bool VXJavaScript::saveScript(bool notify)
{
    if (!m_editor)
        return false;
    const QString before = m_value;
    const QString text = m_editor->text();
    if (!m_checker.check(text))
        return false;
    m_value = valueForm(text);
    if (notify && m_value != before && !before.isEmpty())
        notifyValueChanged(true);
    return true;
}

// Wants exactly one 'M' and one 'L'; hex digits contain neither, so the splits are unambiguous.
// "0M2L61" gives "2" and "61", and the length is not compared with the digits. On any other form
// the editor keeps its text and the export button is hidden.
bool VXJavaScript::loadScript(const QString &value)
{
    const QStringList parts = value.split(QLatin1Char('M'));
    const QStringList inner = parts.size() == 2 ? parts.at(1).split(QLatin1Char('L')) : QStringList();
    if (inner.size() != 2) {
        if (m_export)
            m_export->hide();
        return false;
    }
    setEditorText(VXUIHelper::hexToText(inner.at(1)));
    on_textEdit_CheckJS();
    return true;
}

void VXJavaScript::setValue(const QVariant &value)
{
    if (!value.isValid()) {
        const QString before = m_value;
        // An invalid value stands for the empty script; the editor's text is not changed here.
        m_value = QStringLiteral("0M0L");
        if (m_value != before && !before.isEmpty())
            notifyValueChanged(true);
    } else if (m_editor) {
        loadScript(value.toString());
        // Rebuilds m_value from the editor's text without notifying, so the stored form matches
        // what is shown.
        saveScript(false);
    }
    VXControlBase::setValue(value);
}

void VXJavaScript::showHelp()
{
    const QString path = VXScriptFile::documentPath(QStringLiteral("js"), QStringLiteral("pdf"));
    if (!path.isEmpty())
        VXUIHelper::openLocalFile(path);
}
