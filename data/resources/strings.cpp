// The string table of the resource module.
#include "host/win.h"
#include "module/message_table.h"
#include "module/resource_ids.h"

namespace {
constexpr std::array<HT_String_Resource, 1> texts{{
    {IDS_MAKER_SUFFIX, u" - by %s"},
}};
constexpr auto strings = trv8_join_strings(texts, trv8_error_messages);
// Points into `strings` without copying; both have static storage, so the pointer stays valid.
constexpr HT_Resource_Table table{strings.data(), strings.size(), nullptr};
}  // namespace

// C linkage keeps the exported symbol's name unmangled.
extern "C" __attribute__((visibility("default"))) const HT_Resource_Table* HT_Resources() { return &table; }
