// trv8plot configure on the built-in default configuration, with a headless window system playing
// the user: what OK writes back must keep the model's flags and plot as the file did before.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "afx/headless.h"
#include "host/output_stream.h"
#include "configure_command.h"
#include "input/configuration.h"
#include "plot_command.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigureCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trv8configure_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plots the sample drawing with the configuration file; answers the job's bytes.
    std::string plot(const fs::path& config, const std::string& job_name) {
        trv8::app::Plot_Options options;
        options.config = config;
        options.destination = (dir / job_name).string();
        options.module = fs::path(DRIVER_MODULE);
        std::ostringstream out, err;
        EXPECT_EQ(0, trv8::app::run_plot(options, out, err)) << err.str();
        return slurp(dir / job_name);
    }

    fs::path dir;
};

TEST_F(ConfigureCommand, OkOnTheDefaultKeepsTheModelFlagsAndPlotsTheSame) {
    const fs::path before = dir / "before.json", edited = dir / "edited.json";
    std::ofstream(before, std::ios::binary) << trv8::input::default_configuration_json();
    fs::copy_file(before, edited);

    afx::Headless_Window_System windows;
    windows.set_script([](afx::Dialog_Input& in) { in.click(IDOK); });
    trv8::app::Configure_Options options;
    options.config = edited;
    options.module = fs::path(DRIVER_MODULE);
    options.windows = &windows;
    std::ostringstream out, err;
    ASSERT_EQ(0, trv8::app::run_configure(options, out, err)) << err.str();
    EXPECT_NE(std::string::npos, out.str().find("custom settings written")) << out.str();

    // Every custom setting of the default configuration comes back with its value: the model
    // flags the dialog gates on (margins, plot position) are not written as 0.
    nlohmann::json original = nlohmann::json::parse(slurp(before));
    nlohmann::json written = nlohmann::json::parse(slurp(edited));
    EXPECT_EQ(1, written["custom"]["CanDoYohaku"]);
    EXPECT_EQ(1, written["custom"]["CanDoPlotPos"]);
    EXPECT_EQ(original["custom"], written["custom"]);
    EXPECT_EQ(plot(before, "before.prn"), plot(edited, "edited.prn"));
}

}  // namespace

namespace {

// A screenshot that cannot be written whole fails the command and leaves the previous picture.
TEST_F(ConfigureCommand, AScreenshotIsWrittenWholeOrNotAtAll) {
    const fs::path config = dir / "c.json", picture = dir / "s.png";
    std::ofstream(config, std::ios::binary) << trv8::input::default_configuration_json();
    std::ofstream(picture, std::ios::binary) << "previous picture";
    trv8::app::Configure_Options options;
    options.config = config;
    options.module = fs::path(DRIVER_MODULE);
    options.screenshot = picture;
    std::ostringstream out, err;
    HT_Output_Faults::set_file_capacity(1000);
    const int code = trv8::app::run_configure(options, out, err);
    HT_Output_Faults::clear();
    EXPECT_EQ(1, code);
    EXPECT_EQ("trv8plot: no screenshot: cannot write " + picture.string() + ": No space left on device\n", err.str());
    EXPECT_EQ("previous picture", slurp(picture));
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir), fs::directory_iterator{})) << "a temporary file was left";

    std::ostringstream out_again, err_again;
    ASSERT_EQ(0, trv8::app::run_configure(options, out_again, err_again)) << err_again.str();
    EXPECT_TRUE(slurp(picture).starts_with("\x89PNG\r\n\x1a\n"));
}

}  // namespace
