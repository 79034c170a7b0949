/*
 * Checks the search in three layers: the pure filter functions, the model that turns their results
 * into rows, and the snapshots of folded text that spare the model reading unchanged entries
 * again. Small builders make entries whose ids follow from a number, so an expected result is a
 * list of ids that fixes both membership and order. Holders lends its lists to the model through
 * closures, and the tests edit those lists between queries to see what the model picks up. The
 * snapshot tests compare the kept texts with a fresh reading, and use object identity to tell a
 * kept entry from a renewed one. Where background work matters, the model is given a runner that
 * the test controls.
 */
#include "features/search/domain/search_filter.h"
#include "features/search/domain/search_texts.h"
#include "features/search/presentation/models/search_results_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using search::SearchContext;

// The id comes from n alone and the creation time is the same for all entries, so a test can name
// its expected results in advance and no result can hang on differing dates.
Activity activity(int n, QString title, QString description = {})
{
    Activity a;
    a.id = QStringLiteral("a%1").arg(n);
    a.title = std::move(title);
    a.description = std::move(description);
    a.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return a;
}

// The text goes into the JSON as it is, without escaping. A quote, backslash or line break in it
// would make the document unreadable, so tests that need such characters pass the content directly
// instead.
QString document(const QString& text)
{
    return QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"b","text":"%1","blockType":"paragraph"}]})")
        .arg(text);
}

KnowledgeItem item(int n, QString title, QString content = {})
{
    KnowledgeItem k;
    k.id = QStringLiteral("k%1").arg(n);
    k.title = std::move(title);
    k.content = std::move(content);
    k.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return k;
}

// Numbering starts at zero and goes into both id and title, so the entry at position i is "a<i>".
// That is why a cut after twenty entries ends at a19.
QList<Activity> numberedActivities(int count, const QString& title)
{
    QList<Activity> list;
    for (int i = 0; i < count; ++i) {
        list.append(activity(i, QStringLiteral("%1 %2").arg(title).arg(i)));
    }
    return list;
}

// Comparing ids in list order makes one EXPECT_EQ cover which entries were found, how many there
// are and their order.
QStringList ids(const QList<Activity>& list)
{
    QStringList out;
    for (const auto& a : list) {
        out.append(a.id);
    }
    return out;
}

QStringList ids(const QList<KnowledgeItem>& list)
{
    QStringList out;
    for (const auto& k : list) {
        out.append(k.id);
    }
    return out;
}

