#pragma once
// Answers kept in a bounded number of slots: an entry lives in the slot its
// key's hash picks, and a new entry takes the place of the one there. A
// look costs one slot and one key comparison. The slots start few and
// double, up to Slots, whenever a new entry would push out another one, so
// that a cache that keeps little (a connection's, opened for one statement)
// costs little to make; it never grows beyond Slots and is never emptied
// at once, so a run of keys never seen again costs no more than one of keys
// seen before.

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
    static constexpr std::size_t kFirstSlots = Slots < 16 ? Slots : 16;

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
            m_slots.resize(kFirstSlots);
        while (m_slots.size() < Slots) {
            const Entry* there = m_slots[spot(hash)].get();
            if (!there || there->hash == hash)
                break;
            grow();
        }
        return put(m_slots[spot(hash)], Entry{hash, std::move(key), std::move(value)});
    }

    void clear() { m_slots.clear(); }
    // How many slots it has now.
    std::size_t slotCount() const { return m_slots.size(); }

private:
    // Fibonacci hashing: the top bits of the product, so that hashes that
    // differ only in their high bits still spread.
    std::size_t spot(std::size_t hash) const
    {
        const int bits = std::countr_zero(m_slots.size());
        return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }

    static Value& put(Slot& slot, Entry&& entry)
    {
        if constexpr (kInline) {
            slot.used = true;
            slot.entry = std::move(entry);
            return slot.entry.value;
        } else {
            if (!slot)
                slot = std::make_unique<Entry>(std::move(entry));
            else
                *slot = std::move(entry);
            return slot->value;
        }
    }

    // Twice the slots, each entry moved to its new slot (of two that meet
    // there, the later one stays).
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = std::vector<Slot>(old.size() * 2);
        for (Slot& s : old) {
            if (Entry* e = s.get()) {
                Slot& target = m_slots[spot(e->hash)];
                if constexpr (kInline)
                    put(target, std::move(*e));
                else
                    target = std::move(s);
            }
        }
    }

    std::vector<Slot> m_slots;   // made on the first keep
};

} // namespace Platform
