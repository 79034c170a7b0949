/*
 * Steps through a list of sync conflicts and turns each one's two JSON versions into labelled text
 * rows. A choice starts a coroutine that awaits the resolve action; success moves m_index forward,
 * failure leaves it in place and reports a message. Entries before m_index are resolved, the one
 * at it is shown, and the rest wait, an order that replacing the list also keeps. m_resolving
 * blocks a second choice and cancelling while an action runs, and m_finished lets the end be
 * signalled once.
 */
#include "features/settings/presentation/pages/conflict_walker.h"

#include "core/services/sync/http_failure.h"
#include "core/services/sync/sync_failure_text.h"
#include "core/utils/logger.h"
#include "features/search/domain/knowledge_content_utils.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

namespace orvane {

namespace {

const Logger& walkerLog()
{
    static const Logger log(QStringLiteral("ConflictDialog"));
    return log;
}

// Compares identity only: the versions and the reason may differ, so a conflict reported again
// with newer data still matches the one shown.
bool sameRecord(const SyncConflict& a, const SyncConflict& b)
{
    return a.type == b.type && a.id == b.id;
}

// A string is taken by its content because dump() would put it in quotes; other values use their
// JSON text, such as 3 or true.
QString textOf(const nlohmann::ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// A text of 50 characters stays whole; one of 51 becomes its first 50 and three dots, 53 in all.
QString cut(const QString& text)
{
    return text.size() > ConflictWalker::kMaxTextLength
        ? text.left(ConflictWalker::kMaxTextLength) + QStringLiteral("...")
        : text;
}

} // namespace

ConflictWalker::ConflictWalker(QList<SyncConflict> conflicts, ResolveAction resolve, TagName tagName, QObject* parent)
    : QObject(parent), m_conflicts(std::move(conflicts)), m_resolve(std::move(resolve)), m_tagName(std::move(tagName))
{
}

// Empty once the index has passed the last conflict, so the labels and rows built on it turn empty
// too instead of reading outside the list.
std::optional<SyncConflict> ConflictWalker::current() const
{
    if (m_index < 0 || m_index >= m_conflicts.size()) {
        return std::nullopt;
    }
    return m_conflicts.at(m_index);
}

QString ConflictWalker::counterText() const
{
    // After the last of three is resolved the index is 3; the minimum keeps the text at 3 of 3
    // rather than 4 of 3.
    return QStringLiteral("Конфликт %1 из %2").arg(std::min(m_index + 1, count())).arg(count());
}

QString ConflictWalker::currentKindLabel() const
{
    const auto conflict = current();
    return conflict ? kindLabel(conflict->type) : QString();
}

QString ConflictWalker::currentReasonLabel() const
{
    const auto conflict = current();
    return conflict ? reasonLabel(conflict->reason) : QString();
}

QVariantList ConflictWalker::rowsOf(bool local) const
{
    QVariantList rows;
    const auto conflict = current();
    if (!conflict) {
        return rows;
    }
    const Json& version = local ? conflict->local : conflict->server;
    // A version that is not an object gives end() here, so the one comparison below covers both
    // that case and a missing key.
    const auto deleted = version.is_object() ? version.find("is_deleted") : version.end();
    if (deleted != version.end() && deleted->is_boolean() && deleted->get<bool>()) {
        // Said first and plainly: keeping the other copy brings the record back.
        rows.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("is_deleted")},
                                {QStringLiteral("label"), QStringLiteral("Состояние")},
                                {QStringLiteral("value"), local ? kDeletedHere : kDeletedElsewhere}});
    }
    for (const Row& row : dataFields(conflict->type, version, m_tagName)) {
        rows.append(QVariantMap{{QStringLiteral("key"), row.key},
                                {QStringLiteral("label"), row.label},
                                {QStringLiteral("value"), row.value}});
    }
    return rows;
}

QVariantList ConflictWalker::localRows() const
{
    return rowsOf(true);
}

QVariantList ConflictWalker::serverRows() const
{
    return rowsOf(false);
}