TEST(AppSearchFilterTest, ActivitiesTable)
{
    const QList<Activity> source = {
        activity(1, "утренняя пробежка"),
        activity(2, "Купить хлеб", "и молоко"),
        activity(3, "ΣΟΦΙΑ"),
        activity(4, "Straße"),
        activity(5, "Звонок"),
    };
    struct Case {
        QString query;
        QStringList expected;
    };
    // The query is neither trimmed nor split into words. "звонок " keeps its trailing blank and so
    // misses the title "Звонок", while a single blank finds a1 and a2 because their titles consist
    // of two words. Two blanks in a row occur nowhere in the source.
    const Case cases[] = {
        {"", {"a1", "a2", "a3", "a4", "a5"}},
        {"ПРОБЕЖКА", {"a1"}},          // capital Cyrillic finds small letters
        {"Утренняя Пробежка", {"a1"}},
        {"МОЛОКО", {"a2"}},            // found only in the description
        {"σοφια", {"a3"}},
        {"σοφιa", {}},                 // a Latin a is not a Greek alpha
        {"STRASSE", {}},               // no full folding: ß stays one letter
        {"STRAßE", {"a4"}},
        {" ", {"a1", "a2"}},           // one blank is searched unchanged
        {"  ", {}},
        {"звонок ", {}},
        {"xyz", {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.query.toStdString());
        EXPECT_EQ(ids(SearchFilter::filterActivities(source, tc.query)), tc.expected);
    }
}

TEST(AppSearchFilterTest, EmptyQueryShowsTheFirstTwentyAndMatchesStopAtThirty)
{
    // 45 entries exceed both limits, so each cut shows: an empty query gives a0 to a19, a matching
    // one a0 to a29. Both keep the front of the list.
    const QList<Activity> many = numberedActivities(45, "Задача");
    const QList<Activity> initial = SearchFilter::filterActivities(many, "");
    ASSERT_EQ(initial.size(), 20);
    EXPECT_EQ(initial.front().id, "a0");
    EXPECT_EQ(initial.back().id, "a19");

    const QList<Activity> matches = SearchFilter::filterActivities(many, "задача");
    ASSERT_EQ(matches.size(), 30);
    EXPECT_EQ(matches.front().id, "a0");
    EXPECT_EQ(matches.back().id, "a29");

    // A list shorter than the limit comes back whole, and an empty one gives an empty result.
    EXPECT_EQ(SearchFilter::filterActivities(numberedActivities(5, "x"), "").size(), 5);
    EXPECT_TRUE(SearchFilter::filterActivities({}, "").isEmpty());
}

TEST(AppSearchFilterTest, KnowledgeMatchesVisibleTextNotStoredMarkup)
{
    // The entries cover the forms content can take: a block document with text, one with a divider
    // alone, a document without a title, plain text holding a table marker, a document whose only
    // block is a table, and one where "blocks" is an object instead of an array. The last must not
    // lose its title from the search.
    const QList<KnowledgeItem> source = {
        item(1, "Рецепты", document("Борщ со **сметаной**")),
        item(2, "Заметки", R"({"version":1,"blocks":[{"type":"divider","id":"d"}]})"),
        item(3, "", document("## Планы на неделю")),
        item(4, "Старое", "Текст до [[orvane_table:eyJjZWxscyI6W119]] и после"),
        item(5, "Таблица", R"({"blocks":[{"type":"table","id":"t","cells":[["ячейка"]]}]})"),
        item(6, "Плохая", R"({"blocks":{"type":"text"}})"),
    };
    struct Case {
        QString query;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {"k1", "k2", "k3", "k4", "k5", "k6"}},
        {"СМЕТАНОЙ", {"k1"}},          // inside bold marks
        {"со сметаной", {"k1"}},
        {"**", {}},                    // the marks themselves are not text
        {"blocks", {}},                // JSON keys are markup
        {"paragraph", {}},
        {"divider", {}},
        {"version", {}},
        {"\"", {}},
        {"##", {}},
        {"планы", {"k3"}},             // an item without a title, found by its text
        {"до [[orvane", {"k4"}},       // older plain text is searched as written
        {"ячейка", {}},                // tables give no text
        {"ПЛОХАЯ", {"k6"}},            // unreadable content: the title still matches
        {"заметки", {"k2"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.query.toStdString());
        EXPECT_EQ(ids(SearchFilter::filterKnowledge(source, tc.query)), tc.expected);
    }
}

// Stands in for the owners of the two lists. The closures it hands out capture this, so a Holders
// object must stay in place and outlive the model that calls them. The tests get this by declaring
// it before the model.
struct Holders {
    bool activitiesLoaded = true;
    bool knowledgeLoaded = true;
    QList<Activity> activities;
    QList<KnowledgeItem> items;
    int activityReads = 0;
    int knowledgeReads = 0;

    SearchResultsModel::ActivitiesSource activitiesSource()
    {
        // One branch of the conditional is the member and the other a temporary, so the closure
        // returns a list by value. With Qt's implicit sharing the copy is cheap, and a later edit
        // of the member detaches from the list the model was given.
        return [this] {
            ++activityReads;
            return activitiesLoaded ? activities : QList<Activity>();
        };
    }
    SearchResultsModel::KnowledgeSource knowledgeSource()
    {
        // While the flag is false the list looks empty even if items were set, so the model cannot
        // tell an unloaded list from one without entries.
        return [this] {
            ++knowledgeReads;
            return knowledgeLoaded ? items : QList<KnowledgeItem>();
        };
    }
};

TEST(AppSearchModelTest, RolesAndFilteringUnderTheModelTester)
{
    Holders holders;
    // 25 lies between the two limits: the empty query is cut to 20 rows, while a query matching
    // all titles shows the full 25, below its limit of 30.
    holders.activities = numberedActivities(25, "Пробежка");
    holders.activities[3].description = "вдоль реки";
    holders.activities[3].type = ActivityType::task;
    holders.activities[3].status = ActivityStatus::completed;
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource());
    // The tester watches the model's signals from here on, so it has to be created before the
    // first query change. In Fatal mode an inconsistent row change aborts the run at that point.
    // It is declared after the model and is therefore destroyed first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.hintText(), "Поиск активностей...");
    const QHash<int, QByteArray> roles = model.roleNames();
    // The number is written out on purpose: it pins the first role to Qt::UserRole + 1, while the
    // other check goes through the enum.
    EXPECT_EQ(roles.value(Qt::UserRole + 1), "entryId");
    EXPECT_EQ(roles.value(SearchResultsModel::TitleRole), "title");

    // The spy starts after construction, so the first twenty rows are not counted. Going from 20
    // rows to 1 must then give exactly one signal, not one per removed row.
    QSignalSpy count(&model, &SearchResultsModel::countChanged);
    model.setQuery("РЕКИ");
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(count.count(), 1);
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data(SearchResultsModel::IdRole), "a3");
    EXPECT_EQ(row.data(SearchResultsModel::SubtitleRole), "вдоль реки");
    EXPECT_EQ(row.data(SearchResultsModel::BadgeIconRole), "check_circle_outline");
    EXPECT_EQ(row.data(SearchResultsModel::StatusColorRole), "statusCompleted");
    // The row gives back the whole entry, compared here by value, so description, type and status
    // all have to survive the trip through QVariant.
    EXPECT_EQ(row.data(SearchResultsModel::ActivityRole).value<Activity>(), holders.activities[3]);

    model.setQuery("пробежка");
    EXPECT_EQ(model.rowCount(), 25);
    model.clear();
    EXPECT_EQ(model.rowCount(), 20) << "clearing shows the first entries again";

    // The list is read at each change of the query, not followed.
    holders.activities = numberedActivities(2, "Новое");
    // The holder now has two entries, yet the model still shows the twenty it took earlier. The
    // next query makes it read the list again, and both new titles match.
    EXPECT_EQ(model.rowCount(), 20);
    model.setQuery("новое");
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(AppSearchModelTest, KnowledgeRows)
{
    Holders holders;
    // The three contents give a text from blocks, a text with both kinds of line ending and no
    // text at all. In the second, "\r\n" becomes two blanks and the lone "\r" one, which is where
    // the double blank in the expected subtitle comes from.
    holders.items = {
        item(1, "", document("Первая строка")),
        item(2, "Избранное", "строка\r\nвторая\rтретья"),
        item(3, "Пусто", ""),
    };
    holders.items[1].isFavorite = true;
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A new model starts with the activities, so the knowledge rows appear only after this switch.
    model.setContext(SearchContext::knowledge);
    EXPECT_EQ(model.hintText(), "Поиск в базе знаний...");
    ASSERT_EQ(model.rowCount(), 3);

    // An empty title is replaced for display only: the item returned by KnowledgeItemRole further
    // down still equals the stored one.
    EXPECT_EQ(model.index(0).data(SearchResultsModel::TitleRole), "Без названия");
    EXPECT_EQ(model.index(0).data(SearchResultsModel::SubtitleRole), "Первая строка")
        << "the text, not the stored document";
    // The preview keeps carriage returns; the row turns each into a blank.
    EXPECT_EQ(model.index(1).data(SearchResultsModel::SubtitleRole).toString(), "строка  вторая третья");
    EXPECT_TRUE(model.index(1).data(SearchResultsModel::IsFavoriteRole).toBool());
    EXPECT_TRUE(model.index(2).data(SearchResultsModel::SubtitleRole).toString().isEmpty());
    EXPECT_EQ(model.index(0).data(SearchResultsModel::BadgeIconRole), "article");
    EXPECT_EQ(model.index(0).data(SearchResultsModel::KnowledgeItemRole).value<KnowledgeItem>(),
              holders.items[0]);

    model.setQuery("blocks");
    EXPECT_EQ(model.rowCount(), 0);
    model.setQuery("ПЕРВАЯ");
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(AppSearchModelTest, EmptyResultTexts)
{
    // Both lists appear empty to the model, the activities because their holder is not loaded and
    // the knowledge items because none were added. The texts then depend on just two things, the
    // context and whether a query is typed.
    Holders holders;
    holders.activitiesLoaded = false; // the holder is not in its loaded state
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    struct Case {
        SearchContext context;
        QString query;
        QString icon;
        QString text;
        QString hint;
    };
    const Case cases[] = {
        {SearchContext::activities, "", "alarm", "Нет активностей", ""},
        {SearchContext::activities, "x", "search_off", "Ничего не найдено среди активностей", "Попробуйте изменить запрос"},
        {SearchContext::knowledge, "", "school", "Нет записей", ""},
        {SearchContext::knowledge, "x", "search_off", "Ничего не найдено в базе знаний", "Попробуйте изменить запрос"},
    };
    for (const auto& tc : cases) {
        // The model is reused, so at this point it may still hold the query of the case before.
        // Setting context and query both, before looking at the texts, makes each case independent
        // of that.
        model.setContext(tc.context);
        model.setQuery(tc.query);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.emptyIcon(), tc.icon);
        EXPECT_EQ(model.emptyText(), tc.text);
        EXPECT_EQ(model.emptyHint(), tc.hint);
    }
}

