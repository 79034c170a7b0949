// Second process for the store's tests.
//   hold <folder> <box>          open the box, print "open" (or "failed: ..."),
//                                wait for a line on stdin, close
//   writer <folder> <box> <run>  write batches forever, printing "done <n>"
//                                after each completed batch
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

QCoro::Task<void> runMain(QStringList args, int* rc)
{
    if (args[1] == QLatin1String("hold")) {
        *rc = co_await hold(args[2], args[3]);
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
