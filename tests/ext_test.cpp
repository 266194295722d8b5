// The software extended format against the x87 hardware, operation by
// operation, for every kind of step the register logic takes: random bit
// patterns (zeros, subnormals, infinities and NaN among them), values on and
// next to the rounding boundaries of 64, 53 and 24 bits, and the operands of
// the value texts.
//
// Where long double is the x87 format, every result is compared with the
// hardware's. Everywhere, each test also folds its results (extended bits
// and both roundings) into a digest and compares it with the one recorded on
// x86-64, where they all equal the hardware's: on ARM, with no x87 at hand,
// the same digest means the same bits. The operands are drawn so that every
// target draws the same ones (a portable generator, exact steps, powers of
// ten from a table rather than pow()).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>

#include "core/ext.h"

#if defined(__x86_64__) || defined(__i386__)
#define TALLARO_X87 1
#endif

namespace tallaro {
namespace {

std::uint64_t bits_of(double x) { return std::bit_cast<std::uint64_t>(x); }
std::uint32_t bits_of(float x) { return std::bit_cast<std::uint32_t>(x); }

// FNV-1a over every result a test produces, in order.
class Digest {
public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value_ = (value_ ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001B3;
        }
    }
    void add(const SoftExt& x) {
        const SoftExt::Bits b = x.bits();
        add(b.sign_exponent);
        add(b.significand);
        add(bits_of(static_cast<double>(x)));
        add(bits_of(static_cast<float>(x)));
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325;
};

#ifdef TALLARO_X87
static_assert(std::numeric_limits<long double>::digits == 64);

SoftExt::Bits hardware_bits(long double x) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof x);
    SoftExt::Bits b{};
    std::memcpy(&b.significand, raw, 8);
    std::memcpy(&b.sign_exponent, raw + 8, 2);
    return b;
}

// One comparison: the extended results bit for bit, and both roundings.
#define EXPECT_SAME(soft, hard, what)                                                          \
    do {                                                                                       \
        const SoftExt s_ = (soft);                                                             \
        const long double h_ = (hard);                                                         \
        ASSERT_EQ(s_.bits(), hardware_bits(h_)) << what;                                       \
        ASSERT_EQ(bits_of(static_cast<double>(s_)), bits_of(static_cast<double>(h_))) << what; \
        ASSERT_EQ(bits_of(static_cast<float>(s_)), bits_of(static_cast<float>(h_))) << what;   \
        digest.add(s_);                                                                        \
    } while (0)
// The same for an integer or a truth value.
#define EXPECT_SAME_VALUE(soft, hard, what)         \
    do {                                            \
        const auto s_ = (soft);                     \
        ASSERT_EQ(s_, (hard)) << what;              \
        digest.add(static_cast<std::uint64_t>(s_)); \
    } while (0)
#else
// No x87 here: the hardware side is not computed, only the digest.
#define EXPECT_SAME(soft, hard, what) digest.add(soft)
#define EXPECT_SAME_VALUE(soft, hard, what) digest.add(static_cast<std::uint64_t>(soft))
#endif

// The digests of the results on x86-64, each checked there against the
// hardware.
#define EXPECT_DIGEST(expected) \
    EXPECT_EQ(digest.value(), std::uint64_t{expected}) << std::hex << "digest 0x" << digest.value()

[[maybe_unused]] std::ostream& operator<<(std::ostream& o, const SoftExt::Bits& b) {
    return o << std::hex << b.sign_exponent << ":" << b.significand << std::dec;
}

// 10^n for |n| <= 38, the nearest double, from the compiler's own reading of
// each literal (pow() may round differently from one C library to another).
double power_of_ten(int n) {
    static constexpr double positive[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                          1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                          1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
                                          1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38};
    static constexpr double negative[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                                          1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19,
                                          1e-20, 1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29,
                                          1e-30, 1e-31, 1e-32, 1e-33, 1e-34, 1e-35, 1e-36, 1e-37, 1e-38};
    return n >= 0 ? positive[n] : negative[-n];
}

