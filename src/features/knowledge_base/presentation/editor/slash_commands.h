#pragma once

#include "features/knowledge_base/domain/blocks/block_types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orvane {

// One entry of the slash menu: it either changes the text block's type or
// inserts a block of another kind.
struct SlashCommand {
    QString icon; // a ligature name of the icon font
    QString label;
    QString subtitle;
    QStringList keywords;
    std::optional<TextBlockType> textType{};
    std::optional<InsertBlockType> insertType{};
};

// The menu's commands in the order it shows them.
const std::vector<SlashCommand>& slashCommands();

// The commands whose label or one of whose keywords contains the query,
// ignoring case, in menu order; all of them for an empty query.
std::vector<const SlashCommand*> filterSlashCommands(const QString& query);

// What was typed after the slash while the whole text is a command being
// typed (it starts with "/" and holds no line feed); none otherwise.
std::optional<QString> slashQueryOf(const QString& text);

// Where the menu hangs from the top of its block, which lies `blockTop`
// below the top of the visible part of the editor, `visibleHeight` tall:
// below the block's line, or above the block when below it would pass the
// visible bottom and there is more room above (the last block of a note
// sits at that bottom, and the menu under it could neither be seen nor
// scrolled to).
qreal slashMenuOffset(qreal blockTop, qreal menuHeight, qreal visibleHeight);

} // namespace orvane
