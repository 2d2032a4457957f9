/*
 * Edits a Lua script stored as a hex value, adding the Lua rules to the editor that
 * VXScriptControl builds. init() asks the device for a length limit and a list of names, then
 * build() creates the widgets around a Lua lexer. Text from the editor passes checkScript() before
 * saveScript() turns it into hex in m_value; setValue() goes the other way, from hex to editor
 * text.
 */
#include "vxluacontrol.h"

#include "luasyntax.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxi18nutil.h"
#include "vxqsciscintilla.h"
#include "vxdevicecontext.h"
#include "vxedittohex.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <Qsci/qscilexerlua.h>

using VXText::tr_;

namespace {
// The texts starting with # are keys, translated only when a dialog or toast is shown. The
// language name is more than a label: build() also uses it to pick the word list for
// auto-completion.
VXScriptControl::Texts luaTexts()
{
    VXScriptControl::Texts t;
    t.language = QStringLiteral("Lua");
    t.filter = QStringLiteral("lua (*.lua)");
    t.importCaption = QStringLiteral("#IDS_Import_Lua");
    t.importFailed = QStringLiteral("#IDS_Import_Lua_Failed");
    t.importDone = QStringLiteral("#IDS_Import_Lua_Success");
    t.exportCaption = QStringLiteral("#IDS_Export_Lua");
    t.exportFailed = QStringLiteral("#IDS_Export_Lua_Failed");
    t.exportDone = QStringLiteral("#IDS_Export_Lua_Success");
    t.editorHeight = 460;
    return t;
}
} // namespace

VXLuaControl::VXLuaControl(QObject *parent) : VXScriptControl(luaTexts(), parent) {}

bool VXLuaControl::init(QWidget *parent)
{
    const QPointer<VXDeviceCommand> command = VXDeviceContext::commandOf(this);
    if (!command)
        return false;
    // An empty answer leaves m_limit as it was. An answer that is not a number becomes 0, after
    // which only an empty script passes checkScript().
    const QByteArray limit = command->values().getOriginalValue(QStringLiteral("LUAQAS"));
    if (!limit.isEmpty())
        m_limit = limit.trimmed().toInt();
    // The names come as one string parted by bars: "a|b" gives the two names a and b.
    const QStringList names
        = QString::fromUtf8(command->values().getOriginalValue(QStringLiteral("LUAQAA")))
              .split(QLatin1Char('|'));
    return build(parent, names, new QsciLexerLua);
}

bool VXLuaControl::checkScript(const QString &text, QString &error) const
{
    // An empty script is valid, so clearing the editor can be saved. A script of exactly m_limit
    // characters still passes. A failed compile returns false with error left untouched, so the
    // status then shows no detail.
    if (text.isEmpty())
        return true;
    if (text.size() > m_limit) {
        error = QStringLiteral("%1[%2].")
                    .arg(tr_("#ID_FRDTEXT_LUAERROR1"))
                    .arg(m_limit);
        return false;
    }
    return vxLuaCompile(text.toUtf8()) == 0;
}

void VXLuaControl::on_textEdit_CheckLua()
{
    if (!m_editor)
        return;
    QString error;
    const bool valid = checkScript(m_editor->text(), error);
    showStatus(valid, error);
}

bool VXLuaControl::saveScript(bool notify)
{
    // A script that fails the check leaves m_value at the last good one. With notify set,
    // listeners hear of a save only if the hex changed, so losing focus without an edit stays
    // quiet.
    if (!m_editor)
        return false;
    const QString before = m_value;
    const QString text = m_editor->text();
    QString error;
    if (!checkScript(text, error))
        return false;
    m_value = VXEditToHex::utf8Hex(text);
    if (notify && m_value != before)
        notifyValueChanged(true);
    return true;
}

void VXLuaControl::setValue(const QVariant &value)
{
    if (!VXDeviceContext::commandOf(this) || !m_editor)
        return;
    // The editor must be filled first, since the check and the save both read from it. The save
    // does not notify, because this value was handed in and not typed.
    setEditorText(VXUIHelper::hexToText(value.isValid() ? value.toString() : QString()));
    on_textEdit_CheckLua();
    saveScript(false);
    VXControlBase::setValue(value);
}
