// The conflict dialog's walker: the counter, the labels and the rows of each
// kind from real wire forms, the value rules, moving on only after a
// successful resolution, and conflicts reported again while it is open.
#include "core/services/sync/http_failure.h"
#include "core/services/sync/sync_failure_text.h"
#include "core/services/sync/sync_wire_format.h"
#include "features/settings/presentation/pages/conflict_walker.h"
#include "services/gate.h"
#include "services/log_capture.h"
#include "support/eventually.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// Builds a conflict whose two copies differ in one visible field, so each side yields exactly one
// row. The reason defaults to the one that is shown as "Разные версии".
SyncConflict conflictOf(const QString& type, const QString& id, const QString& localTitle,
                        const QString& serverTitle, const QString& reason = QStringLiteral("version_mismatch"))
{
    // A tag keeps its visible text under "name", the other kinds used here under "title". With the
    // wrong key the expected label would not match: "Название" belongs to the name, "Заголовок" to
    // the title.
    const std::string key = type == QLatin1String("tag") ? "name" : "title";
    return SyncConflict{type, id, Json{{"id", id.toStdString()}, {key, localTitle.toStdString()}},
                        Json{{"id", id.toStdString()}, {key, serverTitle.toStdString()}}, reason};
}

// Flattens each row map to "label=value", so a single comparison covers the labels, the values,
// their order and the absence of extra rows.
QStringList valuesOf(const QVariantList& rows)
{
    QStringList values;
    for (const QVariant& row : rows) {
        values << row.toMap().value(QStringLiteral("label")).toString() + QStringLiteral("=")
                      + row.toMap().value(QStringLiteral("value")).toString();
    }
    return values;
}

// A resolve action that records its calls and waits at the gate; `fail`
// makes the next call throw `failure`.
struct Resolver {
    // Holds the conflict id and whether the local copy was chosen, in call order. Failed calls are
    // recorded too.
    QList<QPair<QString, bool>> calls;
    // Opened once by a test that holds; the tests leave hold set afterwards and count on later
    // calls passing straight through.
    test::Gate gate;
    bool hold = false;
    bool fail = false;
    // A plain runtime_error is not a server failure, so by default the walker is expected to show
    // the general "unexpected" sentence.
    std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("Server unreachable"));

    ConflictWalker::ResolveAction action()
    {
        // The coroutine reads its captured pointer again after the gate, so both the Resolver and
        // the stored closure must still exist then. The tests declare the Resolver before the
        // walker, which makes it outlive the walker.
        return [this](SyncConflict conflict, bool useLocal) -> QCoro::Task<void> {
            // Recorded before the gate, so a call that is still held already counts. That is how a
            // test can tell a second choice was refused while the first one waits.
            calls.append({conflict.id, useLocal});
            if (hold) {
                co_await gate;
            }
            if (fail) {
                // Cleared before the throw, so the failure hits one call only and a repeated
                // choice on the same conflict succeeds.
                fail = false;
                std::rethrow_exception(failure);
            }
        };
    }
};

TEST(ConflictWalker, OneConflictClosesAfterASuccessfulChoice)
{
    Resolver resolver;
    ConflictWalker walker({conflictOf("activity", "a1", "Mine", "Theirs")}, resolver.action());
    QSignalSpy finished(&walker, &ConflictWalker::finished);
    EXPECT_EQ(walker.counterText(), "Конфликт 1 из 1");
    EXPECT_EQ(walker.currentKindLabel(), "Активность");
    EXPECT_EQ(walker.currentReasonLabel(), "Разные версии");
    EXPECT_EQ(valuesOf(walker.localRows()), QStringList{"Заголовок=Mine"});
    EXPECT_EQ(valuesOf(walker.serverRows()), QStringList{"Заголовок=Theirs"});
    walker.resolve(true);
    // With a single conflict there is nothing to move on to, so success ends the walk without a
    // call to cancel().
    ASSERT_EVENTUALLY(finished.size() == 1);
    // The true in the pair is the argument of resolve(), passed through unchanged: the local copy
    // was chosen.
    EXPECT_EQ(resolver.calls, (QList<QPair<QString, bool>>{{"a1", true}}));
}

