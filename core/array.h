// SPDX-License-Identifier: MIT
// Array<T, unsigned int>: the program's one list container. Touching an index
// at or past the end grows the list to it; remove shifts the later elements
// down. Its stream form is the decimal count, one blank, then each element
// through the element's own virtual write (nothing in between).
//
// Growth is geometric: room beyond the used elements is kept in `spare`, so n
// appends cost amortised constant time each. The order, the interface and the
// stream form do not depend on it.
//
// No locking: one thread uses an array at a time; lists crossing threads are
// copied.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <istream>
#include <ostream>
#include <utility>

template <class T, class I = unsigned int> class Array {
public:
    Array() : count_(0), spare_(1), items_(new T[1]), serial_(next_serial()) {}

    Array(const Array& other)
        : count_(other.count_), spare_(0), items_(nullptr), serial_(next_serial()) {
        if (count_ == 0) {
            items_ = new T[1];
            spare_ = 1;
            return;
        }
        items_ = new T[count_];
        for (I i = 0; i < count_; ++i)
            items_[i] = other.items_[i];
    }

    ~Array() { delete[] items_; }

    Array& operator=(const Array& other) {
        if (this == &other)
            return *this;
        if (other.count_ == 0) {
            clear();
            return *this;
        }
        T* fresh = new T[other.count_];
        for (I i = 0; i < other.count_; ++i)
            fresh[i] = other.items_[i];
        delete[] items_;
        items_ = fresh;
        count_ = other.count_;
        spare_ = 0;
        return *this;
    }

    void clear() {
        T* fresh = new T[1];
        delete[] items_;
        items_ = fresh;
        count_ = 0;
        spare_ = 1;
    }

    T& operator[](I index) {
        if (index >= count_) {
            hyper_safe_ = true;
            grow(index - count_ + 1);
            hyper_safe_ = false;
        }
        return items_[index];
    }

    const T& operator[](I index) const {
        assert(index < count_);
        return items_[index];
    }

    I count() const { return count_; }
    I spare() const { return spare_; }
    unsigned serial() const { return serial_; }

    void remove(I index) {
        if (index >= count_)
            return;
        --count_;
        for (I j = index; j < count_; ++j)
            items_[j] = items_[j + 1];
        ++spare_;
    }

    void write(std::ostream& out) const {
        out << count_ << ' ';
        for (I i = 0; i < count_; ++i)
            items_[i].write(out);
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
            if (i > max_index)
                break;
            (*this)[static_cast<I>(i)].read(in);
        }
    }

private:
    static constexpr unsigned long long max_index = static_cast<I>(~I(0)) - 1ULL;

    static unsigned next_serial() {
        static std::atomic<unsigned> counter{0};
        return ++counter;
    }

    void grow(I n) {
        assert(hyper_safe_);
        if (n <= spare_) {
            spare_ -= n;
            count_ += n;
            return;
        }
        const unsigned long long wanted = static_cast<unsigned long long>(count_) + n;
        unsigned long long room = wanted + wanted / 2 + 4;
        const unsigned long long top = static_cast<unsigned long long>(static_cast<I>(~I(0)));
        if (room > top)
            room = top;
        T* fresh = new T[room];
        for (I i = 0; i < count_; ++i)
            fresh[i] = std::move(items_[i]);
        delete[] items_;
        items_ = fresh;
        count_ = static_cast<I>(wanted);
        spare_ = static_cast<I>(room - wanted);
    }

    bool hyper_safe_ = false;
    I count_;
    I spare_;
    T* items_;
    unsigned serial_;
};
