#pragma once
// Stable COM numbers on a system without them: ttyS<n> is COM n+1; every other port key
// (a USB identity, or a node path) takes the lowest free number from 100 and keeps it in a
// per-user file ($VX_COM_TABLE, else $XDG_RUNTIME_DIR/vxds-comports, else a private folder
// in /tmp).
#include <string>

namespace vxos {

constexpr unsigned k_first_table_number = 100;

std::string com_table_path();
// The number of a key, given out now when the key has none; 0 when the table is unusable.
unsigned com_table_number(const std::string &key);
// The key of a number, empty when none.
std::string com_table_key(unsigned number);

} // namespace vxos
