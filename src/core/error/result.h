#pragma once

#include "core/error/failure.h"

#include <optional>
#include <utility>
#include <variant>

namespace orvane {

// The outcome of a one-shot operation: either its value or a Failure.
// Nothing throws out of it: reading the wrong side is a programming error
// caught by an assertion, so check isSuccess() / isFailure() first or use
// valueOr() / fold().
template <typename T>
class [[nodiscard]] Result {
public:
    // Awaiting helpers (QCoro::waitFor) declare the slot before the operation
    // fills it. No operation returns this value: it is a failure with an
    // empty message, never a silent success.
    Result() : m_data(std::in_place_index<1>, Failure(Failure::Kind::Database, QString())) { }
    Result(T value) : m_data(std::in_place_index<0>, std::move(value)) { }
    Result(Failure failure) : m_data(std::in_place_index<1>, std::move(failure)) { }

    static Result success(T value) { return Result(std::move(value)); }
    static Result fail(Failure failure) { return Result(std::move(failure)); }

    bool isSuccess() const { return m_data.index() == 0; }
    bool isFailure() const { return m_data.index() == 1; }
    explicit operator bool() const { return isSuccess(); }

    const T& value() const&
    {
        Q_ASSERT(isSuccess());
        return *std::get_if<0>(&m_data);
    }
    // By value, so `for (auto& x : task().value())` does not dangle.
    T value() &&
    {
        Q_ASSERT(isSuccess());
        return std::move(*std::get_if<0>(&m_data));
    }
    const Failure& failure() const
    {
        Q_ASSERT(isFailure());
        return *std::get_if<1>(&m_data);
    }

    T valueOr(T fallback) const { return isSuccess() ? value() : std::move(fallback); }

    template <typename OnFailure, typename OnValue>
    auto fold(OnFailure&& onFailure, OnValue&& onValue) const
    {
        return isSuccess() ? onValue(value()) : onFailure(failure());
    }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    std::variant<T, Failure> m_data;
};

// The outcome of an operation without a value.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) { }

    static Result success() { return Result(); }
    static Result fail(Failure failure) { return Result(std::move(failure)); }

    bool isSuccess() const { return !m_failure.has_value(); }
    bool isFailure() const { return m_failure.has_value(); }
    explicit operator bool() const { return isSuccess(); }

    const Failure& failure() const
    {
        Q_ASSERT(isFailure());
        return *m_failure;
    }

    template <typename OnFailure, typename OnValue>
    auto fold(OnFailure&& onFailure, OnValue&& onValue) const
    {
        return isSuccess() ? onValue() : onFailure(*m_failure);
    }

    friend bool operator==(const Result& a, const Result& b) = default;

private:
    std::optional<Failure> m_failure;
};

} // namespace orvane
