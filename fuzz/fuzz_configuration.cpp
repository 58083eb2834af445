// Fuzz target: the plot configuration file, read as `trv8plot plot --config` reads it (its
// "model" first, then the whole text over the defaults). A configuration the loader accepts
// must also save to text that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/configuration.h"
#include "input/model_choice.h"

namespace {

const std::string source_name = "fuzz.json";

void check_round_trip(const HT_Std_Plotter_Definition& definition) {
    std::string saved = trv8::input::save_configuration(definition);
    try {
        trv8::input::load_configuration(saved, "saved.json");
    } catch (const trv8::input::Input_Error& error) {
        std::fprintf(stderr, "the saved configuration does not load: %s\n%s\n", error.what(), saved.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        trv8::input::configured_model(text, source_name);
        check_round_trip(*trv8::input::load_configuration(text, source_name));
    } catch (const trv8::input::Input_Error&) {
        // A clear refusal is the loader doing its job.
    }
    return 0;
}
