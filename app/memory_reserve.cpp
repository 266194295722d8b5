#include "app/memory_reserve.h"

#include <atomic>
#include <new>

#include "core/text.h"

namespace tallaro {

namespace {

// Enough for the error box: its windows, its layout and its text.
constexpr std::size_t k_reserve_bytes = std::size_t{16} << 20;

std::atomic<std::size_t> g_failed_bytes{0};
std::atomic<bool> g_ending{false};
std::atomic<void*> g_reserve{nullptr};
MemoryHost g_host{};

bool give_back_reserve() {
    void* reserve = g_reserve.exchange(nullptr);
    if (!reserve) return false;
    g_host.unmap(reserve, k_reserve_bytes);
    return true;
}

void on_new_failure() {
    if (!give_back_reserve()) throw std::bad_alloc();
    // The request is tried again with the reserve given back; the program
    // ends at the next event.
    if (g_host.ask_to_end) g_host.ask_to_end();
}

}  // namespace

void prepare_memory_reserve(const MemoryHost& host) {
    g_host = host;
    if (!g_reserve.load()) g_reserve.store(host.map(k_reserve_bytes));
    std::set_new_handler(on_new_failure);
}

void note_failed_allocation(std::size_t bytes) noexcept {
    if (bytes != 0) g_failed_bytes.store(bytes, std::memory_order_relaxed);
}

std::size_t failed_allocation_bytes() noexcept { return g_failed_bytes.load(std::memory_order_relaxed); }

bool memory_exhaustion_under_way() noexcept { return g_ending.load(); }

void memory_exhaustion_requested() noexcept {
    if (!memory_exhaustion_under_way()) memory_exhausted();
}

void memory_exhausted() noexcept {
    g_ending.store(true);
    give_back_reserve();
    const std::size_t bytes = failed_allocation_bytes();
    out_of_memory(bytes != 0 || !g_host.last_text_bytes ? bytes : g_host.last_text_bytes());
}

}  // namespace tallaro
