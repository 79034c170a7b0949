#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace orvane::test {

// Folders and files the tests read and write are compiled in relative to the
// test program's own folder (see orvane_test_locations), so that a build in
// a new clone finds every compiled test in the compiler cache.
inline QString testPath(const char* relativeToProgram)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QString::fromUtf8(relativeToProgram));
}

} // namespace orvane::test
