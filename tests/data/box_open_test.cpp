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

class DataKnowledgeRepository : public test::StoreTest { };

TEST_F(DataKnowledgeRepository, ARecordWithoutItsRequiredTagsFailsTheBoxOpening)
{
    const QByteArray frame = test::Bytes()
                                 .u8(34).u8(4)
                                 .at(0).str("k").at(1).str("t").at(2).str("c")
                                 .at(6).u8(18).f64(1765792800000.0).u8(0)
                                 .frame("k");
    writeFile("knowledge.lodex", frame);
    // QCoro::waitFor does not pass a coroutine's exception on; catch it inside.
    auto openError = [this]() -> QCoro::Task<QString> {
        try {
            auto task = m_engine->openBox<KnowledgeItemModel>(BoxNames::kKnowledge);
            co_await task;
        } catch (const lodex::TypeError& e) {
            co_return e.message();
        } catch (const std::exception& e) {
            co_return QStringLiteral("unexpected error: ") + QString::fromUtf8(e.what());
        }
        co_return QString();
    };
    EXPECT_EQ(await(openError()), "KnowledgeItemModel field 3: required list is missing");
    EXPECT_FALSE(m_engine->isBoxOpen(BoxNames::kKnowledge));
}

} // namespace
} // namespace orvane
