#include "app/win32/memory_exhaustion.h"

#include <cstdlib>
#include <new>

namespace tallaro {

namespace {

HWND g_receiver = nullptr;
UINT g_message = 0;

void* map_memory(std::size_t bytes) {
    // Committed and touched, so that giving it back frees real memory.
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void unmap_memory(void* p, std::size_t) { VirtualFree(p, 0, MEM_RELEASE); }

void ask_to_end() {
    if (g_receiver) PostMessageW(g_receiver, g_message, 0, 0);
}

}  // namespace

void prepare_for_memory_exhaustion(HWND receiver, UINT message) {
    g_receiver = receiver;
    g_message = message;
    prepare_memory_reserve(MemoryHost{map_memory, unmap_memory, ask_to_end});
}

}  // namespace tallaro

// operator new with the size of every failed request noted.
void* operator new(std::size_t size) {
    for (;;) {
        if (void* p = std::malloc(size != 0 ? size : 1)) return p;
        tallaro::note_failed_allocation(size);
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