TEST(AppSearchModelTest, ContentIsReadOnceWhileUnchanged)
{
    Holders holders;
    holders.items = {item(1, "A", document("альфа"))};
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource());
    model.setContext(SearchContext::knowledge);
    model.setQuery("альфа");
    EXPECT_EQ(model.rowCount(), 1);
    // A changed content under the same id is read again.
    holders.items = {item(1, "A", document("бета"))};
    // This query is a prefix of the old word, so the old text would still match it. No rows
    // therefore means that the old text is gone, although id and title stayed the same.
    model.setQuery("альф");
    EXPECT_EQ(model.rowCount(), 0);
    model.setQuery("бета");
    EXPECT_EQ(model.rowCount(), 1);
    // contentText has to agree with what the search matched, so that a row does not show a text
    // different from the one it was found by.
    EXPECT_EQ(model.contentText(holders.items[0]), "бета");
}

TEST(AppSearchTextsTest, ContainsTextAgreesWithQStringsOwnSearch)
{
    // Texts of a three-letter alphabet hold many near matches; lengths run
    // across the search's eight-unit steps and its tail.
    const QString alphabet = QStringLiteral("абa");
    // The fixed seed makes the run repeatable, so a failing pair of texts comes up again.
    QRandomGenerator random(41);
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            text.append(alphabet.at(static_cast<qsizetype>(random.bounded(alphabet.size()))));
        }
        return text;
    };
    int found = 0;
    for (int round = 0; round < 4000; ++round) {
        // The upper bound is exclusive: texts have 0 to 39 units and needles 1 to 7. That includes
        // empty texts and needles longer than the text.
        const QString text = randomText(static_cast<int>(random.bounded(40)));
        const QString needle = randomText(1 + static_cast<int>(random.bounded(7)));
        const bool expected = text.contains(needle);
        found += expected ? 1 : 0;
        ASSERT_EQ(containsText(text, needle), expected) << text.toStdString() << " / " << needle.toStdString();
        // The marks never pass over a text that holds the needle.
        if (expected) {
            // Marks may be wrong in one direction only. A failed hasAll must prove that the needle
            // is absent, because the text is then skipped without a search, while a pass merely
            // means that the text has to be searched. Hence the check is made only where the
            // needle is present.
            ASSERT_TRUE(TextMarks::of(text).hasAll(TextMarks::bitsOf(needle)))
                << text.toStdString() << " / " << needle.toStdString();
        }
    }
    // Guards the test itself: if nearly all rounds had the same outcome, a search that gave a
    // constant answer could almost pass. Between 1000 and 3000 hits of 4000 keep both outcomes
    // well covered.
    EXPECT_GT(found, 1000);
    EXPECT_LT(found, 3000);
    // One needle at every place of a long text, and only there.
    const QString needle = QStringLiteral("отчёт");
    // With five units in the needle and 50 in the text, the place runs from 0 to 45, the last one
    // ending exactly at the end of the text. A search that drops its tail or reads past it would
    // show there.
    for (int at = 0; at + needle.size() <= 50; ++at) {
        QString text(50, QLatin1Char('x'));
        text.replace(at, needle.size(), needle);
        EXPECT_TRUE(containsText(text, needle)) << at;
        // Spoiling the last letter leaves a four-letter near match at the same place, so comparing
        // just the start of the needle is not enough.
        text[at + needle.size() - 1] = QLatin1Char('y');
        EXPECT_FALSE(containsText(text, needle)) << at;
    }
    // An empty needle is contained in a text, in line with QString::contains, while an empty text
    // contains no letter.
    EXPECT_TRUE(containsText(QStringLiteral("abc"), QString()));
    EXPECT_FALSE(containsText(QString(), QStringLiteral("a")));
    // Marks pass over most texts that lack the query.
    const TextMarks marks = TextMarks::of(QStringLiteral("план неделя встреча книга отчёт проект задача"));
    int passed = 0;
    for (const char* query : {"кв", "ква", "щу", "zz", "ъ", "юг", "фото", "xy", "пр", "ча"}) {
        passed += marks.hasAll(TextMarks::bitsOf(QString::fromUtf8(query))) ? 1 : 0;
    }
    // "пр" is in "проект" and "ча" in "встреча" and "задача"; the other eight queries do not
    // occur. A count above two would still give right search results but would mean that marks let
    // more texts through to the full search.
    EXPECT_EQ(passed, 2) << "only the two held: пр, ча";
}

