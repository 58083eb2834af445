/*
 * Builds the jobs the header tests look at and cuts out the part a test wants. write_header puts
 * the job's names into a media configuration, has the job inputs read from it, and lets the header
 * writer send its commands to a sink that the caller receives. writes_between then searches that
 * sink by whole writes, so its marks have to match the beginning of a write.
 */
#include "header_job.h"

#include "jobticket/job_header.h"
#include "jobticket/read_job_inputs.h"

namespace trv8::test {

const HT_Media_Capabilities& test_sizes() {
    static const HT_Media_Capabilities sizes = [] {
        HT_Media_Capabilities s;
        s.add_size({u"A1縦", 594.0f, 841.0f});
        s.add_size({u"A3_縦", 297.0f, 420.9f});
        s.add_size({u"A4横", 297.0f, 210.0f});
        s.add_size({u"UserDefined", 420.0f, 594.7f});
        s.add_size({u"User-Banner", 100.9f, 1200.2f});
        s.add_size({u"A1x2", 594.9f, 1682.0f});
        s.add_size({u"A0x2_Long", 841.0f, 2378.0f});
        return s;
    }();
    return sizes;
}

Recording_Sink write_header(const Header_Job& job, const HT_Media_Capabilities* sizes) {
    HT_Media_Configuration media;
    media.source_name = job.source_name;
    media.media_type_name = job.media_type_name;
    media.size_name = job.size_name;
    Job_Inputs inputs;
    jobticket::read_media_source_index(inputs, &media);
    jobticket::read_roll_media(inputs, job.settings, &media);
    Recording_Sink sink;
    jobticket::write_job_header(sink, job.settings, inputs, &media, sizes);
    return sink;
}

std::vector<std::string> writes_between(const Recording_Sink& sink, std::string_view first, std::string_view end) {
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& w : sink.writes) {
        // The end mark counts only once inside: an earlier write starting with `end` is ignored,
        // and without a later one the result runs to the last write.
        if (!inside && w.starts_with(first)) inside = true;
        else if (inside && w.starts_with(end)) break;
        if (inside) found.push_back(w);
    }
    return found;
}

}  // namespace trv8::test
