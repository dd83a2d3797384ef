// SPDX-License-Identifier: MIT
#include "GUI/PreviewPane.h"

#include <QFontDatabase>
#include <QMetaObject>

#include "GUI/INCLUDE/GLOBAL.h"
#include "core/platform/files.h"
#include "engine/MatchingLines.h"
#include "engine/NodeResult.h"

namespace {

// Lines shown of a text file when the search has no content terms.
constexpr std::size_t first_line_count = 40;

// Terms with any other qualifier do not count: a definition holding only those is previewed by its
// first lines, like one without terms.
bool has_taking_terms(const SearchDefinition& d) {
    const TermList& terms = d.terms();
    for (unsigned i = 0; i < terms.count(); ++i)
        if (terms[i].qualifier() == qualifier_must || terms[i].qualifier() == qualifier_can)
            return true;
    return false;
}

// Takes the bytes from `from` up to but not including `to`. Escaping keeps "<" and "&" in the file
// from becoming markup in the preview.
QString escaped(const std::string& bytes, std::size_t from, std::size_t to) {
    return QString::fromUtf8(bytes.data() + from, static_cast<qsizetype>(to - from))
        .toHtmlEscaped();
}

} // namespace

PreviewPane::PreviewPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName("tePreview");
    setAccessibleName(tr("Matching lines"));
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Started last, since work() uses the mutex and the condition at once. worker_ is also the
    // last member declared, so those exist before it.
    worker_ = std::jthread([this](const std::stop_token& stop) { work(stop); });
}

// The cancel flag cuts short a search under way, the stop request ends the wait, and the join
// keeps the worker from touching members that are being destroyed.
PreviewPane::~PreviewPane() {
    if (cancel_)
        cancel_->store(true);
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
}

void PreviewPane::Clear() {
    if (cancel_)
        cancel_->store(true);
    // An answer already on its way now carries an old number, and Present drops it.
    ++requested_;
    clear();
}

void PreviewPane::Show(const QByteArray& path, const SearchDefinition& definition) {
    if (cancel_)
        cancel_->store(true);
    // Each request gets a flag of its own. Resetting the old one would revive the search just
    // cancelled, which still holds it.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    ++requested_;
    // Only the terms and their options matter here; a definition may hold
    // many masks, so they are not copied.
    auto terms = std::make_shared<SearchDefinition>();
    terms->set_terms(definition.terms());
    terms->set_extensions(definition.extensions());
    setPlainText(tr("Looking for the matching lines ..."));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // There is one slot, not a queue: if requests 5, 6 and 7 arrive while 4 is being worked
        // on, 7 overwrites the others and is the next to run.
        pending_ = Request{requested_, path, std::move(terms), cancel_};
        has_pending_ = true;
    }
    wake_.notify_all();
}

void PreviewPane::work(const std::stop_token& stop) {
    for (;;) {
        Request r;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The wait gives false only when a stop is requested and nothing is pending. A request
            // still pending at the stop is taken, but the destructor has set its flag, so its
            // answer is dropped below and the next wait returns.
            if (!wake_.wait(lock, stop, [this] { return has_pending_; }))
                return;
            // Moved out so that the file is read without the mutex, and Show never waits for a
            // search.
            r = std::move(pending_);
            has_pending_ = false;
        }
        const bool with_terms = has_taking_terms(*r.definition);
        const zstring path(
            std::string_view(r.path.constData(), static_cast<std::size_t>(r.path.size())));
        // Only the search for terms is given the cancel flag; the other read is bounded by
        // first_line_count.
        auto found = std::make_shared<FileLines>(
            with_terms ? matching_lines(path, *r.definition, preview_cap, r.cancel.get())
                       : first_lines(path, first_line_count));
        // A cancelled search may have stopped halfway, so its lines are not handed over.
        if (r.cancel->load())
            continue;
        {
            // The lines cross to the window thread under the mutex, not inside
            // the queued call, so the hand-over is one the sanitizers can see.
            std::lock_guard<std::mutex> lock(mutex_);
            answer_ = Answer{r.number, r.path, std::move(found), with_terms};
        }
        // Widgets may be touched only on the window thread, and the queued call runs there.
        QMetaObject::invokeMethod(this, &PreviewPane::TakeAnswer, Qt::QueuedConnection);
    }
}

// Two answers may be left before the window thread gets here. The first call then takes the newer
// one, and the second finds `found` null and does nothing.
void PreviewPane::TakeAnswer() {
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = std::move(answer_);
        answer_ = Answer{};
    }
    // A later answer may have been taken by an earlier call already.
    if (answer.found)
        Present(answer.number, answer.path, *answer.found, answer.with_terms);
}

void PreviewPane::Present(int number, const QByteArray& path, const FileLines& found,
                          bool with_terms) {
    // The worker's own check is not enough, as a request can go stale after it: if answer 5 is
    // queued and Clear then raises requested_ to 6, 5 is dropped here.
    if (number != requested_)
        return;
    shown_ = number;
    if (found.error != 0) {
        setPlainText(
            tr("The file cannot be read: %1").arg(global::to_display(error_text(found.error))));
    } else if (found.binary && with_terms) {
        setPlainText(tr("Binary file: it holds the terms, but its lines are not shown."));
    } else if (found.binary) {
        FileNode record;
        QString details = tr("Not a text file.");
        // If the record cannot be loaded, the first sentence stands alone.
        if (record.load(zstring(path.constData())))
            details += "\n" + tr("Size: %1 bytes").arg(record.size()) + "\n" +
                       tr("Modified: %1")
                           .arg(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", record.year(),
                                                  record.month(), record.day(), record.hour(),
                                                  record.minute(), record.second()));
        setPlainText(details);
    } else {
        QString html = "<pre>";
        for (const MatchingLine& line : found.lines) {
            html += QStringLiteral("<span style=\"color:#606060\">%1:</span> ").arg(line.number);
            // `at` is the end of the text already written, so the spans must be in order and must
            // not overlap. For "foo bar foo" with spans 0-3 and 8-11, the loop writes a marked
            // "foo", a plain " bar " and a marked "foo", and nothing is left for the tail.
            std::size_t at = 0;
            for (const auto& [begin, end] : line.spans) {
                html += escaped(line.text, at, begin);
                html += "<b style=\"background-color:#ffe36e\">" + escaped(line.text, begin, end) +
                        "</b>";
                at = end;
            }
            html += escaped(line.text, at, line.text.size());
            html += "\n";
        }
        if (found.more > 0)
            html += tr("%1 more").arg(found.more).toHtmlEscaped() + "\n";
        if (found.lines.empty())
            html += tr("No line to show.").toHtmlEscaped();
        html += "</pre>";
        setHtml(html);
    }
    // Sent for errors and binary files too, after shown_ is set, but not for a dropped answer.
    emit previewShown();
}
