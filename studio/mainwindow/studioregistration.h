#pragma once

// What the main window fills in the registries of the libraries below it: the edit frames by
// mode and the openers of the device dialogs the frames use. Safe to call more than once.

#include "studio_mainwindow_global.h"

STUDIO_MAINWINDOW_EXPORT void registerStudioPanels();
