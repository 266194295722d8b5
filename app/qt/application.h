#pragma once
// The program's application object: Qt's, with every event's delivery
// guarded against running out of memory (see app/qt/memory_exhaustion.h). An
// exception that escaped an event handler would otherwise cross Qt's event
// loop and abort the process.

#include <QApplication>

namespace tallaro {

class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    void customEvent(QEvent* event) override;
};

}  // namespace tallaro
