#pragma once
// Documents plotted through run_plot in a scratch folder of the test's own, and the jobs they
// give, decoded.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decoder/decoder.h"
#include "input/configuration.h"
#include "plot_command.h"

namespace trv8::test {

namespace fs = std::filesystem;

struct Plot_Run {
    int status = 0;
    std::string out, err;
};

class Document_Plot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trv8_import_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& bytes) const {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::vector<std::uint8_t> job() const {
        std::ifstream in(dir / "job.prn", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Plots `document` to job.prn with the options given.
    Plot_Run plot(const fs::path& document, app::Plot_Options options = {}) const {
        options.drawing = document;
        options.destination = (dir / "job.prn").string();
        options.module = DRIVER_MODULE;
        if (!options.config) options.config = write_config(a4_configuration());
        std::ostringstream out, err;
        int status = app::run_plot(options, out, err);
        return {status, out.str(), err.str()};
    }
    fs::path write_config(const std::string& json) const { return write("config.json", json); }
    // The built-in configuration on A4 paper with 5 mm margins, so that A4 fixtures print at
    // actual size, in colour.
    static std::string a4_configuration() {
        std::string json = input::default_configuration_json();
        replace(json, "\"size\": \"A1_縦\"", "\"size\": \"A4_縦\"");
        replace(json, "\"printable_area\": [0, 584, 0, 831]", "\"printable_area\": [0, 200, 0, 287]");
        return json;
    }
    static void replace(std::string& text, const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    fs::path dir;
};

}  // namespace trv8::test
