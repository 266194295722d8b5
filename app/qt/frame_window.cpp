#include "app/qt/frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

#include "app/form_walk.h"
#include "app/qt/outline.h"
#include "app/qt/x11.h"

namespace tallaro {

namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

FrameWindow::FrameWindow(const ui::Form& form) : QWidget(nullptr), form_(form) {
    setObjectName(qs(form.object_name));
    setWindowTitle(qs(form.title));
    // The window manager draws nothing around the window; its frame and
    // caption are painted here, so the client area is the same under every
    // window manager and the outer size is exact.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(form.width, form.height);
    client_ = new FormControls(form,
                               QRect(ui::k_frame_width, ui::k_frame_width + ui::k_caption_height,
                                     form.client_width(), form.client_height()),
                               this);
    connect(client_, &FormControls::clicked, this, [this](const std::string& control) {
        if (!retired_) emit clicked(control);
    });

    // Put back whenever anyone moves the window or the screen changes.
    put_back_.setSingleShot(true);
    connect(&put_back_, &QTimer::timeout, this, &FrameWindow::enforce_geometry);
    for (QScreen* s : QGuiApplication::screens()) watch_screen(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch_screen(s);
        schedule_put_back();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &FrameWindow::schedule_put_back);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &FrameWindow::schedule_put_back);

    enforce_geometry();
    x11::set_own_frame_hints(this);
}

void FrameWindow::watch_screen(QScreen* s) {
    connect(s, &QScreen::geometryChanged, this, &FrameWindow::schedule_put_back);
}

void FrameWindow::focus_control(std::string_view name, FocusMove move) {
    QWidget* w = control(name);
    if (!w) return;
    switch (move) {
    case FocusMove::first:
        w->setFocus(Qt::ActiveWindowFocusReason);
        break;
    case FocusMove::forwards:
        w->setFocus(Qt::TabFocusReason);
        break;
    case FocusMove::backwards:
        w->setFocus(Qt::BacktabFocusReason);
        break;
    }
}

void FrameWindow::set_blocked(bool blocked) {
    if (blocked_ == blocked) return;
    blocked_ = blocked;
    update(0, 0, width(), ui::k_frame_width + ui::k_caption_height);
    // Screen readers learn that every control changed its enabled state.
    client_->announce_enabled_changed();
}

void FrameWindow::retire() {
    retired_ = true;
    hide();
}

QPoint FrameWindow::centred_place() const {
    // Centred on the whole screen, not the part a panel leaves free.
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect area = s ? s->geometry() : QRect(0, 0, form_.width, form_.height);
    const Rect place = centred_on(Rect{area.x(), area.y(), area.width(), area.height()}, form_.width, form_.height);
    return QPoint(place.left, place.top);
}

void FrameWindow::enforce_geometry() {
    if (retired_ || isMinimized()) return;
    const QSize outer(form_.width, form_.height);
    if (size() != outer) resize(outer);
    const QPoint target = centred_place();
    if (pos() != target) {
        ++corrections_;
        move(target);
    } else {
        corrections_ = 0;
    }
}

void FrameWindow::schedule_put_back() {
    if (retired_ || put_back_.isActive()) return;
    put_back_.start(corrections_ < k_prompt_put_backs ? std::chrono::milliseconds(0) : k_put_back_pause);
}

bool FrameWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The window is neither movable nor resizable: put it back once the
        // event is done with.
        schedule_put_back();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void FrameWindow::closeEvent(QCloseEvent* e) {
    // The shell decides what a close request does; the widget never closes
    // itself.
    e->ignore();
    if (!retired_) emit close_requested();
}

void FrameWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // A raised edge of two lines, then one line of the face colour.
    const QRect outer = rect();
    p.fillRect(outer, pal.window());
    outline(p, outer, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
    outline(p, outer.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));

    // The caption bar, one line of the face colour above the client area.
    const QRect bar(ui::k_frame_width, ui::k_frame_width, width() - 2 * ui::k_frame_width, ui::k_caption_height - 1);
    const QColor base = !blocked_ ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Dark);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, base.darker(!blocked_ ? 160 : 125));
    fill.setColorAt(1, base);
    p.fillRect(bar, fill);

    QFont title_font = QApplication::font();
    title_font.setPixelSize(12);
    title_font.setBold(true);
    p.setFont(title_font);
    p.setPen(!blocked_ ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Window));
    const QRect text_rect = bar.adjusted(4, 0, -4, 0);
    p.drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(title_font).elidedText(windowTitle(), Qt::ElideRight, text_rect.width()));
}

void FrameWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shown_once_) {
        shown_once_ = true;
        if (!focusWidget()) emit focus_wanted();
    }
}

bool FrameWindow::focusNextPrevChild(bool next) {
    if (!retired_) emit tab_pressed(!next);
    return true;
}

}  // namespace tallaro
