#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A table keyed by object address: open addressing with linear probing in one flat array, at most half
// full. A look-up reads one or two neighbouring slots; a chained table pays a miss per link, which is what
// made large schedules slow down per entry.
// Pointers returned by find() stay valid until the next insert or erase.
template <typename Key, typename Value> class PointerTable {
public:
    Value* find(const Key* key) {
        if (count_ == 0) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (!slots_[i].key) return nullptr;
        }
    }

    // The key must be absent and not null.
    Value& insert(const Key* key, Value value) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        ++count_;
        return place(key, std::move(value));
    }

    // Backward-shift deletion: later entries of the probe run move up, so no tombstones pile up.
    bool erase(const Key* key) {
        if (count_ == 0) return false;
        size_t hole = home(key);
        while (slots_[hole].key != key) {
            if (!slots_[hole].key) return false;
            hole = (hole + 1) & mask_;
        }
        for (size_t next = (hole + 1) & mask_; slots_[next].key; next = (next + 1) & mask_) {
            const size_t want = home(slots_[next].key);
            // The entry may fill the hole when its home does not lie cyclically in (hole, next].
            const bool movable = hole <= next ? (want <= hole || want > next) : (want <= hole && want > next);
            if (movable) {
                slots_[hole] = std::move(slots_[next]);
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --count_;
        return true;
    }

    size_t size() const { return count_; }

private:
    struct Slot {
        const Key* key = nullptr;
        Value value{};
    };

    size_t home(const Key* key) const {
        // Objects made together lie together, and are mostly scheduled and dropped together: the objects of
        // one 4 KB page go to one run of neighbouring slots, by their offset in the page (the low 4 bits are
        // alignment), while the pages' runs are spread by Fibonacci hashing of the page number. A burst of
        // look-ups then stays within a few pages of the table instead of missing the cache and the TLB on
        // every one, and objects of one page never collide with each other.
        const uint64_t address = reinterpret_cast<uintptr_t>(key);
        const uint64_t page = (address >> 12) * 0x9E3779B97F4A7C15ull;
        return (size_t(page >> shift_) + size_t((address >> 4) & 255)) & mask_;
    }

    Value& place(const Key* key, Value value) {
        size_t i = home(key);
        while (slots_[i].key)
            i = (i + 1) & mask_;
        slots_[i].key = key;
        slots_[i].value = std::move(value);
        return slots_[i].value;
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t capacity = old.empty() ? 16 : old.size() * 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --shift_;
        for (Slot& slot : old)
            if (slot.key) place(slot.key, std::move(slot.value));
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    unsigned shift_ = 64;
};