TEST(ConflictWalker, ThreeConflictsAreWalkedInOrderAndAFailureStaysOnItsConflict)
{
    Resolver resolver;
    // Keeps the first resolution suspended, so the state in the middle of a choice can be
    // examined.
    resolver.hold = true;
    ConflictWalker walker({conflictOf("activity", "a1", "A local", "A server"),
                           conflictOf("knowledge", "k1", "K local", "K server", "concurrent_update"),
                           conflictOf("tag", "t1", "T local", "T server", "newer")},
                          resolver.action());
    QSignalSpy failed(&walker, &ConflictWalker::failed);
    QSignalSpy finished(&walker, &ConflictWalker::finished);

    walker.resolve(false);
    // True as soon as resolve() returns: the action has started and is waiting at the gate.
    EXPECT_TRUE(walker.isResolving());
    // Both calls must be ignored while a1 is in progress. A second choice would resolve the
    // conflict twice, and a cancel would close the dialog under a running action.
    walker.resolve(true);
    walker.cancel();
    EXPECT_EQ(resolver.calls.size(), 1) << "nothing else runs while a choice is being resolved";
    EXPECT_TRUE(finished.isEmpty());
    resolver.gate.open();
    ASSERT_EVENTUALLY(!walker.isResolving());
    // The counter starts from one while index() starts from zero, so "2 из 3" goes with index 1.
    EXPECT_EQ(walker.counterText(), "Конфликт 2 из 3");
    EXPECT_EQ(walker.currentKindLabel(), "Запись в базе знаний");
    EXPECT_EQ(walker.currentReasonLabel(), "Одновременное изменение");
    EXPECT_EQ(valuesOf(walker.localRows()), QStringList{"Заголовок=K local"});

    resolver.fail = true;
    walker.resolve(true);
    ASSERT_EVENTUALLY(failed.size() == 1);
    // The exception's own text, "Server unreachable", does not appear; the user sees the fixed
    // prefix and a general sentence.
    EXPECT_EQ(failed.front().front().toString(), "Ошибка разрешения конфликта: " + SyncFailureText::kUnexpected);
    EXPECT_EQ(walker.index(), 1);
    EXPECT_FALSE(walker.isResolving()) << "the buttons are enabled again";

    // The same conflict is tried again. The resolver dropped its fail flag when it threw, so this
    // attempt goes through and the walker moves on.
    walker.resolve(true);
    ASSERT_EVENTUALLY(walker.index() == 2);
    EXPECT_EQ(walker.currentKindLabel(), "Тег");
    EXPECT_EQ(walker.currentReasonLabel(), "newer") << "an unknown reason shows as it came";
    EXPECT_EQ(valuesOf(walker.serverRows()), QStringList{"Название=T server"});
    // Nothing is being resolved now, so cancel() takes effect and finishes the walk at once.
    walker.cancel();
    EXPECT_EQ(finished.size(), 1);
    // The three calls are a1, the failed k1 and the repeated k1; t1 never reached the resolver.
    EXPECT_EQ(resolver.calls.size(), 3) << "cancelling leaves the last one unresolved";
}

