// Second process for the store's tests.
//   hold <folder> <box>          open the box, print "open" (or "failed: ..."),
//                                wait for a line on stdin, close
//   writer <folder> <box> <run>  write batches forever, printing "done <n>"
//                                after each completed batch
//   replace <folder> <a> <b>     replace the contents of boxes a and b together
//                                forever, generation after generation, printing
//                                "replaced <n>" after each
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace lodex;

namespace {

QCoro::Task<int> hold(QString folder, QString name)
{
    LodexImpl engine;
    engine.init(folder);
    try {
        co_await engine.openBox<Value>(name);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        std::fflush(stdout);
        co_return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    co_await engine.close();
    co_return 0;
}

QCoro::Task<int> writer(QString folder, QString name, QString run)
{
    LodexImpl engine;
    engine.init(folder);
    auto box = co_await engine.openBox<Value>(name);
    for (int n = 0;; ++n) {
        std::vector<std::pair<Key, Value>> batch;
        for (int j = 0; j < 10; ++j) {
            batch.emplace_back(QStringLiteral("%1-%2-%3").arg(run).arg(n).arg(j),
                               Value(QStringLiteral("value %1 %2 ").arg(n).arg(j).repeated(8)));
        }
        // Overwrites keep compactions happening while the process is killed.
        batch.emplace_back(QStringLiteral("%1-counter").arg(run), Value(n));
        co_await box.putAll(batch);
        std::printf("done %d\n", n);
        std::fflush(stdout);
    }
}

// Every record of generation n holds n; the boxes differ in size so that
// their files are written at different moments.
std::vector<std::pair<Key, Value>> generation(int n, int records)
{
    std::vector<std::pair<Key, Value>> out;
    for (int i = 0; i < records; ++i) {
        out.emplace_back(QStringLiteral("r%1").arg(i), Value(QStringLiteral("%1|").arg(n).repeated(20)));
    }
    return out;
}

QCoro::Task<int> replacer(QString folder, QString first, QString second)
{
    LodexImpl engine;
    engine.init(folder);
    // Small pieces: a kill lands between the appends of one new file too.
    engine.setReplacementPieceBytes(8 * 1024);
    auto a = co_await engine.openBox<Value>(first);
    auto b = co_await engine.openBox<Value>(second);
    int n = a.isEmpty() ? 0 : a.get(QStringLiteral("r0")).toStringValue().section(QLatin1Char('|'), 0, 0).toInt();
    std::printf("open %d\n", n);
    std::fflush(stdout);
    for (;;) {
        ++n;
        std::vector<LodexImpl::BoxContents> contents;
        contents.push_back({first, generation(n, 1500)});
        contents.push_back({second, generation(n, 700 + n % 5)});
        co_await engine.replaceContents(std::move(contents));
        std::printf("replaced %d\n", n);
        std::fflush(stdout);
    }
}

QCoro::Task<void> runMain(QStringList args, int* rc)
{
    if (args[1] == QLatin1String("hold")) {
        *rc = co_await hold(args[2], args[3]);
    } else if (args[1] == QLatin1String("replace")) {
        *rc = co_await replacer(args[2], args[3], args.value(4));
    } else {
        *rc = co_await writer(args[2], args[3], args.value(4));
    }
    QCoreApplication::exit(*rc);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto args = app.arguments();
    if (args.size() < 4) {
        return 2;
    }
    int rc = 0;
    QTimer::singleShot(0, [&] { runMain(args, &rc); });
    app.exec();
    return rc;
}
