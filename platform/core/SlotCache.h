#pragma once
// Answers kept in a bounded number of slots, two slots to a hash: an entry
// lives in one of the pair its key's hash picks, and a new entry takes the
// place of the older one there when both are taken. A look costs one pair
// and a key comparison. The slots start few and double, up to Slots,
// whenever a new entry meets a pair already full, so a cache that keeps
// little (a connection's, opened for one statement) costs little to make
// and its entries stay close together. It never grows beyond Slots and is
// never emptied at once, so a run of keys never seen again costs no more
// than one of keys seen before.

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
    static_assert(Slots >= 4 && (Slots & (Slots - 1)) == 0, "the number of slots is a power of two");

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
        Slot* pair = pairOf(hash);
        for (int k = 0; k < 2; ++k)
            if (Entry* e = pair[k].get(); e && e->hash == hash && e->key == key)
                return &e->value;
        return nullptr;
    }

    // Keeps value under key: in the slot of the same hash, else in a free
    // one of the pair, else in place of the older of the two.
    Value& keep(std::size_t hash, Key key, Value value)
    {
        if (m_slots.empty())
            m_slots.resize(kFirstSlots);
        Slot* pair = pairOf(hash);
        for (int k = 0; k < 2; ++k)
            if (Entry* e = pair[k].get(); e && e->hash == hash)
                return put(pair[k], Entry{hash, std::move(key), std::move(value)});
        while (pair[0].get() && pair[1].get() && m_slots.size() < Slots) {
            grow();
            pair = pairOf(hash);
        }
        // The newer of a pair stands first.
        if (pair[0].get())
            std::swap(pair[0], pair[1]);
        return put(pair[0], Entry{hash, std::move(key), std::move(value)});
    }

    void clear() { m_slots.clear(); }

    // How many slots it has now.
    std::size_t slotCount() const { return m_slots.size(); }

private:
    // Fibonacci hashing: the top bits of the product, so that hashes that
    // differ only in their high bits still spread; the pair's first slot.
    Slot* pairOf(std::size_t hash)
    {
        const int bits = std::countr_zero(m_slots.size()) - 1;
        const std::size_t pair = std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        return &m_slots[2 * pair];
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

    // Twice the slots, each entry moved to its new pair (older entries
    // first, so that a pair the move fills keeps the newer ones).
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = std::vector<Slot>(old.size() * 2);
        for (std::size_t i = 0; i < old.size(); i += 2) {
            for (std::size_t k : {i + 1, i}) {
                Entry* e = old[k].get();
                if (!e)
                    continue;
                Slot* pair = pairOf(e->hash);
                if (pair[0].get())
                    std::swap(pair[0], pair[1]);
                if constexpr (kInline)
                    put(pair[0], std::move(*e));
                else
                    pair[0] = std::move(old[k]);
            }
        }
    }

    std::vector<Slot> m_slots;   // made on the first keep
};

} // namespace Platform
