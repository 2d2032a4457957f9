/*
 * Builds a preconfigured tool button from bare icon file names, each appended to one resource
 * folder; the caller has to give the returned button a parent or delete it.
 */
#include "playtoolbutton.h"

#include "toolbuttonex.h"

ToolButtonEx *createPlayToolButton(const QString &normalIcon, const QString &hoverIcon,
    const QString &checkedIcon, const QString &toolTip)
{
    const QString folder = QStringLiteral(":/res/play/");
    auto *button = new ToolButtonEx;
    button->setFixedSize(40, 40);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(36, 36));
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    button->setNormalIcon(folder + normalIcon);
    button->setDisabledIcon(folder + normalIcon);
    button->setHoverIcon(folder + hoverIcon);
    button->setCheckedIcon(folder + checkedIcon);
    // Called after all the icon paths have been set.
    button->refreshIcon();
    return button;
}
