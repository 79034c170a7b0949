/*
 * Covers small parts that other code builds on: reading JSON with a nesting limit, failures and
 * results, an asynchronous use case, log lines and text validators. The JSON tests compare the
 * bounded reader with a plain nesting scan and with the library's own parser. The logger tests
 * catch output through a replaceable sink, while the others work on plain values.
 */
#include "core/error/result.h"
#include "core/usecases/usecase.h"
#include "core/utils/bounded_json.h"
#include "core/utils/logger.h"
#include "core/utils/validators.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

// Deep nesting followed by another key made the JSON library copy the deep
// value recursively and overflow the stack.
TEST(DomainBoundedJson, RefusesTextNestedPastTheBoundWhateverItsStringsHold)
{
    // Puts all openers before all closers, so the nesting depth equals levels: three levels of
    // brackets give [[[]]].
    const auto deep = [](int levels, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < levels; ++i) {
            s += open;
        }
        for (int i = 0; i < levels; ++i) {
            s += close;
        }
        return s;
    };
    const struct {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        {"at the bound", deep(kMaxJsonNesting, "[", "]"), true},
        {"one past the bound", deep(kMaxJsonNesting + 1, "[", "]"), false},
        {"objects past the bound", deep(kMaxJsonNesting + 1, "{\"a\":", "}"), false},
        {"50,000 levels followed by a key", "{\"a\":" + deep(50000, "[", "]") + ",\"b\":1}", false},
        {"brackets inside strings", "[\"" + std::string(100000, '[') + "\"]", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(100000, '{') + "\"]", true},
        {"unclosed arrays", std::string(100000, '['), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto begin = c.text.data();
        // The scan must know when it is inside a string. The row of 100,000 brackets in quotes is
        // only one level deep, and an escaped quote must not end the string early.
        EXPECT_EQ(jsonNestingWithin(begin, begin + c.text.size()), c.read);
        EXPECT_EQ(!parseBoundedJson(c.text).is_discarded(), c.read && c.text.back() != '[');
    }
}

// The reader fills each object once instead of key by key; the tree must be
// the library parser's own, key order and repeated keys included.
TEST(DomainBoundedJson, BuildsTheLibraryParsersTree)
{
    std::string wide = "{";
    for (int i = 0; i < 100; ++i) {
        // Keys run from k99 down to k0, so keeping the order of the text and sorting the keys give
        // different trees. The first entry is "k99":[0,{"i":0}].
        wide += (i ? ",\"k" : "\"k") + std::to_string(99 - i) + "\":[" + std::to_string(i) + ",{\"i\":" + std::to_string(i) + "}]";
    }
    wide += "}";
    // From the empty string on, the texts are malformed, and both parsers must refuse them. The
    // valid ones include a repeated key and the largest unsigned and smallest signed 64-bit
    // integers.
    const std::string texts[] = {
        R"({"b":1,"a":2,"c":{"z":[],"y":{}}})",
        R"({"a":1,"b":2,"a":{"x":3},"b":[4]})",
        R"([{"id":"x","n":null,"t":true,"f":false},[],{},[[{"d":{"d":1}}]]])",
        R"({"u":18446744073709551615,"i":-9223372036854775808,"f":-1.5e-7,"s":"\u00e9\n\"q\" \ud83d\ude00"})",
        R"("text")",
        "42",
        "  {\"spaced\" : [ 1 , 2 ] }  ",
        wide,
        "",
        "{}x",
        R"({"a":})",
        R"({"a":1,})",
        R"([1,2)",
        R"({"a" 1})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        // The last argument turns exceptions off, so bad text comes back as a discarded value that
        // can be compared.
        const auto expected = nlohmann::ordered_json::parse(text, nullptr, false);
        const auto read = parseBoundedJson(text);
        ASSERT_EQ(read.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            EXPECT_EQ(read, expected);
            // Equality alone is not enough: the library treats 1 and 1.0 as equal, but they are
            // written differently.
            EXPECT_EQ(read.dump(), expected.dump());
        }
    }
}

TEST(DomainFailure, EqualityAndTextForm)
{
    EXPECT_EQ(DatabaseFailure("x"), DatabaseFailure("x"));
    // The kind is part of equality, so the same message in two kinds of failure does not match.
    EXPECT_NE(Failure(DatabaseFailure("x")), Failure(CacheFailure("x")));
    EXPECT_NE(DatabaseFailure("x"), DatabaseFailure("y"));
    // The text form is the kind alone; the message is left out.
    EXPECT_EQ(DatabaseFailure("Не удалось").toString(), "DatabaseFailure");
    EXPECT_EQ(CacheFailure("Failed to get tags: boom").toString(), "CacheFailure");
    EXPECT_EQ(ValidationFailure("m").toString(), "ValidationFailure");
    EXPECT_TRUE(Failure(CacheFailure("m")).isCache());
}

