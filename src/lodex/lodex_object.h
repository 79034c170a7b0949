#pragma once

#include "lodex/format/key.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace lodex {

class ListBox;
class LodexListImpl;

// Base of every stored record. Once put into a box an object knows its box
// (by identity: it holds no reference to it, so that the threads binding a
// box file's objects at opening share no count) and key; replacing,
// deleting or clearing it detaches it again, and so does closing its box.
// Copies start unbound. Used on the UI thread only, except that an object
// just decoded from a box file is bound on the thread that decoded it,
// before any other thread sees it.
class LodexObject {
public:
    LodexObject() = default;
    LodexObject(const LodexObject&) { }
    LodexObject& operator=(const LodexObject&) { return *this; }
    virtual ~LodexObject();

    const std::optional<Key>& key() const { return m_key; }
    bool isInBox() const { return m_key.has_value(); }
    // True when bound to exactly this box (compared by identity).
    bool isInBox(const ListBox* box) const { return m_key && m_boxId == box; }
    const ListBox* boxId() const { return m_key ? m_boxId : nullptr; }

    // Engine side.
    void bind(const ListBox* box, const Key& key);
    void detach();
    void linkList(LodexListImpl* list);
    void unlinkList(LodexListImpl* list);
    bool hasLinkTo(const LodexListImpl* list) const;

private:
    const ListBox* m_boxId = nullptr;
    std::optional<Key> m_key;
    std::unordered_map<LodexListImpl*, int> m_lists;
};

} // namespace lodex
