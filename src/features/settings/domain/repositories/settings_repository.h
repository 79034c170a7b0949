#pragma once

#include "core/error/result.h"
#include "features/settings/domain/entities/settings.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>

namespace orvane {

class SettingsRepository {
public:
    virtual ~SettingsRepository() = default;

    // The stored settings; the default record is stored first when missing.
    virtual QCoro::Task<Result<Settings>> getSettings() = 0;
    // One value per change of the record; nothing on subscription.
    virtual lodex::Stream<Settings> watchSettings() = 0;
    virtual QCoro::Task<Result<Settings>> updateSettings(Settings settings) = 0;
};

} // namespace orvane
