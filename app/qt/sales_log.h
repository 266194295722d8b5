#pragma once
// The sales log box: a read-only multi-line box that wraps its lines at word
// boundaries at its width and breaks a run too long for one line anywhere,
// in time linear in the text. Qt's own mode for that costs time quadratic in
// the length of such a run, so the box puts invisible break marks into the
// runs that need them, where Qt's mode would break them, and keeps them out
// of everything that leaves the box: copies, drags, and the text, offsets,
// caret and selection that accessibility tools read. A mark is a format
// character, which Qt's word selection passes over: a double click selects a
// whole run. It also holds the writer that appends only what extends the
// text shown.

#include <QPlainTextEdit>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "app/held_text.h"

namespace tallaro {

class SalesLog final : public QPlainTextEdit {
    Q_OBJECT
public:
    // The break mark: ZERO WIDTH SPACE. GBK has no such character, so no
    // text of the register logic brings one in.
    static constexpr char16_t k_mark = u'\u200B';

    explicit SalesLog(QWidget* parent = nullptr);

    // Shows the GBK text `gbk`. `held` is the caller's copy of the bytes last
    // shown, and becomes `gbk`: when `gbk` extends it, only the new part is
    // converted and added to the document. The caret goes to the start and
    // the box shows its first line.
    void write(HeldText& held, std::string_view gbk);

    // What the box shows, line breaks as "\n", without break marks.
    QString shown_text() const;
    qsizetype text_length() const;
    // Between places in the document (break marks included) and offsets into
    // shown_text(). A mark belongs to the line it starts: an offset where a
    // mark stands is the place after it.
    int text_offset(int position) const;
    int document_position(int offset) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The width that lines may take, as the document's layout uses it.
    qreal line_width() const;
    // `text` with break marks where lines `width` wide break a run that is
    // too long for one line.
    QString with_marks(const QString& text, qreal width) const;
    QString paragraph_with_marks(const QString& paragraph, qreal width) const;
    void set_shown(const QString& text);
    void remark();
    // Brings the text without marks and the places of the marks up to date
    // with the document.
    void index_marks() const;

    qreal marked_width_ = -1;  // the line width the marks were placed for

    // Kept until the document changes.
    mutable bool indexed_ = false;
    mutable QString unmarked_;               // the document's text without marks
    mutable std::vector<int> mark_offsets_;  // per mark, the offset of the text after it
};

}  // namespace tallaro
