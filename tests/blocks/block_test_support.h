#pragma once

#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include <QString>

#include <memory>
#include <ostream>

namespace orvane::test {

// Ids "id1", "id2", ... in the order they are asked for, so that expected
// documents can name them.
class CountingIds {
public:
    BlockIdSource generator() const
    {
        return [next = m_next] { return QStringLiteral("id%1").arg(++*next); };
    }
    int issued() const { return *m_next; }

private:
    std::shared_ptr<int> m_next = std::make_shared<int>(0);
};

} // namespace orvane::test

// Readable failure output: texts as UTF-8, blocks as their stored form.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace orvane {
inline void PrintTo(const EditorBlock& block, std::ostream* out)
{
    *out << BlockSerializer::serialize(EditorDocument{1, {block}}).toStdString();
}
inline void PrintTo(const EditorDocument& document, std::ostream* out)
{
    *out << BlockSerializer::serialize(document).toStdString();
}
} // namespace orvane
