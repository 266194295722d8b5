// The cost of one fixed-price entry as the sales log grows, with the real
// widget on the offscreen platform, beside whole-text replacement and beside
// the floor: copying the log's bytes as often as an entry must (read it,
// join it, keep the written copy).
//
// And the sales log box's line breaking: an entry whose custom price is a
// long unbreakable paste, and an ordinary entry in a log of many lines, in
// the box as it is (break marks on Qt's word-or-anywhere mode) beside a plain
// box that breaks anywhere and a plain box in Qt's word-or-anywhere mode
// alone.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <cstring>
#include <memory>

#include "app/gbk.h"
#include "app/qt/fonts.h"
#include "app/qt/frame_window.h"
#include "app/qt/gbk_qt.h"
#include "app/qt/qt_shell.h"
#include "app/qt/sales_log.h"
#include "bench/qt_bench.h"
#include "core/bill_entry.h"
#include "core/text.h"
#include "ui/form.h"

using namespace tallaro;

namespace {

// A sales log of `lines` article lines, as GBK.
std::string make_log(int lines) {
    std::string log = gbk_from_utf8("当前时间：2024年3月5日8时7分9秒\r\n初始化完成，开始收银：");
    const std::string line = gbk_from_utf8("\r\n第1件商品，金额 10.0 元");
    for (int i = 0; i < lines; ++i) log += line;
    return log;
}

struct Bill {
    explicit Bill(int lines) {
        shell = std::make_unique<QtShell>();
        shell->load_window(Window::main, false, std::nullopt);
        shell->write_text(Window::main, "编辑框1", make_log(lines));
        QCoreApplication::processEvents();
    }
    ~Bill() {
        shell.reset();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QtShell> shell;
};

// Every so many entries the log goes back to its starting length, outside
// the timing, so that each size measures what it says.
constexpr int k_reset_every = 64;

void entry_with_widget(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Bill bill(lines);
    int entries = 0;
    for (auto _ : state) {
        enter_fixed_price(k_fixed_prices[5]);
        QCoreApplication::processEvents();  // let the widget lay out and paint
        if (++entries % k_reset_every == 0) {
            state.PauseTiming();
            bill.shell->write_text(Window::main, "编辑框1", make_log(lines));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.SetLabel("append to the document");
}

void entry_replacing_whole_text(benchmark::State& state) {
    Bill bill(static_cast<int>(state.range(0)));
    auto* edit = static_cast<QPlainTextEdit*>(bill.shell->window(Window::main)->control("编辑框1"));
    const std::string line = gbk_from_utf8("\r\n第1件商品，金额 10.0 元");
    const std::string start = make_log(static_cast<int>(state.range(0)));
    std::string log = start;
    int entries = 0;
    for (auto _ : state) {
        log = join_texts({log, line});
        edit->setPlainText(qstring_from_gbk(log));
        QCoreApplication::processEvents();
        if (++entries % k_reset_every == 0) log = start;
    }
    state.SetLabel("setPlainText of the whole log");
}

void floor_copies(benchmark::State& state) {
    const std::string line = gbk_from_utf8("\r\n第1件商品，金额 10.0 元");
    const std::string start = make_log(static_cast<int>(state.range(0)));
    std::string held = start;
    for (auto _ : state) {
        const std::string read = copy_text(held);             // read text
        const std::string joined = join_texts({read, line});  // the join
        held.assign(joined);                                  // write text keeps a copy
        benchmark::DoNotOptimize(held.data());
        held.resize(start.size());
    }
    state.SetLabel("read, join, keep: bytes only");
}

// How a box breaks its lines.
enum Rule { break_anywhere, word_or_anywhere_alone, sales_log_marks };
constexpr const char* k_rule_names[] = {"plain box, WrapAnywhere", "plain box, WrapAtWordBoundaryOrAnywhere",
                                        "SalesLog: marks + WrapAtWordBoundaryOrAnywhere"};

// A box set up as the main window's sales log, alone in a window, written
// as the log is: what extends the text shown is appended.
class LogBox {
public:
    explicit LogBox(Rule rule) : rule_(rule) {
        FrameWindow main(ui::form_of(Window::main));
        const QWidget* real = main.control("编辑框1");
        box_ = rule == sales_log_marks ? new SalesLog(&window_) : new QPlainTextEdit(&window_);
        if (rule != sales_log_marks) {
            box_->setUndoRedoEnabled(false);
            box_->setWordWrapMode(
                rule == break_anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
            box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box_->setFrameStyle(QFrame::Box | QFrame::Plain);
        box_->setReadOnly(true);
        box_->setFont(real->font());
        box_->setGeometry(0, 0, real->width(), real->height());
        window_.resize(real->size());
        window_.show();
        QCoreApplication::processEvents();
    }

    void write(std::string_view gbk) {
        if (auto* log = qobject_cast<SalesLog*>(box_)) {
            log->write(held_, gbk);
        } else if (const auto tail = held_.write(gbk)) {
            QTextCursor end(box_->document());
            end.movePosition(QTextCursor::End);
            end.insertText(qstring_from_gbk(*tail));
        } else {
            box_->setPlainText(qstring_from_gbk(gbk));
        }
        if (rule_ != sales_log_marks) {
            box_->setTextCursor(QTextCursor(box_->document()));
            box_->verticalScrollBar()->setValue(0);
        }
        QCoreApplication::processEvents();  // lay out and paint
    }

private:
    Rule rule_;
    QWidget window_;
    QPlainTextEdit* box_ = nullptr;
    HeldText held_;
};

// An entry whose custom price is range(0) KiB of digits pasted, on a log of
// two lines: the entry's line is on screen.
void entry_with_long_price(benchmark::State& state) {
    const auto rule = static_cast<Rule>(state.range(1));
    LogBox box(rule);
    const std::string start = make_log(0);
    const std::string entry = start + gbk_from_utf8("\r\n第1件商品，金额 ") +
                              std::string(state.range(0) * 1024, '1') + gbk_from_utf8(" 元");
    box.write(start);
    for (auto _ : state) {
        box.write(entry);
        state.PauseTiming();
        box.write(start);
        state.ResumeTiming();
    }
    state.SetLabel(k_rule_names[rule]);
}

// An ordinary entry on a log of range(0) lines.
void ordinary_entry(benchmark::State& state) {
    const auto rule = static_cast<Rule>(state.range(1));
    LogBox box(rule);
    const std::string start = make_log(static_cast<int>(state.range(0)));
    const std::string line = gbk_from_utf8("\r\n第1件商品，金额 10.0 元");
    std::string log = start;
    box.write(log);
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        log += line;
        state.ResumeTiming();
        box.write(log);
        if (++entries % k_reset_every == 0) {
            state.PauseTiming();
            log = start;
            box.write(log);
            state.ResumeTiming();
        }
    }
    state.SetLabel(k_rule_names[rule]);
}

}  // namespace

BENCHMARK(entry_with_widget)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(entry_replacing_whole_text)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(floor_copies)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// Qt's word-or-anywhere mode alone grows with the square of the run: 1024 KiB
// would take minutes, so it is measured at 16, 64 and 256.
BENCHMARK(entry_with_long_price)
    ->ArgsProduct({{64, 256, 1024}, {break_anywhere, sales_log_marks}})
    ->ArgsProduct({{16, 64, 256}, {word_or_anywhere_alone}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ordinary_entry)
    ->ArgsProduct({{100000}, {break_anywhere, word_or_anywhere_alone, sales_log_marks}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::quiet_unsupported();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepare_fonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
