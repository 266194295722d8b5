/*
 * Carries a bill from the main window's total box to the change given. The amount due is held as
 * text in that box and read from there for the labels and again at settlement, so the main window
 * must stay loaded until then. Settling leaves its three amounts in register_state as 32-bit
 * floats, and ending the bill replaces the main window.
 */
#include "core/checkout.h"
#include "core/ext.h"

#include <string>

#include "app/controls.h"
#include "core/register_state.h"
#include "core/text.h"
#include "core/value_texts.h"

namespace tallaro {

namespace {

// The texts of the checkout labels, as GBK bytes.
constexpr std::string_view k_summary_head =  // 您本次消费金额一共是：+ space
    "\xC4\xFA\xB1\xBE\xB4\xCE\xCF\xFB\xB7\xD1\xBD\xF0\xB6\xEE\xD2\xBB\xB9\xB2\xCA\xC7\xA3\xBA ";
constexpr std::string_view k_summary_tail =  // two spaces, 元人民币\r\n请结账！
    "  \xD4\xAA\xC8\xCB\xC3\xF1\xB1\xD2\r\n\xC7\xEB\xBD\xE1\xD5\xCB\xA3\xA1";
constexpr std::string_view k_due_head = "\xD3\xA6\xCA\xD5\xBD\xF0\xB6\xEE ";       // 应收金额
constexpr std::string_view k_received_head = "\xCA\xB5\xCA\xD5\xBD\xF0\xB6\xEE ";  // 实收金额
constexpr std::string_view k_change_head = "\xD5\xD2\xC1\xE3\xBD\xF0\xB6\xEE ";    // 找零金额
constexpr std::string_view k_yuan = " \xD4\xAA\xC8\xCB\xC3\xF1\xB1\xD2";           // space, 元人民币

// The summary and the amount due each get the total box's text between their head and tail.
void show_total_between(ControlAddress label, std::string_view head, std::string_view tail) {
    std::string s;
    {
        // The nested scopes free each text once its successor exists: t before the join, c before
        // the label is written.
        std::string c;
        {
            const std::string t = read_text(main_window::total);
            c = text_to_text(t);
        }
        s = join_texts({head, c, tail});
    }
    write_text(label, s);
}

}  // namespace

// The load is modal: it returns only after the checkout has closed, when end_bill() may already
// have replaced the main window.
void open_checkout() { load_window(Window::checkout, true); }

void show_amount_due() {
    set_visual_style(1);
    show_total_between(checkout_window::summary, k_summary_head, k_summary_tail);
    show_total_between(checkout_window::amount_due, k_due_head, k_yuan);
}

void settle_payment() {
    register_state.amount_due = static_cast<float>(text_to_number(read_text(main_window::total)));
    register_state.amount_received = static_cast<float>(text_to_number(read_text(checkout_window::received)));
    // Subtracted in Ext, then rounded to double and lastly to float: 20 received on 13.5 due gives
    // 6.5.
    const double difference =
        static_cast<double>(Ext(register_state.amount_received) - Ext(register_state.amount_due));
    register_state.change = static_cast<float>(text_to_number(difference));

    std::string s;
    {
        std::string c;
        {
            const std::string r = read_text(checkout_window::received);
            c = text_to_text(r);
        }
        // Shows the text as typed, not the parsed float.
        s = join_texts({k_received_head, c, k_yuan});
    }
    write_text(checkout_window::amount_received, s);
    {
        const std::string ct = float_to_text(register_state.change);
        s = join_texts({k_change_head, ct, k_yuan});
    }
    write_text(checkout_window::change, s);
}

void end_bill() {
    // The old main window must go first so that the load builds a fresh one.
    destroy_window(Window::main);
    load_window(Window::main, false);
    destroy_window(Window::checkout);
}

}  // namespace tallaro
