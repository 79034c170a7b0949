/*
 * Keeps an ordered list of stored objects that can start as a box name with keys and become live
 * objects on first use. Element access goes through resolved(), which finds the box, looks up the
 * keys and links each object back to this list; later calls reuse the same vector. Additions pass
 * through checkAndLink, which requires membership of the list's box. A list marked stale sheds the
 * elements that no longer link to it at the next access.
 */
#include "lodex/format/lodex_list_impl.h"

#include "lodex/format/list_box.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"

#include <algorithm>

namespace lodex {

namespace {
// Not owned, and null until set. A list keeps the pointer its constructor received, so a change
// here does not reach existing lists.
ListBoxResolver* g_resolver = nullptr;
}

ListBoxResolver* globalListBoxResolver()
{
    return g_resolver;
}

void setGlobalListBoxResolver(ListBoxResolver* resolver)
{
    g_resolver = resolver;
}

LodexListImpl::LodexListImpl(QString boxName, std::vector<Key> keys, ListBoxResolver* resolver)
    : m_boxName(std::move(boxName)), m_keys(std::move(keys)), m_resolver(resolver)
{
}

LodexListImpl::LodexListImpl(std::shared_ptr<ListBox> box, std::vector<std::shared_ptr<LodexObject>> objects)
    : m_boxName(box->name()), m_box(std::move(box))
{
    // The empty vector marks the list as resolved, so addAll appends to it without a key lookup.
    m_resolved.emplace();
    addAll(objects);
}

LodexListImpl::~LodexListImpl()
{
    // An unresolved list has linked nothing. m_resolved is read directly because resolved() can
    // throw, which a destructor must not do.
    if (m_resolved) {
        for (auto& o : *m_resolved) {
            o->unlinkList(this);
        }
    }
}

std::shared_ptr<ListBox> LodexListImpl::listBox()
{
    if (!m_box) {
        std::shared_ptr<ListBox> found;
        if (m_resolver) {
            // A box named "Users" is looked up as "users", while the error below keeps the
            // original spelling.
            found = m_resolver->findBoxForList(m_boxName.toLower());
        }
        if (!found) {
            throw LodexError(QStringLiteral("To use this list, you have to open the box \"%1\" first.").arg(m_boxName));
        }
        m_box = std::move(found);
    }
    return m_box;
}

std::vector<std::shared_ptr<LodexObject>>& LodexListImpl::resolved()
{
    if (m_stale && m_resolved) {
        // The test asks the object, not the position, so an object listed twice keeps or loses
        // both places together.
        std::erase_if(*m_resolved, [this](const auto& o) { return !o->hasLinkTo(this); });
        m_stale = false;
        return *m_resolved;
    }
    if (m_resolved) {
        return *m_resolved;
    }
    auto box = listBox();
    std::vector<std::shared_ptr<LodexObject>> out;
    for (const auto& key : m_keys) {
        // Keys absent from the box are skipped: with keys 1, 2, 3 and no 2 in the box, length() is
        // 2.
        if (!box->containsKey(key)) {
            continue;
        }
        auto object = box->get(key).lodexObject();
        if (!object || !object->isInBox()) {
            // Undoes the links made so far. m_keys is still intact, so a later call can start
            // over.
            for (auto& o : out) {
                o->unlinkList(this);
            }
            throw LodexError(QStringLiteral("This object is currently not in a box."));
        }
        object->linkList(this);
        out.push_back(std::move(object));
    }
    m_keys.clear();
    m_resolved = std::move(out);
    m_stale = false;
    return *m_resolved;
}

const std::vector<std::shared_ptr<LodexObject>>& LodexListImpl::toList()
{
    return resolved();
}

std::int64_t LodexListImpl::length()
{
    return static_cast<std::int64_t>(resolved().size());
}

QString LodexListImpl::toString()
{
    QString out = QStringLiteral("[");
    bool first = true;
    for (const auto& o : resolved()) {
        if (!first) {
            out += QStringLiteral(", ");
        }
        first = false;
        out += o->key() ? o->key()->toString() : QStringLiteral("?");
    }
    return out + QStringLiteral("]");
}

const std::shared_ptr<LodexObject>& LodexListImpl::at(std::int64_t index)
{
    auto& list = resolved();
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        throw RangeError(QStringLiteral("Index out of range: %1").arg(index));
    }
    // The reference points into the list's own vector, so adding or removing elements can
    // invalidate it.
    return list[static_cast<std::size_t>(index)];
}

