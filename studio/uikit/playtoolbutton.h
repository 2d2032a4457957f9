#pragma once

#include "studio_uikit_global.h"

#include <QString>

class ToolButtonEx;

// A 40 x 40 icon-only tool button of the image toolbars: icons from ":/res/play/", the normal
// one also when disabled, the translated tool tip, a pointing-hand cursor. No parent.
STUDIO_UIKIT_EXPORT ToolButtonEx *createPlayToolButton(const QString &normalIcon,
    const QString &hoverIcon, const QString &checkedIcon, const QString &toolTip);
