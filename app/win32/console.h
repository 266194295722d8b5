#pragma once
// The command line's answer (--help, --version, a wrong option) for a GUI
// program: written to the standard handles that the starting program gave
// (a pipe or a file, as UTF-8 bytes), else to the console of the program
// that started it (as UTF-16), else nowhere.

#include <string>
#include <vector>

#include "app/command_line.h"

namespace tallaro {

// The arguments of this process as UTF-8.
std::vector<std::string> command_line_arguments();

void write_answer(const CommandLineAnswer& answer);

}  // namespace tallaro
