#include "app/win32/startup.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/command_line.h"
#include "app/fp_env.h"
#include "app/win32/console.h"
#include "app/win32/win32_shell.h"

namespace tallaro {

namespace {

// The command line in a Windows user's words: the program by its file's
// name, help asked with "/?" (or "-?"), the exit code as Windows shows it,
// the read-me that the zip and the installer put beside the program. No
// session manager of Windows passes "-session": it is an unknown option.
constexpr CommandLineWords k_words{
    .program = "tallaro.exe",
    .display = "",
    .end =
        "Exit code: 0 when the program ends normally, 2 for a wrong option,\n"
        "-1 after a fatal error.\n"
        "README.txt, beside tallaro.exe, has more.\n",
    .help_hint = "/?",
    .slash_help = true,
    .session_argument = false,
};

}  // namespace

int run_program(HINSTANCE instance) {
    const std::vector<std::string> args = command_line_arguments();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const CommandLineAnswer answer = read_command_line(static_cast<int>(args.size()), argv.data(), k_words);
    if (answer.stop) {
        write_answer(answer);
        return answer.status;
    }
    set_floating_point_environment();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // Assistive tools in other processes reach the controls through COM
    // (app/win32/accessible_control.h); without it they read what the
    // system reads alone.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int status = 0;
    {
        Win32Shell shell(instance);
        status = shell.run();
    }
    if (com) CoUninitialize();
    return status;
}

}  // namespace tallaro
