/*
 * Turns an EditorDocument into compact JSON and stored content back into a document. Writing goes
 * through BlockWriter, which picks the keys for each block type and appends them to one JsonWriter
 * buffer. Reading tries JSON only when the first character that is not a space is an opening
 * brace, and DocumentReader then checks the shape as it builds blocks. Other content, and JSON
 * that fails, goes to migrateLegacy, which splits it into paragraphs and marked tables.
 * BlockReading tells the caller which of these ways was taken.
 */
#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include "core/utils/bounded_json.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// Table cells that hold arrays or objects are kept in their JSON form up to
// this nesting; writing that form is recursive.
constexpr int kMaxCellNesting = 16;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- Writing ----

// Writes compact JSON straight into one buffer, keys in the order given:
// building a JSON tree first took most of the time of writing.
class JsonWriter {
public:
    // Moves the buffer out, so this is the last call on a writer.
    std::string take() { return std::move(m_out); }

    void open() { m_out += '{'; m_first = true; }
    void close() { m_out += '}'; m_first = false; }
    void openArray() { m_out += '['; m_first = true; }
    // A value written elsewhere, as it stands.
    void raw(const QString& json)
    {
        // Nothing is checked or escaped, so json has to be one complete JSON value. For unknown
        // blocks the reader supplies it by dumping the parsed object.
        m_out += json.toUtf8().toStdString();
        m_first = false;
    }
    void closeArray() { m_out += ']'; m_first = false; }

    // Starts an element of an array.
    void element()
    {
        if (!m_first) {
            m_out += ',';
        }
        m_first = true;
    }
    // Starts the value of a key of an object.
    void key(std::string_view name)
    {
        if (!m_first) {
            m_out += ',';
        }
        m_out += '"';
        // Names go out unescaped; the callers pass plain literals that need no escaping.
        m_out += name;
        m_out += "\":";
        m_first = true;
    }

    void string(std::string_view key, const QString& text)
    {
        // The parameter hides the method of the same name, hence this->.
        this->key(key);
        value(text);
    }
    // For text that is already UTF-8, such as the type names.
    void string(std::string_view key, std::string_view text)
    {
        this->key(key);
        escaped(text);
        m_first = false;
    }
    void value(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        escaped(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        m_first = false;
    }
    void integer(std::string_view key, qint64 number)
    {
        this->key(key);
        m_out += std::to_string(number);
        m_first = false;
    }
    void boolean(std::string_view key, bool flag)
    {
        this->key(key);
        m_out += flag ? "true" : "false";
        m_first = false;
    }
    // The shortest decimal that reads back to the same double, always with
    // a fraction or an exponent so that it reads back as a real number.
    void real(std::string_view key, double number)
    {
        this->key(key);
        // A ratio that is not a number has no JSON form.
        if (!std::isfinite(number)) {
            // The same value that the reader gives a column without a widthRatio.
            number = 1.0;
        }
        // The longest shortest form of a double, such as -2.2250738585072014e-308, has 24
        // characters, so to_chars has room. It adds no terminating zero, which is why the length
        // is taken from result.ptr.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
        m_out += digits;
        // 1.0 comes out of to_chars as "1" and becomes "1.0", while 0.5 and 1e+22 stay as they
        // are.
        if (digits.find_first_of(".e") == std::string_view::npos) {
            m_out += ".0";
        }
        m_first = false;
    }

private:
    void escaped(std::string_view utf8)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        m_out += '"';
        for (const char c : utf8) {
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                // Where char is signed, the bytes of a multi-byte UTF-8 character are negative.
                // Without the cast they would count as control characters; with it they are copied
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    m_out += "\\u00";
                    m_out += kHex[(c >> 4) & 0xF];
                    m_out += kHex[c & 0xF];
                } else {
                    m_out += c;
                }
            }
        }
        m_out += '"';
    }

    std::string m_out;
    // True while the next key or element needs no comma. One flag serves all levels, because a
    // closed container is itself a finished value of its parent: after the empty array in {"a":[]
    // the flag is false, and the next key gets its comma.
    bool m_first = true;
};

// Declared ahead because layout columns hold blocks of their own, so BlockWriter and writeBlock
// call each other.
void writeBlock(JsonWriter& out, const EditorBlock& block);

