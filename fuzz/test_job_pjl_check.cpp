// The fuzz target's PJL check finds what a value from the model data file could add to a job.
#include <gtest/gtest.h>

#include <string>

#include "job_pjl_check.h"

namespace {

const std::string uel = "\x1b%-12345X";

std::string job(const std::string& header_lines) {
    return uel + "@PJL\r\n@PJL JOB\r\n" + header_lines + "@PJL ENTER LANGUAGE=GL2\r\n\x1b\x12!-1,1,2@GL2\x1b IN;" + uel +
           "@PJL\r\n@PJL EOJ\r\n@PJL RESET\r\n" + uel;
}

TEST(Job_Pjl_Check, FindsLinesTheDriverDoesNotWrite) {
    const std::pair<std::string, std::string> cases[] = {
        {job("@PJL SET USERCODE=\"12345678\"\r\n@PJL SET OUTBIN=UPPER\r\n@PJL SET COPIERSTAMP=OFF\r\n"), ""},
        {job("@PJL SET USERCODE=\"\"\r\n"), ""},
        // A quote in the user code ends its value early; what follows is a command of its own.
        {job("@PJL SET USERCODE=\"1\" @PJL SET X=1\"\r\n"), "@PJL SET USERCODE=\"1\" @PJL SET X=1\""},
        {job("@PJL SET USERCODE=\"123456789\"\r\n"), "@PJL SET USERCODE=\"123456789\""},
        {job("@PJL SET USERCODE=\"1\"\r\n@PJL SET DUPLEX=ON\r\n"), "@PJL SET DUPLEX=ON"},
        // A UEL in a value opens a second job frame.
        {job("@PJL SET USERCODE=\"1" + uel + "\"\r\n"), uel},
        {"IN;" + job(""), "IN;\x1b%-123"},
    };
    for (const auto& [text, wrong] : cases) EXPECT_EQ(wrong, trv8::fuzz::unexpected_pjl(text)) << wrong;
}

}  // namespace
