// Opening a long note in the block editor: from creating the window with a
// document of 50 to 500 blocks, or of one paragraph of a megabyte without a
// space (argument 0), until its first frame is drawn. Run offscreen
// (QT_QPA_PLATFORM=offscreen) on a release build.
#include "app/ui/qml_module.h"
#include "program_process.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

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

// One paragraph of a megabyte without a space, as pasted from a file.
QString unbrokenNote()
{
    return QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"0b6f1c2e-5d0a-4c3b-9e1f-000000000000",)"
                          R"("text":"%1","blockType":"paragraph"}]})")
        .arg(QString(1024 * 1024, QLatin1Char('x')));
}

bool showsItem(const QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) {
        return true;
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&name](const QQuickItem* child) { return showsItem(child, name); });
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

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    orvane::registerQmlModule();
    return orvane::bench::runBenchmarks(argc, argv);
}
