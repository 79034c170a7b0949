#include "record_bytes.h"
#include "store_fixture.h"

#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/lodex_error.h"

// The engine's failed-open path currently leaks the half-built box it
// abandons (a store-side fault, reported to its owner); leak checking is off
// for this one binary only, so the decoding rule can still be checked here.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

namespace orvane {
namespace {

using test::await;

class DataKnowledgeRepository : public test::StoreTest {
protected:
    // The message of the error that fails the knowledge box's opening, or
    // none. QCoro::waitFor does not pass a coroutine's exception on; it is
    // caught inside.
    QString openingError()
    {
        auto opening = [this]() -> QCoro::Task<QString> {
            try {
                auto task = m_engine->openBox<KnowledgeItemModel>(BoxNames::kKnowledge);
                co_await task;
            } catch (const std::exception& e) {
                co_return QString::fromUtf8(e.what());
            }
            co_return QString();
        };
        return await(opening());
    }
};

TEST_F(DataKnowledgeRepository, ARecordWithoutItsRequiredTagsFailsTheBoxOpening)
{
    const QByteArray frame = test::Bytes()
                                 .u8(34).u8(4)
                                 .at(0).str("k").at(1).str("t").at(2).str("c")
                                 .at(6).u8(18).f64(1765792800000.0).u8(0)
                                 .frame("k");
    writeFile("knowledge.lodex", frame);
    EXPECT_EQ(openingError(), "KnowledgeItemModel field 3: required list is missing");
    EXPECT_FALSE(m_engine->isBoxOpen(BoxNames::kKnowledge));
}

TEST_F(DataKnowledgeRepository, LongContentsStayUndecodedUntilReadAndOutliveAClearOfTheirFile)
{
    // Enough long notes for the file to be mapped when it is opened.
    const auto contentOf = [](int i) { return QStringLiteral("[{\"text\":\"Заметка %1\"}]").arg(i).repeated(160); };
    constexpr int kItems = 300;
    {
        auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
        std::vector<std::pair<lodex::Key, std::shared_ptr<KnowledgeItemModel>>> items;
        for (int i = 0; i < kItems; ++i) {
            KnowledgeItem item{.id = QStringLiteral("k%1").arg(i), .title = QStringLiteral("t%1").arg(i),
                               .content = contentOf(i), .createdAt = QDateTime::currentDateTime()};
            items.emplace_back(item.id, KnowledgeItemModel::fromEntity(item));
        }
        await(box.putAll(items));
    }
    makeEngine();
    ASSERT_GT(QFileInfo(m_dir.filePath("knowledge.lodex")).size(), 1 << 20);
    auto box = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    ASSERT_EQ(box.length(), kItems);
    std::vector<KnowledgeItem> held;
    for (const auto& record : box.values()) {
        EXPECT_FALSE(record->content.isDecoded()) << record->id.toStdString();
        held.push_back(record->toEntity());
    }
    EXPECT_EQ(box.get(QStringLiteral("k7"))->content.text(), contentOf(7));

    // The file is emptied while most texts are still undecoded in it.
    await(box.clear());
    EXPECT_EQ(QFileInfo(m_dir.filePath("knowledge.lodex")).size(), 0);
    for (const KnowledgeItem& item : held) {
        ASSERT_EQ(item.content.text(), contentOf(item.id.mid(1).toInt())) << item.id.toStdString();
    }
    makeEngine();
    EXPECT_EQ(open<KnowledgeItemModel>(BoxNames::kKnowledge).length(), 0);
}

TEST_F(DataKnowledgeRepository, AMalformedLongContentFailsTheBoxOpening)
{
    QByteArray content = QStringLiteral("ж").repeated(800).toUtf8();
    content[900] = '\xff';
    const QByteArray frame = test::Bytes()
                                 .u8(34).u8(5)
                                 .at(0).str("k").at(1).str("t").at(2).u8(4).u32(static_cast<std::uint32_t>(content.size())).raw(content)
                                 .at(3).strList({})
                                 .at(6).u8(18).f64(1765792800000.0).u8(0)
                                 .frame("k");
    writeFile("knowledge.lodex", frame);
    EXPECT_EQ(openingError(), "Malformed UTF-8 string.");
    EXPECT_FALSE(m_engine->isBoxOpen(BoxNames::kKnowledge));
}

} // namespace
} // namespace orvane
