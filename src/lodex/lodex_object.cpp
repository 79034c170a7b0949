/*
 * Ties a record to the box and key it is stored under, and counts for each list how many links it
 * has to the record, so that those lists can be invalidated when the record is detached or
 * destroyed.
 */
#include "lodex/lodex_object.h"

#include "lodex/format/lodex_list_impl.h"

namespace lodex {

LodexObject::~LodexObject()
{
    // Lists that still hold this object must not keep a dangling link.
    for (auto& [list, count] : m_lists) {
        list->invalidate();
    }
}

void LodexObject::bind(const ListBox* box, const Key& key)
{
    m_boxId = box;
    m_key = key;
}

void LodexObject::detach()
{
    for (auto& [list, count] : m_lists) {
        list->invalidate();
    }
    m_lists.clear();
    m_boxId = nullptr;
    m_key.reset();
}

void LodexObject::linkList(LodexListImpl* list)
{
    ++m_lists[list];
}

void LodexObject::unlinkList(LodexListImpl* list)
{
    auto it = m_lists.find(list);
    // A list that links the object twice stays linked after one unlink.
    if (it != m_lists.end() && --it->second <= 0) {
        m_lists.erase(it);
    }
}

bool LodexObject::hasLinkTo(const LodexListImpl* list) const
{
    return m_lists.count(const_cast<LodexListImpl*>(list)) > 0;
}

} // namespace lodex