// One reading after another as the list changes, each from the snapshot
// before it, as the search makes them.
template <typename Entity, typename Texts>
struct Readings {
    // Empty before the first reading, which therefore has to read every entry. Holding it as
    // shared and const lets the next reading take over unchanged entries without copying them.
    std::shared_ptr<const SearchTextSnapshot<Entity, Texts>> last;

    // How many entries the reading of `list` read rather than kept.
    qsizetype of(const QList<Entity>& list)
    {
        SearchTextReading<Entity, Texts> reading(list, last);
        // The new snapshot replaces the old one here, so a raw pointer obtained from find should
        // be used before the next call, unless something else keeps its entry alive.
        last = reading.finish();
        EXPECT_TRUE(last->isOf(list));
        return reading.readCount();
    }
};

TEST(AppSearchTextsTest, KeptPerItemAndReadAgainOnlyWhenItChanges)
{
    QList<KnowledgeItem> list = {
        item(1, "Рецепты", document("Борщ со **СМЕТАНОЙ**")),
        item(2, "Планы", document("Неделя")),
        item(3, "ΣΟΦΙΑ", "старый текст"),
    };
    Readings<KnowledgeItem, KnowledgeSearchTexts> readings;
    EXPECT_EQ(readings.of(list), 3);
    const auto* texts = readings.last->find("k1");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->plain(), "Борщ со СМЕТАНОЙ");
    // Folding is applied after the bold marks are removed: plain() keeps the capitals for display,
    // and foldedPlain is what a query is compared with.
    EXPECT_EQ(texts->foldedPlain, "борщ со сметаной");
    EXPECT_EQ(readings.last->find("k3")->foldedTitle, "σοφια");
    ASSERT_EQ(readings.last->texts().size(), 3u);
    // The snapshot can be walked in list order or asked by id, and both ways lead to the same
    // object.
    EXPECT_EQ(readings.last->texts()[1].get(), readings.last->find("k2"));

    EXPECT_EQ(readings.of(list), 0) << "the same list";
    QList<KnowledgeItem> reloaded;
    for (const KnowledgeItem& entry : list) {
        KnowledgeItem copy = entry;
        // Building the string from pointer and length forces a copy of the characters. Without it
        // the strings would share their data, and a mere pointer comparison would pass the test.
        // The favourite flag is changed too, since it is no part of the searched text.
        copy.content = QString(entry.content.text().constData(), entry.content.text().size()); // equal text, new data
        copy.isFavorite = true;
        reloaded.append(copy);
    }
    EXPECT_EQ(readings.of(reloaded), 0) << "an equal text is not read again";

    list[1].content = document("Отпуск в МАЕ");
    EXPECT_EQ(readings.of(list), 1);
    EXPECT_EQ(readings.last->find("k2")->foldedPlain, "отпуск в мае") << "the changed item's folded text is renewed";
    // A new title alone makes the entry count as changed. It is read again as a whole, and its
    // content comes out as before.
    list[0].title = "Супы";
    EXPECT_EQ(readings.of(list), 1);
    EXPECT_EQ(readings.last->find("k1")->foldedTitle, "супы");
    EXPECT_EQ(readings.last->find("k1")->foldedPlain, "борщ со сметаной");

    list.removeAt(2);
    EXPECT_EQ(readings.of(list), 0);
    EXPECT_EQ(readings.last->find("k3"), nullptr) << "a deleted item's texts are gone";
    EXPECT_EQ(readings.last->texts().size(), 2u);
    // Prepending moves k1 and k2 one place down, yet just one entry is read. Kept texts are thus
    // matched by id and not by position.
    list.prepend(item(4, "Новая"));
    EXPECT_EQ(readings.of(list), 1);
    ASSERT_EQ(readings.last->texts().size(), 3u);
    EXPECT_EQ(readings.last->texts()[0]->foldedTitle, "новая");
    EXPECT_EQ(readings.of({}), 0);
    EXPECT_TRUE(readings.last->texts().empty());

    Readings<Activity, ActivitySearchTexts> activities;
    QList<Activity> source = {activity(1, "Пробежка", "ВДОЛЬ реки")};
    EXPECT_EQ(activities.of(source), 1);
    EXPECT_EQ(activities.last->find("a1")->foldedDescription, "вдоль реки");
    source[0].description = "по ПАРКУ";
    EXPECT_EQ(activities.of(source), 1);
    EXPECT_EQ(activities.last->find("a1")->foldedDescription, "по парку");
}

