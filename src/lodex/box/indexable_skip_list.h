#pragma once

#include "lodex/format/key.h"

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lodex {

// An ordered map on a skip list of at most 12 levels: logarithmic inserts of
// new keys and deletes on average, iteration in key order along level 0.
// A hash map beside it finds a key's node at once, so lookups and the
// overwrite of a present key (most writes to a box) skip the descent and
// its cache misses.
template <typename K, typename V, typename Compare, typename Hash = KeyHash>
class IndexableSkipList {
public:
    static constexpr int kMaxHeight = 12;

    IndexableSkipList() : m_random(std::random_device{}()) { m_head.fill(nullptr); }
    ~IndexableSkipList() { clear(); }
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    std::size_t length() const { return m_length; }
    int height() const { return m_height; }

    const V* get(const K& key) const
    {
        const auto it = m_nodes.find(key);
        return it != m_nodes.end() ? &it->second->value : nullptr;
    }
    V* get(const K& key)
    {
        const auto it = m_nodes.find(key);
        return it != m_nodes.end() ? &it->second->value : nullptr;
    }

    // Returns the value the key had, if any.
    std::optional<V> insert(const K& key, V value)
    {
        // One hash lookup finds a present key or makes the slot of a new one.
        const auto [slot, added] = m_nodes.try_emplace(key, nullptr);
        if (!added) {
            return std::exchange(slot->second->value, std::move(value));
        }
        std::array<Node**, kMaxHeight> update{};
        descend(key, update);
        const int heightBefore = m_height;
        const int level = drawLevel();
        if (m_height > heightBefore) {
            // The new top level has no link from the descent yet.
            update[static_cast<std::size_t>(level)] = &m_head[static_cast<std::size_t>(level)];
        }
        Node* node = nullptr;
        try {
            node = makeNode(key, std::move(value), level + 1);
        } catch (...) {
            m_nodes.erase(slot);
            throw;
        }
        slot->second = node;
        for (int i = 0; i <= level; ++i) {
            Node** link = update[static_cast<std::size_t>(i)];
            node->next[static_cast<std::size_t>(i)] = *link;
            *link = node;
        }
        ++m_length;
        return std::nullopt;
    }

    // Replaces the content by entries given in ascending key order without
    // repeated keys, in linear time: each new node goes behind the last node
    // of every level it has. Levels are drawn as insert draws them.
    void assignSorted(std::vector<std::pair<K, V>> entries)
    {
        clear();
        std::array<Node**, kMaxHeight> tails{};
        for (int i = 0; i < kMaxHeight; ++i) {
            tails[static_cast<std::size_t>(i)] = &m_head[static_cast<std::size_t>(i)];
        }
        m_nodes.reserve(entries.size());
        for (auto& [key, value] : entries) {
            const int level = drawLevel();
            auto* node = makeNode(std::move(key), std::move(value), level + 1);
            m_nodes.emplace(node->key, node);
            for (int i = 0; i <= level; ++i) {
                const auto l = static_cast<std::size_t>(i);
                *tails[l] = node;
                tails[l] = &node->next[l];
            }
            ++m_length;
        }
    }

    // Returns the removed value, if the key was present.
    std::optional<V> remove(const K& key)
    {
        std::array<Node**, kMaxHeight> update{};
        Node* found = descend(key, update);
        if (!found) {
            return std::nullopt;
        }
        const int links = found->levels;
        for (int i = 0; i < links; ++i) {
            Node** link = update[static_cast<std::size_t>(i)];
            if (*link == found) {
                *link = found->next[static_cast<std::size_t>(i)];
            }
        }
        if (links == m_height && m_height > 1 && m_head[static_cast<std::size_t>(m_height - 1)] == nullptr) {
            --m_height;
        }
        --m_length;
        std::optional<V> out(std::move(found->value));
        m_nodes.erase(found->key);
        destroyNode(found);
        return out;
    }

    void clear()
    {
        Node* n = m_head[0];
        while (n) {
            Node* next = n->next[0];
            destroyNode(n);
            n = next;
        }
        m_head.fill(nullptr);
        m_nodes.clear();
        m_height = 1;
        m_length = 0;
    }

    template <typename F>
    void forEach(F&& f) const
    {
        for (const Node* n = m_head[0]; n; n = n->next[0]) {
            f(n->key, n->value);
        }
    }

private:
    // A node and its links are one allocation: a descent reads a node's key
    // and its link on the same cache lines instead of chasing a second block.
    struct Node {
        K key;
        V value;
        int levels;
        Node** next; // the `levels` links behind the node
    };

    template <typename Key>
    static Node* makeNode(Key&& key, V value, int levels)
    {
        static_assert(sizeof(Node) % alignof(Node*) == 0);
        void* block = ::operator new(sizeof(Node) + sizeof(Node*) * static_cast<std::size_t>(levels));
        auto* links = reinterpret_cast<Node**>(static_cast<char*>(block) + sizeof(Node));
        for (int i = 0; i < levels; ++i) {
            links[i] = nullptr;
        }
        try {
            return new (block) Node{std::forward<Key>(key), std::move(value), levels, links};
        } catch (...) {
            ::operator delete(block);
            throw;
        }
    }

    static void destroyNode(Node* node)
    {
        node->~Node();
        ::operator delete(static_cast<void*>(node));
    }

    // A coin-flip level; a level at or above `height` becomes `height`, which
    // then grows by one.
    int drawLevel()
    {
        int level = 0;
        while (level < kMaxHeight - 1 && m_coin(m_random) == 0) {
            ++level;
        }
        if (level >= m_height) {
            level = m_height;
            ++m_height;
        }
        return level;
    }

    // Fills update[level] with the link to change at each level in use; returns
    // the node holding the key, if any.
    Node* descend(const K& key, std::array<Node**, kMaxHeight>& update)
    {
        Node* current = nullptr;
        for (int level = m_height - 1; level >= 0; --level) {
            const auto l = static_cast<std::size_t>(level);
            for (;;) {
                Node* next = current ? current->next[l] : m_head[l];
                if (next && m_compare(next->key, key) < 0) {
                    current = next;
                } else {
                    break;
                }
            }
            update[l] = current ? &current->next[l] : &m_head[l];
        }
        Node* candidate = *update[0];
        return candidate && m_compare(candidate->key, key) == 0 ? candidate : nullptr;
    }

    std::array<Node*, kMaxHeight> m_head;
    std::unordered_map<K, Node*, Hash> m_nodes;
    int m_height = 1;
    std::size_t m_length = 0;
    std::mt19937 m_random;
    std::uniform_int_distribution<int> m_coin{0, 1};
    Compare m_compare;
};

} // namespace lodex
