#pragma once
// One picture's job header as the driver runs it: job inputs from a media configuration, then
// the header, recorded.

#include <string>

#include "description/custom_settings.h"
#include "host/plotter_caps.h"
#include "recording_sink.h"

namespace trv8::test {

struct Header_Job {
    Custom_Settings settings;
    std::u16string source_name = u"P0";
    std::u16string media_type_name;
    std::u16string size_name = u"A1縦";
};

// The sizes of the jobs of these tests, with their extents in millimetres.
const HT_Media_Capabilities& test_sizes();

Recording_Sink write_header(const Header_Job& job, const HT_Media_Capabilities* sizes = &test_sizes());

// The writes from the first one that starts with `first` up to, not including, the one that
// starts with `end`; empty when `first` is not written.
std::vector<std::string> writes_between(const Recording_Sink& sink, std::string_view first, std::string_view end);

}  // namespace trv8::test
