/*
 * Keeps one shared set of tool hooks and uses it to open the setting-code sheet with a device's
 * changed commands. Setting the hooks replaces the whole set.
 */
#include "bcodetoolhooks.h"

#include "vxdevicecommand.h"
#include "vxdevicescripts.h"
#include "vxeditjournal.h"

namespace {
BCodeToolHooks &hooks()
{
    static BCodeToolHooks h;
    return h;
}
} // namespace

void setBCodeToolHooks(const BCodeToolHooks &h)
{
    hooks() = h;
}

const BCodeToolHooks &bcodeToolHooks()
{
    return hooks();
}

void openSettingCodes(VXDeviceCommand *command, const QString &productName)
{
    if (!hooks().showSettingCodes)
        return;
    QList<QPair<QString, QString>> commands;
    // Without a command the sheet still opens, with an empty list.
    if (command) {
        for (const ChangedCmdInfo &e : command->journal().changedCmds()) {
            if (e.cmd == QLatin1String("LUAADD") || e.cmd == QLatin1String("LUAQRY")) {
                QList<QPair<QString, QByteArray>> pieces;
                // A script change adds one pair for each piece made from it; another change adds a
                // single pair of command and value text.
                command->scripts().makeLuaScriptCmds(e, pieces, false, 256);
                for (const auto &p : qAsConst(pieces))
                    commands.append({p.first, QString::fromUtf8(p.second)});
            } else {
                commands.append({e.cmd, e.value.toString()});
            }
        }
    }
    hooks().showSettingCodes(productName, commands);
}
