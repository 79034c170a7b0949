/*
 * Checks how SettingsBloc loads settings, follows the stored record and reacts to failed writes,
 * over a repository that can be told to fail. The fake's tasks finish without suspending and its
 * stream delivers at once, so each test adds an event or a change and reads bloc.state() on the
 * next line without running an event loop.
 */
#include "features/settings/presentation/bloc/settings_bloc.h"
#include "log_capture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class FakeSettingsRepository final : public SettingsRepository {
public:
    // Stays set until the test resets it, so every call in between fails the same way.
    std::optional<Failure> failGet;
    std::optional<Failure> failUpdate;
    lodex::StreamController<Settings> changes;

    QCoro::Task<Result<Settings>> getSettings() override
    {
        if (failGet) {
            co_return Failure(*failGet);
        }
        co_return Settings{};
    }
    lodex::Stream<Settings> watchSettings() override { return changes.stream(); }
    QCoro::Task<Result<Settings>> updateSettings(Settings s) override
    {
        if (failUpdate) {
            co_return Failure(*failUpdate);
        }
        // The write is not echoed on the changes stream, so the state after an update comes from
        // this returned record.
        co_return Settings(s);
    }
};

class ServicesSettingsBloc : public ::testing::Test {
protected:
    test::FakeClock clock;
    FakeSettingsRepository repository;
    GetSettings get{repository};
    UpdateSettings update{repository};
    WatchSettings watch{repository};
    // Declared after the repository and the use cases so that it is destroyed before them.
    SettingsBloc bloc{get, update, watch, clock};
    test::LogCapture log;
};

Settings scaled(double scale)
{
    Settings s;
    s.uiScale = scale;
    return s;
}

TEST_F(ServicesSettingsBloc, LoadsThenFollowsTheStoredRecordAndDropsEarlyUpdates)
{
    bloc.add(UpdateSettingsEvent{scaled(2.0)}); // before the first load: dropped
    EXPECT_EQ(bloc.state(), SettingsState(SettingsInitial{}));
    bloc.add(WatchSettingsStarted{});
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{Settings{}}));
    repository.changes.add(scaled(1.5));
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.5)}));

    bloc.add(UpdateSettingsEvent{scaled(1.25)});
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.25)}));

    // A failed write keeps the stored record (an error state would take the
    // shell off the screen), says so once in Russian and logs the detail.
    QStringList told;
    // Both signals are connected after the successful updates above, so the counts start with the
    // first failed write.
    QObject::connect(&bloc, &StateHolder::writeFailed, [&told](const QString& message) { told.append(message); });
    int changes = 0;
    QObject::connect(&bloc, &StateHolder::stateChanged, [&changes] { ++changes; });
    // This failure's own text does not reach the log, which has "Unexpected error" in its place.
    repository.failUpdate = DatabaseFailure("boom");
    bloc.add(UpdateSettingsEvent{scaled(1.1)});
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.25)}));
    EXPECT_EQ(told, QStringList{SettingsBloc::kNotStoredMessage});
    EXPECT_EQ(changes, 1) << "the views read the stored record again";
    EXPECT_TRUE(log.contains("Failed to update settings: Unexpected error"));
    repository.failUpdate.reset();
    bloc.add(UpdateSettingsEvent{scaled(1.2)}); // taken again at once
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.2)}));
    repository.changes.add(scaled(1.3));
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.3)}));

    // A CacheFailure is logged with its own text, so the prefix appears twice in the expected
    // line.
    repository.failUpdate = CacheFailure("Failed to update settings: locked");
    bloc.add(UpdateSettingsEvent{scaled(1.4)});
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{scaled(1.3)}));
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(log.contains("Failed to update settings: Failed to update settings: locked"));

    // On a full disk the message says so.
    repository.failUpdate = CacheFailure("Failed to update settings: no space", true);
    // The second argument of the failure marks the full disk, and it adds a sentence to the
    // message. The first message, told.front(), must still be without it.
    bloc.add(UpdateSettingsEvent{scaled(1.1)});
    ASSERT_EQ(told.size(), 3);
    EXPECT_EQ(told.back(), SettingsBloc::kNotStoredMessage + QStringLiteral(". Недостаточно места на диске"));
    EXPECT_EQ(told.front(), SettingsBloc::kNotStoredMessage);

    bloc.close();
    // Closing has to drop the subscription, or the repository would go on calling into a closed
    // bloc.
    EXPECT_FALSE(repository.changes.hasListeners());
}

TEST_F(ServicesSettingsBloc, FailedLoadFallsBackToDefaultsAndLogs)
{
    repository.failGet = CacheFailure("Failed to load settings: damaged");
    bloc.add(WatchSettingsStarted{});
    // A failed load still ends in the loaded state, so the error is visible in the log and not in
    // the state.
    EXPECT_EQ(bloc.state(), SettingsState(SettingsLoaded{Settings::defaults(clock)}));
    EXPECT_TRUE(log.contains("Failed to load settings, using defaults: Failed to load settings: damaged"));
}

} // namespace
} // namespace orvane