TEST(ConflictWalker, ConflictsReportedAgainReplaceTheRemainingOnes)
{
    Resolver resolver;
    // The first conflict has to be in progress when the new list arrives, because that is the case
    // where the current one must survive although the list leaves it out.
    resolver.hold = true;
    const SyncConflict a = conflictOf("activity", "a", "A", "A'");
    const SyncConflict b = conflictOf("activity", "b", "B", "B'");
    const SyncConflict c = conflictOf("activity", "c", "C", "C'");
    const SyncConflict d = conflictOf("tag", "d", "D", "D'");
    ConflictWalker walker({a, b, c}, resolver.action());

    // While the first is being resolved its forced synchronisation reports
    // the others again, with a new one.
    walker.resolve(true);
    const SyncConflict newerB = conflictOf("activity", "b", "B", "B''");
    // The list leaves out "a", which is being resolved, so "a" is kept in front: 1 + 3 gives four.
    // The old b and c are dropped rather than added to, otherwise they would appear twice.
    walker.replaceRemaining({newerB, c, d});
    EXPECT_EQ(walker.counterText(), "Конфликт 1 из 4");
    EXPECT_EQ(valuesOf(walker.serverRows()), QStringList{"Заголовок=A'"}) << "the one being resolved stays";
    resolver.gate.open();
    // Once "a" is resolved the walker steps into the new list, and the server side reads B''
    // instead of the B' it was created with.
    ASSERT_EVENTUALLY(walker.index() == 1);
    EXPECT_EQ(walker.counterText(), "Конфликт 2 из 4");
    EXPECT_EQ(valuesOf(walker.serverRows()), QStringList{"Заголовок=B''"});

    // Reported again while shown: it stays current, the rest is replaced.
    walker.replaceRemaining({d, newerB});
    EXPECT_EQ(walker.counterText(), "Конфликт 2 из 3");
    EXPECT_EQ(walker.current()->id, "b");
    // No longer reported: the next one is shown in its place.
    walker.replaceRemaining({d});
    EXPECT_EQ(walker.counterText(), "Конфликт 2 из 2");
    EXPECT_EQ(walker.current()->id, "d");
}

struct ValueCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, so it has to be one plain word and unique in the table.
    const char* name;
    Json value;
    QString text;
};

class ConflictWalkerValue : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ConflictWalkerValue, IsShownByTheRules)
{
    EXPECT_EQ(ConflictWalker::formatFieldValue(GetParam().value), GetParam().text);
}

// Exactly fifty characters, but 99 bytes in UTF-8, since each "ж" takes two. It would be cut if
// the limit were counted in bytes. The closing "!" shows that the last permitted character is
// kept.
const QString k50 = QString(49, u'ж') + QStringLiteral("!");

