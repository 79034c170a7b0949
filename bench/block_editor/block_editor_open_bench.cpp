// Opening a long note in the block editor: from creating the window with a
// document of 50 to 500 blocks, or of one paragraph of a megabyte without a
// space (argument 0), until its first frame is drawn. Then the same
// megabyte in the program's window, over boxes that hold it: its editor
// page pushed through the router until the frame that shows its first row,
// with a short title and with a title of a megabyte without a space
// (`BM_OpenLongNotePage`), and the knowledge section over such a note among
// others, opened on its graph and switched to its grid (`BM_LongNoteCards`).
// Run offscreen (QT_QPA_PLATFORM=offscreen) on a release build.
#include "app/router/router.h"
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"
#include "core/data/record_adapters.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "lodex/lodex.h"
#include "program_over_boxes.h"
#include "program_process.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <memory>

namespace orvane {
namespace {

constexpr const char* kHostQml = R"(
import QtQuick
import Orvane

Window {
    id: window

    property string content
    width: 1000
    height: 700
    visible: true

    KnowledgeBlockEditor {
        anchors.fill: parent
        content: window.content
    }
}
)";

// Mostly text of every type, with now and then a divider and a table.
QString noteOf(int blockCount)
{
    const QString sentence = QStringLiteral("Заметка о планах на неделю: купить книги, позвонить маме и дописать отчёт.");
    static const char* const kTypes[] = { "paragraph", "heading2", "bulletList", "checkbox", "quote", "paragraph" };
    QStringList blocks;
    for (int i = 0; i < blockCount; ++i) {
        const QString id = QStringLiteral("0b6f1c2e-5d0a-4c3b-9e1f-%1").arg(i, 12, 10, QLatin1Char('0'));
        if (i % 25 == 24) {
            blocks << QStringLiteral(R"({"type":"divider","id":"%1"})").arg(id);
        } else if (i % 25 == 12) {
            blocks << QStringLiteral(R"({"type":"table","id":"%1","cells":[["a","b"],["c","d"]]})").arg(id);
        } else {
            blocks << QStringLiteral(R"({"type":"text","id":"%1","text":"%2","blockType":"%3"})")
                          .arg(id, sentence, QString::fromLatin1(kTypes[i % 6]));
        }
    }
    return QStringLiteral(R"({"version":1,"blocks":[%1]})").arg(blocks.join(QLatin1Char(',')));
}

constexpr qsizetype kMegabyte = 1024 * 1024;

// One paragraph of a megabyte without a space, as pasted from a file.
QString unbrokenNote()
{
    return QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"0b6f1c2e-5d0a-4c3b-9e1f-000000000000",)"
                          R"("text":"%1","blockType":"paragraph"}]})")
        .arg(QString(kMegabyte, QLatin1Char('x')));
}

// The item of that name in the visual tree under `item`, or none.
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool showsItem(QQuickItem* item, const QString& name)
{
    return itemNamed(item, name) != nullptr;
}

void openUntilFirstFrame(benchmark::State& state)
{
    // 0 blocks: the megabyte without a space.
    const QString content = state.range(0) == 0 ? unbrokenNote() : noteOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QQmlEngine engine;
        prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(kHostQml, QUrl(QStringLiteral("qrc:/block_editor_bench.qml")));
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QObject> object(component.createWithInitialProperties({ { QStringLiteral("content"), content } }));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        if (window == nullptr) {
            state.SkipWithError("the editor did not load");
            return;
        }
        QEventLoop loop;
        QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime(std::chrono::duration<double>(clock.nsecsElapsed() / 1e9).count());
        // A frame without rows would time a broken editor.
        if (!showsItem(window->contentItem(), QStringLiteral("blockRow_0"))) {
            state.SkipWithError("the first frame shows no rows");
            return;
        }
    }
}
BENCHMARK(openUntilFirstFrame)->Arg(50)->Arg(500)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);


