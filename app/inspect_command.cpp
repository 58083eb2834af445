#include "inspect_command.h"

#include <span>

#include "decoder/decoder.h"
#include "job_file.h"

namespace trv8::app {

int run_inspect(const std::filesystem::path& job, std::ostream& out, std::ostream& err) {
    try {
        std::string bytes = read_job(job);
        trv8::decoder::print_listing(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out);
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace trv8::app