// The limit is fifty characters: fifty pass whole, while fifty-one are cut to the first fifty plus
// "...". Lists are joined with a comma and a space and are not cut, even when their only item has
// sixty characters. Markup comes back as plain text, neither removed nor escaped.
INSTANTIATE_TEST_SUITE_P(
    Table, ConflictWalkerValue,
    ::testing::Values(ValueCase{"FiftyCharacters", k50.toStdString(), k50},
                      ValueCase{"FiftyOneCharacters", (k50 + QStringLiteral("?")).toStdString(), k50 + "..."},
                      ValueCase{"ListJoined", Json::array({"работа", "дом", 3}), "работа, дом, 3"},
                      ValueCase{"LongListNotCut", Json::array({std::string(60, 'x')}), QString(60, u'x')},
                      ValueCase{"Number", 42, "42"},
                      ValueCase{"Flag", true, "true"},
                      ValueCase{"Markup", "<b>bold</b>", "<b>bold</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows are chosen for each side on its own, so the two columns may differ in length. A null gives
// no row at all, not an empty one.
TEST(ConflictWalker, AKeyNullOnOneSideShowsOnlyOnTheOther)
{
    const SyncConflict conflict{"activity", "a1",
                                Json{{"title", "Mine"}, {"description", nullptr}},
                                Json{{"title", "Theirs"}, {"description", "Written elsewhere"}}, "version_mismatch"};
    Resolver resolver;
    ConflictWalker walker({conflict}, resolver.action());
    EXPECT_EQ(valuesOf(walker.localRows()), QStringList{"Заголовок=Mine"});
    EXPECT_EQ(valuesOf(walker.serverRows()), (QStringList{"Заголовок=Theirs", "Описание=Written elsewhere"}));
}

// Keeping the other copy of a deleted record brings it back: the dialog
// says so first, on the side that was deleted.
TEST(ConflictWalker, ADeletedCopySaysSoFirst)
{
    // The explicit false on the local side matters: the key being present must not add a state
    // row, only the value true does.
    const SyncConflict conflict{"activity", "a1", Json{{"title", "Mine"}, {"is_deleted", false}},
                                Json{{"title", "Old"}, {"is_deleted", true}}, "version_mismatch"};
    Resolver resolver;
    ConflictWalker walker({conflict}, resolver.action());
    EXPECT_EQ(valuesOf(walker.localRows()), QStringList{"Заголовок=Mine"});
    EXPECT_EQ(valuesOf(walker.serverRows()), (QStringList{"Состояние=Удалено на другом устройстве", "Заголовок=Old"}));
    // The same two copies with the sides swapped. The sentence must now name this device, so it
    // depends on the side and not only on the flag.
    ConflictWalker mirrored({SyncConflict{"activity", "a1", conflict.server, conflict.local, "version_mismatch"}},
                           resolver.action());
    EXPECT_EQ(valuesOf(mirrored.localRows()), (QStringList{"Состояние=Удалено на этом устройстве", "Заголовок=Old"}));
}

TEST(ConflictWalker, EachKindShowsItsFieldsFromTheWireForm)
{
    Activity activity;
    activity.id = "a1";
    activity.title = "Пробежка";
    activity.description = "Вокруг парка";
    activity.status = ActivityStatus::inProgress;
    activity.priority = ActivityPriority::high;
    activity.dueDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    activity.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    const Json activityWire = SyncWireFormat::activityToJson(WireActivity{activity, false, 3});
    // The action is left empty, since the walker is only asked for its rows and nothing is
    // resolved.
    const QStringList activityRows = valuesOf(
        ConflictWalker({SyncConflict{"activity", "a1", activityWire, activityWire, "x"}}, {}).localRows());
    // Five rows exactly: the creation time set above is in the record but is not shown to the
    // user.
    ASSERT_EQ(activityRows.size(), 5);
    EXPECT_EQ(activityRows[0], "Заголовок=Пробежка");
    EXPECT_EQ(activityRows[1], "Статус=inProgress");
    EXPECT_EQ(activityRows[2], "Приоритет=high");
    // Only the date at the start is compared; how the time after it is written is left open.
    EXPECT_TRUE(activityRows[3].startsWith("Срок=2025-03-05")) << activityRows[3].toStdString();
    EXPECT_EQ(activityRows[4], "Описание=Вокруг парка");

    KnowledgeItem item;
    item.id = "k1";
    item.title = "Заметки";
    // Two paragraph blocks, the second with bold marks. The content row should join their texts
    // with a space and drop the asterisks, giving "Первый второй абзац", with none of the JSON
    // showing.
    item.content = QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"Первый","blockType":"paragraph"},)"
                                  R"({"type":"text","id":"b","text":"**второй** абзац","blockType":"paragraph"}]})");
    item.tagIds = {"t1", "t-gone"};
    item.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    const Json itemWire = SyncWireFormat::knowledgeItemToJson(WireKnowledgeItem{item, false, 2});
    // Answers nullopt for an id it does not know, as for a tag that has been deleted. The walker
    // then shows the id itself, so "t1" becomes "Работа" and "t-gone" stays as it is.
    const ConflictWalker::TagName names = [](const QString& id) -> std::optional<QString> {
        if (id == QLatin1String("t1")) {
            return QStringLiteral("Работа");
        }
        return std::nullopt;
    };
    EXPECT_EQ(valuesOf(ConflictWalker({SyncConflict{"knowledge", "k1", itemWire, itemWire, "x"}}, {}, names).localRows()),
              (QStringList{"Заголовок=Заметки", "Содержание=Первый второй абзац", "Теги=Работа, t-gone"}));

    Tag tag;
    tag.id = "t1";
    tag.name = "Работа";
    // The top byte is the opacity and is dropped from the row: 0xFF112233 is shown as #112233.
    tag.color = 0xFF112233;
    tag.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    const Json tagWire = SyncWireFormat::tagToJson(WireTag{tag, false, 1});
    EXPECT_EQ(valuesOf(ConflictWalker({SyncConflict{"tag", "t1", tagWire, tagWire, "x"}}, {}).serverRows()),
              (QStringList{"Название=Работа", "Цвет=#112233"}));
}

