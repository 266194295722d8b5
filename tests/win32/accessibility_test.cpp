// What a screen reader on Windows reads of tallaro.exe, read as one does:
// from another process, through Active Accessibility (oleacc's
// AccessibleObjectFromWindow on each control: name, description, role,
// state, value), and listening with an out-of-context WinEvent hook for the
// announcements of the live texts. A whole bill: the fresh main window, the
// bill's entries, the checkout opening (the amount due announced), the
// payment settled (the amount received and the change announced, once),
// the bill ended.
//
// Wine's oleacc has no proxy for buttons, labels and group boxes: it reads
// them as plain client areas. For those the role is checked as Windows' own
// proxy would read it, from the control's class and style, and the test says
// so.
//
// Nor can Wine show UI Automation, through which Narrator reads: Wine 8's
// uiautomationcore has no UiaRaiseNotificationEvent (the program looks it up
// at run time and goes on without it), and Debian's mingw headers declare no
// IUIAutomation client to read with. What Windows does instead, as
// Microsoft documents it: UI Automation's proxy for a Win32 control takes its
// HelpText from accHelp and its Name from accName, both read here through
// oleacc; Narrator speaks a notification event from Windows 10 1709 on, and
// the live region changes checked here on every other version.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/win32/form_window.h"
#include "app/win32/wide_text.h"
#include "tests/win32/child_process.h"
#include "ui/form.h"

namespace tallaro {
namespace {

using namespace std::chrono_literals;

// What an announcement reaches the hook as.
constexpr DWORD k_live_region_changed = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

struct Heard {
    DWORD event;
    HWND control;
};
std::vector<Heard> g_heard;
std::vector<HWND> g_state_changes;  // controls whose state changed, in order

void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND w, LONG object, LONG child, DWORD, DWORD) {
    // The hook's range takes in every object event: only the two that
    // announce count, and state changes apart.
    if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
    if (event == EVENT_OBJECT_STATECHANGE) g_state_changes.push_back(w);
    if (event == EVENT_SYSTEM_ALERT || event == k_live_region_changed) g_heard.push_back({event, w});
}

// Runs the test's own messages (the hook's calls come that way) until the
// condition holds or the deadline passes.
template <class Condition>
bool pump_until(Condition done, std::chrono::milliseconds patience = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return true;
}

// Lets the program's queued work and the hook's deliveries through for a
// moment: what must not arrive would have arrived by then.
void settle() {
    const auto until = std::chrono::steady_clock::now() + 700ms;
    pump_until([&] { return std::chrono::steady_clock::now() >= until; });
}

std::string utf8(const wchar_t* w, std::size_t n) {
    std::string out;
    const int size = WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(n), out.data(), size, nullptr, nullptr);
    return out;
}
std::string take(BSTR b) {
    std::string s = b ? utf8(b, SysStringLen(b)) : std::string();
    SysFreeString(b);
    return s;
}

// What a screen reader reads of one control.
struct Read {
    bool reached = false;
    std::string name, description, help, value;
    std::string dispatched_name;  // accName through IDispatch::Invoke
    long role = 0, state = 0;
    HRESULT children = E_FAIL;  // QueryInterface for IEnumVARIANT
};

// The control's accessible object as a screen reader gets it, or nullptr.
IAccessible* object_of(HWND control) {
    IAccessible* acc = nullptr;
    if (!control ||
        FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc))))
        return nullptr;
    return acc;
}

// The object itself, not one of its children.
VARIANT self_id() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

Read read(HWND control) {
    Read r;
    IAccessible* acc = object_of(control);
    if (!acc) return r;
    r.reached = true;
    const VARIANT self = self_id();
    BSTR b = nullptr;
    if (acc->get_accName(self, &b) == S_OK) r.name = take(b);
    b = nullptr;
    if (acc->get_accDescription(self, &b) == S_OK) r.description = take(b);
    b = nullptr;
    if (acc->get_accHelp(self, &b) == S_OK) r.help = take(b);
    b = nullptr;
    if (acc->get_accValue(self, &b) == S_OK) r.value = take(b);
    // A dispatch client's read of the name (DISPID_ACC_NAME, a property
    // taking the child id).
    VARIANT arg = self, name;
    VariantInit(&name);
    DISPPARAMS params{&arg, nullptr, 1, 0};
    if (SUCCEEDED(acc->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, &name,
                              nullptr, nullptr)) &&
        name.vt == VT_BSTR)
        r.dispatched_name = take(name.bstrVal);
    else
        VariantClear(&name);
    IUnknown* children = nullptr;
    r.children = acc->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children));
    if (children) children->Release();
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accRole(self, &v)) && v.vt == VT_I4) r.role = v.lVal;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accState(self, &v)) && v.vt == VT_I4) r.state = v.lVal;
    acc->Release();
    return r;
}

