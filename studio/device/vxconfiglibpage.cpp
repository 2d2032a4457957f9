/*
 * Defines the page interface's virtual destructor inside the device library.
 */
#include "vxconfiglibpage.h"

VXConfigLibPage::~VXConfigLibPage() = default;
