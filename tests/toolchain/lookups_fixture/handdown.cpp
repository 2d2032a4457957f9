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

void openPanel(FixLink *link)
{
    auto *panel = new FixPanel;
    FixLink::handTo(panel, link);
    auto owned = std::make_unique<FixPanel>();
    FixServices::handTo(owned.get(), services);
}

// An object handed in, made by another function, is no hand-down after making it.
void placePanel(FixPanel *panel, FixLink *link)
{
    FixLink::handTo(panel, link);
}
