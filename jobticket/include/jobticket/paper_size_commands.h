#pragma once
// The paper-size commands that end the job header: size and feed escapes for the source and
// size of the job, then the entry into HP-GL/2.

#include "description/custom_settings.h"
#include "host/plotter_caps.h"
#include "jobticket/command_sink.h"
#include "jobticket/job_conditions.h"
#include "jobticket/job_inputs.h"

namespace jobticket {

// `media` may be null or not know the size: then no size extent is sent.
void write_paper_size_commands(Command_Sink& sink, const Custom_Settings& settings, const Job_Inputs& inputs,
                               const Job_Conditions& conditions, const HT_Media_Capabilities* media);

}  // namespace jobticket
