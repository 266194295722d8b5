// The ends of the program, each in a child process: the fatal error box
// (its title, its text, OK) and the status -1 after it, for a fatal error and
// for memory that runs out; the exit button and a close request ending
// tallaro.exe with status 0; --version and --help (in Windows words)
// answered on standard output.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "app/gbk.h"
#include "app/win32/form_window.h"
#include "app/win32/wide_text.h"
#include "tests/win32/child_process.h"
#include "ui/form.h"

namespace tallaro {
namespace {

using namespace std::chrono_literals;

// The longest text among the box's static controls: its message.
std::wstring box_message(HWND box) {
    std::wstring best;
    EnumChildWindows(
        box,
        [](HWND w, LPARAM lp) -> BOOL {
            wchar_t cls[32];
            GetClassNameW(w, cls, 32);
            if (lstrcmpiW(cls, L"Static") != 0) return TRUE;
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
            auto* b = reinterpret_cast<std::wstring*>(lp);
            if (text.size() > b->size()) *b = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&best));
    return best;
}

struct FatalCase {
    const char* name;
    const wchar_t* mode;
    const char* message;        // UTF-8
    bool nothing_left = false;  // no form window, not even a half-built one, stays behind
};

class FatalErrorBox : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalErrorBox, ShowsItsMessageThenEndsWithMinusOne) {
    const FatalCase& c = GetParam();
    Child child(child_program(), c.mode);
    ASSERT_TRUE(child.started());
    HWND box = child.find_window(L"错误");
    ASSERT_NE(box, nullptr) << "no error box";
    const std::string expected = std::string("运行时出错!\r\n\r\n错误信息：") + c.message + "\r\n";
    // The box may trim the trailing line break from what it shows.
    std::wstring shown = box_message(box);
    std::wstring wanted = wide_from_gbk(gbk_from_utf8(expected));
    while (!wanted.empty() && (wanted.back() == L'\n' || wanted.back() == L'\r')) wanted.pop_back();
    while (!shown.empty() && (shown.back() == L'\n' || shown.back() == L'\r')) shown.pop_back();
    EXPECT_EQ(shown, wanted);
    if (c.nothing_left) {
        EXPECT_EQ(child.window_of_class(FormWindow::k_class_name), nullptr) << "a window that failed stays made";
    }
    EXPECT_EQ(child.exit_status(300ms), 12345u) << "ended before OK";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(child.exit_status(), 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(
    Win32, FatalErrorBox,
    ::testing::Values(
        FatalCase{"FatalError", L"fatal", "指定窗口尚未载入"},
        FatalCase{"FatalErrorInTheCheckout", L"fatal_in_checkout", "指定窗口或窗口组件不存在或尚未载入"},
        FatalCase{"MainWindowRefused", L"refuse_window", "载入启动窗口失败", true},
        FatalCase{"ControlRefused", L"refuse_control", "载入启动窗口失败", true},
        FatalCase{"MemoryExhausted", L"memory", "分配 4611686018427387903 字节内存失败!"},
        // The number box's copy of the text: a million digits and the end.
        FatalCase{"MemoryExhaustedInAWindowProcedure", L"memory_in_window", "分配 2000002 字节内存失败!"}),
    [](const auto& row) { return std::string(row.param.name); });

// Once memory has run out, the windows take nothing more while the error
// box is up: a key's character queued for the number box before the box
// came stays out of it, though the box's own message loop takes the queue.
TEST(MemoryExhausted, TheWindowsTakeNoMessageWhileTheBoxIsUp) {
    Child child(child_program(), L"memory_then_typed");
    ASSERT_TRUE(child.started());
    HWND box = child.find_window(L"错误");
    ASSERT_NE(box, nullptr) << "no error box";
    HWND main = child.find_window(L"Tallaro Beta2017.2");
    ASSERT_NE(main, nullptr);
    // 编辑框2, by its id: its form position (it is a child of the price group).
    const ui::Form& form = ui::main_form();
    struct Search {
        int id;
        HWND found = nullptr;
    } search{FormWindow::k_first_control_id +
             static_cast<int>(ui::find_control(form, "编辑框2") - form.controls.data())};
    EnumChildWindows(
        main,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (GetDlgCtrlID(w) == s->id) s->found = w;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    HWND number = search.found;
    ASSERT_NE(number, nullptr);
    // Once the box's loop is idle, waiting for the cashier, it has taken
    // everything queued before it.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, child.pid());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForInputIdle(process, 10000), 0u) << "the box's loop never went idle";
    CloseHandle(process);
    wchar_t text[16]{};
    SendMessageTimeoutW(number, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_STREQ(text, L"") << "a key went into the number box after memory had run out";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(child.exit_status(), 0xFFFFFFFFu);
}

struct EndCase {
    const char* name;
    int control_id;  // 0: close the window instead
};

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

// The main window's controls carry their form position as their id: 按钮14
// is the third control of its form.
TEST_P(ProgramEnds, WithStatusZero) {
    Child program(the_program(), L"");
    ASSERT_TRUE(program.started());
    HWND main = program.find_window(L"Tallaro Beta2017.2");
    ASSERT_NE(main, nullptr);
    if (GetParam().control_id) {
        HWND button = GetDlgItem(main, GetParam().control_id);
        ASSERT_NE(button, nullptr);
        PostMessageW(button, BM_CLICK, 0, 0);
    } else {
        PostMessageW(main, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(program.exit_status(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Win32, ProgramEnds,
                         ::testing::Values(EndCase{"ExitButton", 1002}, EndCase{"CloseRequest", 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// What tallaro.exe writes on standard output with one argument, and its
// exit code.
std::pair<std::string, DWORD> answer_to(const wchar_t* argument) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &sa, 0)) return {"(no pipe)", 1};
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    std::string out;
    DWORD status = 1;
    {
        Child program(the_program(), argument, write);
        CloseHandle(write);
        if (program.started()) {
            char buffer[512];
            DWORD n = 0;
            while (ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
            status = program.exit_status();
        }
    }
    CloseHandle(read);
    return {out, status};
}

TEST(CommandLine, VersionOnStandardOutput) {
    const auto [out, status] = answer_to(L"--version");
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "tallaro " TALLARO_VERSION "\n");
}

// The help speaks of Windows: the program's own name, the exit code that
// Windows shows after a fatal error, the read-me beside it; no X11 display
// and no manual page.
TEST(CommandLine, HelpInWindowsWords) {
    const auto [out, status] = answer_to(L"--help");
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "Usage: tallaro.exe [OPTION]\n");
    for (const char* part : {"-1 after a fatal error", "README.txt, beside tallaro.exe"})
        EXPECT_NE(out.find(part), std::string::npos) << part;
    for (const char* part : {"X11", "DISPLAY", "tallaro(1)", "255"})
        EXPECT_EQ(out.find(part), std::string::npos) << part;
}

// Windows users ask for the help with /? (or -?); every line names
// tallaro.exe and suggests /?; an X11 session manager's -session is an
// unknown option here, as any other.
TEST(CommandLine, AsWindowsUsersAsk) {
    const struct {
        const wchar_t* args;
        DWORD status;
        const char* first_line;
    } rows[] = {
        {L"/?", 0, "Usage: tallaro.exe [OPTION]"},
        {L"-?", 0, "Usage: tallaro.exe [OPTION]"},
        {L"-x", 2, "tallaro.exe: unknown option '-x' (try 'tallaro.exe /?')"},
        {L"/x", 2, "tallaro.exe: unexpected argument '/x' (try 'tallaro.exe /?')"},
        {L"-session 10d2a5e0_1", 2, "tallaro.exe: unknown option '-s' (try 'tallaro.exe /?')"},
        {L"-- /?", 2, "tallaro.exe: unexpected argument '/?' (try 'tallaro.exe /?')"},
    };
    for (const auto& r : rows) {
        const auto [out, status] = answer_to(r.args);
        EXPECT_EQ(status, r.status) << r.first_line;
        EXPECT_EQ(out.substr(0, out.find('\n')), r.first_line);
    }
    EXPECT_NE(answer_to(L"/?").first.find("  /?, -h, --help"), std::string::npos) << "the help names /?";
}

}  // namespace
}  // namespace tallaro