// The plain text a row shows is the one read, unit for unit, however
// folding changed it.
TEST(AppSearchTextsTest, ThePlainTextIsGivenBackAsRead)
{
    const QStringList contents = {
        document("Борщ со **СМЕТАНОЙ**. Итог: ΣΟΦΙΑ и Straße"),
        document("всё строчными, ничего не меняется"),
        document(QString::fromUtf8("\xF0\x90\x90\x80 Deseret \xF0\x90\x90\x81x")), // pairs folded
        document(QString::fromUtf8("\xEF\xAC\x81 ligature, \xC4\xB0 dotted I, \xE1\xBA\x9E")),
        "Старый ТЕКСТ\nбез блоков",
        "",
        R"({"version":1})", // not a block document: no text
    };
    for (const QString& content : contents) {
        SCOPED_TRACE(content.toStdString());
        const KnowledgeItem entry = item(1, "Заметка", content);
        // The reference is the direct extraction from the entry. plain() has to reproduce it from
        // what the texts keep, including where folding changes a character.
        const QString read = SearchFilter::plainContentText(entry);
        const KnowledgeSearchTexts texts = KnowledgeSearchTexts::of(entry);
        EXPECT_EQ(texts.plain(), read);
        // QString treats a null and an empty string as equal, so the comparison above would not
        // notice if one turned into the other.
        EXPECT_EQ(texts.plain().isNull(), read.isNull());
        EXPECT_EQ(texts.foldedPlain, read.toCaseFolded());
    }
}

