// Another program on the desktop, for the X11 tests: a band that, at every
// mouse press on it, starts a drag of the text given as its argument (offered
// for copying only), and a plain text box whose text it prints on stdout at
// every change, so that a test can see what an input method commits into an
// ordinary box. The drag's course goes to stdout too, for a test to wait on:
// "drag started", "drag action N" whenever the answer of the window under
// the pointer changes the action (0 refused, 1 copy), and "drag ended N"
// once the button is up (1: dropped, 0: cancelled, as the last answer
// before the release allowed).

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* what, int action) {
    if (action < 0) {
        std::printf("%s\n", what);
    } else {
        std::printf("%s %d\n", what, action);
    }
    std::fflush(stdout);
}

class DragBand final : public QLabel {
public:
    explicit DragBand(QString text) : QLabel(QStringLiteral("drag me")), text_(std::move(text)) {
        setFixedHeight(40);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(text_);
        drag->setMimeData(mime);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) { say("drag action", action); });
        say("drag started", -1);
        say("drag ended", drag->exec(Qt::CopyAction, Qt::CopyAction));
    }

private:
    QString text_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("drag source"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DragBand(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("DND")));
    auto* box = new QLineEdit;
    layout->addWidget(box);
    QObject::connect(box, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    window.setGeometry(10, 10, 200, 80);
    window.show();
    return QApplication::exec();
}
