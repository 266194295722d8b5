#pragma once
// The Win32 host's side of running out of memory (the rules are the shared
// reserve's, app/memory_reserve.h): the reserve is committed with
// VirtualAlloc, the request to end is a message posted to the host's message
// window, and operator new notes the size of every request it cannot meet.
// A std::bad_alloc is caught in every window procedure of the host (none
// crosses the system's frames) and ends the program there.

#include <windows.h>

#include "app/memory_reserve.h"

namespace tallaro {

// Takes the reserve; `receiver` gets `message` when the program is to end.
void prepare_for_memory_exhaustion(HWND receiver, UINT message);

}  // namespace tallaro
