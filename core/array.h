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

    // Replaces the list by the one on the stream. A damaged count cannot make
    // it allocate ahead: elements are added one by one while the stream holds.
    // A count above `limit` fails the stream before any element is read.
    void read(std::istream& in, unsigned long long limit = ~0ULL) {
        clear();
        if (in.fail())
            return;
        unsigned long long wanted = 0;
        in >> wanted;
        if (in.fail())
            return;
        if (wanted > limit) {
            in.setstate(std::ios::failbit);
            return;
        }
        char separator;
        if (!in.get(separator))
            return;
        for (unsigned long long i = 0; i < wanted && !in.fail(); ++i) {
            if (i > last_index)
                break;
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
    static T& refused_element() {
        thread_local T outside{};
        outside = T();
        return outside;
    }

    std::vector<T> items_;
    unsigned serial_;
};
