#pragma once
// For a fuzz target that parses JSON, included once. Debian's Qt drops the earlier value of a
// repeated JSON key without freeing it; scripts/lsan.supp lists that leak by its
// QJsonDocument::fromJson frame, which only the slow unwinder finds through the uninstrumented
// library, and only with a stack deep enough for the parser's recursion into nested arrays.
// A folder's replay program links several targets: its main gives the same options once.

#if defined(__has_feature) && !defined(VX_FUZZ_REPLAY_ENTRY)
#if __has_feature(address_sanitizer)
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0:malloc_context_size=128"; }
#endif
#endif
