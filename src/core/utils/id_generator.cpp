#include "core/utils/id_generator.h"

#include <QUuid>

#include <algorithm>

namespace orvane {

QString IdGenerator::newUuid()
{
    // QUuid::createUuid makes version 4 ids; its text form is lower-case.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString IdGenerator::newMillisecondId()
{
    m_lastMs = std::max(m_clock.now().toMSecsSinceEpoch(), m_lastMs + 1);
    return QString::number(m_lastMs);
}

} // namespace orvane
