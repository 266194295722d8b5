#include "app/qt/memory_exhaustion.h"

#include <sys/mman.h>
#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/qt/gbk_qt.h"
#include "core/text.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALLARO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TALLARO_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace tallaro {

namespace {

// Enough for the error box: its widgets, its layout and its text.
constexpr std::size_t k_reserve_bytes = std::size_t{16} << 20;
const QEvent::Type k_exhaustion_event = static_cast<QEvent::Type>(QEvent::User + 64);

std::atomic<std::size_t> g_failed_bytes{0};
std::atomic<bool> g_ending{false};
std::atomic<void*> g_reserve{nullptr};
std::atomic<QEvent*> g_event{nullptr};  // made at start-up: posting it asks for no memory
QObject* g_receiver = nullptr;

void note_failure(std::size_t bytes) {
    if (bytes != 0) g_failed_bytes.store(bytes, std::memory_order_relaxed);
}

bool give_back_reserve() {
    void* reserve = g_reserve.exchange(nullptr);
    if (!reserve) return false;
    munmap(reserve, k_reserve_bytes);
    return true;
}

void on_new_failure() {
    if (!give_back_reserve()) throw std::bad_alloc();
    // The request is tried again with the reserve given back; the program
    // ends at the next event, on whatever thread this was.
    if (QEvent* e = g_event.exchange(nullptr)) QCoreApplication::postEvent(g_receiver, e, Qt::HighEventPriority);
}

}  // namespace

void prepare_for_memory_exhaustion(QObject* receiver) {
    g_receiver = receiver;
    delete g_event.exchange(new QEvent(k_exhaustion_event));
    if (!g_reserve.load()) {
        void* reserve = mmap(nullptr, k_reserve_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (reserve != MAP_FAILED) g_reserve.store(reserve);
    }
    std::set_new_handler(on_new_failure);
}

bool is_exhaustion_event(int event_type) { return event_type == k_exhaustion_event; }

std::size_t failed_allocation_bytes() { return g_failed_bytes.load(std::memory_order_relaxed); }

bool memory_exhaustion_under_way() { return g_ending.load(); }

void memory_exhausted() noexcept {
    g_ending.store(true);
    give_back_reserve();
    const std::size_t bytes = failed_allocation_bytes();
    out_of_memory(bytes != 0 ? bytes : last_boundary_text_bytes());
}

}  // namespace tallaro

#ifndef TALLARO_SANITIZER_ALLOCATOR
// The C library's allocator, with the size of every failed request noted.
// The program's own definitions come first for every library it loads.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept {
    void* p = __libc_malloc(size);
    if (!p) tallaro::note_failure(size);
    return p;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    void* p = __libc_calloc(count, size);
    if (!p) {
        std::size_t bytes = 0;
        tallaro::note_failure(__builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes);
    }
    return p;
}

void* realloc(void* old, std::size_t size) noexcept {
    void* p = __libc_realloc(old, size);
    if (!p) tallaro::note_failure(size);
    return p;
}
}
#endif
