#include "features/search/domain/knowledge_content_utils.h"

#include <QRegularExpression>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

bool beginsLikeJsonObject(const QString& content)
{
    for (const QChar c : content) {
        if (!c.isSpace()) {
            return c == QLatin1Char('{');
        }
    }
    return false;
}

} // namespace

std::optional<QString> KnowledgeContentUtils::getContentPreview(const QString& content)
{
    if (!beginsLikeJsonObject(content)) {
        return stripMarkdown(content);
    }
    const QByteArray utf8 = content.trimmed().toUtf8();
    const nlohmann::json document = nlohmann::json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return stripMarkdown(content);
    }

    QStringList texts;
    const auto blocks = document.find("blocks");
    if (blocks != document.end() && !blocks->is_null()) {
        if (!blocks->is_array()) {
            return std::nullopt;
        }
        for (const auto& block : *blocks) {
            if (!block.is_object()) {
                continue;
            }
            const auto type = block.find("type");
            if (type == block.end() || !type->is_string() || type->get<std::string>() != "text") {
                continue;
            }
            const auto text = block.find("text");
            if (text == block.end() || text->is_null()) {
                continue;
            }
            if (!text->is_string()) {
                return std::nullopt;
            }
            const QString value = QString::fromStdString(text->get<std::string>());
            if (!value.isEmpty()) {
                texts.append(value);
            }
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

    QString result = text;
    result.remove(heading);
    result.replace(bold, QStringLiteral("\\1"));
    result.replace(inlineCode, QStringLiteral("\\1"));
    result.replace(lineFeeds, QStringLiteral(" "));
    return result.trimmed();
}

} // namespace orvane