void ConflictWalker::resolve(bool useLocal)
{
    const auto conflict = current();
    if (m_resolving || m_finished || !conflict) {
        return;
    }
    m_resolving = true;
    // Announced before the action starts, so the view sees the resolving state even if the action
    // completes without suspending.
    emit changed();
    run(*conflict, useLocal);
}

// The conflict is taken by value and lives in the coroutine's frame, since replaceRemaining() may
// swap the list while the action is awaited.
QCoro::Task<void> ConflictWalker::run(SyncConflict conflict, bool useLocal)
{
    QPointer<ConflictWalker> self(this);
    // The user reads a sentence; the error's own (English) text goes to
    // the log.
    std::optional<QString> error;
    try {
        // Called inside the try block, so an exception thrown while making the task is handled
        // like one thrown while awaiting it.
        auto resolving = m_resolve(std::move(conflict), useLocal);
        co_await resolving;
    } catch (const HttpFailure& e) {
        walkerLog().error(QStringLiteral("Failed to resolve conflict"), SyncFailureText::logDetail(e.apiError));
        error = SyncFailureText::of(e.apiError);
    } catch (const std::exception& e) {
        walkerLog().error(QStringLiteral("Failed to resolve conflict"), e);
        error = SyncFailureText::kUnexpected;
    } catch (...) {
        walkerLog().error(QStringLiteral("Failed to resolve conflict"), QStringLiteral("unknown error"));
        error = SyncFailureText::kUnexpected;
    }
    // The walker may have been deleted during the wait. The guard is tested before m_finished,
    // which is itself a member, and the handlers above touch no members for the same reason.
    if (!self || m_finished) {
        co_return;
    }
    m_resolving = false;
    if (error) {
        // The resolving flag is already down and the index unchanged, so the same conflict can be
        // chosen again by the time the message is shown.
        emit changed();
        emit failed(kFailurePrefix + *error);
        co_return;
    }
    ++m_index;
    // The count is read after the wait, so conflicts added meanwhile are still walked: with one
    // conflict at the start and two more reported during its resolution, index 1 of 3 comes next.
    if (m_index >= count()) {
        finish();
        co_return;
    }
    emit changed();
}

void ConflictWalker::cancel()
{
    // Ignored while an action runs, because its outcome still has to move the index or report a
    // failure.
    if (!m_resolving) {
        finish();
    }
}

void ConflictWalker::finish()
{
    if (!m_finished) {
        m_finished = true;
        emit finished();
    }
}

void ConflictWalker::replaceRemaining(const QList<SyncConflict>& conflicts)
{
    if (m_finished) {
        return;
    }
    // Resolved conflicts stay in front so that m_index keeps its meaning. With A, B, C and B
    // shown, a report of D and a newer B gives A, newer B, D; a report of D alone gives A, D, and
    // D is shown.
    QList<SyncConflict> next = m_conflicts.mid(0, m_index);
    const auto shown = current();
    std::optional<SyncConflict> kept;
    if (shown) {
        const auto again = std::find_if(conflicts.begin(), conflicts.end(),
                                        [&shown](const SyncConflict& c) { return sameRecord(c, *shown); });
        if (m_resolving) {
            // During a resolution the shown conflict stays even if it was not reported again, in
            // the version handed to the action, since success will step m_index past exactly this
            // entry.
            kept = shown;
        } else if (again != conflicts.end()) {
            kept = *again;
        }
    }
    if (kept) {
        next.append(*kept);
    }
    for (const SyncConflict& conflict : conflicts) {
        // The kept record is already in the list; adding its new report too would show it twice.
        if (!kept || !sameRecord(conflict, *kept)) {
            next.append(conflict);
        }
    }
    m_conflicts = std::move(next);
    emit changed();
}

QString ConflictWalker::kindLabel(const QString& kind)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("sphere"), QStringLiteral("Сфера жизни")},
        {QStringLiteral("activity"), QStringLiteral("Активность")},
        {QStringLiteral("knowledge"), QStringLiteral("Запись в базе знаний")},
        {QStringLiteral("tag"), QStringLiteral("Тег")},
    };
    // A kind without a label is shown by its raw name, so the dialog never has an empty heading
    // for it.
    return labels.value(kind, kind);
}