// Visitor with one overload for each kind of block. The overloads write only the keys; the braces
// around them come from writeBlock. A new kind needs its overload here and its type name in both
// isKnownType and DocumentReader::block, or it will not read back as itself.
struct BlockWriter {
    JsonWriter& out;

    void head(std::string_view type, const QString& id) const
    {
        out.string("type", type);
        out.string("id", id);
    }

    void operator()(const TextBlock& b) const
    {
        head("text", b.id);
        out.string("text", b.text);
        out.string("blockType", textBlockTypeName(b.type));
        // For other text types the flag is not stored, and the reader then sets it to false.
        if (b.type == TextBlockType::checkbox) {
            out.boolean("checked", b.checked);
        }
    }
    void operator()(const CalloutBlock& b) const
    {
        head("callout", b.id);
        out.string("variant", calloutVariantName(b.variant));
        out.string("text", b.text);
    }
    void operator()(const CodeBlock& b) const
    {
        head("code", b.id);
        out.string("code", b.code);
        out.string("language", b.language);
    }
    void operator()(const TableBlock& b) const
    {
        head("table", b.id);
        out.key("cells");
        out.openArray();
        for (const auto& row : b.cells) {
            out.element();
            out.openArray();
            for (const QString& cell : row) {
                out.element();
                out.value(cell);
            }
            out.closeArray();
        }
        out.closeArray();
    }
    void operator()(const DividerBlock& b) const { head("divider", b.id); }
    void operator()(const UnknownBlock&) const { } // written whole by writeBlock
    void operator()(const GalleryBlock& b) const
    {
        head("gallery", b.id);
        out.key("items");
        out.openArray();
        for (const GalleryItem& item : b.items) {
            out.element();
            out.open();
            out.string("id", item.id);
            out.string("title", item.title);
            out.string("description", item.description);
            // Without a color the key is left out, which reads back as no color.
            if (item.color) {
                out.integer("color", *item.color);
            }
            out.close();
        }
        out.closeArray();
    }
    void operator()(const KanbanBlock& b) const
    {
        head("kanban", b.id);
        out.string("title", b.title);
        out.key("columns");
        out.openArray();
        for (const KanbanColumn& column : b.columns) {
            out.element();
            out.open();
            out.string("id", column.id);
            out.string("title", column.title);
            out.key("cards");
            out.openArray();
            for (const KanbanCard& card : column.cards) {
                out.element();
                out.open();
                out.string("id", card.id);
                out.string("title", card.title);
                out.string("description", card.description);
                out.close();
            }
            out.closeArray();
            out.close();
        }
        out.closeArray();
    }
    void operator()(const ColumnContainerBlock& b) const
    {
        head("column_container", b.id);
        out.key("columns");
        out.openArray();
        for (const LayoutColumn& column : b.columns) {
            out.element();
            out.open();
            out.string("id", column.id);
            out.real("widthRatio", column.widthRatio);
            out.key("blocks");
            out.openArray();
            for (const EditorBlock& nested : column.blocks) {
                out.element();
                // Recurses once for each container level.
                writeBlock(out, nested);
            }
            out.closeArray();
            out.close();
        }
        out.closeArray();
    }
};

void writeBlock(JsonWriter& out, const EditorBlock& block)
{
    // Tested before the opening brace is written, since the stored text brings its own braces.
    if (const auto* unknown = block.as<UnknownBlock>()) {
        out.raw(unknown->stored);
        return;
    }
    out.open();
    std::visit(BlockWriter{out}, block);
    out.close();
}

// ---- Reading ----

// JSON of the wrong shape; caught at the reader's edge and never let out.
struct WrongShape { };

