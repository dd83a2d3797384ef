// SPDX-License-Identifier: MIT
// PreviewPane: the results page's preview (object name tePreview) of the
// selected file: its matching lines with line numbers and the matches
// marked, at most preview_cap lines and then how many more; a file that is
// not text says so; without content terms, the first lines of a text file,
// else its details.
//
// Threads: Show is called on the window thread. The lines are found on the
// pane's own worker thread; a new Show makes the one before it stale (its
// work is cancelled and its answer dropped). The answer is left under the
// pane's mutex and the window thread, woken by a queued call, takes it from
// there. The worker is joined when the pane is destroyed.
#pragma once

#include <QTextEdit>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "search/SearchDefinition.h"

struct FileLines;

class PreviewPane : public QTextEdit {
    Q_OBJECT
public:
    static constexpr std::size_t preview_cap = 200;

    explicit PreviewPane(QWidget* parent = nullptr);
    ~PreviewPane() override;

    // Shows the lines of the file at `path` for the definition's terms.
    void Show(const QByteArray& path, const SearchDefinition& definition);
    void Clear();
    // The number of the last answer shown, for tests that wait for one.
    int shown() const { return shown_; }

signals:
    void previewShown();

private:
    struct Request {
        int number = 0;
        QByteArray path;
        std::shared_ptr<const SearchDefinition> definition;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    struct Answer {
        int number = 0;
        QByteArray path;
        std::shared_ptr<const FileLines> found;
        bool with_terms = false;
    };
    void work(const std::stop_token& stop);
    void TakeAnswer();
    void Present(int number, const QByteArray& path, const FileLines& found, bool with_terms);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    Request pending_;                           // guarded by mutex_
    bool has_pending_ = false;                  // guarded by mutex_
    Answer answer_;                             // guarded by mutex_; found empty when taken
    int requested_ = 0;                         // window thread
    int shown_ = 0;                             // window thread
    std::shared_ptr<std::atomic<bool>> cancel_; // window thread: the current request's
    std::jthread worker_;
};
