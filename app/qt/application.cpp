#include "app/qt/application.h"

#include <new>

#include "app/qt/input_gate.h"
#include "app/qt/memory_exhaustion.h"

namespace tallaro {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { prepare_for_memory_exhaustion(this); }

bool Application::notify(QObject* receiver, QEvent* event) {
    // Once memory has run out the windows take no event of any kind, not even
    // a paint or a timer: their widgets may be halfway through the work that
    // failed. Only the error box runs.
    if (memory_exhaustion_under_way() && InputGate::frame_window_of(receiver)) return false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        memory_exhausted();
    }
}

void Application::customEvent(QEvent* event) {
    if (is_exhaustion_event(event->type())) memory_exhaustion_requested();
    QApplication::customEvent(event);
}

}  // namespace tallaro
