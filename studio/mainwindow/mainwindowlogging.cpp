/*
 * Defines the logging category behind lcMainWindow, whose output is filtered as "vx.mainwindow".
 */
#include "mainwindowlogging.h"

Q_LOGGING_CATEGORY(lcMainWindow, "vx.mainwindow")
