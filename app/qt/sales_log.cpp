#include "app/qt/sales_log.h"

#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/qt/gbk_qt.h"

namespace tallaro {

namespace {

// The characters at which the document starts a new paragraph.
bool starts_paragraph(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

QString without_marks(QString text) {
    text.remove(QChar(SalesLog::k_mark));
    return text;
}

}  // namespace

SalesLog::SalesLog(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines break at word boundaries, and anywhere only inside a run too long
    // for one line. On its own this mode lays out every line of such a run by
    // measuring the whole rest of the run first (a pasted megabyte of digits
    // took minutes); the marks make each piece of the run a word of its own.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChange, this, [this] { indexed_ = false; });
}

qreal SalesLog::line_width() const {
    // As the plain text layout has it: the viewport's width inside the
    // document's margins.
    return viewport()->width() - 2 * document()->documentMargin();
}

void SalesLog::index_marks() const {
    if (indexed_) return;
    unmarked_.clear();
    mark_offsets_.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) unmarked_ += u'\n';
        const QString text = block.text();
        qsizetype copied = 0;
        for (qsizetype i = text.indexOf(QChar(k_mark)); i >= 0; i = text.indexOf(QChar(k_mark), i + 1)) {
            unmarked_ += QStringView(text).mid(copied, i - copied);
            mark_offsets_.push_back(static_cast<int>(unmarked_.size()));
            copied = i + 1;
        }
        unmarked_ += QStringView(text).mid(copied);
    }
    indexed_ = true;
}

QString SalesLog::shown_text() const {
    index_marks();
    return unmarked_;
}

qsizetype SalesLog::text_length() const {
    index_marks();
    return unmarked_.size();
}

int SalesLog::text_offset(int position) const {
    index_marks();
    // The marks before `position`: the k-th mark stands at its offset + k.
    int before = 0;
    int low = 0, high = static_cast<int>(mark_offsets_.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (mark_offsets_[static_cast<std::size_t>(mid)] + mid < position) {
            low = before = mid + 1;
        } else {
            high = mid;
        }
    }
    return position - before;
}

int SalesLog::document_position(int offset) const {
    index_marks();
    const auto after = std::upper_bound(mark_offsets_.begin(), mark_offsets_.end(), offset);
    return offset + static_cast<int>(after - mark_offsets_.begin());
}

QString SalesLog::with_marks(const QString& text, qreal width) const {
    if (width <= 0) return text;
    // Only a paragraph longer than this many UTF-16 units is measured. A
    // shorter one is left to Qt's own mode even if the guess at the widest
    // character is wrong: for so short a run that mode is cheap, and right.
    const QFontMetricsF fm(font());
    const qreal widest = std::max({fm.maxWidth(), fm.horizontalAdvance(QChar(0x5434)), fm.height(), 1.0});
    const auto short_paragraph = static_cast<qsizetype>(width / widest);

    const QStringView all(text);
    QString out;
    qsizetype copied = 0;  // text before this place is in `out`
    bool marked = false;
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = start;
        while (end < all.size() && !starts_paragraph(all[end])) ++end;
        if (end - start > short_paragraph) {
            const QString paragraph = all.mid(start, end - start).toString();
            const QString with = paragraph_with_marks(paragraph, width);
            if (with.size() != paragraph.size()) {
                if (!marked) out.reserve(text.size() + (with.size() - paragraph.size()));
                marked = true;
                out += all.mid(copied, start - copied);
                out += with;
                copied = end;
            }
        }
        start = end + 1;
    }
    if (!marked) return text;
    out += all.mid(copied);
    return out;
}

