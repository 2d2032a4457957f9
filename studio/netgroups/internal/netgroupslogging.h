#pragma once

#include <QLoggingCategory>

// The network-group editor's diagnostics, under "vx.netgroups" so that a rule such as
// "vx.netgroups.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcNetGroups)
