// Every header and trailer of every model decodes into whole pieces: device escapes framed,
// PJL lines ended, nothing the decoder cannot place.
#include <gtest/gtest.h>

#include "header_job.h"
#include "host/ht_string.h"
#include "jobticket/job_trailer.h"
#include "jobticket/model_option_tables.h"

namespace {

using namespace trv8::test;
using trv8::decoder::Kind;
using trv8::decoder::Piece;

// Decodes the joined job, so an escape or line left open by one write is judged together with the
// bytes that follow it. The checks are EXPECTs, so the remaining pieces are reported too.
void expect_whole_pieces(const Recording_Sink& sink) {
    for (const Piece& p : sink.pieces()) {
        EXPECT_NE(Kind::Unknown, p.kind) << trv8::decoder::describe(p);
        EXPECT_FALSE(p.malformed || p.truncated) << trv8::decoder::describe(p);
    }
}

// The tray loop takes its bound from the model's own tray row, so the entries tried are those the
// row holds. A model with an empty row would run no header here, whatever its sources and sizes.
TEST(Job_Framing, HeadersOfEveryModelTraySourceAndSize) {
    for (std::int32_t id = 0; id < jobticket::model_count; ++id) {
        for (std::int32_t orb : {0, 1}) {
            for (std::int32_t tray = 0; tray < jobticket::output_tray_row(id).size(); ++tray) {
                for (int source = 0; source <= 22; ++source) {
                    for (std::u16string size : {u"A1縦", u"A3_縦", u"UserDefined", u"A1x2"}) {
                        SCOPED_TRACE(testing::Message() << "Device_ID " << id << " CanDoOrb " << orb << " tray "
                                                        << tray << " P" << source << " " << HT_Utf8(size));
                        Header_Job job;
                        Custom_Settings& s = job.settings;
                        // The can_do_* switches are on so that the optional commands get into the
                        // decoded job; left at 0, their lines would go unchecked.
                        s.device_id = id, s.can_do_orb = orb;
                        s.can_do_out_tray = 1, s.out_tray_mode = tray;
                        s.can_do_user_code = 1, s.can_do_folder_stamp = 1, s.can_do_red = 1;
                        job.source_name = HT_Utf16(std::string("P").append(std::to_string(source)));
                        job.size_name = size;
                        const Recording_Sink sink = write_header(job);
                        expect_whole_pieces(sink);
                        // The drawing follows the header, so the switch to HP-GL/2 has to be the
                        // last write. ASSERT ends the whole test at the first combination that
                        // breaks this.
                        ASSERT_EQ(enter_hpgl2, sink.writes.back());
                    }
                }
            }
        }
    }
}

TEST(Job_Framing, TrailersOfEveryModelAndEmulation) {
    for (std::int32_t id = 0; id < jobticket::model_count; ++id) {
        for (std::int32_t mode = 0; mode < jobticket::end_emulation_row(id).size(); ++mode) {
            Custom_Settings settings;
            settings.device_id = id, settings.can_do_end_emu = 1, settings.end_emu_mode = mode;
            Recording_Sink sink;
            jobticket::write_job_trailer(sink, settings);
            SCOPED_TRACE(testing::Message() << "Device_ID " << id << " EndEmuMode " << mode);
            expect_whole_pieces(sink);
        }
    }
}

}  // namespace
