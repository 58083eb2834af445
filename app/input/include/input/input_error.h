#pragma once
// The one error the input files raise: a configuration or drawing the program cannot use.

#include <stdexcept>

namespace trv8::input {

// what() is the whole message for the user. It starts with the file name, then either
// "LINE:COL: " for JSON syntax or the JSON path of the offending value, e.g.
// "plot.json: media.copies: expected an integer from 1 to 999, got \"two\"".
class Input_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading stopped because the user asked the job to stop (Ctrl-C).
class Input_Cancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace trv8::input
