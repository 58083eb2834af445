/*
 * Opens a job, reads it through the decoder and prints a description of it in words, turning
 * exceptions into a message and status 1.
 */
#include "summary_command.h"

#include "decoder/decoder.h"
#include "job_file.h"
#include "preview/summary.h"

namespace trv8::app {

int run_summary(const std::filesystem::path& job, std::ostream& out, std::ostream& err) {
    try {
        const JobFile file(job);
        // The reader works on this source, so the source must be declared first and outlive it.
        const auto source = file.open();
        trv8::decoder::PieceReader reader(*source);
        out << trv8::preview::describe_job(reader);
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace trv8::app
