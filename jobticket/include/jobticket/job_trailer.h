#pragma once
// The job trailer, after the page advance and the replot: the QUILL preparation, the end of the
// PJL job with a device reset, and the switch to the emulation chosen for after the job.

#include <string_view>

#include "description/custom_settings.h"
#include "jobticket/command_sink.h"

namespace jobticket {

// The end-emulation label by which the trailer recognises the QUILL emulation.
inline constexpr std::u16string_view quill_label = u"QUILL";

void write_job_trailer(Command_Sink& sink, const Custom_Settings& settings);

}  // namespace jobticket
