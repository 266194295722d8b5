#pragma once
// The program's start-up on Windows: the command line (answered in the
// console it was started from), the floating-point environment, DPI
// awareness and the common controls, then the host: the main window and the
// message loop until the quit request, whose status is the exit status.

#include <windows.h>

namespace tallaro {

int run_program(HINSTANCE instance);

}  // namespace tallaro
