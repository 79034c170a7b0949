#include "features/search/domain/knowledge_content_utils.h"

#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane {

std::optional<QString> KnowledgeContentUtils::getContentPreview(const QString& content)
{
    // The preview needs no block ids; random ones would cost a system call
    // per block on every card build.
    static const BlockIdSource noIds = [] { return QString(); };
    const BlockReading reading = BlockSerializer::read(content, noIds);
    switch (reading.how) {
    case ContentReading::olderText:
        return stripMarkdown(content);
    case ContentReading::wrongShape:
        return std::nullopt;
    case ContentReading::blockDocument:
    case ContentReading::tooDeep:
        break;
    }
    QStringList texts;
    for (const EditorBlock& block : reading.document.blocks) {
        if (const auto* text = block.as<TextBlock>(); text != nullptr && !text->text.isEmpty()) {
            texts.append(text->text);
        }
    }
    return stripMarkdown(texts.join(QLatin1Char(' ')));
}

QString KnowledgeContentUtils::stripMarkdown(const QString& text)
{
    static const QRegularExpression heading(QStringLiteral("#+ "));
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    static const QRegularExpression inlineCode(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression lineFeeds(QStringLiteral("\\n+"));

    // Each expression only where its mark stands: most texts lack most
    // marks, and a search reads every note's text this way.
    QString result = text;
    if (result.contains(QLatin1Char('#'))) {
        result.remove(heading);
    }
    if (result.contains(QLatin1String("**"))) {
        result.replace(bold, QStringLiteral("\\1"));
    }
    if (result.contains(QLatin1Char('`'))) {
        result.replace(inlineCode, QStringLiteral("\\1"));
    }
    if (result.contains(QLatin1Char('\n'))) {
        result.replace(lineFeeds, QStringLiteral(" "));
    }
    return result.trimmed();
}

} // namespace orvane
