// On 32-bit targets (armhf, i686 Windows) the C library's time_t is 32 bits
// unless asked otherwise, and would run out in January 2038; this file, which
// alone handles time_t and hands none of it on, asks for 64 bits (glibc:
// _TIME_BITS; mingw-w64 on i686: __MINGW_USE_VC2005_COMPAT, which makes
// time_t and localtime_s the C runtime's 64-bit ones).
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64
#define __MINGW_USE_VC2005_COMPAT 1

#include "core/clock.h"

#include <ctime>

namespace tallaro {

static_assert(sizeof(std::time_t) >= 8, "the system clock must read dates after 2038");

namespace {

class SystemClock final : public Clock {
public:
    LocalTime now() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
#ifdef _WIN32
        localtime_s(&tm, &t);
#else
        localtime_r(&t, &tm);
#endif
        return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

const Clock* g_clock = nullptr;

}  // namespace

const Clock& system_clock() {
    static const SystemClock clock;
    return clock;
}

void install_clock(const Clock* clock) { g_clock = clock; }

const Clock& installed_clock() { return g_clock ? *g_clock : system_clock(); }

}  // namespace tallaro
