// Replays saved inputs through one fuzz target without libFuzzer, so the normal test suite
// keeps every input that ever crashed a target (and the seed corpus) passing.
//
// Usage: replay_<target> PATH...   (each PATH a file or a folder of files)
#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The files of every path, folders listed in name order so a failure names the same input.
std::vector<fs::path> inputs_of(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        fs::path path = argv[i];
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<fs::path> found;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
                if (entry.is_regular_file()) found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(path, error)) {
            files.push_back(path);
        } else {
            std::printf("%s: no such file or folder, skipped\n", path.c_str());
        }
    }
    return files;
}

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same stack as scripts/fuzz.sh gives the fuzzers, far below the program's 8 MiB, so an
// input that recurses without bound fails here in a file of kilobytes, not megabytes.
constexpr std::size_t stack_bytes = 512 * 1024;

void* run_input(void* input) {
    auto* data = static_cast<std::vector<std::uint8_t>*>(input);
    LLVMFuzzerTestOneInput(data->empty() ? nullptr : data->data(), data->size());
    return nullptr;
}

void run_on_small_stack(std::vector<std::uint8_t>& data) {
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, stack_bytes) != 0 ||
        pthread_create(&thread, &attributes, run_input, &data) != 0 || pthread_join(thread, nullptr) != 0) {
        std::fprintf(stderr, "replay: cannot run an input on a thread of its own\n");
        std::exit(2);
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> files = inputs_of(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "replay: no inputs to replay\n");
        return 2;
    }
    for (const fs::path& file : files) {
        // Exactly the input's bytes in their own block, so a sanitizer sees reads past the end.
        std::vector<std::uint8_t> data = bytes_of(file);
        std::printf("replaying %s (%zu bytes)\n", file.c_str(), data.size());
        std::fflush(stdout);
        run_on_small_stack(data);
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
