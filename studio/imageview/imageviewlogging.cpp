/*
 * Defines the logging category "vx.imageview" that lcImageView refers to.
 */
#include "imageviewlogging.h"

Q_LOGGING_CATEGORY(lcImageView, "vx.imageview")