// The lookups are static and have a fallback: an unknown kind or field name comes back unchanged,
// and an unknown kind shows the keys name and title. A new kind from the server is therefore still
// readable.
TEST(ConflictWalker, LabelsOfKindsAndReasons)
{
    EXPECT_EQ(ConflictWalker::kindLabel("sphere"), "Сфера жизни");
    EXPECT_EQ(ConflictWalker::kindLabel("tag"), "Тег");
    EXPECT_EQ(ConflictWalker::kindLabel("habit_group"), "habit_group");
    EXPECT_EQ(ConflictWalker::reasonLabel("version_mismatch"), "Разные версии");
    EXPECT_EQ(ConflictWalker::relevantKeys("unknown"), (QStringList{"name", "title"}));
    EXPECT_EQ(ConflictWalker::fieldName("icon"), "Иконка");
    EXPECT_EQ(ConflictWalker::fieldName("extra"), "extra");
}

// A failed resolution says what went wrong in a Russian sentence, the
// sync's own for a server failure; the error's text and the server's body
// go to the log only.
TEST(ConflictWalker, AFailedResolutionShowsASentenceAndLogsTheDetail)
{
    // Each case gives the exception to throw, the sentence expected after the prefix, and a
    // fragment that must be in the log and not in the message. The server case builds its sentence
    // from an error with an empty body, so it matches only if the body has no influence on the
    // text.
    const struct {
        const char* what;
        std::exception_ptr failure;
        QString shown;
        QString logged;
    } cases[] = {
        {"a fault of the program", std::make_exception_ptr(std::runtime_error("Server unreachable")),
            SyncFailureText::kUnexpected, "Server unreachable"},
        {"no connection",
            std::make_exception_ptr(HttpFailure(ApiError(ApiError::Kind::Network, "Connection refused"))),
            SyncFailureText::of(ApiError(ApiError::Kind::Network, "Connection refused")), "Connection refused"},
        {"the server's error page",
            std::make_exception_ptr(HttpFailure(ApiError::httpStatus(500, "<html>Internal Server Error</html>",
                "POST", "/api/sync/resolve"))),
            SyncFailureText::of(ApiError::httpStatus(500, {}, "POST", "/api/sync/resolve")), "<html>Internal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a line logged by an earlier case cannot satisfy the checks
        // of a later one.
        test::LogCapture log;
        Resolver resolver;
        resolver.fail = true;
        resolver.failure = c.failure;
        ConflictWalker walker({conflictOf("activity", "a1", "Mine", "Theirs")}, resolver.action());
        QSignalSpy failed(&walker, &ConflictWalker::failed);
        walker.resolve(true);
        ASSERT_EVENTUALLY(failed.size() == 1);
        const QString shown = failed.front().front().toString();
        EXPECT_EQ(shown, ConflictWalker::kFailurePrefix + c.shown);
        EXPECT_FALSE(shown.contains(c.logged)) << "the detail is not shown";
        EXPECT_TRUE(log.contains(c.logged)) << "the detail is logged";
        EXPECT_TRUE(log.contains("Failed to resolve conflict"));
        // A failure does not advance the walker, so the user can choose again on the same
        // conflict.
        EXPECT_EQ(walker.index(), 0) << "the conflict stays";
    }
}

} // namespace
} // namespace orvane
