// The transcript: every text the register logic makes for a fixed set of
// values and a fixed bill, one line each, the bytes in hex. Each build of the
// program (Linux, Windows under Wine, 32-bit x86, ARM) writes the same file
// or computes differently somewhere; tests/transcript.txt holds the file
// every build must write.
//   transcript            writes the transcript to standard output
//   transcript FILE       compares it with FILE; status 1 and the first line
//                         that differs when they are not the same

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "app/controls.h"
#include "app/fp_env.h"
#include "app/gbk.h"
#include "core/register_state.h"
#include "core/value_texts.h"
#include "tests/fake_window_ops.h"
#include "tests/fixed_clock.h"
#include "tests/hex.h"
#include "ui/form.h"

namespace tallaro::support {
namespace {

template <class T>
std::string bits(T value) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%0*llx", static_cast<int>(2 * sizeof(T)),
                  static_cast<unsigned long long>(std::bit_cast<U>(value)));
    return buf;
}

class Transcript {
public:
    void line(std::string_view name, std::string_view value) { out_ << name << ' ' << value << '\n'; }
    void text(std::string_view name, std::string_view gbk) { line(name, hex(gbk)); }
    // Every control of every loaded window, and the register state.
    void windows(FakeWindowOps& ops, std::string_view step) {
        for (Window w : {Window::main, Window::checkout}) {
            if (!ops.loaded(w)) continue;
            for (const ui::Control& c : ui::form_of(w).controls) {
                line(std::string(step) + ' ' + window_name(w) + '.' + std::string(c.name),
                     hex(ops.read_text(w, c.name)) + (ops.disabled(w, c.name) ? " disabled" : ""));
            }
        }
        const RegisterState& s = register_state;
        line(std::string(step) + " state",
             std::to_string(s.item_number) + ' ' + bits(s.running_total) + ' ' + bits(s.amount_due) + ' ' +
                 bits(s.amount_received) + ' ' + bits(s.change));
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

void value_texts(Transcript& t) {
    const float tenth = 0.1f;
    const float floats[] = {0.0f, -0.0f, tenth, 5.6f, 4.4f, 12345.7f, 1234567.0f, 12345678.0f, 0.0001f, 0.00001f,
                            1.0f / 3.0f, -2.5f, std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            // half-way at the sixth digit, decided by the extended intermediates
                            1.015625f, 1007.125f, 100712.5f, 123455.5f, 123456.5f, -99999.95f};
    for (float f : floats) t.text("float " + bits(f), float_to_text(f));
    // The running total of n tenths, each sum stored as a float.
    float total = 0.0f;
    for (int n = 1; n <= 40; ++n) {
        total = static_cast<float>(static_cast<double>(total) + 0.1);
        t.text("tenths " + std::to_string(n), float_to_text(total));
    }
    for (std::int32_t i : {0, 1, -1, 10, 2147483647, -2147483647 - 1}) {
        t.text("integer " + std::to_string(i), integer_to_text(i));
    }
    const char* typed[] =
        {"",
         "0",
         "3.5",
         "0.1",
         ".5",
         "5.",
         "10.5.5",
         "--5",
         "-0.6",
         "1e3",
         "1E+2",
         "1.#INF",
         "+7",
         " 12",
         "12 ",
         "0x10",
         "1,5",
         "99999999999",
         "1e400",
         "1e-400",
         "0.30000000000000004",
         "123456789.123456789"};
    for (const char* s : typed) {
        t.line("number " + hex(s), bits(text_to_number(gbk_from_utf8(s))));
        t.text("number-text " + hex(s), text_to_text(s));
    }
    for (double d : {0.0, 1.0, 36526.5, 45356.3381828704, 2958465.99998843, -1.25}) {
        t.text("date " + bits(d), date_time_to_text(d));
    }
}

// One bill: start, fixed prices, typed prices, the checkout with two
// settlements, the end of the bill and the start of the next.
void bill(Transcript& t) {
    FakeWindowOps ops;
    FixedClock clock{LocalTime{2026, 12, 13, 9, 5, 7}};
    register_state = {};
    ops.load_window(Window::main, false, std::nullopt);
    t.windows(ops, "loaded");
    ops.click(main_window::start_bill);
    t.windows(ops, "started");

    const ControlAddress buttons[] = {main_window::price_0_1, main_window::price_0_5, main_window::price_1,
                                      main_window::price_2,   main_window::price_5,   main_window::price_10,
                                      main_window::price_20,  main_window::price_50,  main_window::price_100,
                                      main_window::price_500};
    int step = 0;
    for (const ControlAddress& b : buttons) {
        ops.click(b);
        t.windows(ops, "button " + std::to_string(step++));
    }
    for (int i = 0; i < 7; ++i) ops.click(main_window::price_0_1);
    t.windows(ops, "seven tenths");
    for (const char* price : {"3.5", "0.01", "12345.678", "1e3", ".5", "-2.25", "abc", "99999999"}) {
        ops.write_text(main_window::custom_price.window, main_window::custom_price.name, price);
        ops.click(main_window::enter_custom_price);
        t.windows(ops, std::string("typed ") + hex(price));
    }

    ops.modal_wait = [&] {
        t.windows(ops, "checkout");
        for (const char* received : {"100000000", "20.05"}) {
            ops.write_text(checkout_window::received.window, checkout_window::received.name, received);
            ops.click(checkout_window::settle);
            t.windows(ops, std::string("settled ") + hex(received));
        }
        ops.click(checkout_window::end_bill);
    };
    ops.click(main_window::open_checkout);
    t.windows(ops, "ended");
    ops.click(main_window::start_bill);
    ops.click(main_window::price_0_5);
    t.windows(ops, "next bill");
}

// Sums whose rounding depends on every step of it: through a double, and
// rounded to the 64-bit significand first; each on a fresh register.
void exact_sums(Transcript& t) {
    for (const char* price : {"0.00000005960464477625799", "0.00000005960464488641377", "0.2"}) {
        FakeWindowOps ops;
        FixedClock clock{LocalTime{2026, 12, 13, 9, 5, 7}};
        register_state = {};
        ops.load_window(Window::main, false, std::nullopt);
        ops.click(main_window::start_bill);
        ops.click(main_window::price_1);
        ops.write_text(main_window::custom_price.window, main_window::custom_price.name, price);
        ops.click(main_window::enter_custom_price);
        t.windows(ops, std::string("sum ") + price);
    }
}

std::string first_difference(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool more_a = static_cast<bool>(std::getline(a, la));
        const bool more_b = static_cast<bool>(std::getline(b, lb));
        if (!more_a && !more_b) return "";
        if (!more_a || !more_b || la != lb) {
            return "line " + std::to_string(n) + ":\n  got  " + (more_a ? la : "(end)") + "\n  want " +
                   (more_b ? lb : "(end)");
        }
    }
}

}  // namespace
}  // namespace tallaro::support

int main(int argc, char** argv) {
    using namespace tallaro::support;
    tallaro::set_floating_point_environment();
    Transcript t;
    value_texts(t);
    bill(t);
    exact_sums(t);
    const std::string got = t.str();
    if (argc < 2) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);  // no CR before each LF
#endif
        std::fwrite(got.data(), 1, got.size(), stdout);
        return 0;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "transcript: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ostringstream want;
    want << in.rdbuf();
    const std::string diff = first_difference(got, want.str());
    if (diff.empty()) return 0;
    std::fprintf(stderr, "transcript: differs from %s at %s\n", argv[1], diff.c_str());
    return 1;
}