// Content nested past the reader's bound is not read as JSON (the library
// copies values recursively); like any text that is not JSON it is then read
// as older content, so it stays as the user's text.
std::optional<Json> parseJson(const QByteArray& utf8)
{
    Json value = parseBoundedJson<Json>(utf8);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

// The nesting of arrays and objects in a value, counted without recursion
// and only up to limit + 1.
int nestingOf(const Json& value, int limit)
{
    int deepest = 0;
    // A scalar such as 5 gives 0, [] gives 1 and [[1],2] gives 2. The list of pending values takes
    // the place of the call stack, so deep input cannot exhaust it.
    std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, depth);
        if (deepest > limit) {
            break;
        }
        for (const Json& child : *current) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

// The value of a key, or null when the key is absent.
const Json* member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // A JSON null counts as absent too, so a null title gives the fallback and not a shape error.
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

// Absence gives the fallback, but a value of another type is a shape error: a title of 7 throws
// and is not turned into text.
QString stringOr(const Json& object, const char* key, const QString& fallback = QString())
{
    const Json* value = member(object, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        throw WrongShape{};
    }
    return fromUtf8(value->get_ref<const std::string&>());
}

// For lists that may be missing, such as the items of a gallery or the cards of a column. A
// present value that is not an array still throws.
const Json* arrayOrNull(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (value != nullptr && !value->is_array()) {
        throw WrongShape{};
    }
    return value;
}

const Json& requireObject(const Json& value)
{
    if (!value.is_object()) {
        throw WrongShape{};
    }
    return value;
}

// For the lists a document or table cannot do without, blocks and cells: here absence is a shape
// error as well.
const Json& requireArray(const Json* value)
{
    if (value == nullptr || !value->is_array()) {
        throw WrongShape{};
    }
    return *value;
}

qint64 versionOf(const Json& value)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Tested first because the library's is_number_integer is also true for unsigned numbers.
    // 9223372036854775808 does not fit a qint64 and is held at 9223372036854775807.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<qint64>(v);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (!value.is_number_float()) {
        throw WrongShape{};
    }
    // Cut toward zero; values beyond 64 bits are held at the nearest end.
    const double v = std::trunc(value.get<double>());
    if (std::isnan(v)) {
        return 1;
    }
    // As a double this literal is rounded up to 2^63, the first value that does not fit, so >= is
    // the right test and the cast below stays in range.
    if (v >= 9223372036854775807.0) {
        return kMax;
    }
    if (v <= -9223372036854775808.0) {
        return kMin;
    }
    return static_cast<qint64>(v);
}

