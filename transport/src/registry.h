#pragma once
#include <functional>
#include <string>

#include "vxds.h"

namespace vxds {

constexpr int k_path_slots = 64;
constexpr int k_path_slot_chars = 260; // 259 characters and a NUL
constexpr uint32_t k_path_table_size = k_path_slots * k_path_slot_chars * 2;
constexpr int k_record_slots = 64;
constexpr uint32_t k_record_table_size = k_record_slots * sizeof(strucCorvathCmd);
static_assert(k_path_table_size == 33280, "path table size");
static_assert(k_record_table_size == 589824, "record table size");

// What a stream writes when it opens and removes when it closes: the key in the path
// table and an open record carrying the key as its path.
bool register_stream_key(const std::u16string &key);
void unregister_stream_key(const std::u16string &key);
bool stream_key_registered(const std::u16string &key);

// Clears every path-table key for which gone() is true; returns how many went.
int prune_path_keys(const std::function<bool(const std::u16string &)> &gone);

} // namespace vxds
