// SPDX-License-Identifier: MIT
#include "engine/HandOverQueue.h"
#include "engine/ThreadFlags.h"

#include <gtest/gtest.h>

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

TEST(ThreadFlagsReset, ClearsBothCounters) {
    ThreadFlags flags;
    flags.running = 1;
    flags.request_stop();
    flags.request_stop();
    EXPECT_EQ(flags.stop_requests.load(), 2);
    flags.raise_stop();
    EXPECT_EQ(flags.stop_requests.load(), 2);
    flags.reset();
    EXPECT_EQ(flags.running.load(), 0);
    EXPECT_EQ(flags.stop_requests.load(), 0);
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

// The batch bound: the walker is held after the 10001st record until the
// reader has read it; the reader learns of the drain from 10009 and goes on at
// index 0 of the next batch.
TEST(HandOverQueueTake, PassesRecordsInBatchesOfAtMost10001) {
    ThreadFlags flags;
    Queue q(&flags);
    const int total = 25000;
    std::thread walker([&] {
        q.mark_started();
        produce(q, 0, total - 1);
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
            EXPECT_EQ(q.count(), Queue::batch_capacity);
            EXPECT_EQ(q.state(), Queue::full);
            drains.push_back(static_cast<int>(got.size()));
        } else {
            EXPECT_LT(position, static_cast<int>(Queue::batch_capacity));
        }
    }
    walker.join();

    ASSERT_EQ(got.size(), static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(got[i], i);
    EXPECT_EQ(drains, (std::vector<int>{10001, 20002}));
}

TEST(HandOverQueueStop, StopWhileTheBatchIsFullEndsTheWalker) {
    ThreadFlags flags;
    Queue q(&flags);
    bool walker_finished_normally = true;
    std::thread walker([&] {
        q.mark_started();
        walker_finished_normally = produce(q, 0, 20000);
        q.mark_finished();
    });
    // Read the whole first batch except its last record: the walker is then
    // held on the full batch (or about to be).
    int out = 0;
    int position = -1;
    for (int i = 0; i < 10000; ++i)
        position = q.take(out, position);
    EXPECT_EQ(position, 9999);
    flags.request_stop();
    walker.join();
    EXPECT_FALSE(walker_finished_normally);
    EXPECT_EQ(q.state(), Queue::finished);
    // What was queued before the stop can still be read; then the end.
    EXPECT_EQ(q.take(out, position), 10000);
    EXPECT_EQ(out, 10000);
    EXPECT_EQ(q.take(out, 10000), -1);
}

TEST(HandOverQueueStop, StopWakesAReaderWaitingForRecords) {
    struct Row {
        const char* name;
        bool started;
    };
    const Row rows[] = {{"before the walker began", false}, {"on an empty started queue", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThreadFlags flags;
        Queue q(&flags);
        if (row.started)
            q.mark_started();
        int answer = 0;
        std::thread reader([&] {
            int out = 0;
            answer = q.take(out, -1);
        });
        flags.request_stop();
        reader.join();
        EXPECT_EQ(answer, -1);
    }
}
