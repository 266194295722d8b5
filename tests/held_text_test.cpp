// The text a host keeps beside a control: which writes hand the host only a
// tail to add, and which must replace the control's whole text.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/held_text.h"

namespace tallaro {
namespace {

struct WriteCase {
    const char* name;
    // Two entries set up a state that an append left behind: "log" then "log\r" ends in half a
    // line break that arrived as a tail.
    std::vector<std::string> before;  // written first, in this order
    std::string next;
    // An empty tail is not the same as nothing: writing "log" over "log" is an extension by no
    // bytes, so the host keeps what it shows.
    std::optional<std::string> tail;  // nothing: written whole
};

// "\xB5\xDA" is 第; "\xB5" alone is its lead byte.
const WriteCase k_writes[] = {
    {"FirstWriteIsWhole", {}, "a", std::nullopt},
    {"AnEntryAddsItsLine",
     {"log"},
     "log\r\n\xB5\xDA"
     "1",
     "\r\n\xB5\xDA"
     "1"},
    {"SecondEntryAfterAnAppend", {"log", "log\r\n1"}, "log\r\n1\r\n2", "\r\n2"},
    {"SameTextAddsNothing", {"log"}, "log", ""},
    {"ExtendsAnEmptyText", {""}, "log", "log"},
    {"ShorterTextIsWhole", {"log\r\n1"}, "log", std::nullopt},
    {"OtherStartIsWhole", {"log"}, "Log\r\n1", std::nullopt},
    {"AfterHalfACharacterIsWhole", {"log\xB5"}, "log\xB5\xDA", std::nullopt},
    {"AfterHalfALineBreakIsWhole", {"log\r"}, "log\r\n1", std::nullopt},
    {"AfterAnAppendedHalfLineBreakIsWhole", {"log", "log\r"}, "log\r\n1", std::nullopt},
    {"CleanAgainAfterAWholeWrite", {"log\r", "log"}, "log\r\n1", "\r\n1"},
    {"HighBytesAfterWholeCharactersExtend", {"\xB5\xDA"}, "\xB5\xDA\xB5\xDA", "\xB5\xDA"},
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name.
void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }

class HeldTextWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HeldTextWrites, HandsBackTheTailOnlyWhenItExtendsCleanly) {
    const WriteCase& row = GetParam();
    // Each row starts with a fresh object, so an empty list means nothing was ever written. That
    // differs from having written "": there "log" comes back as a tail, here "a" is a whole write.
    HeldText held;
    for (const std::string& text : row.before) held.write(text);
    const std::optional<std::string_view> tail = held.write(row.next);
    EXPECT_EQ(tail ? std::optional<std::string>(std::string(*tail)) : std::nullopt, row.tail);
    // Whichever way the write went, the held text must end up as the full new text, not just the
    // tail.
    EXPECT_EQ(held.gbk(), row.next);
}

INSTANTIATE_TEST_SUITE_P(HeldText, HeldTextWrites, ::testing::ValuesIn(k_writes), [](const auto& row) {
    return std::string(row.param.name);
});

TEST(HeldText, KeepsTheTextOfEveryControlButABoxTheUserTypesInto) {
    ui::Control row;
    row.kind = ui::Kind::edit_box;
    for (const auto& [input, held] : {std::pair{ui::Input::normal, false}, std::pair{ui::Input::number, false},
                                      std::pair{ui::Input::read_only, true}}) {
        row.input = input;
        EXPECT_EQ(holds_text(row), held);
    }
    for (const ui::Kind kind : {ui::Kind::button, ui::Kind::label, ui::Kind::group_box}) {
        row.kind = kind;
        // The loop above left the input at read_only, which holds text even for an edit box. Back
        // at normal, where an edit box holds none, a true result can only come from the kind.
        row.input = ui::Input::normal;
        EXPECT_TRUE(holds_text(row));
    }
}

}  // namespace
}  // namespace tallaro