QString ConflictWalker::reasonLabel(const QString& reason)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("version_mismatch"), QStringLiteral("Разные версии")},
        {QStringLiteral("concurrent_update"), QStringLiteral("Одновременное изменение")},
    };
    return labels.value(reason, reason);
}

// The order of the keys is the order of the rows on both cards. An unknown kind tries name and
// title, and whichever is absent is left out later.
QStringList ConflictWalker::relevantKeys(const QString& kind)
{
    if (kind == QLatin1String("sphere")) {
        return {QStringLiteral("name"), QStringLiteral("color"), QStringLiteral("icon"), QStringLiteral("description")};
    }
    if (kind == QLatin1String("activity")) {
        return {QStringLiteral("title"), QStringLiteral("status"), QStringLiteral("priority"),
                QStringLiteral("due_date"), QStringLiteral("description")};
    }
    if (kind == QLatin1String("knowledge")) {
        return {QStringLiteral("title"), QStringLiteral("content"), QStringLiteral("tag_ids")};
    }
    if (kind == QLatin1String("tag")) {
        return {QStringLiteral("name"), QStringLiteral("color")};
    }
    return {QStringLiteral("name"), QStringLiteral("title")};
}

QString ConflictWalker::fieldName(const QString& key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("name"), QStringLiteral("Название")},
        {QStringLiteral("title"), QStringLiteral("Заголовок")},
        {QStringLiteral("color"), QStringLiteral("Цвет")},
        {QStringLiteral("icon"), QStringLiteral("Иконка")},
        {QStringLiteral("description"), QStringLiteral("Описание")},
        {QStringLiteral("status"), QStringLiteral("Статус")},
        {QStringLiteral("priority"), QStringLiteral("Приоритет")},
        {QStringLiteral("due_date"), QStringLiteral("Срок")},
        {QStringLiteral("content"), QStringLiteral("Содержание")},
        {QStringLiteral("tag_ids"), QStringLiteral("Теги")},
    };
    return labels.value(key, key);
}

// Only a plain string is cut; the elements of an array are joined at full length, so a list of
// tags is not shortened.
QString ConflictWalker::formatFieldValue(const Json& value)
{
    if (value.is_array()) {
        QStringList parts;
        for (const Json& element : value) {
            parts.append(textOf(element));
        }
        return parts.join(QStringLiteral(", "));
    }
    if (value.is_string()) {
        return cut(textOf(value));
    }
    return textOf(value);
}

QList<ConflictWalker::Row> ConflictWalker::dataFields(const QString& kind, const Json& version, const TagName& tagName)
{
    QList<Row> rows;
    if (!version.is_object()) {
        return rows;
    }
    for (const QString& key : relevantKeys(kind)) {
        const auto it = version.find(key.toStdString());
        if (it == version.end() || it->is_null()) {
            continue;
        }
        QString value;
        // Content that is not a string falls through to the general formatting below; a string
        // without a preview gives an empty value, but its row stays.
        if (kind == QLatin1String("knowledge") && key == QLatin1String("content") && it->is_string()) {
            // The stored block document is JSON; the user reads its text.
            value = cut(KnowledgeContentUtils::getContentPreview(textOf(*it)).value_or(QString()));
        } else if (key == QLatin1String("tag_ids") && it->is_array()) {
            Json names = Json::array();
            for (const Json& id : *it) {
                const QString text = textOf(id);
                const std::optional<QString> name = tagName ? tagName(text) : std::nullopt;
                // An id without a known name is shown as the id itself, so the number of tags on
                // the card still matches the version.
                names.push_back(name.value_or(text).toStdString());
            }
            value = formatFieldValue(names);
        } else {
            value = formatFieldValue(*it);
        }
        rows.append(Row{key, fieldName(key), value});
    }
    return rows;
}

} // namespace orvane