// A screen reader's press on a control: its default action.
HRESULT press(HWND control) {
    IAccessible* acc = object_of(control);
    if (!acc) return E_FAIL;
    const HRESULT hr = acc->accDoDefaultAction(self_id());
    acc->Release();
    return hr;
}

bool is_group_box(HWND w) {
    wchar_t cls[16]{};
    return GetClassNameW(w, cls, 16) && lstrcmpiW(cls, L"Button") == 0 &&
           (GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool holds(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// The name of the group a screen reader reads a control inside, found as
// NVDA finds it: a shown group box before the control among its sibling
// windows whose rectangle holds it; else the nearest accessible ancestor
// that is a group box's object. "" for none.
std::string group_read(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    for (HWND w = GetWindow(control, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        RECT g{};
        if (is_group_box(w) && IsWindowVisible(w) && GetWindowRect(w, &g) && holds(g, r)) {
            IAccessible* group = object_of(w);
            BSTR b = nullptr;
            const std::string name = group && group->get_accName(self_id(), &b) == S_OK ? take(b) : "?";
            if (group) group->Release();
            return name;
        }
    }
    // Up the accessible parents. Where an object names no parent (Wine's
    // standard objects name none), NVDA goes on to its window's parent
    // window, as here.
    HWND at = control;
    IAccessible* acc = object_of(control);
    for (int up = 0; acc && up < 6; ++up) {
        IDispatch* parent = nullptr;
        const HRESULT hr = acc->get_accParent(&parent);
        acc->Release();
        acc = nullptr;
        if (hr == S_OK && parent) {
            parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&acc));
            parent->Release();
        } else {
            at = GetAncestor(at, GA_PARENT);
            acc = object_of(at);
        }
        HWND w = nullptr;
        if (!acc || FAILED(WindowFromAccessibleObject(acc, &w)) || !w) break;
        at = w;
        if (w != control && is_group_box(w)) {
            BSTR b = nullptr;
            const std::string name = acc->get_accName(self_id(), &b) == S_OK ? take(b) : "?";
            acc->Release();
            return name;
        }
        if (w == GetAncestor(control, GA_ROOT)) break;
    }
    if (acc) acc->Release();
    return "";
}

// What a screen reader offers to do with a control, "" for nothing.
std::string default_action(HWND control) {
    IAccessible* acc = object_of(control);
    if (!acc) return "?";
    BSTR action = nullptr;
    const HRESULT hr = acc->get_accDefaultAction(self_id(), &action);
    acc->Release();
    const std::string out = take(action);
    return hr == S_OK ? out : "";
}

// The role Windows' own proxy gives a control of the program: from its
// class and style. Wine's oleacc reads only edit boxes by their class.
long windows_role(HWND control) {
    wchar_t cls[32];
    GetClassNameW(control, cls, 32);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (lstrcmpiW(cls, L"Edit") == 0) return ROLE_SYSTEM_TEXT;
    if (lstrcmpiW(cls, L"Static") == 0) return ROLE_SYSTEM_STATICTEXT;
    if (lstrcmpiW(cls, L"Button") == 0) {
        if ((style & BS_TYPEMASK) == BS_GROUPBOX) return ROLE_SYSTEM_GROUPING;
        if ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    return 0;
}

// A control of a form window by its form name: its id is its form position.
HWND control(HWND window, const ui::Form& form, std::string_view name) {
    const ui::Control* row = ui::find_control(form, name);
    if (!row) return nullptr;
    struct Search {
        int id;
        HWND found;
    } search{FormWindow::k_first_control_id + static_cast<int>(row - form.controls.data()), nullptr};
    EnumChildWindows(
        window,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (GetDlgCtrlID(w) != s->id) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Expected {
    const char* control;
    const char* name;
    const char* description;  // "" for none
};

const Expected k_main[] = {
    {"编辑框1", "销售记录", "列出本单的每件商品及其金额"},
    {"编辑框2", "自定义价格", "输入一件商品的价格，再按确认录入"},
    {"编辑框3", "目前金额总计", "本单已录入商品的金额合计"},
    {"标签3", "目前金额总计", ""},
    {"标签1", "自定义价格", ""},
    {"按钮1", "开始收银", "开始新的账单，在销售记录中记下当前时间"},
    {"按钮2", "开始结账", "打开结账窗口，收款找零"},
    {"按钮3", "0.1元", "按此价格录入一件商品"},
    {"按钮12", "500元", "按此价格录入一件商品"},
    {"按钮13", "确认", "把自定义价格作为一件商品录入"},
    {"按钮14", "使用结束 退出程序", "结束收银，关闭全部窗口并退出程序"},
    {"分组框1", "输入商品价格（开始收银后可以开始）", ""},
};

const Expected k_checkout[] = {
    {"编辑框1", "实收金额", "输入顾客付的金额"},     {"标签4", "请输入实收金额", ""},
    {"按钮1", "确认", "按实收金额计算找零"},         {"按钮2", "结束该账单", "结束本单，为下一位顾客打开新的主窗口"},
    {"标签3", "请等待付款......", "顾客实付的金额"}, {"标签5", "请等待付款......", "应找给顾客的零钱"},
};

// The Windows the program runs on, and the event its live labels raise
// there: a live region change on every version, Windows 7 included, where
// NVDA listens for it (an alert on static text is spoken by no screen
// reader).
struct Version {
    const char* name;
    const wchar_t* wine_name;  // as Wine's settings name it
    DWORD announcement;
};

void PrintTo(const Version& row, std::ostream* out) { *out << row.name; }

// tallaro.exe as Wine runs it for that Windows: Wine reports the version its
// settings give a program's file name, so a copy under a name of its own
// runs as that version.
std::wstring program_as(const Version& version) {
    const std::wstring name = std::wstring(L"tallaro-") + version.wine_name + L".exe";
    const std::wstring path = beside_test(name.c_str());
    if (!CopyFileW(the_program().c_str(), path.c_str(), FALSE)) return the_program();
    HKEY key = nullptr;
    const std::wstring settings = L"Software\\Wine\\AppDefaults\\" + name;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, settings.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const std::wstring value = version.wine_name;
        RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    return path;
}

class ScreenReader : public ::testing::TestWithParam<Version> {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        program_.emplace(program_as(GetParam()), L"");
        ASSERT_TRUE(program_->started());
        main_ = program_->find_window(wide_from_utf8(ui::main_form().title));
        ASSERT_NE(main_, nullptr);
        hook_ = SetWinEventHook(EVENT_SYSTEM_ALERT, k_live_region_changed, nullptr, hear, program_->pid(), 0,
                                WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
        g_heard.clear();
        g_state_changes.clear();
    }
    void TearDown() override {
        if (hook_) UnhookWinEvent(hook_);
        CoUninitialize();
    }

    // Every row's name and description, and the role as Windows reads it.
    static void expect_rows(HWND window, const ui::Form& form, const Expected* rows, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(rows[i].control);
            HWND w = control(window, form, rows[i].control);
            ASSERT_NE(w, nullptr);
            const Read r = read(w);
            ASSERT_TRUE(r.reached);
            EXPECT_EQ(r.name, rows[i].name);
            EXPECT_EQ(r.description, rows[i].description);
            // UI Automation's help text comes from accHelp.
            EXPECT_EQ(r.help, rows[i].description);
            EXPECT_EQ(r.dispatched_name, rows[i].name);
            // The system's own object for the control offers its children
            // as an enumeration or not: the program's does the same.
            IAccessible* standard = nullptr;
            ASSERT_TRUE(SUCCEEDED(
                CreateStdAccessibleObject(w, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))));
            IUnknown* children = nullptr;
            const HRESULT system = standard->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children));
            if (children) children->Release();
            standard->Release();
            EXPECT_EQ(SUCCEEDED(r.children), SUCCEEDED(system));
            if (r.role == ROLE_SYSTEM_CLIENT) {
                // Wine has no proxy for this class: what Windows' proxy
                // reads from the class and style.
                EXPECT_NE(windows_role(w), 0);
            } else {
                EXPECT_EQ(r.role, windows_role(w));
            }
        }
    }

    // The controls that do not read unavailable exactly when they take no
    // input: disabled, or in a window that a modal window blocks.
    static std::string wrong_availability(HWND window, const ui::Form& form, bool blocked) {
        std::string out;
        for (const ui::Control& row : form.controls) {
            HWND w = control(window, form, row.name);
            const bool unavailable = (read(w).state & STATE_SYSTEM_UNAVAILABLE) != 0;
            if (unavailable != (blocked || !IsWindowEnabled(w)))
                out += std::string(row.name) + (unavailable ? " unavailable; " : " available; ");
        }
        return out;
    }

    void click(HWND window, const ui::Form& form, std::string_view name) {
        HWND w = control(window, form, name);
        ASSERT_NE(w, nullptr) << name;
        PostMessageW(w, BM_CLICK, 0, 0);
    }
    void type(HWND window, const ui::Form& form, std::string_view name, const wchar_t* text) {
        HWND w = control(window, form, name);
        ASSERT_NE(w, nullptr) << name;
        for (const wchar_t* p = text; *p; ++p) PostMessageW(w, WM_CHAR, *p, 1);
    }
    // The controls of the window whose state change the hook has not heard.
    static std::string state_changes_missing(HWND window, const ui::Form& form) {
        std::string out;
        for (const ui::Control& row : form.controls) {
            HWND w = control(window, form, row.name);
            if (std::find(g_state_changes.begin(), g_state_changes.end(), w) == g_state_changes.end())
                out += std::string(row.name) + "; ";
        }
        return out;
    }
    static std::string name_of(HWND window, const ui::Form& form, std::string_view name) {
        return read(control(window, form, name)).name;
    }

    std::optional<Child> program_;
    HWND main_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
};

TEST_P(ScreenReader, ReadsAWholeBill) {
    const ui::Form& m = ui::main_form();
    const ui::Form& c = ui::checkout_form();
    expect_rows(main_, m, k_main, std::size(k_main));
    {
        SCOPED_TRACE("read-only and editable boxes");
        EXPECT_TRUE(read(control(main_, m, "编辑框1")).state & STATE_SYSTEM_READONLY);
        EXPECT_TRUE(read(control(main_, m, "编辑框3")).state & STATE_SYSTEM_READONLY);
        EXPECT_FALSE(read(control(main_, m, "编辑框2")).state & STATE_SYSTEM_READONLY);
        EXPECT_TRUE(read(control(main_, m, "按钮2")).state & STATE_SYSTEM_UNAVAILABLE) << "disabled button";
    }

    {
        // Every control drawn inside a group box's frame reads as inside
        // that group (the smallest, where two hold it), whether or not it
        // is the group's child window; every other control reads outside.
        SCOPED_TRACE("groups");
        int inside = 0;
        for (const ui::Control& row : m.controls) {
            HWND w = control(main_, m, row.name);
            RECT r{};
            if (!w || is_group_box(w) || !GetWindowRect(w, &r)) continue;
            std::string expected;
            long smallest = 0;
            for (const ui::Control& group : m.controls) {
                HWND g = control(main_, m, group.name);
                RECT gr{};
                if (!g || !is_group_box(g) || !GetWindowRect(g, &gr) || !holds(gr, r)) continue;
                const long area = (gr.right - gr.left) * (gr.bottom - gr.top);
                if (smallest == 0 || area < smallest) {
                    smallest = area;
                    expected = read(g).name;
                }
            }
            inside += !expected.empty();
            EXPECT_EQ(group_read(w), expected) << row.name;
        }
        EXPECT_GT(inside, 10) << "the price buttons";
    }

    // A bill of 0.5 and 2, begun by a screen reader's press: the entries
    // reach the log's and the total's values.
    EXPECT_EQ(press(control(main_, m, "按钮1")), S_OK);
    ASSERT_TRUE(pump_until([&] { return IsWindowEnabled(control(main_, m, "按钮4")); }));
    click(main_, m, "按钮4");
    type(main_, m, "编辑框2", L"2");
    ASSERT_TRUE(pump_until([&] { return IsWindowEnabled(control(main_, m, "按钮13")); }));
    click(main_, m, "按钮13");
    ASSERT_TRUE(pump_until([&] { return read(control(main_, m, "编辑框3")).value == "2.5"; }))
        << read(control(main_, m, "编辑框3")).value;
    EXPECT_NE(read(control(main_, m, "编辑框1")).value.find("第2件商品，金额 2 元"), std::string::npos)
        << read(control(main_, m, "编辑框1")).value;
    EXPECT_EQ(wrong_availability(main_, m, false), "");
    settle();
    // The log's new lines leave as UI Automation notifications, which a
    // WinEvent hook does not see (and Wine's uiautomationcore does not
    // raise): no live region change is raised on the main window.
    EXPECT_TRUE(g_heard.empty()) << "a live region change on the main window";

    // The checkout opens: its controls named, the main window's all
    // unavailable, the amount due announced once.
    // The tool's press has its answer before the checkout's modal wait runs.
    g_state_changes.clear();
    EXPECT_EQ(press(control(main_, m, "按钮2")), S_OK);
    HWND checkout = program_->find_window(wide_from_utf8(c.title));
    ASSERT_NE(checkout, nullptr);
    expect_rows(checkout, c, k_checkout, std::size(k_checkout));
    ASSERT_TRUE(pump_until([&] { return !g_heard.empty(); })) << "the amount due was not announced";
    settle();
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0].event, GetParam().announcement);
    EXPECT_EQ(g_heard[0].control, control(checkout, c, "标签2"));
    EXPECT_EQ(name_of(checkout, c, "标签2"), "应收金额 2.5 元人民币");
    EXPECT_EQ(wrong_availability(main_, m, true), "");
    EXPECT_EQ(wrong_availability(checkout, c, false), "");
    // Tools that keep states hear that every control of the main window
    // changed its state as the checkout blocked it.
    EXPECT_EQ(state_changes_missing(main_, m), "");
    // A tool can no more press a button of the blocked window than a
    // person can, and is told so: the button offers no action.
    EXPECT_EQ(press(control(main_, m, "按钮4")), E_ACCESSDENIED);
    EXPECT_EQ(default_action(control(main_, m, "按钮4")), "");
    settle();
    EXPECT_EQ(read(control(main_, m, "编辑框3")).value, "2.5") << "a press on the blocked window entered an article";
    EXPECT_TRUE(pump_until([&] { return read(control(checkout, c, "编辑框1")).state & STATE_SYSTEM_FOCUSED; }))
        << "the amount received box does not read focused";

    // The payment settled: the amount received, then the change, once each.
    g_heard.clear();
    type(checkout, c, "编辑框1", L"10");
    click(checkout, c, "按钮1");
    ASSERT_TRUE(pump_until([&] { return g_heard.size() >= 2; })) << g_heard.size() << " announcements";
    settle();
    ASSERT_EQ(g_heard.size(), 2u);
    EXPECT_EQ(g_heard[1].event, GetParam().announcement);
    EXPECT_EQ(g_heard[0].control, control(checkout, c, "标签3"));
    EXPECT_EQ(g_heard[1].control, control(checkout, c, "标签5"));
    EXPECT_EQ(name_of(checkout, c, "标签3"), "实收金额 10 元人民币");
    EXPECT_EQ(name_of(checkout, c, "标签5"), "找零金额 7.5 元人民币");

    // The same payment again changes nothing, and nothing is said.
    g_heard.clear();
    click(checkout, c, "按钮1");
    settle();
    EXPECT_TRUE(g_heard.empty()) << g_heard.size() << " announcements";

    // The bill ends: a fresh main window, every control available, silent.
    click(checkout, c, "按钮2");
    ASSERT_TRUE(pump_until([&] { return !IsWindow(checkout); }));
    HWND fresh = program_->find_window(wide_from_utf8(m.title));
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(pump_until([&] { return IsWindowEnabled(fresh); }));
    expect_rows(fresh, m, k_main, std::size(k_main));
    EXPECT_EQ(wrong_availability(fresh, m, false), "");
    EXPECT_TRUE(read(control(fresh, m, "按钮1")).state & STATE_SYSTEM_FOCUSABLE);
    EXPECT_TRUE(pump_until([&] { return read(control(fresh, m, "按钮1")).state & STATE_SYSTEM_FOCUSED; }))
        << "the fresh window's first button does not read focused";
    settle();
    EXPECT_TRUE(g_heard.empty()) << g_heard.size() << " announcements";
}

INSTANTIATE_TEST_SUITE_P(Win32, ScreenReader,
                         ::testing::Values(Version{"Windows7", L"win7", k_live_region_changed},
                                           Version{"Windows10", L"win10", k_live_region_changed}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallaro
