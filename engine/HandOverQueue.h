// SPDX-License-Identifier: MIT
// HandOverQueue: HandOverQueue<T>, the hand-over queue between the walker thread (the only
// producer) and the run's consumer thread.
//
// Records travel in batches of at most batch_limit + 1 (default_batch_limit
// unless a test asks for smaller batches). The walker appends; once a batch
// holds more than batch_limit records it is full and the walker waits until
// the consumer has read the batch's last record, which empties it. The
// consumer reads behind the walker by index and learns of a drained batch
// from the position drained_position.
//
// The slots of a batch are allocated once and reused, so an append never moves
// a record the consumer may be reading: slot i is written only while i equals
// the published count, and read only after the count has passed it. The count
// is therefore an atomic word and the hot path takes no lock; the mutex guards
// the state changes (full, drained, finished) and the condition-variable waits.
// Every wait also ends on a stop request: it waits on the run's stop_token.
#pragma once

#include "engine/ThreadFlags.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

// A batch turns full when it holds more records than this: more than the
// readers' window, which is all published before the next batch begins.
constexpr unsigned default_batch_limit = 40000;
// A reader waiting for a handful of records looks again after this long, so
// that records that come slowly are not held back.
constexpr std::chrono::milliseconds default_poll_interval{20};

template <class T> class HandOverQueue {
public:
    // take's answer after the last record of a full batch: the next read
    // starts again at index 0. No batch ever reaches this index.
    static constexpr int drained_position = static_cast<int>(default_batch_limit) + 9;
    // A waiting reader wants this many records before it is woken, or waits
    // at most the poll interval for fewer.
    static constexpr unsigned wake_batch = 256;

    enum State : uint8_t { full = 0, filling = 1, finished = 2 };

    // `batch_limit` is kept within 1 .. default_batch_limit.
    explicit HandOverQueue(ThreadFlags* flags = nullptr, unsigned batch_limit = default_batch_limit,
                           std::chrono::milliseconds poll_interval = default_poll_interval)
        : flags_(flags), batch_limit_(std::clamp(batch_limit, 1u, default_batch_limit)),
          poll_interval_(poll_interval), blocks_((batch_limit_ + 1 + block_size - 1) / block_size),
          stop_(flags_ ? flags_->stop_token() : std::stop_token()) {}

    HandOverQueue(const HandOverQueue&) = delete;
    HandOverQueue& operator=(const HandOverQueue&) = delete;

    // ---- walker side ----

    // The walker has begun a root: readers may start. A full batch stays full.
    void mark_started() {
        std::lock_guard<std::mutex> lock(mutex_);
        started_.store(1);
        if (state_.load() != full)
            state_.store(filling);
    }

    // No record will come any more.
    void mark_finished() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            started_.store(1);
            state_.store(finished);
        }
        data_.notify_all();
    }

    // Waits while the batch is full. false when a stop was requested first.
    bool wait_while_full() {
        if (state_.load(std::memory_order_acquire) != full)
            return !stopping();
        std::unique_lock<std::mutex> lock(mutex_);
        space_.wait(lock, stop_, [&] { return state_.load() != full; });
        return !stopping();
    }

    // The slot the next append publishes; the walker may fill it in place.
    // Valid after wait_while_full said yes.
    T& slot() { return slot_at(count_.load(std::memory_order_relaxed)); }
    // Any slot from the next one to the end of the batch: not visible to the
    // reader until the commits pass it, so the producer may fill slots ahead
    // and publish them in order. Walker only: it makes the slot's block.
    T& slot_at(unsigned index) {
        std::unique_ptr<T[]>& block = blocks_[index / block_size];
        if (!block)
            block = std::make_unique<T[]>(block_size);
        return block[index % block_size];
    }
    // A slot the walker has already asked for with slot_at (for the helpers
    // it hands the slot to).
    T& made_slot(unsigned index) { return blocks_[index / block_size][index % block_size]; }

    // Publishes the slot.
    void commit() {
        const unsigned n = count_.load(std::memory_order_relaxed) + 1;
        if (n > batch_limit_) {
            // Full before the count shows the record, so the reader that sees
            // the last record also sees that the batch must be drained.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (state_.load() != finished)
                    state_.store(full);
                count_.store(n);
            }
            data_.notify_all();
            return;
        }
        count_.store(n);
        // A waiting reader is woken once a handful of records is ready, not
        // for each one: a wake-up per record costs more than the record.
        if (reader_waiting_.load() && n >= wake_at_.load()) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            data_.notify_all();
        }
    }

    // Copies the record in and publishes it. The caller has waited for room.
    void append(const T& record) {
        slot() = record;
        commit();
    }

    // ---- consumer side ----

    // Copies the next record into out. position is the previous answer, -1
    // before the first read. The answer is the record's index, drained_position
    // after the last record of a full batch, or -1 when no record will come
    // (the walk has finished, or a stop was requested while nothing waits).
    int take(T& out, int position) {
        const T* record = nullptr;
        const int answer = take_ref(record, position);
        if (answer < 0)
            return answer;
        out = *record;
        release();
        return answer;
    }

    // As take, without the copy: record points into the batch and stays valid
    // until the next take, take_ref or release.
    int take_ref(const T*& record, int position) {
        release();
        record = nullptr;
        const unsigned index = (position < 0 || position == drained_position)
                                   ? 0u
                                   : static_cast<unsigned>(position) + 1;
        if (!started_.load() || index >= count_.load()) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_at_.store(std::min(index + wake_batch, batch_capacity()));
            reader_waiting_.store(true);
            while (!ready()) {
                // Records that come slowly are not held back for long.
                if (!data_.wait_for(lock, stop_, poll_interval_, [&] { return ready(); }) &&
                    started_.load() && index < count_.load())
                    break;
            }
            reader_waiting_.store(false);
            if (index >= count_.load())
                return -1; // finished, or stopped with nothing waiting
        }
        record = &made_slot(index);
        if (index + 1 == count_.load() && state_.load() == full) {
            drain_pending_ = true;
            return drained_position;
        }
        return static_cast<int>(index);
    }

    // Empties a full batch whose last record was read, letting the walker go on.
    void release() {
        if (!drain_pending_)
            return;
        drain_pending_ = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (state_.load() != full)
                return;
            count_.store(0);
            state_.store(filling);
        }
        space_.notify_all();
    }

    // True when take would answer at once for this position.
    bool would_answer(int position) const {
        const unsigned index = (position < 0 || position == drained_position)
                                   ? 0u
                                   : static_cast<unsigned>(position) + 1;
        if (stopping())
            return true;
        return started_.load() && (index < count_.load() || state_.load() == finished);
    }

    // A batch holds at most this many records.
    unsigned batch_capacity() const { return batch_limit_ + 1; }
    unsigned count() const { return count_.load(); }
    State state() const { return static_cast<State>(state_.load()); }
    bool started() const { return started_.load() != 0; }
    // Whether a reader is in take's wait for records.
    bool reader_waiting() const { return reader_waiting_.load(); }

private:
    bool stopping() const { return flags_ && flags_->stop_requested(); }

    // Called with mutex_ held: the reader may go on (a full batch holds more
    // than wake_at_ records).
    bool ready() const {
        if (stopping())
            return true;
        if (!started_.load())
            return false;
        return count_.load() >= wake_at_.load() || state_.load() == finished;
    }

    ThreadFlags* flags_;
    const unsigned batch_limit_;
    const std::chrono::milliseconds poll_interval_;
    // The slots, made a block at a time as the walker first reaches them: a
    // run of a few files does not build ten thousand records. Slot i: written
    // by the walker while i == count_, then read-only.
    static constexpr unsigned block_size = 256;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::atomic<unsigned> count_{0};
    std::atomic<uint32_t> started_{0};
    std::atomic<uint8_t> state_{finished};
    std::atomic<bool> reader_waiting_{false};
    std::atomic<unsigned> wake_at_{1}; // the count a waiting reader wants
    bool drain_pending_ = false;       // consumer thread only
    const std::stop_token stop_;       // the run's; none without flags
    std::mutex mutex_;
    std::condition_variable_any data_;  // the reader waits for a record or the end
    std::condition_variable_any space_; // the walker waits for a drained batch
};
