/*
 * Reads the arguments into a CommandLineAnswer and prints nothing itself: the caller writes out
 * and err and ends the program when stop is set. The loop goes through every word before any help
 * or version text is made, and a bad word returns at once through wrong(). So "--help foo" is an
 * error, although help was asked for first.
 */
#include "app/command_line.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tallaro {

namespace {

// Ends without a line break because words.display follows on the same line; the options text
// starts with the two breaks that close the paragraph.
constexpr std::string_view k_help_about =
    "A counter-side cash tally: enter a customer's articles one by one, watch the\n"
    "sales log and the running total, then settle the bill with the amount\n"
    "received and the change.";
constexpr std::string_view k_help_options =
    "\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n";
// Where the system's users ask with "/?".
constexpr std::string_view k_help_options_with_slash =
    "\n"
    "\n"
    "  /?, -h, --help  print this help and exit\n"
    "  -v, --version   print the version and exit\n"
    "\n";

// TALLARO_VERSION must be a string literal, since it is joined to its neighbours at compile time.
constexpr std::string_view k_version =
    "tallaro " TALLARO_VERSION
    "\n"
    "Copyright (C) 2017-2026 The Tallaro developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n";

enum class Ask { nothing, help, version };

// Builds a line such as: tallaro: unknown option '-x' (try 'tallaro --help').
CommandLineAnswer wrong(const CommandLineWords& words, std::string_view what, std::string_view arg) {
    CommandLineAnswer a;
    a.stop = true;
    a.status = k_usage_status;
    a.err = std::string(words.program) + ": ";
    a.err += what;
    a.err += " '";
    a.err += arg;
    a.err += "' (try '" + std::string(words.program) + " " + std::string(words.help_hint) + "')\n";
    return a;
}

}  // namespace

CommandLineAnswer read_command_line(int argc, const char* const* argv, const CommandLineWords& words) {
    Ask first = Ask::nothing;
    auto ask = [&first](Ask a) {
        if (first == Ask::nothing) first = a;
    };
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Tested before the general rules, which would refuse "/?" for its missing dash and "-?"
        // as an unknown letter.
        if (!options_ended && words.slash_help && (arg == "/?" || arg == "-?")) {
            ask(Ask::help);
            continue;
        }
        // An empty word and a lone "-" are refused here too. After "--" every word is, even
        // "--help", while "--" with nothing behind it is accepted.
        if (options_ended || arg.size() < 2 || arg[0] != '-') return wrong(words, "unexpected argument", arg);
        if (arg == "--") {
            options_ended = true;
        } else if (words.session_argument && (arg == "-session" || arg == "--session")) {
            // A session manager restarts the program with the session's id,
            // which the toolkit reads; nothing of the program's is kept to
            // restore.
            if (i + 1 == argc) return wrong(words, "a value is needed for option", arg);
            // Steps over the id, which is not checked and may look like anything, even an option.
            ++i;
        } else if (arg == "--help") {
            ask(Ask::help);
        } else if (arg == "--version") {
            ask(Ask::version);
        } else if (arg.starts_with("--")) {
            // "--help=yes" is cut to "--help" and refused for its value, while "--helpx" stays
            // whole and is unknown.
            const std::string_view name = arg.substr(0, arg.find('='));
            if (name == "--help" || name == "--version") return wrong(words, "no value allowed for option", name);
            return wrong(words, "unknown option", arg);
        } else {
            // Short options may be grouped: -hv.
            for (char letter : arg.substr(1)) {
                if (letter == 'h') {
                    ask(Ask::help);
                } else if (letter == 'v') {
                    ask(Ask::version);
                } else {
                    return wrong(words, "unknown option", std::string{'-', letter});
                }
            }
        }
    }
    CommandLineAnswer a;
    if (first == Ask::help) {
        a.out = "Usage: " + std::string(words.program) + " [OPTION]\n";
        const std::string_view options = words.slash_help ? k_help_options_with_slash : k_help_options;
        for (const std::string_view part : {k_help_about, words.display, options, words.end}) a.out += part;
    }
    if (first == Ask::version) a.out = k_version;
    a.stop = first != Ask::nothing;
    return a;
}

}  // namespace tallaro