// A table cell's text: strings as they are, anything else in its JSON form
// ("null", "true", "1", "1.5", "[1,2]"). A cell nested too deeply to write
// is left empty and `leftOut` is set.
QString cellText(const Json& cell, bool& leftOut)
{
    if (cell.is_string()) {
        return fromUtf8(cell.get_ref<const std::string&>());
    }
    // Measured before dump is called, because dump recurses. Nesting of 16 is still written out;
    // 17 leaves the cell empty.
    if (cell.is_structured() && nestingOf(cell, kMaxCellNesting) > kMaxCellNesting) {
        leftOut = true;
        return QString();
    }
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // one would throw. The result is plain cell text, so a stored 1.5 is written back as the
    // string "1.5".
    return fromUtf8(cell.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::vector<std::vector<QString>> tableCells(const Json& rows, bool& leftOut)
{
    std::vector<std::vector<QString>> cells;
    cells.reserve(rows.size());
    for (const Json& row : rows) {
        // One bad row rejects the whole table. Rows of different lengths are accepted and are not
        // padded.
        if (!row.is_array()) {
            throw WrongShape{};
        }
        std::vector<QString>& out = cells.emplace_back();
        out.reserve(row.size());
        for (const Json& cell : row) {
            out.push_back(cellText(cell, leftOut));
        }
    }
    return cells;
}

// Builds one document from parsed JSON. Shape errors leave it as WrongShape, while values nested
// too deeply are left out and noted. Use a new reader for each document, since that note is never
// cleared, and keep the id source alive as long as the reader, which holds it by reference.
class DocumentReader {
public:
    explicit DocumentReader(const BlockIdSource& newId) : m_newId(newId) { }

    bool leftOutDeepValues() const { return m_leftOut; }

    EditorDocument document(const Json& root)
    {
        EditorDocument doc;
        if (const Json* version = member(root, "version")) {
            doc.version = versionOf(*version);
        }
        doc.blocks = blocks(requireArray(member(root, "blocks")), 0);
        // An empty list still gives one paragraph, so the document has at least one block.
        if (doc.blocks.empty()) {
            doc.blocks.emplace_back(emptyParagraph(m_newId));
        }
        return doc;
    }

private:
    QString idOrNew(const Json& object)
    {
        const Json* id = member(object, "id");
        // An absent or null id gets a new one. An id that is not a string throws through stringOr.
        return id == nullptr ? m_newId() : stringOr(object, "id");
    }

    // `depth` is the number of containers around these blocks.
    std::vector<EditorBlock> blocks(const Json& array, int depth)
    {
        std::vector<EditorBlock> out;
        out.reserve(array.size());
        for (const Json& element : array) {
            // No value here means a container nested too deeply: it is dropped and its neighbours
            // stay.
            if (auto read = block(requireObject(element), depth)) {
                out.push_back(std::move(*read));
            }
        }
        return out;
    }

    std::optional<EditorBlock> block(const Json& object, int depth)
    {
        const Json* typeValue = member(object, "type");
        if (typeValue == nullptr || !typeValue->is_string()) {
            throw WrongShape{};
        }
        const std::string& type = typeValue->get_ref<const std::string&>();
        if (!isKnownType(type)) {
            // Kept whole, so that a later version's block survives an edit
            // of its neighbours here.
            const Json* storedId = member(object, "id");
            // More lenient than idOrNew: an id that is not a string gets a new one here and does
            // not throw. The new id is not put into the stored text, which writeBlock later writes
            // out unchanged.
            QString id = storedId != nullptr && storedId->is_string()
                             ? fromUtf8(storedId->get_ref<const std::string&>())
                             : m_newId();
            return UnknownBlock{std::move(id), fromUtf8(type),
                                fromUtf8(object.dump(-1, ' ', false, Json::error_handler_t::replace))};
        }
        QString id = idOrNew(object);

        if (type == "text") {
            TextBlock b{std::move(id), stringOr(object, "text"), TextBlockType::paragraph, false};
            if (const Json* name = member(object, "blockType")) {
                if (!name->is_string()) {
                    throw WrongShape{};
                }
                // An unfamiliar name falls back to a paragraph and keeps the text; only a value
                // that is not a string rejects the document.
                b.type = textBlockTypeFromName(name->get_ref<const std::string&>()).value_or(TextBlockType::paragraph);
            }
            if (const Json* checked = member(object, "checked")) {
                if (!checked->is_boolean()) {
                    throw WrongShape{};
                }
                b.checked = checked->get<bool>();
            }
            return b;
        }
        if (type == "callout") {
            CalloutVariant variant = CalloutVariant::info;
            // Unlike blockType, a variant that is not a string is no shape error and gives info.
            if (const Json* name = member(object, "variant"); name != nullptr && name->is_string()) {
                variant = calloutVariantFromName(name->get_ref<const std::string&>()).value_or(CalloutVariant::info);
            }
            return CalloutBlock{std::move(id), variant, stringOr(object, "text")};
        }
        if (type == "code") {
            return CodeBlock{std::move(id), stringOr(object, "code"), stringOr(object, "language")};
        }
        if (type == "table") {
            return TableBlock{std::move(id), tableCells(requireArray(member(object, "cells")), m_leftOut)};
        }
        if (type == "divider") {
            return DividerBlock{std::move(id)};
        }
        if (type == "gallery") {
            return gallery(object, std::move(id));
        }
        if (type == "kanban") {
            return kanban(object, std::move(id));
        }
        if (type == "column_container") {
            // Bounds the recursion from block through container and back to blocks. A top-level
            // container has depth 0, so containers at depths 0 to kMaxContainerDepth - 1 are read
            // and the next one inside is left out.
            if (depth >= BlockSerializer::kMaxContainerDepth) {
                m_leftOut = true;
                return std::nullopt;
            }
            return container(object, std::move(id), depth + 1);
        }
        return std::nullopt;
    }

    // The list has to match the branches in block(). A type missing here is kept as an
    // UnknownBlock; one listed here without a branch would be dropped.
    static bool isKnownType(const std::string& type)
    {
        static constexpr std::string_view kKnown[] = {"text",   "callout", "code",   "table",
                                                      "divider", "gallery", "kanban", "column_container"};
        return std::find(std::begin(kKnown), std::end(kKnown), type) != std::end(kKnown);
    }

    GalleryBlock gallery(const Json& object, QString id)
    {
        GalleryBlock b{std::move(id), {}};
        if (const Json* items = arrayOrNull(object, "items")) {
            for (const Json& element : *items) {
                const Json& item = requireObject(element);
                GalleryItem out{idOrNew(item), stringOr(item, "title"), stringOr(item, "description"), std::nullopt};
                if (const Json* color = member(item, "color")) {
                    if (color->is_number_unsigned()) {
                        // Keeps the low 32 bits: 0x1FF000000 becomes 0xFF000000.
                        out.color = static_cast<quint32>(color->get<std::uint64_t>() & 0xFFFFFFFFu);
                    } else if (color->is_number_integer()) {
                        // Negative numbers are taken as two's complement, so -16777216 gives
                        // 4278190080, which is 0xFF000000. A number with a fraction or an exponent
                        // goes to the throw below.
                        out.color = static_cast<quint32>(static_cast<std::uint64_t>(color->get<std::int64_t>()) & 0xFFFFFFFFu);
                    } else {
                        throw WrongShape{};
                    }
                }
                b.items.push_back(std::move(out));
            }
        }
        return b;
    }

    // Columns and cards without an id get new ones, and a missing list gives an empty board or
    // column. An entry that is not an object throws, which gives up the whole document and not
    // just this board.
    KanbanBlock kanban(const Json& object, QString id)
    {
        KanbanBlock b{std::move(id), stringOr(object, "title"), {}};
        if (const Json* columns = arrayOrNull(object, "columns")) {
            for (const Json& element : *columns) {
                const Json& column = requireObject(element);
                KanbanColumn out{idOrNew(column), stringOr(column, "title"), {}};
                if (const Json* cards = arrayOrNull(column, "cards")) {
                    for (const Json& cardElement : *cards) {
                        const Json& card = requireObject(cardElement);
                        out.cards.push_back(KanbanCard{idOrNew(card), stringOr(card, "title"), stringOr(card, "description")});
                    }
                }
                b.columns.push_back(std::move(out));
            }
        }
        return b;
    }

    ColumnContainerBlock container(const Json& object, QString id, int depth)
    {
        ColumnContainerBlock b{std::move(id), {}};
        if (const Json* columns = arrayOrNull(object, "columns")) {
            for (const Json& element : *columns) {
                const Json& column = requireObject(element);
                // A column without an id keeps none, unlike blocks.
                LayoutColumn out{stringOr(column, "id"), {}, 1.0};
                if (const Json* ratio = member(column, "widthRatio")) {
                    // Whole numbers pass as well: a stored 2 reads as 2.0.
                    if (!ratio->is_number()) {
                        throw WrongShape{};
                    }
                    out.widthRatio = ratio->get<double>();
                }
                if (const Json* nested = arrayOrNull(column, "blocks")) {
                    // block() has already raised depth by one for this container, so it is passed
                    // on unchanged.
                    out.blocks = blocks(*nested, depth);
                }
                b.columns.push_back(std::move(out));
            }
        }
        return b;
    }

    const BlockIdSource& m_newId;
    // Set when a table cell is emptied or a container is dropped for its nesting, and never reset.
    bool m_leftOut = false;
};

// ---- Older content ----

const QRegularExpression& legacyMarkerRegex()
{
    // The one capture is the payload. Its character class allows "=" anywhere, so strictBase64 has
    // to check the padding.
    static const QRegularExpression pattern(QStringLiteral("\\[\\[orvane_table:([A-Za-z0-9+/=]+)\\]\\]"));
    return pattern;
}

// Standard Base64 with its padding: a length of a multiple of four and "="
// only as the last one or two characters.
std::optional<QByteArray> strictBase64(const QString& payload)
{
    const qsizetype length = payload.size();
    if (length % 4 != 0) {
        return std::nullopt;
    }
    const qsizetype firstPad = payload.indexOf(QLatin1Char('='));
    if (firstPad != -1) {
        // With four characters, "AB==" has its first "=" at 2 and passes, while "A===" has it at 1
        // and fails. "AB=C" gets past this test and fails in the loop.
        if (firstPad < length - 2) {
            return std::nullopt;
        }
        for (qsizetype i = firstPad; i < length; ++i) {
            if (payload[i] != QLatin1Char('=')) {
                return std::nullopt;
            }
        }
    }
    // Without the abort option Qt skips characters it cannot decode and returns the rest.
    auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

// Decides what migrateLegacy does with a marker: table puts a table block in its place,
// undecodable cuts it out, and wrongShape leaves it in the text.
enum class MarkerOutcome { table, undecodable, wrongShape };

// cells is for use only when the result is table; it may also have been filled when the result is
// wrongShape.
MarkerOutcome decodeMarker(const QString& payload, std::vector<std::vector<QString>>& cells)
{
    const auto bytes = strictBase64(payload);
    if (!bytes) {
        return MarkerOutcome::undecodable;
    }
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold it
    // back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy proxy. Decoding happens on the conversion to QString, so hasError
    // can be asked only after it.
    const QString text = utf8(*bytes);
    if (utf8.hasError()) {
        return MarkerOutcome::undecodable;
    }
    const auto parsed = parseJson(text.toUtf8());
    if (!parsed) {
        return MarkerOutcome::undecodable;
    }
    try {
        bool leftOut = false;
        cells = tableCells(requireArray(member(requireObject(*parsed), "cells")), leftOut);
        // A table with emptied cells would lose their content, so the marker is kept as text.
        if (leftOut) {
            return MarkerOutcome::wrongShape;
        }
    } catch (const WrongShape&) {
        return MarkerOutcome::wrongShape;
    }
    return MarkerOutcome::table;
}

// Walks the markers from left to right, turning the text between them into paragraphs. Text, a
// valid marker and more text give a paragraph, a table and a paragraph.
EditorDocument migrateLegacy(const QString& content, const BlockIdSource& newId)
{
    EditorDocument doc;
    // Start of the text that no block holds yet.
    qsizetype position = 0;
    const auto paragraph = [&](qsizetype from, qsizetype to) {
        // An empty stretch, as between two adjoining markers, makes no paragraph.
        if (to > from) {
            doc.blocks.emplace_back(TextBlock{newId(), content.mid(from, to - from), TextBlockType::paragraph, false});
        }
    };
    auto matches = legacyMarkerRegex().globalMatch(content);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        std::vector<std::vector<QString>> cells;
        const MarkerOutcome outcome = decodeMarker(match.captured(1), cells);
        if (outcome == MarkerOutcome::wrongShape) {
            // Not a table this reader understands: its text stays in the
            // paragraph around it rather than being lost.
            continue;
        }
        paragraph(position, match.capturedStart());
        if (outcome == MarkerOutcome::table) {
            doc.blocks.emplace_back(TableBlock{newId(), std::move(cells)});
        }
        position = match.capturedEnd();
    }
    paragraph(position, content.size());
    // Happens when the content was nothing but undecodable markers: it is then kept whole, markers
    // included.
    if (doc.blocks.empty()) {
        doc.blocks.emplace_back(TextBlock{newId(), content, TextBlockType::paragraph, false});
    }
    return doc;
}

// Gives the length of the text when it holds nothing but spaces, which read() tests before it
// indexes.
qsizetype firstNonSpace(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) {
            return i;
        }
    }
    return text.size();
}

} // namespace

