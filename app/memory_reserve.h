#pragma once
// Running out of memory anywhere in the process, in the register logic or
// inside the toolkit (a paste, a layout, a paint), ends as the program's own
// exhaustion of a text does: the fatal error box "分配 N 字节内存失败!" with
// the size of the request that failed, then status -1; never an abort or a
// crash. One mechanism for every host:
// - a reserve of memory, taken at start-up and given back the first time an
//   allocation fails, so that the box can still be made;
// - the size of every request that fails is noted (the host's allocator
//   hook calls note_failed_allocation);
// - operator new's handler gives back the reserve and lets the request be
//   tried again, then asks the event loop to end the program at its next
//   event, where no half-done work is on the stack; once the reserve is gone
//   new throws std::bad_alloc, which the host's event delivery turns into
//   memory_exhausted().
// A host supplies only its way of mapping memory and of asking its loop.

#include <cstddef>

namespace tallaro {

struct MemoryHost {
    // Maps `bytes` of memory that is really there (committed), or nullptr.
    void* (*map)(std::size_t bytes);
    void (*unmap)(void* memory, std::size_t bytes);
    // Asks the event loop to call memory_exhausted() at its next event. It
    // may run on any thread and must ask for no memory.
    void (*ask_to_end)();
    // Where the allocator's failures cannot be noted (a sanitizer's
    // allocator stands in for the C library's): the size of the last text
    // handed to the toolkit, the best count known. May be nullptr.
    std::size_t (*last_text_bytes)() = nullptr;
};

// Takes the reserve (once) and installs the new handler.
void prepare_memory_reserve(const MemoryHost& host);

// For the host's allocator hook: a request of `bytes` failed.
void note_failed_allocation(std::size_t bytes) noexcept;
// The size of the last allocation that failed, or 0.
std::size_t failed_allocation_bytes() noexcept;

// Gives back the reserve and shows the fatal error for the failed request.
[[noreturn]] void memory_exhausted() noexcept;
// Whether that has begun: a second request to end finds the box up.
bool memory_exhaustion_under_way() noexcept;
// The event loop's answer to ask_to_end: memory_exhausted(), unless that has
// begun already. The request may come after the exhaustion was taken where
// it happened (a window procedure's catch), through the box's own loop: the
// box stays up.
void memory_exhaustion_requested() noexcept;

}  // namespace tallaro
