#pragma once

#include <QLoggingCategory>

// The workflow editor's diagnostics, under "vx.workflow" so that a rule such as
// "vx.workflow.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcWorkflow)
