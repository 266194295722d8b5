#pragma once
// Start-up: the program from its command line to the end of its event loop.

#include <functional>

namespace tallaro {

// The whole program, as main() runs it: command line, floating-point
// environment, display, toolkit, main window and event loop; returns the
// exit status. `toolkit_ready`, if given, runs as soon as the application
// object exists.
int run_program(int argc, char** argv, const std::function<void()>& toolkit_ready = {});

}  // namespace tallaro
