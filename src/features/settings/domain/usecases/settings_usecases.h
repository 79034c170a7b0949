/*
 * Puts each settings operation of the repository behind a call object, which is how SettingsBloc
 * reaches storage. The objects hold no state of their own, so results and failures come back
 * exactly as the repository gave them.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/settings/domain/repositories/settings_repository.h"

namespace orvane {

// Pass-throughs to the settings repository.
class GetSettings final : public UseCase<Settings, NoParams> {
public:
    explicit GetSettings(SettingsRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<Settings>> call(NoParams) override { return m_repository.getSettings(); }

private:
    // Borrowed, not owned: the repository must outlive this object.
    SettingsRepository& m_repository;
};

class UpdateSettings final : public UseCase<Settings, Settings> {
public:
    explicit UpdateSettings(SettingsRepository& repository) : m_repository(repository) { }
    QCoro::Task<Result<Settings>> call(Settings settings) override
    {
        // The record is taken by value and moved on, so the repository's task does not depend on
        // the caller's copy.
        return m_repository.updateSettings(std::move(settings));
    }

private:
    SettingsRepository& m_repository;
};

class WatchSettings final : public StreamUseCase<Settings, NoParams> {
public:
    explicit WatchSettings(SettingsRepository& repository) : m_repository(repository) { }
    lodex::Stream<Settings> call(NoParams) override { return m_repository.watchSettings(); }

private:
    SettingsRepository& m_repository;
};

} // namespace orvane
