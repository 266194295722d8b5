#include "app/qt/form_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTextCursor>
#include <algorithm>
#include <limits>

#include "app/accessibility.h"
#include "app/form_walk.h"
#include "app/gbk.h"
#include "app/input_rules.h"
#include "app/qt/announcer.h"
#include "app/qt/gbk_qt.h"
#include "app/qt/outline.h"
#include "app/qt/sales_log.h"

namespace tallaro {

namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A plain push button: never a default button, and the arrow keys do not
// move the focus to its neighbours. Its own class name (as the edit boxes')
// lets app/qt/accessible_controls.cpp give it its accessibility interface.
class FormButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            e->ignore();
            return;
        default:
            QPushButton::keyPressEvent(e);
        }
    }
};

class FormLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

QFont font_for(const ui::Font& f) {
    QFont font = QApplication::font();
    if (f.is_default_control_font()) return font;
    if (!f.face.empty()) font.setFamily(qs(f.face));
    font.setPixelSize(f.pixel_height);
    font.setWeight(f.weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

QColor rgb(std::uint32_t value) { return QColor::fromRgb(static_cast<QRgb>(value) | 0xFF000000u); }

// A colour of the shared rule (app/accessibility.h) in a palette role of
// every group; a system colour is the palette's own already.
void set_colour(QPalette& p, QPalette::ColorRole role, const Colour& c) {
    if (c.system == SystemColour::none) p.setColor(role, rgb(c.rgb));
}

// An edit box's colours in every state, read-only and disabled included;
// the selection shown in the box's own colours, that is not at all. The
// rule gives every edit box the same, so one palette serves them all.
QPalette unfocused_edit_palette(const ui::Control& row) {
    QPalette p = QApplication::palette();
    const ControlColours colours = control_colours(row, false);
    set_colour(p, QPalette::Base, colours.background);
    set_colour(p, QPalette::Text, colours.text);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, p.color(group, QPalette::Base));
        p.setColor(group, QPalette::HighlightedText, p.color(group, QPalette::Text));
    }
    // Nothing in it is to be resolved against a parent's: a widget then
    // takes the palette as it is, shared, instead of a resolved copy of it.
    p.setResolveMask(0);
    return p;
}

// The edit boxes' colours are their class's palette, set once for the
// application: every window's boxes then share one palette, and the style's
// images drawn with it (the sales log's scroll bar) are cached once for all
// windows rather than once for each main window, which would never be
// reused. A palette set on each box would be a fresh one for each window.
void use_edit_palette(QWidget* w, const ui::Control& row) {
    static QSet<QByteArray> done;
    const QByteArray cls = w->metaObject()->className();
    if (done.contains(cls)) return;
    done.insert(cls);
    QApplication::setPalette(unfocused_edit_palette(row), cls.constData());
}

// An edit box shows its selection only while it has the focus: without it
// the selection is drawn in the box's own colours (its class's palette).
// Qt would keep showing it.
class SelectionWhileFocused final : public QObject {
public:
    explicit SelectionWhileFocused(QObject* box) : QObject(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::FocusIn) {
            QPalette shown = box->palette();
            for (auto group : {QPalette::Active, QPalette::Inactive}) {
                shown.setColor(group, QPalette::Highlight,
                               QApplication::palette().color(group, QPalette::Highlight));
                shown.setColor(group, QPalette::HighlightedText,
                               QApplication::palette().color(group, QPalette::HighlightedText));
            }
            box->setPalette(shown);
        }
        if (e->type() == QEvent::FocusOut) box->setPalette(QPalette());  // the class's again
        return false;
    }
};

