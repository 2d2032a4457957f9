/*
 * Binds type keys to creator functions in the shared control registry, so that a control can be
 * created from its key. The rows go one by one from a table into the registry, by one of two
 * calls.
 */
#include "rfidcontrols.h"

#include "vxcontrolcreator.h"
#include "vxtagaccesscontrol.h"
#include "vxurfaed.h"
#include "vxurfaeq.h"
#include "vxurfaes.h"
#include "vxurfaqy.h"
#include "vxurfaupcontrol.h"
#include "vxurfgi.h"
#include "vxurfhpcontrol.h"

void registerRfidControls()
{
    struct Row
    {
        const char *key;
        VXControlCreatorFunc creator;
    };
    // The four tag access keys share one class. A creator receives no kind, so make() carries it
    // as a template argument, giving a separate function for each of the four.
    static const Row rows[] = {
        {"URFAED", &vxCreateControl<VXURFAED>},
        {"URFAEQ", &vxCreateControl<VXURFAEQ>},
        {"URFAES", &vxCreateControl<VXURFAES>},
        {"URFAUPCTRL", &vxCreateControl<VXURFAUPControl>},
        {"URFAQY", &vxCreateControl<VXURFAQY>},
        {"URFGI", &vxCreateControl<VXURFGI>},
        {"URFTKL", &VXTagAccessControl::make<TagAccess::Kill>},
        {"URFTLK", &VXTagAccessControl::make<TagAccess::Lock>},
        {"URFTRD", &VXTagAccessControl::make<TagAccess::Read>},
        {"URFTWR", &VXTagAccessControl::make<TagAccess::Write>},
        {"URFHP", &vxCreateControl<VXUrfhpControlBase>},
    };
    VXControlCreator *registry = VXControlCreator::instance();
    // All but the frequency list are command controls: their commands hold no setting.
    for (const Row &row : rows) {
        const QString key = QString::fromLatin1(row.key);
        // This row's registration also hands over a deleter, which the command rows do without.
        if (key == QLatin1String("URFHP"))
            registry->registerControl(key, row.creator, &deleteControl, QStringLiteral(""));
        else
            registry->registerCommandControl(key, row.creator);
    }
}
