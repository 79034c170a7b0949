#pragma once

#include <QString>

namespace orvane {

// An error that crosses a layer as a value. Two failures are equal when they
// are of the same kind and carry the same message.
class Failure {
public:
    enum class Kind { Database, Cache, Validation };

    Failure(Kind kind, QString message, bool diskFull = false)
        : m_kind(kind), m_message(std::move(message)), m_diskFull(diskFull)
    {
    }

    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    // Whether the write failed for want of room on the disk: the one cause a
    // user can act on, told with the failure wherever it shows.
    bool diskFull() const { return m_diskFull; }

    // The text form is the kind's name alone, without the message, so a
    // failure logged through it shows only its kind.
    QString toString() const;

    bool isDatabase() const { return m_kind == Kind::Database; }
    bool isCache() const { return m_kind == Kind::Cache; }
    bool isValidation() const { return m_kind == Kind::Validation; }

    friend bool operator==(const Failure& a, const Failure& b)
    {
        return a.m_kind == b.m_kind && a.m_message == b.m_message;
    }

private:
    Kind m_kind;
    QString m_message;
    bool m_diskFull = false;
};

// What a failed write's message says when the disk had no room.
inline const QString kDiskFullText = QStringLiteral("Недостаточно места на диске");

// `message` with the disk-full cause added when `diskFull`.
inline QString withDiskFullCause(const QString& message, bool diskFull)
{
    return diskFull ? message + QStringLiteral(". ") + kDiskFullText : message;
}

// The kinds add no data, so a kind passed or stored as a Failure loses nothing.
class DatabaseFailure final : public Failure {
public:
    explicit DatabaseFailure(QString message, bool diskFull = false)
        : Failure(Kind::Database, std::move(message), diskFull)
    {
    }
};

class CacheFailure final : public Failure {
public:
    explicit CacheFailure(QString message, bool diskFull = false) : Failure(Kind::Cache, std::move(message), diskFull)
    {
    }
};

class ValidationFailure final : public Failure {
public:
    explicit ValidationFailure(QString message) : Failure(Kind::Validation, std::move(message)) { }
};

} // namespace orvane
