#pragma once

// The RFID reader's control types of its page XML, by type key.

#include "studio_rfid_global.h"

// Registers the eleven keys with the control registry (return type ""); the first
// registration of a key stays.
STUDIO_RFID_EXPORT void registerRfidControls();