// An edit renews the edited entry's texts alone: the search then finds the
// new text and not the old, and every other entry keeps the texts it had.
TEST(AppSearchTextsTest, AnEditRenewsOnlyTheEditedEntry)
{
    Holders holders;
    for (int i = 0; i < 40; ++i) {
        holders.items.append(item(i, QStringLiteral("Заметка %1").arg(i), document(QStringLiteral("Текст %1").arg(i))));
    }
    holders.items[5].content = document("Старый РЕЦЕПТ борща");
    // This runner does the work at once on the calling thread, so prepare() has finished its
    // reading when it returns and the test needs no waiting.
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource(), nullptr,
                             [](const std::function<void()>& work) { work(); });
    model.setContext(SearchContext::knowledge);
    model.setQuery("рецепт");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k5"});
    const KnowledgeSearchTextSnapshot* first = model.knowledgeTexts();
    ASSERT_NE(first, nullptr);
    // Copies the list of shared entries and not just a reference to it. The old texts stay alive
    // after the model replaces its snapshot, so a new entry cannot land at an old address and make
    // the pointer comparisons below pass by chance.
    const auto entries = first->texts();

    holders.items[5].content = document("Новый СПИСОК покупок");
    model.prepare();
    model.setQuery("рецеп");
    EXPECT_TRUE(model.knowledgeItems().isEmpty()) << "the old text is not found";
    model.setQuery("список");
    ASSERT_EQ(ids(model.knowledgeItems()), QStringList{"k5"});
    EXPECT_EQ(model.index(0).data(SearchResultsModel::SubtitleRole), "Новый СПИСОК покупок");
    const KnowledgeSearchTextSnapshot* second = model.knowledgeTexts();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->texts().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Identity and not equality is compared: position 5 must be a new object and the other 39
        // the very same ones.
        EXPECT_EQ(second->texts()[i] == entries[i], i != 5) << "entry " << i;
    }

    // Moved, retitled and removed entries: kept where unchanged, found by id.
    holders.items.move(30, 0); // k30 first, k0 to k29 after it
    // After the move k0 is at index 1 and k20 at index 21, one place further than its number. The
    // word "рецепт" now occurs in this title alone, since k5 got a new text above.
    holders.items[1].title = "РЕЦЕПТ дня";
    holders.items.removeAt(21); // k20
    model.setQuery("рецепт");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k0"});
    model.setQuery("заметка 30");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k30"});
    model.setQuery("заметка 20");
    EXPECT_TRUE(model.knowledgeItems().isEmpty());
    const KnowledgeSearchTextSnapshot* third = model.knowledgeTexts();
    // Found by id at its new place, k30 is still the object read at the start, so moving an entry
    // costs no reading.
    EXPECT_EQ(third->find("k30"), entries[30].get());
    EXPECT_EQ(third->find("k7"), entries[7].get());
    EXPECT_NE(third->find("k0"), entries[0].get());
    EXPECT_EQ(third->find("k0")->foldedTitle, "рецепт дня");
    EXPECT_EQ(third->find("k20"), nullptr);
}

