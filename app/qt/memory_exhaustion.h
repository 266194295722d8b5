#pragma once
// Running out of memory anywhere in the process, in the register logic or
// inside Qt (a paste, a layout, a paint), ends as the program's own
// exhaustion does: the fatal error box "分配 N 字节内存失败!" with the size of
// the request that failed, then status 255; never an abort.
//
// One mechanism for all of it:
// - a reserve of address space, taken at start-up and given back the first
//   time an allocation fails, so that the box can still be built;
// - every failed malloc, calloc or realloc notes its size (not in sanitizer
//   builds, whose allocator stands in for the C library's; there the size of
//   the last text handed to the toolkit is the best count known);
// - operator new's handler gives back the reserve and lets the request be
//   tried again, then asks the event loop to end the program at its next
//   event, where no half-done work is on the stack; once the reserve is gone
//   new throws std::bad_alloc;
// - a std::bad_alloc that reaches the event delivery (Qt turns a failed
//   malloc into one) ends the program there: no widget code that the
//   exception unwound through runs again.

#include <cstddef>

class QObject;

namespace tallaro {

// Takes the reserve and installs the new handler; `receiver` gets the event
// that asks for the end of the program (see `is_exhaustion_event`).
void prepare_for_memory_exhaustion(QObject* receiver);
bool is_exhaustion_event(int event_type);

// The size of the last allocation that failed, or 0.
std::size_t failed_allocation_bytes();

// Gives back the reserve and shows the fatal error for the failed request.
[[noreturn]] void memory_exhausted() noexcept;
// Whether its box is up already: a second request to end finds it there.
bool memory_exhaustion_under_way();

}  // namespace tallaro
