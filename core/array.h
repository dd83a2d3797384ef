// SPDX-License-Identifier: MIT
// Array<T, unsigned int>: the program's one list container, over a std::vector.
// Touching an index at or past the end grows the list to it; reading past the
// end of a const list gives an empty element and changes nothing. remove shifts
// the later elements down. Its stream form is the decimal count, one blank,
// then each element through the element's own virtual write (nothing in
// between).
//
// Growth is geometric: room beyond the used elements is reported as `spare`, so
// n appends cost amortised constant time each. An empty list owns no heap
// memory, and so does a list after clear() or after being moved from. The
// order, the interface and the stream form do not depend on it. Each list
// object has a serial number of its own, which copies and moves do not carry.
//
// No locking: one thread uses an array at a time; lists crossing threads are
// copied.
#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

// The bytes left on the stream from where it stands, or -1 when it cannot
// seek. Its state and position stay as they were.
inline long long stream_bytes_left(std::istream& in) {
    using pos = std::streambuf::pos_type;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
        return -1;
    const pos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == pos(-1))
        return -1;
    const pos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
    buffer->pubseekpos(here, std::ios::in);
    return end == pos(-1) ? -1 : static_cast<long long>(end - here);
}

// What the stored lists of one file may hold together: its reader hands one
// budget to each list it reads, so a file of many lists is bounded like a file
// of one.
class ListBudget {
public:
    explicit ListBudget(unsigned long long elements) noexcept : left_(elements) {}
    unsigned long long left() const noexcept { return left_; }
    // Takes n elements; false, taking none, when fewer are left.
    bool take(unsigned long long n) noexcept {
        if (n > left_)
            return false;
        left_ -= n;
        return true;
    }

private:
    unsigned long long left_;
};

template <class T, class I = unsigned int> class Array {
public:
    Array() noexcept : serial_(next_serial()) {}
    Array(const Array& other) : items_(other.items_), serial_(next_serial()) {}
    Array(Array&& other) noexcept : items_(std::move(other.items_)), serial_(next_serial()) {
        other.items_.clear();
    }
    ~Array() = default;

    Array& operator=(const Array& other) {
        if (this != &other)
            items_ = other.items_;
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }

    void clear() { std::vector<T>().swap(items_); }

    // The index of the last element a list can hold: its count must fit I.
    static constexpr I last_index = static_cast<I>(~I(0) - 1);

    T& operator[](I index) {
        if (index >= items_.size()) {
            if (index > last_index)
                return refused_element();
            items_.resize(static_cast<std::size_t>(index) + 1);
        }
        return items_[index];
    }

    const T& operator[](I index) const {
        if (index >= items_.size())
            return refused_element();
        return items_[index];
    }

    I count() const { return static_cast<I>(items_.size()); }
    I spare() const { return static_cast<I>(items_.capacity() - items_.size()); }
    unsigned serial() const { return serial_; }

    void remove(I index) {
        if (index >= items_.size())
            return;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void write(std::ostream& out) const {
        out << count() << ' ';
        for (const T& item : items_)
            item.write(out);
    }

    // More elements than any list of the program's stored files sensibly
    // holds: their readers pass it as the limit, so a hostile file cannot make
    // them build millions of elements.
    static constexpr unsigned long long max_elements = 1000000;

    // Replaces the list by the one on the stream. A count above `limit` fails
    // the stream before any element is read, as does one whose elements need
    // more bytes than the stream still holds (each at least T's
    // least_stream_bytes, 1 where T names none): only then is room for them
    // reserved, exactly. A stream that cannot seek, and so cannot tell what it
    // holds, gets its elements added one by one while it lasts.
    void read(std::istream& in, unsigned long long limit = ~0ULL) {
        ListBudget budget(limit);
        read(in, budget);
    }

    // The same, with a limit that several lists of one file share: the count
    // is taken from what the budget has left.
    void read(std::istream& in, ListBudget& budget) {
        clear();
        if (in.fail())
            return;
        unsigned long long wanted = 0;
        in >> wanted;
        if (in.fail())
            return;
        char separator;
        if (wanted > last_index + 1ULL || !budget.take(wanted)) {
            in.setstate(std::ios::failbit);
            return;
        }
        if (!in.get(separator))
            return;
        const long long held = stream_bytes_left(in);
        if (held >= 0) {
            if (wanted > static_cast<unsigned long long>(held) / least_stream_bytes()) {
                in.setstate(std::ios::failbit);
                return;
            }
            items_.reserve(static_cast<std::size_t>(wanted));
        }
        for (unsigned long long i = 0; i < wanted && !in.fail(); ++i) {
            items_.emplace_back();
            items_.back().read(in);
        }
    }

private:
    static unsigned next_serial() {
        static std::atomic<unsigned> counter{0};
        return ++counter;
    }

    // What an access the list cannot serve gets: an empty element outside the
    // list, one per thread, emptied again for each such access, so a write to
    // it changes no list.
    static constexpr unsigned long long least_stream_bytes() {
        if constexpr (requires { T::least_stream_bytes; })
            return T::least_stream_bytes;
        else
            return 1;
    }

    static T& refused_element() {
        thread_local T outside{};
        outside = T();
        return outside;
    }

    std::vector<T> items_;
    unsigned serial_;
};