class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    // Any float or double: half the time any bit pattern at all, otherwise
    // values of a cashier's size, or exact halves and quarters. NaNs are
    // quiet, as every NaN the register logic stores is the result of
    // arithmetic; for a signalling operand the hardware's answer depends on
    // which instruction the compiler picked.
    float any_float() {
        switch (random_() % 4) {
        case 0:
        case 1:
            return quiet(std::bit_cast<float>(static_cast<std::uint32_t>(random_())));
        case 2: {
            // One draw per statement: the order in which a call's arguments
            // are evaluated is the compiler's, and differs between targets.
            const double m = static_cast<double>(random_() % 2000000) - 1000000;
            const int e = static_cast<int>(random_() % 24);
            return static_cast<float>(std::ldexp(m, -e));
        }
        default:
            return static_cast<float>(static_cast<int>(random_() % 200001) - 100000) / 4;
        }
    }
    double any_double() {
        switch (random_() % 4) {
        case 0:
            return quiet(std::bit_cast<double>(random_()));
        case 1: {
            const double m = static_cast<double>(random_() >> 11);
            const int e = static_cast<int>(random_() % 120);
            return std::ldexp(m, -e);
        }
        case 2:
            return static_cast<double>(any_float());
        default:
            return static_cast<double>(static_cast<long long>(random_() % 2000001) - 1000000) / 100;
        }
    }
    // A double that lands a sum with x next to a rounding boundary of the
    // 64-bit significand: an odd multiple of a power of two near x's last
    // bits.
    double near_boundary(double x) {
        const int e = std::isfinite(x) && x != 0 ? std::ilogb(x) : 0;
        const double odd = static_cast<double>((random_() >> 12) | 1);
        const double d = std::ldexp(odd, e - 64 - 52 + static_cast<int>(random_() % 9) - 4);
        return random_() % 2 ? d : -d;
    }
    int any_int(int range) { return static_cast<int>(random_() % (2 * range + 1)) - range; }
    std::uint64_t next() { return random_(); }

private:
    static float quiet(float x) {
        return std::isnan(x) ? std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) | 0x00400000u) : x;
    }
    static double quiet(double x) {
        return std::isnan(x) ? std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) | (std::uint64_t{1} << 51)) : x;
    }

    std::mt19937_64 random_;
};

// Fewer under an emulator; each count has digests of its own.
#ifndef TALLARO_EXT_ROUNDS
#define TALLARO_EXT_ROUNDS 1000000
#endif
constexpr int k_rounds = TALLARO_EXT_ROUNDS;

TEST(SoftExt, SumsOfAFloatAndADouble) {
    Operands o(1);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        const float total = o.any_float();
        const double price = i % 2 ? o.any_double() : o.near_boundary(total);
        EXPECT_SAME(SoftExt(total) + SoftExt(price), static_cast<long double>(total) + price,
                    total << " + " << price);
    }
    EXPECT_DIGEST(0xd4a76855f547c3e1);
}

TEST(SoftExt, DifferencesOfTwoFloats) {
    Operands o(2);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        const float a = o.any_float();
        const float b = i % 3 ? o.any_float() : std::nextafter(a, i % 2 ? 1e30f : -1e30f);
        EXPECT_SAME(SoftExt(a) - SoftExt(b), static_cast<long double>(a) - b, a << " - " << b);
    }
    EXPECT_DIGEST(0x8cb82740af171cd3);
}

TEST(SoftExt, ProductsAndQuotients) {
    Operands o(3);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        const double a = o.any_double();
        const double b = i % 2 ? o.any_double() : power_of_ten(o.any_int(38));
        EXPECT_SAME(SoftExt(a) * SoftExt(b), static_cast<long double>(a) * b, a << " * " << b);
        EXPECT_SAME(SoftExt(a) / SoftExt(b), static_cast<long double>(a) / b, a << " / " << b);
        // Products and quotients of extended values, rounded again.
        const SoftExt sa = SoftExt(a) / SoftExt(3);
        EXPECT_SAME(sa * SoftExt(b), static_cast<long double>(a) / 3 * b, a << "/3 * " << b);
        EXPECT_SAME(sa / SoftExt(b), static_cast<long double>(a) / 3 / b, a << "/3 / " << b);
        EXPECT_SAME(sa + SoftExt(b), static_cast<long double>(a) / 3 + b, a << "/3 + " << b);
    }
    EXPECT_DIGEST(0x16319cfeabc451a);
}

// The steps of float to text: the decimal exponent estimate, the scaling by
// a power of ten, the six-digit product, the comparisons.
TEST(SoftExt, ScalingStepsOfFloatToText) {
    Operands o(4);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        const float x = o.any_float();
        if (!std::isfinite(x)) continue;
        const int e = o.any_int(127);
        const double log2 = 0.3010299956639812;
        EXPECT_SAME_VALUE(static_cast<int>(SoftExt(e) * SoftExt(log2)),
                          static_cast<int>(static_cast<long double>(e) * static_cast<long double>(log2)), e);
        const double p = power_of_ten(o.any_int(38));
        const SoftExt sm = fabs(SoftExt(x)) / SoftExt(p);
#ifdef TALLARO_X87
        const long double hm = std::fabs(static_cast<long double>(x)) / p;
#endif
        EXPECT_SAME(sm, hm, x << " / " << p);
        EXPECT_SAME_VALUE(sm >= SoftExt(10), hm >= 10, x << " / " << p);
        EXPECT_SAME_VALUE(sm >= SoftExt(1), hm >= 1, x << " / " << p);
        for (int scale : {10000, 100000, 1000000}) EXPECT_SAME(sm * SoftExt(scale), hm * scale, x << " * " << scale);
    }
    EXPECT_DIGEST(0x83cbcdfc0164a4a0);
}

