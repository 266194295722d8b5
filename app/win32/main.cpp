// The program on Windows: a Unicode GUI program.
#include <windows.h>

#include "app/win32/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return tallaro::run_program(instance); }