TEST(DomainResult, HoldsValueOrFailure)
{
    const Result<int> ok = 5;
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value(), 5);
    const Result<int> bad = DatabaseFailure("нет");
    EXPECT_TRUE(bad.isFailure());
    EXPECT_EQ(bad.failure(), DatabaseFailure("нет"));
    EXPECT_EQ(bad.valueOr(7), 7);
    // Only the branch that fits the state runs, here the one for failures. Both return a QString
    // so that fold has one result type.
    EXPECT_EQ(bad.fold([](const Failure& f) { return f.message(); }, [](int) { return QString(); }), "нет");

    const Result<void> done;
    EXPECT_TRUE(done.isSuccess());
    const Result<void> failed = ValidationFailure("v");
    EXPECT_EQ(failed.failure().message(), "v");
    EXPECT_EQ(Result<void>::success(), done);
    EXPECT_NE(Result<void>(CacheFailure("v")), failed);
}

// A minimal use case with both outcomes: a negative input is returned as a failure value, not
// thrown.
class Doubler final : public UseCase<int, int> {
public:
    QCoro::Task<Result<int>> call(int x) override
    {
        if (x < 0) {
            co_return ValidationFailure("negative");
        }
        co_return x * 2;
    }
};

TEST(DomainUseCase, OneShotCompletesWithValueOrFailure)
{
    Doubler doubler;
    // Blocks until the coroutine has finished, which lets the test body stay an ordinary function.
    const Result<int> r = QCoro::waitFor(doubler.call(21));
    EXPECT_EQ(r.value(), 42);
    EXPECT_EQ(QCoro::waitFor(doubler.call(-1)).failure(), ValidationFailure("negative"));
    EXPECT_EQ(NoParams{}, NoParams{});
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to reset it; a later log call would
        // otherwise write into a destroyed object.
        Logger::setSink([this](const QString& line) { lines << line; });
    }
    void TearDown() override { Logger::resetSink(); }
    QStringList lines;
};

TEST_F(LoggerTest, DomainLoggerWritesExactLines)
{
    const Logger log("SyncService");
    log.error("Sync failed");
    EXPECT_EQ(lines, QStringList{QString::fromUtf8("❌ [SyncService] Sync failed")});

    lines.clear();
    log.error("Sync failed", QStringLiteral("timeout"), QStringLiteral("at push()"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("❌ [SyncService] Sync failed"), "Error: timeout",
                                  "StackTrace: at push()"}));

    lines.clear();
    log.error("Sync failed", std::runtime_error("boom"));
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("❌ [SyncService] Sync failed"), "Error: boom"}))
        << "no trace given, no StackTrace line";

    lines.clear();
    // Error and trace are independent: without an error its line is left out, but the trace line
    // is still written.
    log.error("m", std::nullopt, QStringLiteral("trace"));
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("❌ [SyncService] m"), "StackTrace: trace"}));

    lines.clear();
    log.warning("Offline");
    log.warning("Offline", QStringLiteral("no route"));
    // The sign is two code units, U+26A0 and the variation selector U+FE0F. The final check
    // confirms that the literal holds both.
    const QString warn = QString(QChar(0x26A0)) + QChar(0xFE0F) + " [SyncService] Offline";
    EXPECT_EQ(lines, (QStringList{warn, warn, "Error: no route"}));
    EXPECT_EQ(QString::fromUtf8("⚠️ [SyncService] Offline"), warn);
}

TEST(DomainValidators, MessagesAndLimits)
{
    using namespace Validators;
    const QString empty = QString::fromUtf8("Название не может быть пустым");
    const QString longTitle = QString::fromUtf8("Название должно содержать максимум 200 символов");
    const QString longDescription = QString::fromUtf8("Описание должно содержать максимум 5000 символов");

    EXPECT_EQ(validateRequired(""), empty);
    EXPECT_EQ(validateRequired("   "), empty);
    EXPECT_EQ(validateTitle(" \t\n"), empty);
    // Unicode spaces and the byte-order mark trim too.
    EXPECT_EQ(validateTitle(QString(QChar(0x3000)) + QChar(0xFEFF) + QChar(0x00A0) + QChar(0x2009)), empty);
    EXPECT_EQ(validateTitle(QString(QChar(0x200B))), std::nullopt) << "zero-width space is not white space";
    EXPECT_EQ(validateTitle("a"), std::nullopt);

    EXPECT_EQ(validateTitle(QString(200, 'x')), std::nullopt);
    EXPECT_EQ(validateTitle(QString(201, 'x')), longTitle);
    // Two spaces and 199 letters make 201, one over the limit, although the trimmed title would
    // fit.
    EXPECT_EQ(validateTitle("  " + QString(199, 'x')), longTitle) << "length counts the untrimmed text";
    EXPECT_EQ(validateTitle(QString(200, QChar(0x0436))), std::nullopt);
    // Characters outside the BMP count as two code units.
    QString astral;
    // 100 emoji take 200 code units, exactly the limit, so one more letter is too many.
    for (int i = 0; i < 100; ++i) {
        astral += QString::fromUtf8("😀");
    }
    EXPECT_EQ(validateTitle(astral), std::nullopt);
    EXPECT_EQ(validateTitle(astral + "x"), longTitle);

    // Unlike a title, a description may be empty.
    EXPECT_EQ(validateDescription(""), std::nullopt);
    EXPECT_EQ(validateDescription(QString(5000, 'x')), std::nullopt);
    EXPECT_EQ(validateDescription(QString(5001, 'x')), longDescription);
}

} // namespace
} // namespace orvane
