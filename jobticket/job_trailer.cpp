/*
 * Ends a job in three steps: an optional MS command chosen by the label of the stored end
 * emulation, the PJL that closes the job, and the emulation's own command. The emulation row is
 * looked up once from the device id and serves the first and last steps.
 */
#include "jobticket/job_trailer.h"

#include "jobticket/model_option_tables.h"

namespace jobticket {

namespace {

// Looks at the stored EndEmuMode whatever CanDoEndEmu says.
void write_quill_preparation(Command_Sink& sink, const Option_Row& emulations, std::int32_t end_emu_mode) {
    if (emulations.label(end_emu_mode) == quill_label) sink.write_command(u"MS-1,6,2;");
}

// The escape sequence is PJL's Universal Exit Language. The first one brings the printer back to
// PJL so that EOJ and RESET are read as PJL, and the last one leaves PJL again.
void write_job_end(Command_Sink& sink) {
    sink.write_command(u"\x1b%-12345X@PJL\r\n");
    sink.write_command(u"@PJL EOJ\r\n");
    sink.write_command(u"@PJL RESET\r\n");
    sink.write_command(u"\x1b%-12345X");
}

// Runs after write_job_end, so the command follows the PJL reset. Without the capability, or with
// an empty command, the trailer ends at the exit sequence.
void write_end_emulation(Command_Sink& sink, const Option_Row& emulations, const Custom_Settings& s) {
    if (s.can_do_end_emu == 0) return;
    if (const std::u16string& command = emulations.command(s.end_emu_mode); !command.empty())
        sink.write_command(command);
}

}  // namespace

void write_job_trailer(Command_Sink& sink, const Custom_Settings& settings) {
    const Option_Row emulations = end_emulation_row(settings.device_id);
    write_quill_preparation(sink, emulations, settings.end_emu_mode);
    write_job_end(sink);
    write_end_emulation(sink, emulations, settings);
}

}  // namespace jobticket
