#include "summary_command.h"

#include <cstdint>
#include <span>
#include <string>

#include "decoder/decoder.h"
#include "job_file.h"
#include "preview/summary.h"

namespace trv8::app {

int run_summary(const std::filesystem::path& job, std::ostream& out, std::ostream& err) {
    try {
        const std::string bytes = read_job(job);
        const auto pieces = trv8::decoder::decode(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        out << trv8::preview::describe_job(pieces);
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace trv8::app
