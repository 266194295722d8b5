// Preloaded into the program under ThreadSanitizer: what the C library
// documents about its environment and its locale, made visible to the
// sanitizer, which cannot see inside the uninstrumented C library. Reading
// the environment (getenv) must not overlap a change of it (setenv, unsetenv,
// putenv, clearenv); a function that reads the global locale (localeconv,
// strtod) must not overlap setlocale changing it. Each read or change is
// reported to the sanitizer as an access to one of two bytes below, so an
// overlap shows as a data race with both stacks.

#include <dlfcn.h>
#include <locale.h>
#include <sys/auxv.h>

#include <cstring>

extern "C" {
void __tsan_read1(void* address);
void __tsan_write1(void* address);
extern char** environ;
}

namespace {

char environment_byte;
char locale_byte;

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A thread that has a locale of its own (uselocale) does not read the
// global one.
void reading_the_global_locale() {
    if (uselocale(static_cast<locale_t>(nullptr)) == LC_GLOBAL_LOCALE) __tsan_read1(&locale_byte);
}

char* find(const char* name) {
    __tsan_read1(&environment_byte);
    const std::size_t length = std::strlen(name);
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    }
    return nullptr;
}

}  // namespace

extern "C" {

char* getenv(const char* name) { return find(name); }
char* secure_getenv(const char* name) { return getauxval(AT_SECURE) ? nullptr : find(name); }

int setenv(const char* name, const char* value, int overwrite) {
    __tsan_write1(&environment_byte);
    return next<int (*)(const char*, const char*, int)>("setenv")(name, value, overwrite);
}
int unsetenv(const char* name) {
    __tsan_write1(&environment_byte);
    return next<int (*)(const char*)>("unsetenv")(name);
}
int putenv(char* string) {
    __tsan_write1(&environment_byte);
    return next<int (*)(char*)>("putenv")(string);
}
int clearenv() {
    __tsan_write1(&environment_byte);
    return next<int (*)()>("clearenv")();
}

char* setlocale(int category, const char* locale) {
    if (locale) {
        __tsan_write1(&locale_byte);
    } else {
        __tsan_read1(&locale_byte);  // the global locale's names, whatever the thread's
    }
    return next<char* (*)(int, const char*)>("setlocale")(category, locale);
}
struct lconv* localeconv() {
    reading_the_global_locale();
    return next<struct lconv* (*)()>("localeconv")();
}
double strtod(const char* text, char** end) {
    reading_the_global_locale();
    return next<double (*)(const char*, char**)>("strtod")(text, end);
}

}  // extern "C"
