// SPDX-License-Identifier: MIT
#include "engine/HandOverQueue.h"
#include "engine/ThreadFlags.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using Queue = HandOverQueue<int>;

// Appends first..last, waiting for room like the walker does. false once a stop
// ended a wait.
bool produce(Queue& q, int first, int last) {
    for (int i = first; i <= last; ++i) {
        if (!q.wait_while_full())
            return false;
        q.slot() = i;
        q.commit();
    }
    return true;
}

} // namespace

// A stop is seen by the flags and by every token taken from them, before or
// after it came, and stays: a run is stopped once.
TEST(ThreadFlagsStop, IsSeenThroughEveryTokenAndStays) {
    ThreadFlags flags;
    const std::stop_token before = flags.stop_token();
    EXPECT_FALSE(flags.stop_requested());
    EXPECT_FALSE(before.stop_requested());
    flags.request_stop();
    flags.request_stop();
    EXPECT_TRUE(flags.stop_requested());
    EXPECT_TRUE(before.stop_requested());
    EXPECT_TRUE(flags.stop_token().stop_requested());
}

TEST(HandOverQueueTake, ReturnsMinusOneWhenFinishedAndDrained) {
    ThreadFlags flags;
    Queue q(&flags);
    EXPECT_EQ(q.state(), Queue::finished);
    EXPECT_FALSE(q.started());

    q.mark_started();
    produce(q, 7, 9);
    q.mark_finished();
    int out = 0;
    EXPECT_EQ(q.take(out, -1), 0);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(q.take(out, 0), 1);
    EXPECT_EQ(q.take(out, 1), 2);
    EXPECT_EQ(out, 9);
    EXPECT_EQ(q.take(out, 2), -1);

    Queue never_walked(&flags);
    never_walked.mark_finished();
    EXPECT_EQ(never_walked.take(out, -1), -1);
}

// The batch bound: the walker is held after batch_limit + 1 records until the
// reader has read the last of them; the reader learns of the drain from
// drained_position and goes on at index 0 of the next batch. The program's
// size, and small ones that drain many times. (The last batch is never quite
// full here: whether its drain is told then depends on whether the reader
// gets there before the walk's end.)
TEST(HandOverQueueTake, PassesRecordsInBatchesOfAtMostTheLimitPlusOne) {
    struct Row {
        const char* name;
        unsigned batch_limit;
        int total;
        std::vector<int> drains; // records read when each drain was told
    };
    const Row rows[] = {
        {"the program's batches", default_batch_limit, 100000, {40001, 80002}},
        {"batches of two", 1, 7, {2, 4, 6}},
        {"batches of five", 4, 13, {5, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThreadFlags flags;
        Queue q(&flags, row.batch_limit);
        ASSERT_EQ(q.batch_capacity(), row.batch_limit + 1);
        std::thread walker([&] {
            q.mark_started();
            produce(q, 0, row.total - 1);
            q.mark_finished();
        });

        std::vector<int> got;
        std::vector<int> drains;
        int position = -1;
        for (;;) {
            const int* record = nullptr;
            position = q.take_ref(record, position);
            if (position < 0)
                break;
            got.push_back(*record);
            if (position == Queue::drained_position) {
                // The walker cannot have gone on: the batch is still full.
                EXPECT_EQ(q.count(), q.batch_capacity());
                EXPECT_EQ(q.state(), Queue::full);
                drains.push_back(static_cast<int>(got.size()));
            } else {
                EXPECT_LT(position, static_cast<int>(q.batch_capacity()));
            }
        }
        walker.join();

        ASSERT_EQ(got.size(), static_cast<size_t>(row.total));
        for (int i = 0; i < row.total; ++i)
            ASSERT_EQ(got[i], i);
        EXPECT_EQ(drains, row.drains);
    }
}

// A batch limit out of range is brought into it: never an empty batch, never
// one past the drained position.
TEST(HandOverQueueTake, BatchLimitStaysWithinItsRange) {
    struct Row {
        const char* name;
        unsigned asked;
        unsigned capacity;
    };
    const Row rows[] = {
        {"none", 0, 2},
        {"one", 1, 2},
        {"the default", default_batch_limit, default_batch_limit + 1},
        {"more than the default", 2 * default_batch_limit, default_batch_limit + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Queue q(nullptr, row.asked);
        EXPECT_EQ(q.batch_capacity(), row.capacity);
        EXPECT_LT(static_cast<int>(q.batch_capacity()), Queue::drained_position);
    }
}

TEST(HandOverQueueStop, StopWhileTheBatchIsFullEndsTheWalker) {
    ThreadFlags flags;
    Queue q(&flags);
    bool walker_finished_normally = true;
    std::thread walker([&] {
        q.mark_started();
        walker_finished_normally = produce(q, 0, 2 * static_cast<int>(default_batch_limit));
        q.mark_finished();
    });
    // Read the whole first batch except its last record: the walker is then
    // held on the full batch (or about to be).
    int out = 0;
    int position = -1;
    const int last = static_cast<int>(default_batch_limit);
    for (int i = 0; i < last; ++i)
        position = q.take(out, position);
    EXPECT_EQ(position, last - 1);
    flags.request_stop();
    walker.join();
    EXPECT_FALSE(walker_finished_normally);
    EXPECT_EQ(q.state(), Queue::finished);
    // What was queued before the stop can still be read; then the end.
    EXPECT_EQ(q.take(out, position), last);
    EXPECT_EQ(out, last);
    EXPECT_EQ(q.take(out, last), -1);
}

// A reader blocked in take or take_ref, before the walk began, on an empty
// queue or behind the walker, ends on a stop and only because the stop wakes
// it: the queue looks again only once an hour, so a lost wake-up leaves the
// reader waiting.
TEST(HandOverQueueStop, StopWakesAReaderWaitingForRecords) {
    struct Row {
        const char* name;
        bool started;
        int records; // appended and read before the reader waits
        bool by_reference;
    };
    const Row rows[] = {
        {"before the walker began", false, 0, false},
        {"on an empty started queue", true, 0, false},
        {"behind the walker", true, 3, false},
        {"before the walker began, by reference", false, 0, true},
        {"behind the walker, by reference", true, 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThreadFlags flags;
        Queue q(&flags, default_batch_limit, std::chrono::hours(1));
        if (row.started)
            q.mark_started();
        produce(q, 1, row.records);
        int position = -1;
        int out = 0;
        for (int i = 0; i < row.records; ++i)
            position = q.take(out, position);
        std::promise<int> answer;
        std::future<int> answered = answer.get_future();
        std::thread reader([&] {
            if (row.by_reference) {
                const int* record = nullptr;
                answer.set_value(q.take_ref(record, position));
            } else {
                int got = 0;
                answer.set_value(q.take(got, position));
            }
        });
        // Stopped only once it is inside the wait.
        while (!q.reader_waiting())
            std::this_thread::yield();
        flags.request_stop();
        // Not a measure of speed: a bound so that a lost wake-up fails the
        // test instead of hanging it (the end of the walk then frees the
        // reader).
        const bool woken = answered.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(woken) << "the stop did not wake the reader";
        if (!woken)
            q.mark_finished();
        reader.join();
        EXPECT_EQ(answered.get(), -1);
    }
}
