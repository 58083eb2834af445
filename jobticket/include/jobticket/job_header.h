#pragma once
// The job header written at the start of every picture: the PJL job frame with user code,
// output tray and stamps, the switch into HP-GL/2, the device commands of the model options and
// the paper source, and the paper-size commands.

#include "description/custom_settings.h"
#include "host/plotter_caps.h"
#include "host/plotter_config.h"
#include "jobticket/command_sink.h"
#include "jobticket/job_inputs.h"

namespace jobticket {

// Reads the size name into `inputs` and writes the whole header. A null `media` reads as an
// empty size name; a null `sizes` sends no size extent.
void write_job_header(Command_Sink& sink, const Custom_Settings& settings, Job_Inputs& inputs,
                      const HT_Media_Configuration* media, const HT_Media_Capabilities* sizes);

// Whether the header leaves the user code out (the line keeps empty quotes): the code goes
// between the quotes of a PJL line, where anything but digits (a quote, a control character,
// any other character) could end the value or the line, whoever set it.
bool user_code_left_out(const Custom_Settings& settings);

}  // namespace jobticket
