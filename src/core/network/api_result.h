#pragma once

#include "core/network/api_error.h"

#include <QtGlobal>

#include <utility>
#include <variant>

namespace orvane {

// The outcome of a REST call or a sign-in operation: its value or an ApiError.
// Check ok() before reading value() or error().
template <typename T>
class [[nodiscard]] ApiResult {
public:
    // An unset outcome reads as an error; it exists so that a task's result
    // can be waited for (QCoro::waitFor) and assigned later.
    ApiResult() : m_data(std::in_place_index<1>, ApiError(ApiError::Kind::InvalidReply, QStringLiteral("No result"))) { }
    ApiResult(T value) : m_data(std::in_place_index<0>, std::move(value)) { }
    ApiResult(ApiError error) : m_data(std::in_place_index<1>, std::move(error)) { }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const&
    {
        Q_ASSERT(ok());
        return *std::get_if<0>(&m_data);
    }
    T&& value() &&
    {
        Q_ASSERT(ok());
        return std::move(*std::get_if<0>(&m_data));
    }
    const ApiError& error() const
    {
        Q_ASSERT(!ok());
        return *std::get_if<1>(&m_data);
    }

private:
    std::variant<T, ApiError> m_data;
};

// The outcome of an operation without a value.
struct ApiDone {
    friend bool operator==(ApiDone, ApiDone) = default;
};
using ApiStatus = ApiResult<ApiDone>;

} // namespace orvane
