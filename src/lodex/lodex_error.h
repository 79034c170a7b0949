#pragma once

#include <QString>

#include <stdexcept>

namespace lodex {

// The store's own errors. Each carries one message; the text form is
// "LodexError: " + message.
class LodexError : public std::runtime_error {
public:
    explicit LodexError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }
    QString toString() const { return QStringLiteral("LodexError: ") + m_message; }

private:
    QString m_message;
};

// A read that runs past the readable range, or a number outside its range.
class RangeError : public std::out_of_range {
public:
    explicit RangeError(const QString& message) : std::out_of_range(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Malformed text (UTF-8, decimal digits) in a value being read.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A value or key that the file format cannot hold, or a missing argument.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A record read with a required field missing or of the wrong kind.
class TypeError : public std::runtime_error {
public:
    explicit TypeError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A failed file operation; the message names the operation, the path and the
// system's reason. `diskFull` tells the user's one remedy apart: the disk
// (or the user's quota on it) had no room left.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString& message, bool diskFull = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_diskFull(diskFull)
    {
    }
    const QString& message() const { return m_message; }
    bool diskFull() const { return m_diskFull; }

private:
    QString m_message;
    bool m_diskFull = false;
};

} // namespace lodex