QString BlockSerializer::serialize(const EditorDocument& document)
{
    JsonWriter out;
    out.open();
    out.integer("version", document.version);
    out.key("blocks");
    out.openArray();
    for (const EditorBlock& block : document.blocks) {
        out.element();
        writeBlock(out, block);
    }
    out.closeArray();
    out.close();
    return fromUtf8(out.take());
}

// Drops the note on how the content was read; a caller that must know whether something was left
// out uses read().
EditorDocument BlockSerializer::deserialize(const QString& content, const BlockIdSource& newId)
{
    return read(content, newId).document;
}

BlockReading BlockSerializer::read(const QString& content, const BlockIdSource& newId)
{
    if (content.isEmpty()) {
        // Empty content counts as a new document of version 1, not as older text.
        return {EditorDocument{1, {emptyParagraph(newId)}}, ContentReading::blockDocument};
    }
    const qsizetype start = firstNonSpace(content);
    if (start == content.size() || content[start] != QLatin1Char('{')) {
        // The whole content is passed on, so leading spaces stay in the paragraph.
        return {migrateLegacy(content, newId), ContentReading::olderText};
    }
    // Parsing starts at the brace because isSpace accepts characters that JSON does not allow as
    // white space, such as a no-break space.
    const auto parsed = parseJson(QStringView(content).mid(start).toUtf8());
    if (!parsed) {
        return {migrateLegacy(content, newId), ContentReading::olderText};
    }
    try {
        DocumentReader reader(newId);
        EditorDocument doc = reader.document(*parsed);
        const bool complete = !reader.leftOutDeepValues();
        // tooDeep comes with a usable document that lacks the values left out, so writing it back
        // would lose them.
        return {std::move(doc), complete ? ContentReading::blockDocument : ContentReading::tooDeep};
    } catch (const WrongShape&) {
        // The blocks read so far are given up and the content is kept as text, JSON included.
        return {migrateLegacy(content, newId), ContentReading::wrongShape};
    }
}

} // namespace orvane
