#include "app/win32/memory_exhaustion.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/text.h"

namespace tallaro {

namespace {

// Enough for the error box: its windows and its text.
constexpr std::size_t k_reserve_bytes = std::size_t{16} << 20;

std::atomic<std::size_t> g_failed_bytes{0};
std::atomic<void*> g_reserve{nullptr};
HWND g_receiver = nullptr;
UINT g_message = 0;

bool give_back_reserve() {
    void* reserve = g_reserve.exchange(nullptr);
    if (!reserve) return false;
    VirtualFree(reserve, 0, MEM_RELEASE);
    return true;
}

void on_new_failure() {
    if (!give_back_reserve()) throw std::bad_alloc();
    // The request is tried again with the reserve given back; the program
    // ends at the next message.
    if (g_receiver) PostMessageW(g_receiver, g_message, 0, 0);
}

}  // namespace

void prepare_for_memory_exhaustion(HWND receiver, UINT message) {
    g_receiver = receiver;
    g_message = message;
    if (!g_reserve.load()) {
        // Committed and touched, so that giving it back frees real memory.
        void* reserve = VirtualAlloc(nullptr, k_reserve_bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (reserve) g_reserve.store(reserve);
    }
    std::set_new_handler(on_new_failure);
}

std::size_t failed_allocation_bytes() { return g_failed_bytes.load(std::memory_order_relaxed); }

void memory_exhausted() noexcept {
    give_back_reserve();
    out_of_memory(failed_allocation_bytes());
}

}  // namespace tallaro

// operator new with the size of every failed request noted.
void* operator new(std::size_t size) {
    for (;;) {
        if (void* p = std::malloc(size != 0 ? size : 1)) return p;
        if (size != 0) tallaro::g_failed_bytes.store(size, std::memory_order_relaxed);
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