// A key typed at the end of the megabyte without a space, until the frame
// that shows it: whether the editor stays usable in such a block.
void BM_TypeInLongBlock(benchmark::State& state)
{
    QQmlEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(kHostQml, QUrl(QStringLiteral("qrc:/block_editor_bench.qml")));
    std::unique_ptr<QObject> object(component.createWithInitialProperties({ { QStringLiteral("content"), unbrokenNote() } }));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (window == nullptr) {
        state.SkipWithError("the editor did not load");
        return;
    }
    const auto nextFrame = [window] {
        QEventLoop loop;
        QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        loop.exec();
    };
    nextFrame();
    QQuickItem* field = itemNamed(window->contentItem(), QStringLiteral("blockField"));
    if (field == nullptr) {
        state.SkipWithError("no text field");
        return;
    }
    field->forceActiveFocus();
    field->setProperty("cursorPosition", field->property("length"));
    nextFrame();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window, &release);
        nextFrame();
        state.SetIterationTime(std::chrono::duration<double>(clock.nsecsElapsed() / 1e9).count());
    }
    if (field->property("length").toInt() != kMegabyte + static_cast<int>(state.iterations())) {
        state.SkipWithError("the keys did not reach the block");
    }
}
BENCHMARK(BM_TypeInLongBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The note of a megabyte's paragraph, its title a megabyte without a space
// or a short one.
KnowledgeItem longNote(bool longTitle)
{
    KnowledgeItem note;
    note.id = QStringLiteral("long-note");
    note.title = longTitle ? QString(kMegabyte, QLatin1Char('y')) : QStringLiteral("Выписка");
    note.content = unbrokenNote();
    note.createdAt = QDateTime(QDate::currentDate(), QTime(8, 0));
    return note;
}

// The note stored with `others` short notes.
void storeNotes(const QString& folder, const KnowledgeItem& note, int others)
{
    lodex::LodexImpl store;
    store.init(folder);
    registerRecordAdapters(store);
    QList<KnowledgeItem> items{ note };
    for (int i = 0; i < others; ++i) {
        KnowledgeItem other;
        other.id = QStringLiteral("note-%1").arg(i);
        other.title = QStringLiteral("Заметка %1").arg(i);
        other.content = QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"b%1","text":"Текст","blockType":"paragraph"}]})").arg(i);
        other.createdAt = note.createdAt.addSecs(-i - 1);
        items.append(other);
    }
    bench::putKnowledge(store, items);
    QCoro::waitFor(store.close());
}

using bench::shownItem;

// The program over the boxes of `folder`, started on its main page.
std::unique_ptr<bench::ProgramOverBoxes> startedProgram(const QString& folder)
{
    auto program = std::make_unique<bench::ProgramOverBoxes>(folder);
    if (!program->root().start() || program->window() == nullptr) {
        return nullptr;
    }
    program->runUntilFrame([&] { return shownItem(program->window(), QStringLiteral("activitiesPage")) != nullptr; });
    return program;
}

void BM_OpenLongNotePage(benchmark::State& state)
{
    QTemporaryDir home;
    const KnowledgeItem note = longNote(state.range(0) == 1);
    storeNotes(home.path(), note, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = startedProgram(home.path());
        state.ResumeTiming();
        if (!program) {
            state.SkipWithError("the program did not start");
            break;
        }
        program->root().router()->pushLocation(QStringLiteral("/knowledge/") + note.id,
                                                QVariantMap{{QStringLiteral("item"), QVariant::fromValue(note)}});
        program->runUntilFrame([&] {
            QQuickItem* page = shownItem(program->window(), QStringLiteral("knowledgeEditorPage"));
            return page != nullptr && showsItem(page, QStringLiteral("blockRow_0"));
        });
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLongNotePage)->ArgName("longTitle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The knowledge section with the long note among 50 others: opened on its
// graph (argument 0), and from the graph to the grid of its cards (1).
void BM_LongNoteCards(benchmark::State& state)
{
    QTemporaryDir home;
    storeNotes(home.path(), longNote(true), 50);
    const bool grid = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = startedProgram(home.path());
        if (!program) {
            state.SkipWithError("the program did not start");
            break;
        }
        if (!grid) {
            state.ResumeTiming();
        }
        program->root().controller()->navigateTo(1);
        program->runUntilFrame([&] { return shownItem(program->window(), QStringLiteral("knowledgeBasePage")) != nullptr; });
        auto* page = program->window()->findChild<KnowledgeBasePageState*>();
        if (page == nullptr) {
            state.SkipWithError("no knowledge section");
            break;
        }
        if (grid) {
            state.ResumeTiming();
            page->setShowList(true);
            program->runUntilFrame([&] { return shownItem(program->window(), QStringLiteral("knowledgeGrid")) != nullptr; });
        }
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongNoteCards)->ArgName("grid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    orvane::registerQmlModule();
    return orvane::bench::runBenchmarks(argc, argv);
}
