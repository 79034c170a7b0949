#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvane {

// Runs `work` on a thread of the pool and resumes the caller on its own
// thread, from its event loop, with what `work` returned or with what it
// threw, rethrown there. The caller's event loop keeps turning meanwhile.
// `work` must not touch anything the caller's thread may change: hand it
// copies.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> runOffThread(QThreadPool& pool, Work work)
{
    using Result = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Result>, "return a value: the caller awaits it");
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    // Shared: the pool copies what it runs, and a promise cannot be copied.
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    pool.start([promise, work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    Outcome outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

} // namespace orvane