const std::shared_ptr<LodexObject>& LodexListImpl::first()
{
    if (isEmpty()) {
        throw LodexError(QStringLiteral("No element"));
    }
    return at(0);
}

const std::shared_ptr<LodexObject>& LodexListImpl::last()
{
    if (isEmpty()) {
        throw LodexError(QStringLiteral("No element"));
    }
    return at(length() - 1);
}

const std::shared_ptr<LodexObject>& LodexListImpl::single()
{
    if (length() != 1) {
        throw LodexError(isEmpty() ? QStringLiteral("No element") : QStringLiteral("Too many elements"));
    }
    return at(0);
}

bool LodexListImpl::contains(const std::shared_ptr<LodexObject>& object)
{
    const auto& list = resolved();
    // Compares pointers, so another object with equal fields does not match.
    return std::find(list.begin(), list.end(), object) != list.end();
}

bool LodexListImpl::any(const std::function<bool(const std::shared_ptr<LodexObject>&)>& test)
{
    const auto& list = resolved();
    return std::any_of(list.begin(), list.end(), test);
}

std::vector<std::shared_ptr<LodexObject>> LodexListImpl::where(
    const std::function<bool(const std::shared_ptr<LodexObject>&)>& test)
{
    std::vector<std::shared_ptr<LodexObject>> out;
    for (const auto& o : resolved()) {
        if (test(o)) {
            out.push_back(o);
        }
    }
    return out;
}

std::vector<std::shared_ptr<LodexObject>> LodexListImpl::sublist(std::int64_t start, std::int64_t end)
{
    const auto& list = resolved();
    const auto size = static_cast<std::int64_t>(list.size());
    // The end is exclusive: 1 to 3 gives elements 1 and 2, and equal bounds give an empty vector.
    if (start < 0 || end < start || end > size) {
        throw RangeError(QStringLiteral("Invalid range: %1 to %2").arg(start).arg(end));
    }
    return {list.begin() + start, list.begin() + end};
}

void LodexListImpl::checkAndLink(const std::shared_ptr<LodexObject>& object)
{
    auto box = listBox();
    if (!object || !object->isInBox(box.get())) {
        throw LodexError(QStringLiteral("LodexObjects needs to be in the box \"%1\".").arg(m_boxName));
    }
    object->linkList(this);
}

void LodexListImpl::add(const std::shared_ptr<LodexObject>& object)
{
    // Resolving first keeps the stored elements ahead of the new one.
    auto& list = resolved();
    checkAndLink(object);
    list.push_back(object);
}

void LodexListImpl::addAll(const std::vector<std::shared_ptr<LodexObject>>& objects)
{
    auto& list = resolved();
    for (const auto& o : objects) {
        checkAndLink(o);
    }
    list.insert(list.end(), objects.begin(), objects.end());
}

void LodexListImpl::set(std::int64_t index, const std::shared_ptr<LodexObject>& object)
{
    auto& list = resolved();
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        throw RangeError(QStringLiteral("Index out of range: %1").arg(index));
    }
    // The new object is accepted before the slot changes, so a refusal leaves the old element in
    // place.
    checkAndLink(object);
    auto old = std::exchange(list[static_cast<std::size_t>(index)], object);
    old->unlinkList(this);
}

void LodexListImpl::setLength(std::int64_t length)
{
    auto& list = resolved();
    // Checked before the casts, since -1 as std::size_t would be huge and look like growth.
    if (length < 0) {
        throw RangeError(QStringLiteral("Invalid length: %1").arg(length));
    }
    if (static_cast<std::size_t>(length) < list.size()) {
        // Going from 5 to 3 unlinks elements 3 and 4 before resize drops them; an equal length
        // changes nothing.
        for (auto i = static_cast<std::size_t>(length); i < list.size(); ++i) {
            list[i]->unlinkList(this);
        }
        list.resize(static_cast<std::size_t>(length));
    } else if (static_cast<std::size_t>(length) > list.size()) {
        // A list of stored objects holds no empty slots.
        throw LodexError(QStringLiteral("A list of stored objects cannot grow by setting its length."));
    }
}

} // namespace lodex
