#pragma once
// The exit statuses of trv8plot, as --help and the manual page list them.

namespace trv8::app {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1;     // a file, the driver or the output failed; the message says which
inline constexpr int exit_usage = 2;       // the command line is wrong
inline constexpr int exit_cancelled = 130;  // Ctrl-C (or SIGTERM): nothing was delivered

// The list for --help.
inline constexpr const char* exit_code_help =
    "Exit status: 0 done; 1 failed (the message says what); 2 wrong command line; 130 cancelled (Ctrl-C).";

}  // namespace trv8::app
