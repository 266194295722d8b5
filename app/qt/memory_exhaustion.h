#pragma once
// The Qt host's side of running out of memory (the rules are the shared
// reserve's, app/memory_reserve.h): the reserve is mapped with mmap, the
// request to end is a Qt event made at start-up (posting it asks for no
// memory), and every failed malloc, calloc or realloc notes its size (not in
// sanitizer builds, whose allocator stands in for the C library's; there the
// size of the last text handed to Qt is the best count known). Qt turns a
// failed malloc into a std::bad_alloc, which the application's event
// delivery turns into the fatal error.

#include "app/memory_reserve.h"

class QObject;

namespace tallaro {

// Takes the reserve; `receiver` gets the event that asks for the end of the
// program (see `is_exhaustion_event`).
void prepare_for_memory_exhaustion(QObject* receiver);
bool is_exhaustion_event(int event_type);

}  // namespace tallaro
