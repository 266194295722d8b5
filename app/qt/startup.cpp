#include "app/qt/startup.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/fp_env.h"
#include "app/qt/application.h"
#include "app/qt/desktop_identity.h"
#include "app/qt/fonts.h"
#include "app/qt/platform.h"
#include "app/qt/qt_shell.h"

namespace tallaro {

namespace {

// The command line in a Linux user's words: the display the windows need,
// the status the shell sees, the manual page; an X11 session manager may
// restart the program with "-session ID".
constexpr CommandLineWords k_words{
    .program = "tallaro",
    .display = " The windows need an X11 display (DISPLAY).",
    .end =
        "Exit status: 0 when the program ends normally, 1 without a display,\n"
        "2 for a wrong option, 255 after a fatal error.\n"
        "See tallaro(1) for more.\n",
    .help_hint = "--help",
    .slash_help = false,
    .session_argument = true,
};

}  // namespace

int run_program(int argc, char** argv, const std::function<void()>& toolkit_ready) {
    const CommandLineAnswer answer = read_command_line(argc, argv, k_words);
    if (answer.stop) {
        std::fputs(answer.out.c_str(), stdout);
        std::fputs(answer.err.c_str(), stderr);
        return answer.status;
    }
    set_floating_point_environment();
    choose_platform();
    if (!display_reachable()) {
        std::fprintf(stderr, "tallaro: no display to show its windows on (is DISPLAY set?)\n");
        return 1;
    }
    // Fontconfig reads its configuration and font cache (nearly a fifth of
    // start-up) on a second thread while Qt connects to the display; Qt lists
    // no font before the application object exists. Nothing changes the
    // environment while that thread reads it: the launcher's start-up id,
    // which Qt's X11 plugin would take out of the environment while the
    // application object is made, is taken out before the thread exists.
    StartupNotice startup_notice(take_startup_id());
    FontSetup fonts;
    Application app(argc, argv);
    fonts.finish();
    startup_notice.watch();
    if (toolkit_ready) toolkit_ready();
    prepare_desktop_identity();
    QtShell shell;
    return shell.run();
}

}  // namespace tallaro
