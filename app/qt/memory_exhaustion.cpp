/*
 * Supplies the shared memory reserve with its platform functions and with the way to ask for the
 * program's end, and wraps the C library's allocator so that each failed request reports its size
 * to the reserve's bookkeeping. The request to end is a single event: preparation stores it in an
 * atomic pointer, and the first taker posts it to the receiver.
 */
#include "app/qt/memory_exhaustion.h"

#include <sys/mman.h>
#include <QCoreApplication>
#include <QEvent>
#include <atomic>
#include <cstdlib>

#include "app/qt/gbk_qt.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TALLARO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TALLARO_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace tallaro {

namespace {

const QEvent::Type k_exhaustion_event = static_cast<QEvent::Type>(QEvent::User + 64);

std::atomic<QEvent*> g_event{nullptr};  // made at start-up: posting it asks for no memory
QObject* g_receiver = nullptr;

void* map_memory(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void unmap_memory(void* p, std::size_t bytes) { munmap(p, bytes); }

// On whatever thread the allocation failed.
void ask_to_end() {
    // The exchange empties the pointer, so when several threads fail at once only one of them
    // posts; Qt's queue then owns the event. Later calls do nothing until preparation stores a new
    // one.
    if (QEvent* e = g_event.exchange(nullptr)) QCoreApplication::postEvent(g_receiver, e, Qt::HighEventPriority);
}

}  // namespace

void prepare_for_memory_exhaustion(QObject* receiver) {
    g_receiver = receiver;
    // The receiver is already set when the event becomes visible to other threads. On a repeated
    // call this frees an event that was never posted; a posted one has left the pointer null.
    delete g_event.exchange(new QEvent(k_exhaustion_event));
    prepare_memory_reserve(MemoryHost{map_memory, unmap_memory, ask_to_end, last_boundary_text_bytes});
}

bool is_exhaustion_event(int event_type) { return event_type == k_exhaustion_event; }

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
    if (!p) tallaro::note_failed_allocation(size);
    return p;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    void* p = __libc_calloc(count, size);
    if (!p) {
        std::size_t bytes = 0;
        // A product that doesn't fit is noted as the largest size: with a 64-bit size_t, 2^33
        // items of 2^31 bytes would otherwise wrap round to 0.
        tallaro::note_failed_allocation(__builtin_mul_overflow(count, size, &bytes) ? SIZE_MAX : bytes);
    }
    return p;
}

void* realloc(void* old, std::size_t size) noexcept {
    void* p = __libc_realloc(old, size);
    if (!p) tallaro::note_failed_allocation(size);
    return p;
}
}
#endif
