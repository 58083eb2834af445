/*
 * Lists a job's pieces on `out` and returns 0; a std::exception on the way becomes a message on
 * `err` and a return of 1.
 */
#include "inspect_command.h"

#include "decoder/decoder.h"
#include "job_file.h"

namespace trv8::app {

int run_inspect(const std::filesystem::path& job, std::ostream& out, std::ostream& err) {
    try {
        const JobFile file(job);
        const auto source = file.open();
        trv8::decoder::print_listing(*source, out);
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace trv8::app