// A reading shared by threads, or given up halfway, gives every entry's
// texts once, in the list's order.
TEST(AppSearchTextsTest, AReadingSharedOrGivenUp)
{
    QList<Activity> list;
    for (int i = 0; i < 1000; ++i) {
        list.append(activity(i, QStringLiteral("Дело %1").arg(i)));
    }
    ActivitySearchTextReading shared(list, nullptr);
    QThreadPool pool;
    pool.start([&shared] { shared.take(); });
    // finish() may run while the pool thread is still in take(), or before it has begun. The
    // snapshot must be complete in either case.
    const auto snapshot = shared.finish();
    // The pool's task refers to a local object, so it has to end before the counts are checked and
    // the object goes away.
    pool.waitForDone();
    // Exactly 1000 means that the two threads left no entry out and did not read one twice.
    EXPECT_EQ(shared.readCount(), 1000);
    ASSERT_EQ(snapshot->texts().size(), 1000u);
    EXPECT_EQ(snapshot->texts()[999]->foldedTitle, "дело 999");

    ActivitySearchTextReading givenUp(list, nullptr);
    // Given up before it began, so the outcome does not depend on timing: take() finds the reading
    // cancelled, reads nothing and does not report it as done.
    givenUp.giveUp();
    givenUp.take();
    EXPECT_EQ(givenUp.readCount(), 0);
    EXPECT_FALSE(givenUp.isDone());
}

// Whatever the texts kept, the results are those of reading every entry
// afresh at each keystroke, as the search did before it kept them.
TEST(AppSearchTextsTest, ResultsAreThoseOfReadingEveryEntryAfresh)
{
    Holders holders;
    // 60 entries exceed both result limits. Every fifth has old plain text, which leaves 48 with
    // "хлеб" in their documents, so the comparison also covers where the results are cut at 30.
    // Every fourth has no title.
    for (int i = 0; i < 60; ++i) {
        holders.items.append(item(i, i % 4 == 0 ? QString() : QStringLiteral("Заметка %1").arg(i),
                                  i % 5 == 0 ? QStringLiteral("Старый ТЕКСТ %1").arg(i)
                                             : document(QStringLiteral("Купить **хлеб** %1 и ΣΟΦΙΑ").arg(i))));
        holders.activities.append(activity(i, QStringLiteral("Пробежка %1").arg(i), i % 3 ? "Straße" : ""));
    }
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource());
    const auto check = [&](const QString& query) {
        SCOPED_TRACE(query.toStdString());
        model.setContext(SearchContext::knowledge);
        model.setQuery(query);
        model.refresh();
        EXPECT_EQ(ids(model.knowledgeItems()), ids(SearchFilter::filterKnowledge(holders.items, query)));
        // The query is set once for both contexts: the activities are compared with the filter for
        // the same query, so the model has to keep it across the switch.
        model.setContext(SearchContext::activities);
        model.refresh();
        EXPECT_EQ(ids(model.activities()), ids(SearchFilter::filterActivities(holders.activities, query)));
    };
    const QString typed = "хлеб 1";
    // Types the six characters one after another, beginning with the empty query. The fifth step
    // ends in a blank, which takes part in the search.
    for (qsizetype n = 0; n <= typed.size(); ++n) {
        check(typed.left(n));
    }
    const QStringList queries = {"ТЕКСТ", "σοφια", "**", "blocks", "strasse", "STRAßE", " ", "заметка 4", "xyz"};
    for (const QString& query : queries) {
        check(query);
    }
    // Entries edited, deleted and added between keystrokes.
    holders.items[11].content = document("хлеб съеден");
    holders.items[12].title = "Хлеб";
    holders.items.removeAt(13);
    // Removing one entry and inserting another at the front shifts positions while leaving the
    // number of entries the same, so neither count nor position can tell what changed.
    holders.items.insert(0, item(100, "", document("ХЛЕБ С маслом")));
    holders.activities[1].title = "хлеб";
    holders.activities.removeAt(2);
    for (const QString& query : {QString("хлеб"), QString("хлеб 1"), QString("съеден"), QString("маслом")}) {
        check(query);
    }
    // Texts kept from the full lists must not produce results once the lists are empty.
    holders.items.clear();
    holders.activities.clear();
    check("хлеб");
}

