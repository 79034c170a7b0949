#pragma once

#include "core/error/result.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>

namespace orvane {

// The parameter object of use cases that take none.
struct NoParams {
    friend bool operator==(const NoParams&, const NoParams&) = default;
};

// A one-shot operation: one call, completing with its value or a Failure and
// never with an exception.
template <typename Type, typename Params>
class UseCase {
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<Result<Type>> call(Params params) = 0;
};

// A watching operation: one call returning the repository's stream as it is
// (Type is what the stream carries, e.g. Result<QList<Activity>>).
template <typename Type, typename Params>
class StreamUseCase {
public:
    virtual ~StreamUseCase() = default;
    virtual lodex::Stream<Type> call(Params params) = 0;
};

} // namespace orvane