// A group box as a classic dialog draws it: an etched frame whose top edge
// runs through the middle of the caption, the caption at the top left on the
// dialog face colour, and the same face colour inside, so that labels in it
// show no edges. Drawn here rather than by the visual style, whose frames sit
// below the caption and shade the inside.
class FormGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.window());
        const QFontMetrics fm(font());
        const int mid = fm.height() / 2;
        const QRect frame(0, mid, width() - 1, height() - mid - 1);
        outline(p, frame.translated(1, 1), pal.color(QPalette::Light), pal.color(QPalette::Light));
        outline(p, frame, pal.color(QPalette::Dark), pal.color(QPalette::Dark));
        const QString text = title();
        if (text.isEmpty()) return;
        const int text_width = fm.horizontalAdvance(text);
        p.fillRect(QRect(6, 0, text_width + 4, fm.height()), pal.window());
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(QRect(8, 0, text_width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
};

// A label without word wrap shows one line: line breaks start none.
QString one_line(const QString& text) {
    return QString::fromStdU16String(
        tallaro::one_line(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size()))));
}

// What a screen reader calls a control that shows `caption`.
QString name_of(const ui::Control& row, const QString& caption) {
    return QString::fromStdU16String(accessible_name(row, caption.toStdU16String()));
}

}  // namespace

FormControls::FormControls(const ui::Form& form, const QRect& place, QWidget* top) : QWidget(top), form_(form) {
    setObjectName(QStringLiteral("ClientArea"));
    setGeometry(place);
    setAutoFillBackground(true);

    for (const ui::Control* c : building_order(form)) {
        QWidget* parent = c->parent.empty() ? this : widgets_.at(std::string(c->parent));
        widgets_.emplace(std::string(c->name), make_control(*c, parent));
    }
    for (const ui::Control& c : form.controls) {
        if (!c.text.empty()) write_text(c.name, gbk_from_utf8(c.text));
    }
    for (const ui::Control* c : stacking_bottom_up(form)) widgets_.at(std::string(c->name))->raise();
    announcer_ = new Announcer(this);
}

QWidget* FormControls::make_control(const ui::Control& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case ui::Kind::button: {
        auto* b = new FormButton(parent);
        b->setAutoDefault(false);
        b->setDefault(false);
        const std::string name(c.name);
        connect(b, &QPushButton::clicked, this, [this, name] { emit clicked(name); });
        w = b;
        break;
    }
    case ui::Kind::edit_box:
        if (c.multi_line) {
            auto* e = new SalesLog(parent);
            e->setObjectName(qs(c.name));
            e->setVerticalScrollBarPolicy(c.vertical_scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            if (c.border == ui::Border::single_line) {
                e->setFrameStyle(QFrame::Box | QFrame::Plain);
                e->setLineWidth(1);
            }
            if (c.crosshair) e->viewport()->setCursor(Qt::CrossCursor);
            if (c.input == ui::Input::read_only) {
                e->setReadOnly(true);
                e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            }
            w = e;
        } else {
            auto* e = new FormLineEdit(parent);
            e->setObjectName(qs(c.name));
            const std::optional<std::size_t> limit = length_limit(c);
            e->setMaxLength(limit ? static_cast<int>(std::min<std::size_t>(*limit, std::numeric_limits<int>::max()))
                                  : std::numeric_limits<int>::max());
            e->setFrame(c.border != ui::Border::none);
            e->setReadOnly(c.input == ui::Input::read_only);
            w = e;
        }
        use_edit_palette(w, c);
        w->installEventFilter(new SelectionWhileFocused(w));
        break;
    case ui::Kind::label: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setMargin(0);
        l->setIndent(0);
        l->setWordWrap(c.word_wrap);
        l->setAlignment(Qt::AlignLeft | (c.word_wrap ? Qt::AlignTop : Qt::AlignVCenter));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        const ControlColours colours = control_colours(c, false);
        set_colour(p, QPalette::Window, colours.background);
        set_colour(p, QPalette::WindowText, colours.text);
        l->setPalette(p);
        w = l;
        break;
    }
    case ui::Kind::group_box:
        w = new FormGroupBox(parent);
        break;
    }
    if (holds_text(c)) held_[std::string(c.name)];
    w->setObjectName(qs(c.name));
    w->setFont(font_for(c.font));
    w->setEnabled(c.enabled);
    if (!c.accessible_name.empty()) w->setAccessibleName(name_of(c, {}));
    if (!c.accessible_description.empty()) w->setAccessibleDescription(qs(c.accessible_description));
    // The form's pixels are Qt's logical pixels: the device pixel ratio
    // scales them, so the walk's scale is the base one.
    const QString sample = QString::fromStdU16String(std::u16string(k_line_sample));
    const int line = QFontMetrics(w->font()).boundingRect(sample).height();
    const Rect r = control_rect(c, 96, line, k_edit_edge);
    w->setGeometry(r.left, r.top, r.width, r.height);
    if (c.tab_stop) {
        w->setFocusPolicy(Qt::StrongFocus);
    } else if (c.kind == ui::Kind::edit_box) {
        w->setFocusPolicy(Qt::ClickFocus);
    } else {
        w->setFocusPolicy(Qt::NoFocus);
    }
    return w;
}

