#include "vxcontrolcreator.h"

void VXControlsMnt::registerDefaultControls() { VXControlCreator::instance(); }
