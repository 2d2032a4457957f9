/*
 * Defines the category object that the header only declares to includers.
 */
#include "imageviewgraphicslogging.h"

Q_LOGGING_CATEGORY(lcImageViewGraphics, "vx.imageview.graphics")
