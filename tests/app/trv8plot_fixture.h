#pragma once
// trv8plot run as a user runs it, in a scratch directory of the test's own.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trv8::test {

namespace fs = std::filesystem;

struct Outcome {
    int exit_code;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Trv8plot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("trv8plot_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs trv8plot with `args` in the test's directory; with `whole_command`, `args` is the
    // command line itself (to run the program under `timeout`, say).
    Outcome run(const std::string& args, bool whole_command = false) {
        const std::string program = whole_command ? "" : "'" TRV8PLOT "' ";
        std::string command = "cd '" + dir.string() + "' && " + program + args + " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
        fs::remove(dir / "out.txt");
        fs::remove(dir / "err.txt");
        return r;
    }
    fs::path dir;
};

}  // namespace trv8::test