// Qt's own mode lays out a line at word boundaries first; when the line's
// first word is wider than the line it lays the line out again breaking
// anywhere, which fills the line from the start of that word. So a mark goes
// wherever a break-anywhere layout of the word alone starts a line. The word
// boundaries are Qt's own: a layout at word boundaries only, which puts each
// word too wide for a line on a line of its own, wider than the line.
QString SalesLog::paragraph_with_marks(const QString& paragraph, qreal width) const {
    {
        // The layouts below take up to about 40 bytes per UTF-16 unit, and
        // Qt's layout does not survive running out of memory: that is first
        // found out here, where the shell turns it into the fatal error.
        QString room;
        room.reserve(paragraph.size() * 32);
    }
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    QTextLayout words(paragraph, font());
    words.setTextOption(option);
    std::vector<std::pair<int, int>> too_wide;  // start, length with trailing spaces
    words.beginLayout();
    for (QTextLine line = words.createLine(); line.isValid(); line = words.createLine()) {
        line.setLineWidth(width);
        if (line.naturalTextWidth() <= line.width()) continue;
        // A word wider than Qt measures in one go goes on over several such
        // lines: it is one run all the same.
        if (!too_wide.empty() && too_wide.back().first + too_wide.back().second == line.textStart() &&
            !paragraph[line.textStart() - 1].isSpace()) {
            too_wide.back().second += line.textLength();
        } else {
            too_wide.emplace_back(line.textStart(), line.textLength());
        }
    }
    words.endLayout();
    if (too_wide.empty()) return paragraph;

    option.setWrapMode(QTextOption::WrapAnywhere);
    const QStringView all(paragraph);
    QString out;
    out.reserve(paragraph.size() + paragraph.size() / 8);
    int copied = 0;
    for (const auto& [start, length] : too_wide) {
        int word_end = start + length;
        while (word_end > start && all[word_end - 1].isSpace()) --word_end;
        QTextLayout anywhere(paragraph.mid(start, length), font());
        anywhere.setTextOption(option);
        anywhere.beginLayout();
        for (QTextLine line = anywhere.createLine(); line.isValid(); line = anywhere.createLine()) {
            line.setLineWidth(width);
            const int at = start + line.textStart();
            if (at == start || at >= word_end) continue;
            out += all.mid(copied, at - copied);
            out += QChar(k_mark);
            copied = at;
        }
        anywhere.endLayout();
    }
    out += all.mid(copied);
    return out;
}

void SalesLog::set_shown(const QString& text) {
    marked_width_ = line_width();
    setPlainText(with_marks(text, marked_width_));
}

// Places the marks again, for a new width or font.
void SalesLog::remark() {
    const QString shown = shown_text();
    const qreal width = line_width();
    const QString marked = with_marks(shown, width);
    marked_width_ = width;
    QString current;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) current += u'\n';
        current += block.text();
    }
    if (marked == current) return;
    const int scrolled = verticalScrollBar()->value();
    setPlainText(marked);
    verticalScrollBar()->setValue(scrolled);
}

void SalesLog::write(HeldText& held, std::string_view gbk) {
    if (marked_width_ != line_width()) remark();
    if (const std::optional<std::string_view> tail = held.write(gbk)) {
        // The log grows by one line per entry: only the new part is converted
        // and added to the document.
        QString added = qstring_from_gbk(*tail);
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        if (!added.isEmpty() && !starts_paragraph(added.front())) {
            // The new text goes on in the last paragraph, whose runs may now
            // be longer: the paragraph is marked again as a whole.
            end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            added.prepend(without_marks(end.block().text()));
        }
        end.insertText(with_marks(added, marked_width_));
    } else {
        set_shown(qstring_from_gbk(gbk));
    }
}

// A copy (or a drag, or the selection that X11 offers) holds the text as
// written: without the marks.
QMimeData* SalesLog::createMimeDataFromSelection() const {
    const std::unique_ptr<QMimeData> made(QPlainTextEdit::createMimeDataFromSelection());
    auto* copy = new QMimeData;
    copy->setText(without_marks(made->text()));
    if (made->hasHtml()) copy->setHtml(without_marks(made->html()));
    return copy;
}

void SalesLog::resizeEvent(QResizeEvent* e) {
    // Before the document is laid out at the new width.
    if (line_width() != marked_width_) remark();
    QPlainTextEdit::resizeEvent(e);
}

void SalesLog::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        marked_width_ = -1;
        remark();
    }
    QPlainTextEdit::changeEvent(e);
}

}  // namespace tallaro
