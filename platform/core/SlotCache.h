#pragma once
// Answers kept in a fixed number of slots: an entry lives in the slot its
// key's hash picks, and a new entry takes the place of the one there. A
// look costs one slot and one key comparison; keeping allocates only the
// first time a slot is used (large entries) or never after the first keep
// (small ones). It never grows and is never emptied at once, so a run of
// keys never seen again costs no more than one of keys seen before.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// The value of a cache that only tells whether a key was kept.
struct Nothing {
    bool operator==(const Nothing&) const = default;
};

template <class Key, class Value, std::size_t Slots>
class SlotCache {
    static_assert(Slots >= 2 && (Slots & (Slots - 1)) == 0, "the number of slots is a power of two");

    struct Entry {
        std::size_t hash = 0;
        [[no_unique_address]] Key key{};
        [[no_unique_address]] Value value{};
    };
    // Small entries (a key and a value of a few words) sit in the slots
    // themselves; large ones are allocated once per slot and reused.
    static constexpr bool kInline = sizeof(Entry) <= 64;
    struct InlineSlot {
        bool used = false;
        Entry entry;
        Entry* get() { return used ? &entry : nullptr; }
    };
    using Slot = std::conditional_t<kInline, InlineSlot, std::unique_ptr<Entry>>;

public:
    // The value kept under key (hash: the key's hash), or null.
    Value* find(std::size_t hash, const Key& key)
    {
        if (m_slots.empty())
            return nullptr;
        Entry* e = m_slots[spot(hash)].get();
        return e && e->hash == hash && e->key == key ? &e->value : nullptr;
    }

    // Keeps value under key, in place of what its slot held.
    Value& keep(std::size_t hash, Key key, Value value)
    {
        if (m_slots.empty())
            m_slots.resize(Slots);
        Slot& slot = m_slots[spot(hash)];
        if constexpr (kInline) {
            slot.used = true;
            slot.entry = Entry{hash, std::move(key), std::move(value)};
            return slot.entry.value;
        } else {
            if (!slot)
                slot = std::make_unique<Entry>(Entry{hash, std::move(key), std::move(value)});
            else
                *slot = Entry{hash, std::move(key), std::move(value)};
            return slot->value;
        }
    }

    void clear() { m_slots.clear(); }

private:
    // Fibonacci hashing: the top bits of the product, so that hashes that
    // differ only in their high bits still spread.
    static std::size_t spot(std::size_t hash)
    {
        constexpr int kBits = std::countr_zero(Slots);
        return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    }

    std::vector<Slot> m_slots;   // made on the first keep
};

} // namespace Platform
