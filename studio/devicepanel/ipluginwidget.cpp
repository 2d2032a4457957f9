/*
 * Defines the two interfaces' defaulted destructors out of line, within this library.
 */
#include "ipluginwidget.h"

IPluginWidget::~IPluginWidget() = default;

IMainFramePanel::~IMainFramePanel() = default;
