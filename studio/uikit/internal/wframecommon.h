#pragma once
#include "studio_uikit_global.h"

#include <QString>

class QAbstractButton;
class QWidget;

namespace QWK {
class WidgetWindowAgent;
}

// What the frameless window bases share: the title-bar button look and the controls of
// a title bar that want their own clicks.
namespace WFrame {

enum class TitleButton { Minimize, Maximize, Close };

// Tool tip and style sheet of a title-bar button; the maximise button follows the state.
void styleTitleButton(QAbstractButton *button, TitleButton role, bool maximized = false);
// Gives a dialog's or pop-up's title bar the studio's one look, above any dialog sheet.
void styleTitleBar(QWidget *title);
// Every descendant of the title widget that carries the dynamic property "HitTest".
void markHitTestWidgets(QWK::WidgetWindowAgent *agent, QWidget *title);

} // namespace WFrame
