/*
 * Writes the commands that open a picture's output, in a fixed order. The conditions are derived
 * once from the settings and inputs, then small step functions each decide whether their command
 * applies and write it to the sink. PJL lines come first, the language switch follows, and device
 * escapes and MS commands come after it, ending with the paper-size commands. The steps share no
 * state beyond the arguments passed to them.
 */
#include "jobticket/job_header.h"

#include <array>
#include <string>

#include "description/custom_settings_schema.h"
#include "jobticket/device_escape.h"
#include "jobticket/job_conditions.h"
#include "jobticket/model_option_tables.h"
#include "jobticket/paper_size_commands.h"
#include "number_set.h"

namespace jobticket {

namespace {

// Bypass feed escapes of models without CanDoOrb: payloads for the sources from `first` on.
struct Bypass_Feed {
    // The place in payloads is the source index minus first: on model 6, source 5 gives place 1
    // and "?6T,4", while source 7 gives the empty fourth place and sends nothing.
    Number_Set models;
    std::int32_t first;
    std::array<std::u16string_view, 4> payloads;  // unused places empty
};

// The models and first sources match bypass_ranges in job_conditions.cpp, so a change to one table
// usually concerns the other.
constexpr Bypass_Feed bypass_feeds[] = {
    {{4, 7, 8, 9, 11, 12, 13, 14}, 4, {u"?6T,0", u"?6T,6", u"?6T,4", u"?6T,5"}},
    {{6}, 4, {u"?6T,0", u"?6T,4", u"?6T,5"}},
    {other_models, 3, {u"?6T,0", u"?6T,4", u"?6T,5"}},
};

static_assert(ends_with_other_models(bypass_feeds));

// The option tables answer an empty command for an entry that sends nothing or an index out of
// range, so callers pass their results here unchecked.
void write_option(Command_Sink& sink, const std::u16string& command) {
    if (!command.empty()) sink.write_command(command);
}

void write_job_start(Command_Sink& sink) {
    // The universal exit sequence brings the printer back to PJL from whatever language it was in,
    // so it must precede the other PJL lines.
    sink.write_command(u"\x1b%-12345X@PJL\r\n");
    sink.write_command(u"@PJL JOB\r\n");
}

void write_user_code(Command_Sink& sink, const Custom_Settings& s) {
    // Without the capability the whole line is missing, unlike a code left out, which still gets
    // its line.
    if (s.can_do_user_code == 0) return;
    sink.write_format(u"@PJL SET USERCODE=\"%s\"\r\n", user_code_left_out(s) ? std::u16string() : s.user_code);
}

// On CanDoOrb models tray entry 0 is a device escape that must follow the language switch.
bool tray_after_language_switch(const Custom_Settings& s) { return s.can_do_orb != 0 && s.out_tray_mode == 0; }

// Shares its condition with write_orb_output_tray, one negated and the other not, so the tray
// command is sent from at most one of the two places.
void write_output_tray(Command_Sink& sink, const Custom_Settings& s) {
    if (s.can_do_out_tray != 0 && !tray_after_language_switch(s))
        write_option(sink, output_tray_row(s.device_id).command(s.out_tray_mode));
}

void write_folder_stamp(Command_Sink& sink, const Custom_Settings& s) {
    // Tray modes 0 and 1 get neither ON nor OFF.
    if (s.can_do_folder_stamp == 0 || s.out_tray_mode <= 1) return;
    sink.write_command(s.folder_stamp != 0 ? u"@PJL SET STAMP=ON\r\n" : u"@PJL SET STAMP=OFF\r\n");
}

// Has no capability check: one stamp line is written for every job, and the model decides only
// which name it carries.
void write_device_stamp(Command_Sink& sink, const Custom_Settings& s, const Job_Conditions& c) {
    if (c.printer_stamp)
        sink.write_command(s.stamp != 0 ? u"@PJL SET PRINTERSTAMP=ON\r\n" : u"@PJL SET PRINTERSTAMP=OFF\r\n");
    else
        sink.write_command(s.stamp != 0 ? u"@PJL SET COPIERSTAMP=ON\r\n" : u"@PJL SET COPIERSTAMP=OFF\r\n");
}

// PJL commands are no longer read as such once the language is entered, so steps that write them
// have to run before this one.
void write_language_switch(Command_Sink& sink) {
    sink.write_command(u"@PJL ENTER LANGUAGE=GL2\r\n");
    write_device_escape(sink, u"!-1,1,2@GL2");
}

void write_paper_source(Command_Sink& sink, const Custom_Settings& s, const Job_Inputs& in, const Job_Conditions& c) {
    Paper_Source_Table table = c.non_standard_size ? Paper_Source_Table::irregular : Paper_Source_Table::regular;
    // With no source (index -1) the lookup gives an empty command and nothing is written.
    write_option(sink, paper_source_command(table, s.device_id, in.source_index));
}

void write_media_kind(Command_Sink& sink, const Job_Inputs& in, const Job_Conditions& c) {
    // Only a user-defined size overrides the roll flag; "A1x2" on roll media is non-standard too
    // but still sends MS-1,23,2;.
    sink.write_command(in.roll_media && !c.user_defined ? u"MS-1,23,2;" : u"MS-1,23,3;");
}

void write_mirror(Command_Sink& sink, const Custom_Settings& s) {
    sink.write_command(s.mirror != 0 ? u"MS-1,42,1;" : u"MS-1,42,2;");
}

// Both conditions depend on the job: source 3 with size "A1x2" passes on model 4, whose rolls are
// 0 to 3, but not on model 5, whose rolls end at 2.
bool roll_with_non_standard_size(const Job_Conditions& c) { return c.roll_source && c.non_standard_size; }

void write_margins(Command_Sink& sink, const Custom_Settings& s, const Job_Conditions& c) {
    if (s.can_do_yohaku == 0 || !roll_with_non_standard_size(c)) return;
    sink.write_format(u"MS-1,95,%d;", s.yohaku_top);
    sink.write_format(u"MS-1,96,%d;", s.yohaku_bottom);
    // Left and right need the second capability on top of the first; without it only top and
    // bottom are sent.
    if (s.can_do_yohaku2 == 0) return;
    sink.write_format(u"MS-1,97,%d;", s.yohaku_left);
    sink.write_format(u"MS-1,98,%d;", s.yohaku_right);
}

void write_plot_position(Command_Sink& sink, const Custom_Settings& s, const Job_Conditions& c) {
    if (s.can_do_plot_pos == 0 || !roll_with_non_standard_size(c)) return;
    // A position outside 1 to 3 sends nothing, which leaves the printer's own setting in place.
    if (s.plot_pos >= 1 && s.plot_pos <= 3) sink.write_format(u"MS-1,99,%d;", s.plot_pos);
}

void write_feed_direction(Command_Sink& sink, const Custom_Settings& s, const Job_Conditions& c) {
    // Depends on the roll source alone, so standard sizes get this command too.
    if (s.can_do_direct_pri_sw == 0 || !c.roll_source) return;
    sink.write_command(s.direct_pri_sw != 0 ? u"MS-1,103,1;" : u"MS-1,103,2;");
}

void write_pen_red(Command_Sink& sink, const Custom_Settings& s) {
    // Needs all three capabilities, and then both fill_mode and gray_sw at 0; otherwise neither
    // variant is sent.
    if (s.can_do_red == 0 || s.can_do_pen_red == 0 || s.can_do_gray_sw == 0) return;
    if (s.fill_mode != 0 || s.gray_sw != 0) return;
    sink.write_command(s.pen_red != 0 ? u"MS-1,72,3,1;" : u"MS-1,72,3,2;");
}

void write_image_red(Command_Sink& sink, const Custom_Settings& s) {
    // The last number runs opposite to the pen command: here 2 stands for on and 1 for off.
    if (s.can_do_red != 0) sink.write_command(s.image_red != 0 ? u"MS-1,72,2,2;" : u"MS-1,72,2,1;");
}

void write_orb_output_tray(Command_Sink& sink, const Custom_Settings& s) {
    // The entry is the constant 0 because the condition holds only when out_tray_mode is 0.
    if (s.can_do_out_tray != 0 && tray_after_language_switch(s))
        write_option(sink, output_tray_row(s.device_id).command(0));
}

void write_bypass_feed_mode(Command_Sink& sink, const Custom_Settings& s, const Job_Inputs& in) {
    if (s.can_do_orb != 0) return;
    const Bypass_Feed& feed = model_row(bypass_feeds, s.device_id);
    // Source -1 or a roll source gives a negative place and is turned away before the cast to an
    // unsigned index.
    std::int32_t place = in.source_index - feed.first;
    if (place < 0 || place >= static_cast<std::int32_t>(feed.payloads.size())) return;
    if (std::u16string_view payload = feed.payloads[static_cast<std::size_t>(place)]; !payload.empty())
        write_device_escape(sink, payload);
}

}  // namespace

bool user_code_left_out(const Custom_Settings& settings) {
    return settings.can_do_user_code != 0 && !setting_bounds::user_code_digits_only(settings.user_code);
}

void write_job_header(Command_Sink& sink, const Custom_Settings& settings, Job_Inputs& inputs,
                      const HT_Media_Configuration* media, const HT_Media_Capabilities* sizes) {
    // Reading the size name writes nothing, so it is read first and every step sees the conditions.
    inputs.size_name = media ? media->size_name : std::u16string();
    // Must follow the assignment above, since the size flags come from inputs.size_name. The
    // source index and roll flag have to be filled in by the caller beforehand.
    const Job_Conditions conditions = job_conditions(settings, inputs);

    write_job_start(sink);
    write_user_code(sink, settings);
    write_output_tray(sink, settings);
    write_folder_stamp(sink, settings);
    write_device_stamp(sink, settings, conditions);
    write_language_switch(sink);
    write_paper_source(sink, settings, inputs, conditions);
    write_media_kind(sink, inputs, conditions);
    write_mirror(sink, settings);
    write_margins(sink, settings, conditions);
    write_plot_position(sink, settings, conditions);
    write_feed_direction(sink, settings, conditions);
    write_pen_red(sink, settings);
    write_image_red(sink, settings);
    write_orb_output_tray(sink, settings);
    write_bypass_feed_mode(sink, settings, inputs);
    write_paper_size_commands(sink, settings, inputs, conditions, sizes);
}

}  // namespace jobticket