// The steps of the date-time texts: seconds to days, days and a time of day
// added or subtracted, half a second added, truncations.
TEST(SoftExt, DateTimeSteps) {
    Operands o(5);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        const int second = o.any_int(86400);
        const long day = o.any_int(3000000);
        const SoftExt st = SoftExt(second) * SoftExt(1.0 / 86400);
#ifdef TALLARO_X87
        const long double ht = static_cast<long double>(second) * (1.0 / 86400);
#endif
        EXPECT_SAME(st, ht, second);
        EXPECT_SAME(SoftExt(day) + st, static_cast<long double>(day) + ht, day << " + " << second);
        EXPECT_SAME(SoftExt(day) - st, static_cast<long double>(day) - ht, day << " - " << second);

        const double d = i % 2 ? o.any_double() : static_cast<double>(SoftExt(day) + st);
        if (!std::isfinite(d) || std::fabs(d) > 3e6) continue;
        const SoftExt ss = d > 0 ? SoftExt(d) + SoftExt(1.0 / 172800) : SoftExt(d) - SoftExt(1.0 / 172800);
#ifdef TALLARO_X87
        const long double hd = d;
        const long double hs = d > 0 ? hd + 1.0 / 172800 : hd - 1.0 / 172800;
#endif
        EXPECT_SAME(ss, hs, d);
        EXPECT_SAME_VALUE(static_cast<long>(ss), static_cast<long>(hs), d);
        const double a = std::fabs(static_cast<double>(ss));
        const double f = a - std::floor(a);
        EXPECT_SAME_VALUE(static_cast<int>(SoftExt(f) * SoftExt(86400)),
                          static_cast<int>(static_cast<long double>(f) * 86400), f);
    }
    EXPECT_DIGEST(0x34ef4fdc79379bf);
}

// Conversions of extended values to double and float near every boundary:
// ties, subnormal results, overflow.
TEST(SoftExt, ConversionsToDoubleAndFloat) {
    Operands o(6);
    Digest digest;
    for (int i = 0; i < k_rounds; ++i) {
        // A random 64-bit significand at an exponent that reaches the
        // subnormal and overflow ranges of both formats.
        const int exponent = o.any_int(1100);
        std::uint64_t sig = o.next() | (std::uint64_t{1} << 63);
        if (i % 4 == 0) sig = (sig & ~std::uint64_t{0x7FF}) | 0x400;  // a tie at 53 bits
        if (i % 4 == 1) sig = (sig & ~((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39);  // at 24
        const double high = std::ldexp(static_cast<double>(sig >> 11), exponent - 52);
        const double low = std::ldexp(static_cast<double>(sig & 0x7FF), exponent - 63);
        const SoftExt s = SoftExt(high) + SoftExt(low);
#ifdef TALLARO_X87
        const long double h = static_cast<long double>(high) + low;  // exact: 64 bits
#endif
        EXPECT_SAME(i % 2 ? s : -s, i % 2 ? h : -h, exponent);
    }
    EXPECT_DIGEST(0xa0998ecf50e2dc25);
}

TEST(SoftExt, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, nan, -nan, 5e-324, -1.5e300};
    Digest digest;
    for (double a : values) {
        for (double b : values) {
            EXPECT_SAME(SoftExt(a) + SoftExt(b), static_cast<long double>(a) + b, a << " + " << b);
            EXPECT_SAME(SoftExt(a) - SoftExt(b), static_cast<long double>(a) - b, a << " - " << b);
            EXPECT_SAME(SoftExt(a) * SoftExt(b), static_cast<long double>(a) * b, a << " * " << b);
            EXPECT_SAME(SoftExt(a) / SoftExt(b), static_cast<long double>(a) / b, a << " / " << b);
            EXPECT_SAME_VALUE(SoftExt(a) >= SoftExt(b), static_cast<long double>(a) >= b, a << " >= " << b);
            EXPECT_SAME_VALUE(SoftExt(a) < SoftExt(b), static_cast<long double>(a) < b, a << " < " << b);
        }
    }
    EXPECT_DIGEST(0x99094dae0a2b25ca);
}

}  // namespace
}  // namespace tallaro
