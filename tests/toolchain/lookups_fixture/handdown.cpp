#include "panel.h"

FixDialog::FixDialog(FixLink *link) : FixPageDialog(link) { FixLink::handTo(this, link); }

void openLocal(FixLink *link)
{
    FixDialog dlg(nullptr);
    FixLink::handTo(&dlg, link);
    // FixLink::handTo(&dlg, link) in a comment is no call.
    auto *dlgOnHeap = new FixDialog(nullptr);
    FixLink::handTo(dlgOnHeap, link);
    FixHanded::handTo(host, FixLink::staticMetaObject, link);
}
