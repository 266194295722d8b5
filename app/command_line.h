#pragma once
// The command line, read before the toolkit starts: the program takes no
// arguments, but answers for its help and its version without a display.

#include <string>
#include <string_view>

namespace tallaro {

struct CommandLineAnswer {
    bool stop = false;  // end here with `status`, before any window
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error, one line
};

// Status of a wrong option or an argument the program does not take.
inline constexpr int k_usage_status = 2;

// What the command line says in each system's own words, given by its host:
// the name its user knows the program by, the help's lines on the display
// and on what the program leaves (status, where to read more), the way of
// asking for help that its user types, and the arguments another program of
// that system may pass.
struct CommandLineWords {
    std::string_view program;       // "tallaro", "tallaro.exe"
    std::string_view display;       // a sentence of the help on the display it needs, or ""
    std::string_view end;           // the help's last lines
    std::string_view help_hint;     // what an error line suggests: "--help", "/?"
    bool slash_help = false;        // "/?" and "-?" ask for the help too
    bool session_argument = false;  // a session manager's "-session ID" is let through
};

// -h/--help and -v/--version answer on standard output (status 0), and so
// do /? and -? where the system's users type them. Any other option, or any
// argument, is wrong wherever it stands (status 2); otherwise the first of
// help and version decides. No arguments, or only a session manager's
// -session ID where the system has one (left to the toolkit): go on.
CommandLineAnswer read_command_line(int argc, const char* const* argv, const CommandLineWords& words);

}  // namespace tallaro
