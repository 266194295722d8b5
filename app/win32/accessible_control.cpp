#include "app/win32/accessible_control.h"

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include <new>
#include <string>

#include "app/accessibility.h"
#include "app/input_rules.h"
#include "app/win32/wide_text.h"

namespace tallaro {

namespace {

// UI Automation's LiveSetting property, and its polite value.
DEFINE_GUID(k_live_setting, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);
constexpr LONG k_polite = 1;
constexpr UINT_PTR k_subclass_id = 0x7A14;
// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers declare for Windows 8
// and later only. Screen readers listen for it on every version (NVDA does
// on Windows 7 too); an alert on static text, Windows 7's own means, is
// spoken by none of them.
constexpr DWORD k_live_region_changed = 0x8019;

// UI Automation's notification event (Windows 10 1709 and later): Narrator
// and NVDA speak its text as it stands. Looked up at run time, so that the
// program starts where uiautomationcore.dll lacks it.
using HostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text, BSTR activity);
constexpr int k_action_completed = 2;  // NotificationKind_ActionCompleted
constexpr int k_processing_all = 2;    // NotificationProcessing_All: each one, in turn

struct Notifications {
    HostProvider host = nullptr;
    RaiseNotification raise = nullptr;
};

const Notifications& notifications() {
    static const Notifications found = [] {
        Notifications n;
        if (HMODULE uia = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            n.host = reinterpret_cast<HostProvider>(
                reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
            n.raise = reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
        }
        if (!n.host || !n.raise) n = Notifications{};
        return n;
    }();
    return found;
}

// A live text whose accessible name is what it shows (a label) is a polite
// live region: a screen reader reads its name when it changes. The log's
// name is "销售记录", whatever it shows: its new lines go out as UI
// Automation notifications instead.
bool is_live_region(const ui::Control& row) { return row.announce && row.kind == ui::Kind::label; }

// IAccessible's type information, from the Accessibility type library that
// Windows registers with oleacc.dll.
HRESULT accessible_type_info(ITypeInfo** out) {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadRegTypeLib(LIBID_Accessibility, 1, 1, LOCALE_NEUTRAL, &library);
    if (FAILED(hr)) return hr;
    hr = library->GetTypeInfoOfGuid(IID_IAccessible, out);
    library->Release();
    return hr;
}

bool is_self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

BSTR bstr(const std::wstring& text) {
    return text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The system's object for the control, with the form's name and
// description (also as its help, which UI Automation reads as help text),
// and unavailable while its window is blocked. Everything else is the
// system's answer: the standard object's enumeration of its children is
// offered too, and a dispatch client calls this object's methods (the type
// information is the standard IAccessible's). No exception leaves a method.
// On a control drawn inside a group box that is not its parent window: the
// group box's control id, among the control's siblings.
constexpr wchar_t k_group_prop[] = L"tallaro.group";

HWND enclosing_group_window(HWND control) {
    const auto id = reinterpret_cast<INT_PTR>(GetPropW(control, k_group_prop));
    return id ? GetDlgItem(GetParent(control), static_cast<int>(id)) : nullptr;
}

class AccessibleControl final : public IAccessible, public IOleWindow, public IEnumVARIANT {
public:
    AccessibleControl(HWND control, const ui::Control& row, IAccessible* standard)
        : hwnd_(control), row_(row), standard_(standard) {
        if (FAILED(standard_->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children_))))
            children_ = nullptr;
    }
    AccessibleControl(const AccessibleControl&) = delete;
    AccessibleControl& operator=(const AccessibleControl&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == IID_IOleWindow) {
            *out = static_cast<IOleWindow*>(this);
        } else if (iid == IID_IEnumVARIANT && children_) {
            *out = static_cast<IEnumVARIANT*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: which window the object stands for.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IEnumVARIANT: the standard object's enumeration.
    HRESULT STDMETHODCALLTYPE Next(ULONG n, VARIANT* items, ULONG* fetched) override {
        return children_->Next(n, items, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override { return children_->Skip(n); }
    HRESULT STDMETHODCALLTYPE Reset() override { return children_->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override { return children_->Clone(out); }

    // IDispatch: IAccessible's type information, the calls made on this
    // object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (i != 0) return DISP_E_BADINDEX;
        return accessible_type_info(info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = accessible_type_info(&info);
        if (FAILED(hr)) return hr;
        hr = DispGetIDsOfNames(info, names, n, ids);
        info->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* arg) override {
        if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = accessible_type_info(&info);
        if (FAILED(hr)) return hr;
        hr = DispInvoke(static_cast<IAccessible*>(this), info, id, flags, params, result, exception, arg);
        info->Release();
        return hr;
    }

    // IAccessible: the form's name and description, the window's state.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (!is_self(child)) return standard_->get_accName(child, out);
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsWindow(hwnd_)) return E_FAIL;
        try {
            return name(out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT name(BSTR* out) const {
        std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
        caption.resize(
            static_cast<std::size_t>(GetWindowTextW(hwnd_, caption.data(), static_cast<int>(caption.size()))));
        const std::u16string name =
            accessible_name(row_,
                            std::u16string_view(reinterpret_cast<const char16_t*>(caption.data()), caption.size()));
        *out = bstr(std::wstring(name.begin(), name.end()));
        return *out ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (!is_self(child)) return standard_->get_accDescription(child, out);
        return description(out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (!is_self(child)) return standard_->get_accHelp(child, out);
        return description(out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        const HRESULT hr = standard_->get_accState(child, out);
        if (SUCCEEDED(hr) && is_self(child) && out->vt == VT_I4 && !IsWindowEnabled(GetAncestor(hwnd_, GA_ROOT))) {
            // A modal window blocks this one: nothing in it takes input.
            out->lVal |= STATE_SYSTEM_UNAVAILABLE;
            out->lVal &= ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
        }
        return hr;
    }

    // The rest as the system answers.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        // A control drawn inside a group box's frame, though not its child
        // window, has the group for its parent, as the cashier sees it: a
        // screen reader says the group's name once on the way in.
        if (HWND group = enclosing_group_window(hwnd_)) {
            if (!out) return E_INVALIDARG;
            *out = nullptr;
            return AccessibleObjectFromWindow(group, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                              reinterpret_cast<void**>(out));
        }
        return standard_->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return standard_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return standard_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return standard_->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return standard_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return standard_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return standard_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        // A control of a window that takes no input offers nothing to do.
        if (is_self(child) && !takes_action()) {
            if (!out) return E_INVALIDARG;
            *out = nullptr;
            return S_FALSE;
        }
        return standard_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        return standard_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        return standard_->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        return standard_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (is_self(child) && row_.kind == ui::Kind::button) {
            // A press: the tool has its answer at once, and the click comes
            // afterwards from the message loop, the way of a mouse click, to
            // the shell's rule for which clicks run. A modal wait or the end
            // of the program never runs inside the tool's call.
            if (!IsWindow(hwnd_)) return E_FAIL;
            if (!takes_action()) return E_ACCESSDENIED;
            return PostMessageW(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
        }
        if (is_self(child) && !takes_action()) return E_ACCESSDENIED;
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // The control and its window take input: a tool may act on it, as a
    // person may. A modal window blocks its window by disabling it.
    bool takes_action() const {
        return IsWindow(hwnd_) &&
               tool_action_taken(IsWindowEnabled(GetAncestor(hwnd_, GA_ROOT)), IsWindowEnabled(hwnd_));
    }

    ~AccessibleControl() {
        if (children_) children_->Release();
        standard_->Release();
    }

    HRESULT description(BSTR* out) const {
        if (!out) return E_POINTER;
        *out = nullptr;
        try {
            *out = bstr(wide_from_utf8(row_.accessible_description));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return *out ? S_OK : S_FALSE;
    }

    LONG refs_ = 1;
    HWND hwnd_;
    const ui::Control& row_;
    IAccessible* standard_;
    IEnumVARIANT* children_ = nullptr;  // the standard object's, where it has one
};

// Runs `use` on Windows' annotation service (what gives a live label its
// LiveSetting), made for the call and released after it. False where the
// system has none or the call fails.
template <class Use>
bool with_annotations(Use use) {
    IAccPropServices* service = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&service))) ||
        !service)
        return false;
    const HRESULT hr = use(*service);
    service->Release();
    return SUCCEEDED(hr);
}

// Set on a live label whose LiveSetting the system took.
constexpr wchar_t k_live_prop[] = L"tallaro.live";

LRESULT CALLBACK accessible_subclass(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    const auto& row = *reinterpret_cast<const ui::Control*>(data);
    switch (msg) {
    case WM_GETOBJECT:
        if (static_cast<LONG>(lp) == OBJID_CLIENT) {
            IAccessible* standard = nullptr;
            if (SUCCEEDED(CreateStdAccessibleObject(w, OBJID_CLIENT, IID_IAccessible,
                                                    reinterpret_cast<void**>(&standard)))) {
                auto* object = new (std::nothrow) AccessibleControl(w, row, standard);
                if (!object) {
                    standard->Release();
                    break;
                }
                const LRESULT answer = LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
                object->Release();
                if (answer > 0) return answer;
            }
        }
        break;
    case WM_NCDESTROY:
        RemovePropW(w, k_group_prop);
        if (RemovePropW(w, k_live_prop)) {
            with_annotations([w](IAccPropServices& service) {
                MSAAPROPID props[] = {k_live_setting};
                return service.ClearHwndProps(w, OBJID_CLIENT, CHILDID_SELF, props, 1);
            });
        }
        RemoveWindowSubclass(w, accessible_subclass, k_subclass_id);
        break;
    default:
        break;
    }
    return DefSubclassProc(w, msg, wp, lp);
}

}  // namespace

void make_accessible(HWND control, const ui::Control& row, int group_id) {
    SetWindowSubclass(control, accessible_subclass, k_subclass_id, reinterpret_cast<DWORD_PTR>(&row));
    if (group_id) SetPropW(control, k_group_prop, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(group_id)));
    if (is_live_region(row) && with_annotations([control](IAccPropServices& service) {
            VARIANT polite;
            VariantInit(&polite);
            polite.vt = VT_I4;
            polite.lVal = k_polite;
            return service.SetHwndProp(control, OBJID_CLIENT, CHILDID_SELF, k_live_setting, polite);
        }))
        SetPropW(control, k_live_prop, reinterpret_cast<HANDLE>(1));
}

void announce(HWND control, const ui::Control& row, const std::wstring& text) {
    if (is_live_region(row)) {
        NotifyWinEvent(k_live_region_changed, control, OBJID_CLIENT, CHILDID_SELF);
        // Without its LiveSetting, UI Automation tools (Narrator) would not
        // take the change as a live region's: the text goes as a
        // notification as well.
        if (GetPropW(control, k_live_prop)) return;
    }
    const Notifications& uia = notifications();
    if (!uia.raise || text.empty()) return;
    IUnknown* provider = nullptr;
    if (FAILED(uia.host(control, &provider)) || !provider) return;
    BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"tallaro.announcement");
    if (said && activity) uia.raise(provider, k_action_completed, k_processing_all, said, activity);
    SysFreeString(said);
    SysFreeString(activity);
    provider->Release();
}

}  // namespace tallaro
