// The button helpers of VXUIHelper that build on the UI kit's state-icon buttons; they live
// here so the core does not depend on the kit.
#include "vxuihelper.h"

#include "pushbuttonex.h"
#include "toolbuttonex.h"
#include "vxstyle.h"

namespace {
// One blank before a non-empty text, as every icon-and-text button shows it.
QString padded(const QString &text)
{
    return text.isEmpty() ? text : QLatin1Char(' ') + text;
}

void applyIcons(PushButtonEx *b, const QString &normal, const QString &hover,
                const QString &disabled)
{
    b->setNormalIcon(normal);
    b->setHoverIcon(hover);
    b->setCheckedIcon(hover);
    b->setDisabledIcon(disabled);
}
} // namespace

ToolButtonEx *VXUIHelper::createIconToolButton(const QString &objectName, const QString &text,
                                                const QString &iconPath,
                                                const QString &hoverIconPath)
{
    auto *b = new ToolButtonEx;
    b->setContentsMargins(0, 0, 0, 0);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(16, 16));
    b->setMinimumWidth(72);
    b->setFixedHeight(32);
    b->setStyleSheet(qssMenuToolButton);
    b->setNormalIcon(iconPath);
    b->setDisabledIcon(iconPath);
    b->setHoverIcon(hoverIconPath);
    b->setCheckedIcon(hoverIconPath);
    b->setObjectName(objectName);
    b->setText(padded(text));
    return b;
}

void VXUIHelper::setupIconButton(PushButtonEx *button, const QString &styleSheet,
                                 const QString &toolTip, const QString &normalIcon,
                                 const QString &hoverIcon, const QString &disabledIcon)
{
    if (!button)
        return;
    button->setContentsMargins(0, 0, 0, 0);
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(styleSheet);
    applyIcons(button, normalIcon, hoverIcon, disabledIcon);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->refreshIcon();
    button->update();
}

void VXUIHelper::setupIconTextButton(PushButtonEx *button, const QString &styleSheet,
                                     const QString &text, const QString &normalIcon,
                                     const QString &hoverIcon, const QString &disabledIcon)
{
    if (!button)
        return;
    button->setContentsMargins(0, 0, 0, 0);
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(styleSheet);
    applyIcons(button, normalIcon, hoverIcon, disabledIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(32);
    button->setText(padded(text));
    button->refreshIcon();
    button->update();
}
