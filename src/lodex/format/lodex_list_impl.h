/*
 * Declares the list in its two forms: keys waiting for a box, or shared pointers to live objects.
 * Reading or changing elements turns the first form into the second, so even length() and
 * isEmpty() can throw when the box is not open.
 */
#pragma once

#include "lodex/format/lodex_list.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lodex {

class ListBox;
class ListBoxResolver;

class LodexListImpl final : public LodexList {
public:
    // An unresolved list, as read from a file.
    LodexListImpl(QString boxName, std::vector<Key> keys, ListBoxResolver* resolver);
    // A list built in memory over an open box.
    LodexListImpl(std::shared_ptr<ListBox> box, std::vector<std::shared_ptr<LodexObject>> objects = {});
    ~LodexListImpl() override;
    // Elements are linked to this list by its address, so a copy would hold objects that do not
    // link to it.
    LodexListImpl(const LodexListImpl&) = delete;
    LodexListImpl& operator=(const LodexListImpl&) = delete;

    QString boxName() const override { return m_boxName; }
    const std::vector<std::shared_ptr<LodexObject>>& toList() override;
    std::int64_t length() override;
    QString toString() override;

    const std::shared_ptr<LodexObject>& at(std::int64_t index);
    const std::shared_ptr<LodexObject>& first();
    const std::shared_ptr<LodexObject>& last();
    const std::shared_ptr<LodexObject>& single();
    bool isEmpty() { return length() == 0; }
    bool isNotEmpty() { return !isEmpty(); }
    bool contains(const std::shared_ptr<LodexObject>& object);
    bool any(const std::function<bool(const std::shared_ptr<LodexObject>&)>& test);
    std::vector<std::shared_ptr<LodexObject>> where(
        const std::function<bool(const std::shared_ptr<LodexObject>&)>& test);
    std::vector<std::shared_ptr<LodexObject>> sublist(std::int64_t start, std::int64_t end);
    // Resolves or purges before iterating; changing the list during a loop can invalidate the
    // iterators.
    auto begin() { return toList().begin(); }
    auto end() { return toList().end(); }

    void add(const std::shared_ptr<LodexObject>& object);
    void addAll(const std::vector<std::shared_ptr<LodexObject>>& objects);
    void set(std::int64_t index, const std::shared_ptr<LodexObject>& object);
    void setLength(std::int64_t length);

    // Called when one of the elements was detached from its box.
    void invalidate() { m_stale = true; }

private:
    std::vector<std::shared_ptr<LodexObject>>& resolved();
    void checkAndLink(const std::shared_ptr<LodexObject>& object);
    std::shared_ptr<ListBox> listBox();

    // Declared before m_box so that the in-memory constructor reads the box's name before moving
    // the pointer.
    QString m_boxName;
    // Used only until resolution succeeds, then cleared.
    std::vector<Key> m_keys;
    // Not owned; must stay valid until the box has been found.
    ListBoxResolver* m_resolver = nullptr;
    std::shared_ptr<ListBox> m_box;
    // No value means unresolved, which differs from a resolved list that is empty.
    std::optional<std::vector<std::shared_ptr<LodexObject>>> m_resolved;
    bool m_stale = false;
};

} // namespace lodex