TEST(AppSearchTextsTest, TheTextsAreReadAheadInTheBackground)
{
    Holders holders;
    for (int i = 0; i < 100; ++i) {
        holders.items.append(item(i, QStringLiteral("Заметка %1").arg(i), document(QStringLiteral("текст %1").arg(i))));
    }
    // Collects the background jobs instead of running them, so the test decides when the
    // background gets its turn. It is declared before the model because the runner refers to it.
    std::vector<std::function<void()>> held;
    SearchResultsModel model(holders.activitiesSource(), holders.knowledgeSource(), nullptr,
                             [&held](std::function<void()> work) { held.push_back(std::move(work)); });
    model.setContext(SearchContext::knowledge);
    model.prepare();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(model.knowledgeTexts(), nullptr) << "nothing is read on the caller's thread";
    held.front()(); // the background's turn
    model.setQuery("текст 42");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k42"});
    ASSERT_NE(model.knowledgeTexts(), nullptr);
    EXPECT_TRUE(model.knowledgeTexts()->isOf(holders.items)) << "the background's snapshot is taken as it is";

    model.prepare();
    EXPECT_EQ(held.size(), 1u) << "nothing changed: nothing to read";
    holders.items[7].content = document("новый текст");
    model.prepare();
    model.prepare();
    // The second prepare() finds a reading for this same list already under way and hands over no
    // further job.
    ASSERT_EQ(held.size(), 2u) << "one reading per list";
    // A keystroke before the background began reads the entries itself;
    // the background, when it comes, finds nothing left.
    model.setQuery("новый");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k7"});
    held.back()();
    model.setQuery("новый т");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k7"});
    EXPECT_EQ(model.index(0).data(SearchResultsModel::SubtitleRole), "новый текст");

    // A list that changes again while its reading is under way: the reading
    // of the newer one replaces it.
    holders.items[8].title = "Другая";
    model.prepare();
    holders.items[9].title = "Третья";
    model.prepare();
    ASSERT_EQ(held.size(), 4u);
    // Runs the older of the two waiting jobs, and the newer one is never run. Its result lacks the
    // title "Третья", so the query must not settle for it and has to read the newer list.
    held[2]();
    model.setQuery("третья");
    EXPECT_EQ(ids(model.knowledgeItems()), QStringList{"k9"});

    // On its own idle thread, typed at once: the keystroke shares the reading.
    SearchResultsModel pooled(holders.activitiesSource(), holders.knowledgeSource());
    pooled.setContext(SearchContext::knowledge);
    pooled.prepare();
    // Here the reading may be done by the idle thread, by this one or by both; the result has to
    // be the same. k9 is missing from the expected ids because its title was changed to "Третья"
    // above, which leaves k90 to k99.
    pooled.setQuery("заметка 9");
    EXPECT_EQ(ids(pooled.knowledgeItems()),
              QStringList({"k90", "k91", "k92", "k93", "k94", "k95", "k96", "k97", "k98", "k99"}));
}

TEST(AppSearchModelTest, RowActionsAndSheetHeight)
{
    using Action = SearchResultsModel::ActivityRowAction;
    // One flag drives both answers: when selecting a row already leads to the timeline, the locate
    // button is shown, and when it opens the detail, the button is hidden.
    EXPECT_EQ(SearchResultsModel::activitySelectAction(false), Action::showOnTimeline);
    EXPECT_EQ(SearchResultsModel::activitySelectAction(true), Action::openDetail);
    EXPECT_TRUE(SearchResultsModel::showsLocateButton(false));
    EXPECT_FALSE(SearchResultsModel::showsLocateButton(true));

    struct Case {
        double height;
        double keyboard;
        double expected;
    };
    // The limit is 70 percent of the height less the keyboard, but at least 200, and that minimum
    // may not exceed the 70 percent. For 1000 and 600 this gives 700 - 600 = 100, raised to 200.
    // For 250 and 100 it gives 75, and the minimum is held to 175.
    const Case cases[] = {
        {1000, 0, 700}, {1000, 300, 400}, {1000, 600, 200}, {250, 0, 175}, {250, 100, 175},
    };
    for (const auto& tc : cases) {
        EXPECT_DOUBLE_EQ(SearchResultsModel::mobileSheetMaxHeight(tc.height, tc.keyboard), tc.expected)
            << tc.height << " " << tc.keyboard;
    }
}

} // namespace
} // namespace orvane
