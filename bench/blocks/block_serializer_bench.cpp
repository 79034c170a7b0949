// Writing and reading a knowledge item's content at 10 to 5,000 blocks, in a
// mix like that of a long note: mostly text, some lists and checkboxes, now
// and then a table, a callout, code or a two-column layout.
#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include "program_process.h"

#include <benchmark/benchmark.h>

namespace orvane {
namespace {

// Builds blockCount top-level blocks in a pattern that repeats every ten: six texts, a table, a
// callout, a code block and a pair of columns. The two texts inside the columns come on top of
// that count. Ids are numbered in the order drawn, so the same count gives the same document each
// time.
EditorDocument noteOf(int blockCount)
{
    int next = 0;
    const BlockIdSource ids = [&next] { return QStringLiteral("0b6f1c2e-5d0a-4c3b-9e1f-%1").arg(++next, 12, 10, QLatin1Char('0')); };
    const QString sentence = QStringLiteral("Заметка о планах на неделю: купить книги, позвонить маме и дописать отчёт. ");
    EditorDocument doc;
    for (int i = 0; i < blockCount; ++i) {
        switch (i % 10) {
        case 3:
            doc.blocks.emplace_back(TableBlock{ids(), {{"Задача", "Срок"}, {"Отчёт", "пятница"}, {"Книги", "суббота"}}});
            break;
        case 5:
            doc.blocks.emplace_back(CalloutBlock{ids(), CalloutVariant::warning, sentence});
            break;
        case 7:
            doc.blocks.emplace_back(CodeBlock{ids(), "for (int i = 0; i < n; ++i) {\n    sum += i;\n}\n", "cpp"});
            break;
        case 9: {
            // Separate statements fix the order of the ids: left, then right, then whatever
            // fromTwoBlocks() draws.
            TextBlock left{ids(), sentence, TextBlockType::paragraph, false};
            TextBlock right{ids(), sentence, TextBlockType::bulletList, false};
            doc.blocks.emplace_back(ColumnContainerBlock::fromTwoBlocks(left, right, ids));
            break;
        }
        default:
            // Cycles through the type values 0 to 7, less those the cases above take: the first
            // ten blocks use only 0, 1, 2, 4 and 6, and 7 first appears at i = 31. The flag is set
            // only where the type is 0 or 4.
            doc.blocks.emplace_back(TextBlock{ids(), sentence + sentence,
                                              static_cast<TextBlockType>(i % 8), i % 4 == 0});
        }
    }
    return doc;
}

void serialize(benchmark::State& state)
{
    const EditorDocument doc = noteOf(static_cast<int>(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString text = BlockSerializer::serialize(doc);
        // Length in UTF-16 units, not bytes, despite the variable's name.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.counters["chars"] = static_cast<double>(bytes);
}

void deserialize(benchmark::State& state)
{
    const QString text = BlockSerializer::serialize(noteOf(static_cast<int>(state.range(0))));
    // Runs on across iterations, so no id is handed out twice.
    int next = 0;
    const BlockIdSource ids = [&next] { return QString::number(++next); };
    for (auto _ : state) {
        // The document is also destroyed inside the loop, so the time includes freeing its blocks.
        const EditorDocument doc = BlockSerializer::deserialize(text, ids);
        benchmark::DoNotOptimize(doc);
    }
    state.SetComplexityN(state.range(0));
}

// Complexity() fits a growth curve over the four sizes, using the N each run sets.
BENCHMARK(serialize)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(deserialize)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    return orvane::bench::runBenchmarks(argc, argv);
}
