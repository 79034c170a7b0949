/*
 * Checks how theme modes map to stored indices and platform modes, and how ThemeCubit reads and
 * writes the preferences record. The store tests use a real box: a cubit reads the theme when it
 * is created, and setTheme changes both the state and the record.
 */
#include "app/theme/theme_cubit.h"
#include "store_test.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane {
namespace {

template <typename T>
void await(QCoro::Task<T>&& task)
{
    QCoro::waitFor(std::move(task));
}

TEST(ServicesThemeMode, IndicesNamesAndPlatformModes)
{
    using namespace AppThemeModeExtension;
    EXPECT_EQ(toString(AppThemeMode::amoledBlack), "AppThemeMode.amoledBlack");
    EXPECT_EQ(toString(AppThemeMode::system), "AppThemeMode.system");
    // Indices 0 to 3 have a mode of their own; anything outside, such as 4, 7 or -1, falls back to
    // system.
    const std::pair<qint64, AppThemeMode> indices[] = {{0, AppThemeMode::system}, {1, AppThemeMode::light},
                                                       {2, AppThemeMode::dark},   {3, AppThemeMode::amoledBlack},
                                                       {4, AppThemeMode::system}, {7, AppThemeMode::system},
                                                       {-1, AppThemeMode::system}};
    for (auto [i, mode] : indices) {
        EXPECT_EQ(fromIndex(i), mode) << i;
    }
    EXPECT_EQ(platformMode(AppThemeMode::system), PlatformThemeMode::system);
    EXPECT_EQ(platformMode(AppThemeMode::light), PlatformThemeMode::light);
    EXPECT_EQ(platformMode(AppThemeMode::dark), PlatformThemeMode::dark);
    // The platform has no black mode, so amoledBlack shares dark with the ordinary dark theme.
    EXPECT_EQ(platformMode(AppThemeMode::amoledBlack), PlatformThemeMode::dark);
}

class ServicesThemeCubit : public test::ServicesStoreTest { };

TEST_F(ServicesThemeCubit, ReadsTheStoredIndexAtCreation)
{
    auto box = open<UserPreferencesModel>("preferences");
    {
        ThemeCubit empty(box);
        EXPECT_EQ(empty.state(), AppThemeMode::system);
    }
    // Creating a cubit must not write a record just because it found none.
    EXPECT_TRUE(box.isEmpty()); // nothing stored until a theme is set

    const std::pair<qint64, AppThemeMode> stored[] = {{2, AppThemeMode::dark}, {3, AppThemeMode::amoledBlack},
                                                      {7, AppThemeMode::system}};
    for (auto [index, mode] : stored) {
        // The record is stored before the cubit is made, since it is the read at creation that is
        // tested.
        await(box.put(UserPreferencesModel::kKey, std::make_shared<UserPreferencesModel>(index)));
        ThemeCubit cubit(box);
        EXPECT_EQ(cubit.state(), mode) << index;
    }
}

TEST_F(ServicesThemeCubit, SetThemeShowsAtOnceAndStoresKeepingOtherFields)
{
    auto box = open<UserPreferencesModel>("preferences");
    ThemeCubit cubit(box);
    QSignalSpy changed(&cubit, &StateHolder::stateChanged);

    await(cubit.setTheme(AppThemeMode::amoledBlack));
    EXPECT_EQ(cubit.state(), AppThemeMode::amoledBlack);
    EXPECT_EQ(cubit.property("themeIndex").toInt(), 3);
    EXPECT_TRUE(cubit.property("dark").toBool());
    auto record = box.get(UserPreferencesModel::kKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->themeMode, 3);
    EXPECT_EQ(record->desktopLeftNavStyle, 1); // defaults of a new record
    EXPECT_TRUE(record->desktopNavPinned);

    // Written straight to the box, behind the cubit's back. setTheme must build on the record as
    // it now stands, or the locale and scale set here would be lost.
    auto custom = std::make_shared<UserPreferencesModel>(3);
    custom->locale = QStringLiteral("en");
    custom->uiScale = 1.25;
    await(box.put(UserPreferencesModel::kKey, custom));
    await(cubit.setTheme(AppThemeMode::light));
    record = box.get(UserPreferencesModel::kKey);
    EXPECT_EQ(record->themeMode, 1);
    EXPECT_EQ(record->locale, QStringLiteral("en"));
    EXPECT_EQ(record->uiScale, 1.25);
    EXPECT_EQ(cubit.getThemeMode(), PlatformThemeMode::light);

    await(cubit.setTheme(AppThemeMode::light)); // equal: stored again, not emitted
    // One change for amoledBlack and one for light; the repeated light adds none.
    EXPECT_EQ(changed.count(), 2);

    // Reopened: the stored theme comes back.
    makeEngine();
    // The box is opened again from the new engine, as the earlier one belongs to the engine that
    // was closed.
    ThemeCubit reopened(open<UserPreferencesModel>("preferences"));
    EXPECT_EQ(reopened.state(), AppThemeMode::light);
}

TEST_F(ServicesThemeCubit, ThemeIndexFromTheViewOutsideTheRangeMeansSystem)
{
    auto box = open<UserPreferencesModel>("preferences");
    ThemeCubit cubit(box);
    cubit.setThemeIndex(2);
    // setThemeIndex gives no task to wait for, so the event loop has to run before the result is
    // checked.
    test::settle();
    EXPECT_EQ(cubit.state(), AppThemeMode::dark);
    cubit.setThemeIndex(9);
    test::settle();
    EXPECT_EQ(cubit.state(), AppThemeMode::system);
    // The index stored is that of the fallback mode, 0, and not the 9 that came in.
    EXPECT_EQ(box.get(UserPreferencesModel::kKey)->themeMode, 0);
}

} // namespace
} // namespace orvane