QWidget* FormControls::control(std::string_view name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

bool FormControls::has_control(std::string_view name) const { return widgets_.find(name) != widgets_.end(); }

const std::string* FormControls::held_text(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? nullptr : &it->second.gbk();
}

std::string FormControls::read_text(std::string_view name) const {
    if (const std::string* held = held_text(name)) return *held;
    if (auto* edit = qobject_cast<QLineEdit*>(control(name))) return gbk_from_qstring(edit->text());
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control(name))) return gbk_from_qstring(edit->toPlainText());
    return {};
}

void FormControls::write_text(std::string_view name, std::string_view gbk) {
    write_shown(control(name), held_.find(name), name, gbk);
}

void FormControls::say(std::string_view gbk) {
    if (announcer_) announcer_->say(qstring_from_gbk(gbk));
}

void FormControls::write_shown(QWidget* w, std::map<std::string, HeldText, std::less<>>::iterator held,
                               std::string_view name, std::string_view gbk) {
    if (auto* log = qobject_cast<SalesLog*>(w); log && held != held_.end()) {
        log->write(held->second, gbk);
        return;
    }
    if (held != held_.end()) held->second.write(gbk);
    const QString text = qstring_from_gbk(gbk);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        edit->setPlainText(text);
        return;
    }
    const ui::Control* c = ui::find_control(form_, name);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(c && shows_one_line(*c) ? one_line(text) : text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(text);
    }
    // A caption is the control's accessible name unless the form gives one;
    // setting it tells a screen reader that the caption changed.
    if (w && c && c->accessible_name.empty()) w->setAccessibleName(name_of(*c, text));
}

void FormControls::show_from_start(std::string_view name) {
    QWidget* w = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        box->setTextCursor(QTextCursor(box->document()));
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
}

void FormControls::set_disabled(std::string_view name, bool disabled) {
    QWidget* w = control(name);
    if (!w) return;
    // Qt would hand the focus on at once, along its own chain and before
    // the operation has enabled what it enables.
    if (disabled && focused() == name) w->clearFocus();
    w->setEnabled(!disabled);
}

bool FormControls::enabled(std::string_view name) const {
    const QWidget* w = control(name);
    return w && w->isEnabled() && w->isVisibleTo(window());
}

std::string FormControls::focused() const {
    for (const QWidget* w = window()->focusWidget(); w && w != this; w = w->parentWidget()) {
        for (const auto& [name, widget] : widgets_) {
            if (widget == w) return name;
        }
    }
    return "";
}

void FormControls::announce_enabled_changed() const {
    QAccessible::State changed;
    changed.disabled = true;
    for (const auto& [name, w] : widgets_) {
        QAccessibleStateChangeEvent e(w, changed);
        QAccessible::updateAccessibility(&e);
    }
}

}  // namespace tallaro

#include "form_controls.moc"
