#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace orvane::test {

// Awaits a task and keeps what it gave, so a test can check when it ends.
template <typename T>
struct Awaited {
    std::optional<T> value;
    QCoro::Task<> task;
};

template <typename T>
std::unique_ptr<Awaited<T>> await(QCoro::Task<T> task)
{
    auto out = std::make_unique<Awaited<T>>();
    auto run = [](Awaited<T>* o, QCoro::Task<T> t) -> QCoro::Task<> { o->value = co_await std::move(t); };
    out->task = run(out.get(), std::move(task));
    return out;
}

} // namespace orvane::test
