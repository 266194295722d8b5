#pragma once
// Running out of memory anywhere in the process ends as the program's own
// exhaustion of a text does: the fatal error box "分配 N 字节内存失败!" with
// the size of the request that failed, then status -1; never a crash.
// - A reserve of memory, taken at start-up and given back the first time an
//   allocation fails, so that the box can still be made.
// - operator new notes the size of every request it cannot meet; its
//   handler gives back the reserve and lets the request be tried again, then
//   asks the message loop to end the program at its next message, where no
//   half-done work is on the stack. Once the reserve is gone new throws
//   std::bad_alloc.
// - A std::bad_alloc is caught in every window procedure of the host (none
//   crosses the system's frames) and ends the program there.

#include <windows.h>

#include <cstddef>

namespace tallaro {

// Takes the reserve and installs the new handler; `receiver` gets `message`
// when the program is to end.
void prepare_for_memory_exhaustion(HWND receiver, UINT message);

// The size of the last allocation that failed, or 0.
std::size_t failed_allocation_bytes();

// Gives back the reserve and shows the fatal error for the failed request.
[[noreturn]] void memory_exhausted() noexcept;

}  // namespace tallaro
