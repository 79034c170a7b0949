#pragma once

#include <QString>

namespace orvane {

// An error that crosses a layer as a value. Two failures are equal when they
// are of the same kind and carry the same message.
class Failure {
public:
    enum class Kind { Database, Cache, Validation };

    Failure(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) { }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

    // The text form is the kind's name alone, without the message, so a
    // failure logged through it shows only its kind.
    QString toString() const;

    bool isDatabase() const { return m_kind == Kind::Database; }
    bool isCache() const { return m_kind == Kind::Cache; }
    bool isValidation() const { return m_kind == Kind::Validation; }

    friend bool operator==(const Failure& a, const Failure& b) = default;

private:
    Kind m_kind;
    QString m_message;
};

// The kinds add no data, so a kind passed or stored as a Failure loses nothing.
class DatabaseFailure final : public Failure {
public:
    explicit DatabaseFailure(QString message) : Failure(Kind::Database, std::move(message)) { }
};

class CacheFailure final : public Failure {
public:
    explicit CacheFailure(QString message) : Failure(Kind::Cache, std::move(message)) { }
};

class ValidationFailure final : public Failure {
public:
    explicit ValidationFailure(QString message) : Failure(Kind::Validation, std::move(message)) { }
};

} // namespace orvane
