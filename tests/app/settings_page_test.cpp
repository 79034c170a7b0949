// The settings page's rules without a window: the helper and its setters
// against the program's settings holder on temporary boxes, the labels and
// subtitles, the account state, developer mode, and the message sequences of
// the developer tools over fake reminder and backup services.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/shell/app_context.h"
#include "app/shell/bloc_providers.h"
#include "app/theme/theme_cubit.h"
#include "core/data/record_adapters.h"
#include "core/network/memory_secure_storage.h"
#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/backup_service.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notification_service.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/sync_service.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/data/models/activity_model.h"
#include "features/activities/domain/repositories/activities_repository.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/settings/domain/repositories/settings_repository.h"
#include "features/settings/presentation/helpers/settings_helper.h"
#include "features/settings/presentation/mixins/notification_settings_mixin.h"
#include "features/settings/presentation/pages/settings_page_controller.h"
#include "features/settings/presentation/widgets/developer_section_controller.h"
#include "features/settings/presentation/widgets/dialogs/backup_dialog.h"
#include "features/settings/presentation/widgets/settings_row_metrics.h"
#include "features/settings/presentation/widgets/settings_sheets.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/lodex.h"
#include "services/fake_notification_platform.h"
#include "support/eventually.h"
#include "support/fake_clock.h"
#include "support/held_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// The program's registry over temporary boxes: the real settings holder,
// theme holder and sign-in service; no server (profiles come back empty).
class SettingsPageRules : public ::testing::Test {
protected:
    // Builds the program from the bottom up: store, then registry, then providers, then context.
    // Each step takes a reference or pointer to the one before, so the order is fixed, and
    // TearDown undoes it from the other end.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_dataDir.isValid());
        m_store.init(m_dir.path());
        DependencyOptions options;
        // The factory hands out the fixture's own storage object. A key that a test writes to
        // m_storage is therefore what the sign-in service reads later.
        options.makeSecureStorage = [storage = m_storage] { return storage; };
        options.appDataPath = m_dataDir.path();
        // Nobody listens there: a profile request fails at once.
        options.api = {QUrl(QStringLiteral("http://127.0.0.1:9")), std::chrono::milliseconds(2000)};
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [] { return std::make_shared<FakeConnectivity>(false); };
        options.makeBackupFileDialogs = [] { return std::make_shared<FakeBackupFileDialogs>(); };
        // Waits until the registry is filled, because the next line already takes the sync service
        // out of it.
        QCoro::waitFor(initDependencies(m_store, m_registry, std::move(options)));
        m_providers = std::make_unique<BlocProviders>(m_registry, m_registry.ref<SyncService>().dataApplied(), [] { });
        m_context = std::make_unique<AppContext>(
            AppContext::Parts{.providers = m_providers.get(), .registry = &m_registry});
        // Sheets opened through the context land in m_host, which is how a test can count them
        // without a window.
        m_context->setWindowHosts(&m_host, nullptr);
    }

    // The order matters. Running writes finish first because they still need the open store. The
    // context goes before the providers it points to, the store closes next, and the registry with
    // its services is dropped last.
    void TearDown() override
    {
        settleHolder();
        m_context.reset();
        m_providers.reset();
        QCoro::waitFor(m_store.close());
        m_registry.reset();
    }

    // Goes through the context, so the first call also starts the watch that loads the record.
    // Taking the holder from m_registry directly does not, and one test relies on that difference.
    SettingsBloc& bloc() { return *m_context->settingsBloc(); }

    // A page whose account state has been read.
    std::unique_ptr<SettingsPageController> openPage()
    {
        // The wait runs the event loop for up to five seconds. On a timeout the expectation fails
        // but the page is still returned, so the test carries on with an unread account state.
        auto page = std::make_unique<SettingsPageController>(m_context.get());
        EXPECT_TRUE(QTest::qWaitFor([&page] { return !page->isAuthLoading(); }, 5000));
        return page;
    }

    // Store writes the holder starts from now on.
    std::shared_ptr<int> countWrites()
    {
        // A write shows as a rise in the number of running handlers. Going 0, 1, 2, 1, 0 counts
        // two, as the falls are ignored. The shared pointers keep both numbers alive in the slot
        // after this function has returned.
        auto writes = std::make_shared<int>(0);
        // Starts from the present number, so a handler that is already running is not taken for a
        // new write.
        auto last = std::make_shared<int>(bloc().runningHandlers());
        QObject::connect(&bloc(), &StateHolder::runningHandlersChanged, &bloc(), [this, writes, last] {
            if (bloc().runningHandlers() > *last) {
                ++*writes;
            }
            *last = bloc().runningHandlers();
        });
        return writes;
    }

    // Every write of the holder has finished.
    void settleHolder()
    {
        // Asking first avoids creating the holder during teardown for a test that never used it.
        if (m_registry.isCreated<SettingsBloc>()) {
            ASSERT_EVENTUALLY(m_registry.ref<SettingsBloc>().runningHandlers() == 0);
        }
    }

    // Setters called before the load are dropped, so a test that changes settings must call this
    // first. A timeout leaves this function but does not stop the calling test.
    void waitLoaded() { ASSERT_EVENTUALLY(bloc().isLoaded()); }

    // Reads through the repository and not through the holder, so it shows what was really stored.
    // A failed read is reported and gives default settings, which lets the caller's comparisons
    // run on.
    Settings stored()
    {
        auto reading = m_registry.ref<SettingsRepository>().getSettings();
        const Result<Settings> result = QCoro::waitFor(reading);
        EXPECT_TRUE(result.isSuccess());
        return result.isSuccess() ? result.value() : Settings{};
    }

    // Members are destroyed in reverse order. The directories stand before the store so that they
    // are still there when it goes.
    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    // Shared with the sign-in service through the options. Tests set the guest flag or the access
    // token here before they open a page.
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    lodex::LodexImpl m_store;
    ServiceLocator m_registry;
    std::unique_ptr<BlocProviders> m_providers;
    std::unique_ptr<AppContext> m_context;
    OverlayHost m_host;
};

// The setters need a loaded record to change. Without one they must do nothing, neither fail nor
// queue the change, or defaults could later be written over the user's record.
TEST_F(SettingsPageRules, SettersSendNothingUntilTheRecordIsLoaded)
{
    // The holder is looked up without its watch event: still initial.
    SettingsHelper helper(&m_registry.ref<SettingsBloc>());
    // All three values differ from the defaults, so a change that was queued and applied after the
    // load would show in the stored record.
    helper.setUiScale(1.1);
    helper.setDesktopNavPinned(true);
    helper.setInProgressAnimationStyle(QStringLiteral("singleArc"));
    EXPECT_FALSE(helper.current().has_value());
    // Still initial also means that the setters did not start the load themselves.
    EXPECT_TRUE(std::holds_alternative<SettingsInitial>(m_registry.ref<SettingsBloc>().state()));

    waitLoaded(); // the context's lookup starts the watch
    settleHolder();
    EXPECT_EQ(stored().uiScale, 1.0) << "a change made before the load is not stored later";
    EXPECT_FALSE(stored().desktopNavPinned);
}

// Guards against lost updates. A setter that started from the last stored record, and not from the
// change still being written, would write back old values for the other fields, and only the last
// change would survive.
TEST_F(SettingsPageRules, QuickChangesAreAllKept)
{
    waitLoaded();
    auto opened = openPage();
    SettingsPageController& page = *opened;
    // One after another, none awaited: each write is still running when the
    // next change is made.
    page.setShowEditorToolbar(false);
    page.setDesktopNavPinned(true);
    // The pages pass choices as indexes: 1 is the single arc here, and 2 in the left panel's style
    // below is the wide full-height one.
    page.chooseAnimationStyle(1);
    page.setDesktopNavPlacement(QStringLiteral("left"));
    page.chooseLeftStyle(2);
    // The slider runs from 0 to 1 over scales 0.7 to 1.2, so its left end stores 0.7.
    page.moveScaleSlider(0.0);
    settleHolder();

    const Settings s = stored();
    EXPECT_FALSE(s.showEditorToolbar);
    EXPECT_TRUE(s.desktopNavPinned);
    EXPECT_EQ(s.inProgressAnimationStyle, "singleArc");
    EXPECT_EQ(s.desktopNavPlacement, "left");
    EXPECT_EQ(s.desktopLeftNavStyle, "fullHeightWide");
    EXPECT_EQ(s.uiScale, 0.7);
    EXPECT_EQ(page.settings().desktopLeftNavStyle, "fullHeightWide") << "the holder shows the last record";
    EXPECT_FALSE(page.showEditorToolbar());

    // Each setter changes its own field only.
    page.setShowInProgressAnimation(false);
    page.setDesktopBottomNavFullWidth(true);
    settleHolder();
    Settings expected = s;
    expected.showInProgressAnimation = false;
    expected.desktopBottomNavFullWidth = true;
    // The time of change is copied from the record under test, which takes it out of the
    // comparison. Everything else must equal the earlier record plus the two changes.
    expected.updatedAt = stored().updatedAt;
    EXPECT_EQ(stored(), expected);
}

// The slider has ten divisions of 0.05 between 0.7 and 1.2. A position is clamped to 0..1 and
// rounded to the nearest division, and a write is sent just when the resulting scale differs from
// the current one.
TEST_F(SettingsPageRules, TheSliderStoresOncePerDivision)
{
    waitLoaded();
    auto opened = openPage();
    SettingsPageController& page = *opened;
    // Counting starts once the record is loaded and the page is open, so what those steps did is
    // left out.
    const auto writes = countWrites();
    // 0.7 + 0.6 × 0.5 = 1.0, which is the default scale.
    page.moveScaleSlider(0.6); // 1.0: the value shown, nothing sent
    settleHolder();
    EXPECT_EQ(*writes, 0);
    page.moveScaleSlider(0.5);  // 0.95
    page.moveScaleSlider(0.52); // the same division
    // 4.7 divisions round to 5, which is 0.95 again. The moves are not awaited, so a repeat must
    // be recognised while the first write may still be running.
    page.moveScaleSlider(0.47);
    page.moveScaleSlider(-3);   // 0.7
    page.moveScaleSlider(2);    // 1.2
    settleHolder();
    // One write each for 0.95, 0.7 and 1.2. The last two positions lie outside the slider and are
    // clamped to its ends.
    EXPECT_EQ(*writes, 3);
    EXPECT_EQ(stored().uiScale, 1.2);
    EXPECT_EQ(page.uiScaleLabel(), "120%");
}

// These are static functions of their arguments, so the test needs neither the store nor the
// fixture.
TEST(SettingsLabels, SubtitlesAndLabels)
{
    struct Case {
        const char* placement;
        const char* style;
        bool fullWidth;
        const char* subtitle;
    };
    // The placement must be exactly "left". Another spelling, an unknown word or an empty text
    // reads as the bottom panel. The style counts just on the left and the full width just at the
    // bottom, and an unknown left style falls back to the compact full-height one.
    for (const Case& c : {
             Case{"bottom", "fullHeightCompact", false, "Снизу • Компактная"},
             Case{"bottom", "floatingCompact", true, "Снизу • Полная ширина"},
             Case{"middle", "fullHeightWide", false, "Снизу • Компактная"},
             Case{"", "fullHeightWide", true, "Снизу • Полная ширина"},
             Case{"left", "floatingCompact", false, "Слева • Компактная (плавающая)"},
             Case{"left", "fullHeightCompact", true, "Слева • Компактная (на всю высоту)"},
             Case{"left", "fullHeightWide", false, "Слева • Широкая (с подписями)"},
             Case{"left", "sideways", false, "Слева • Компактная (на всю высоту)"},
             Case{"Left", "fullHeightWide", false, "Снизу • Компактная"},
         }) {
        Settings s;
        s.desktopNavPlacement = QString::fromUtf8(c.placement);
        s.desktopLeftNavStyle = QString::fromUtf8(c.style);
        s.desktopBottomNavFullWidth = c.fullWidth;
        EXPECT_EQ(DesktopPanelSettingsDialog::getSubtitle(s), QString::fromUtf8(c.subtitle)) << c.placement << c.style;
    }

    QStringList themes;
    // Label and icon are joined in the order of the sheet, so the comparison also fixes the order.
    // Choices are passed as positions in it, and moving an entry would change what a position
    // means.
    for (const auto mode : ThemePickerDialog::order()) {
        themes.append(ThemePickerDialog::label(mode) + QLatin1Char('/') + ThemePickerDialog::icon(mode));
    }
    EXPECT_EQ(themes, (QStringList{"Системная/brightness_auto", "Светлая/light_mode", "Темная/dark_mode",
                                   "AMOLED (черная)/nightlight"}));

    // The percentage has to be rounded, not cut off: in floating point 1.15 × 100 comes out just
    // below 115, and a cut would show 114%.
    for (const auto& [scale, label] : std::vector<std::pair<double, QString>>{
             {0.7, "70%"}, {1.0, "100%"}, {1.15, "115%"}, {1.2, "120%"}, {0.85, "85%"}}) {
        EXPECT_EQ(SettingsPageController::uiScaleLabelOf(scale), label) << scale;
    }
    // Unknown and empty styles share index 1 with the single arc, while a new record starts with
    // index 0. The fallback and the default are two different styles.
    EXPECT_EQ(SettingsPageController::animationStyleIndexOf("candyCane"), 0);
    EXPECT_EQ(SettingsPageController::animationStyleIndexOf("singleArc"), 1);
    EXPECT_EQ(SettingsPageController::animationStyleIndexOf("wobble"), 1) << "an unknown style reads as «Дуга»";
    EXPECT_EQ(SettingsPageController::animationStyleIndexOf(""), 1);

    // The boundary belongs to the compact side: 1024 is compact and 1023 is not. The result turns
    // true as the value grows, which is easy to read the wrong way round.
    EXPECT_FALSE(SettingsRowMetrics::isCompact(1023));
    EXPECT_TRUE(SettingsRowMetrics::isCompact(1024));
}

// The page is opened before the record is loaded, so the values below have to reach a page that
// already exists.
TEST_F(SettingsPageRules, ANewRecordShowsTheDefaults)
{
    auto opened = openPage();
    SettingsPageController& page = *opened;
    waitLoaded();
    EXPECT_TRUE(page.showEditorToolbar());
    EXPECT_TRUE(page.showInProgressAnimation());
    EXPECT_EQ(page.animationStyleIndex(), 0);
    EXPECT_EQ(page.uiScaleLabel(), "100%");
    EXPECT_FALSE(page.desktopNavPinned());
    EXPECT_EQ(page.panelSubtitle(), "Снизу • Компактная");
    EXPECT_FALSE(page.placementLeft());
    // The left style has a value even while the panel is at the bottom. Index 1 is the compact
    // full-height style, as the subtitle shows once the placement changes below.
    EXPECT_EQ(page.leftStyleIndex(), 1);

    // Just the placement changes. The style in the new subtitle comes from the default that was
    // there all along.
    page.setDesktopNavPlacement(QStringLiteral("left"));
    settleHolder();
    EXPECT_TRUE(page.placementLeft());
    EXPECT_EQ(page.panelSubtitle(), "Слева • Компактная (на всю высоту)");

    // The animation off hides the style row; its stored style stays.
    page.chooseAnimationStyle(1);
    page.setShowInProgressAnimation(false);
    // The switched-off state is written to the store before it is switched on again, so the style
    // has to survive in the record and not merely in the page.
    settleHolder();
    page.setShowInProgressAnimation(true);
    settleHolder();
    EXPECT_EQ(page.animationStyleIndex(), 1);

    // Choosing what is already chosen still writes.
    const auto writes = countWrites();
    page.setDesktopNavPlacement(QStringLiteral("left"));
    settleHolder();
    EXPECT_EQ(*writes, 1);
    EXPECT_EQ(stored().desktopNavPlacement, "left");
}

TEST_F(SettingsPageRules, TheThemeSheetShowsTheModeOfItsOpeningAndSetsTheTheme)
{
    auto opened = openPage();
    SettingsPageController& page = *opened;
    // The page has to pass the theme holder's change on as its own signal, since the label is read
    // from the page.
    QSignalSpy themes(&page, &SettingsPageController::themeChanged);
    EXPECT_EQ(page.themeLabel(), "Системная");
    OverlayEntry* sheet = page.openThemeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(m_host.shownCount(), 1);
    // The number is a position in the sheet's order, and 3 is the black theme. Nothing is awaited
    // before the checks, so the change must take effect within the call.
    page.chooseTheme(3);
    EXPECT_EQ(m_context->themeCubit()->state(), AppThemeMode::amoledBlack) << "shown at once";
    EXPECT_EQ(page.themeLabel(), "AMOLED (черная)");
    // At least one signal is asked for. The exact number is left open.
    EXPECT_GE(themes.count(), 1);
    // Closing with the chosen index must leave the page able to open the sheet again as a new
    // entry. The old pointer is used for its address alone after this.
    sheet->close(3);
    OverlayEntry* again = page.openThemeSheet();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, sheet);
    // The second theme sheet is still open here, and the panel sheet must open all the same.
    EXPECT_TRUE(page.openPanelSheet() != nullptr);
}

// Tests how a profile answer is merged into the account state. A missing profile and a malformed
// one have different results: the first clears the old name and e-mail, the second keeps them.
TEST(SettingsAuthState, TheProfileAsTheCardShowsIt)
{
    using Values = AuthStateMixin::AuthValues;
    // Both flags start as false and both texts are filled, so each case shows which values are
    // replaced and which are carried over.
    const Values before{false, false, QStringLiteral("Старое"), QStringLiteral("old@example.org")};
    struct Case {
        const char* what;
        std::optional<Json> profile;
        std::optional<QString> name;
        std::optional<QString> email;
        QString shownName;
        QString letter;
    };
    // The two fields are taken together or not at all: with a list as e-mail, the valid name "Bo"
    // is dropped too and both old values stay. A missing or null name gives the placeholder name,
    // but an empty name is kept and shown empty. QString() stands for the empty text here, as a
    // null and an empty QString compare equal.
    const std::vector<Case> cases{
        {"no profile", std::nullopt, std::nullopt, std::nullopt, "Пользователь", "?"},
        {"name and e-mail", Json{{"name", "анна"}, {"email", "anna@example.org"}}, QStringLiteral("анна"),
         QStringLiteral("anna@example.org"), "анна", "А"},
        {"empty name", Json{{"name", ""}, {"email", "e@example.org"}}, QString(), QStringLiteral("e@example.org"), "",
         "?"},
        {"no name", Json{{"email", "e@example.org"}}, std::nullopt, QStringLiteral("e@example.org"), "Пользователь",
         "?"},
        {"null name", Json{{"name", nullptr}}, std::nullopt, std::nullopt, "Пользователь", "?"},
        {"a name that is no text", Json{{"name", 42}, {"email", "e@example.org"}}, QStringLiteral("Старое"),
         QStringLiteral("old@example.org"), "Старое", "С"},
        {"an e-mail that is no text", Json{{"name", "Bo"}, {"email", Json::array()}}, QStringLiteral("Старое"),
         QStringLiteral("old@example.org"), "Старое", "С"},
        {"a name outside the basic plane", Json{{"name", "\xF0\x9D\x90\x80x"}}, QString::fromUtf8("\xF0\x9D\x90\x80x"),
         std::nullopt, QString::fromUtf8("\xF0\x9D\x90\x80x"), QString::fromUtf8("\xF0\x9D\x90\x80")},
    };
    for (const Case& c : cases) {
        const Values v = AuthStateMixin::withProfile(before, c.profile);
        // Holds for the missing and the malformed profile as well. A profile that cannot be read
        // must not make the card look signed out.
        EXPECT_TRUE(v.signedIn) << c.what;
        EXPECT_FALSE(v.guest) << c.what;
        EXPECT_TRUE(AuthStateMixin::showsProfile(v)) << c.what;
        EXPECT_EQ(v.name, c.name) << c.what;
        EXPECT_EQ(v.email, c.email) << c.what;
        EXPECT_EQ(AuthStateMixin::displayName(v), c.shownName) << c.what;
        // The letter is the first character in upper case, so "анна" gives "А". In the last case
        // that character takes two UTF-16 units, and taking one unit would leave half of it.
        // Without a name the letter is "?", not the first letter of the placeholder.
        EXPECT_EQ(AuthStateMixin::avatarLetter(v), c.letter) << c.what;
    }
}

TEST_F(SettingsPageRules, TheAccountStateOfAGuestAndOfASignedInUser)
{
    {
        // A guest has both flags set, so signedIn alone does not decide whether the profile is
        // shown.
        m_storage->setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
        const auto page = openPage();
        EXPECT_TRUE(page->authValues().signedIn);
        EXPECT_TRUE(page->authValues().guest);
        EXPECT_FALSE(page->showProfile()) << "a guest sees the sign-in row";
    }
    // The guest flag is still in the storage. With both keys present the access token wins, and
    // the user is shown as signed in.
    m_storage->setValue(SecureStorage::kAccessToken, QStringLiteral("token"));
    // Built directly because openPage waits for the reading, and the state before it is what is
    // checked next.
    SettingsPageController page(m_context.get());
    EXPECT_FALSE(page.showProfile()) << "the sign-in row until the state is read";
    ASSERT_EVENTUALLY(page.showProfile());
    // The profile may be shown while its request is still running, so the name is checked only
    // after the loading has ended.
    ASSERT_EVENTUALLY(!page.isAuthLoading());
    // The server cannot be reached: no profile.
    EXPECT_EQ(page.profileName(), "Пользователь");
    EXPECT_EQ(page.avatarLetter(), "?");
    EXPECT_FALSE(page.hasEmail());
}

// The reading started by the page goes on after the page is gone. When it ends it must notice this
// and not write into the destroyed object.
TEST_F(SettingsPageRules, AClosedPageIsNotUpdated)
{
    m_storage->setValue(SecureStorage::kAccessToken, QStringLiteral("token"));
    auto page = std::make_unique<SettingsPageController>(m_context.get());
    QPointer<SettingsPageController> watched(page.get());
    page.reset(); // closed while its state is being read
    EXPECT_TRUE(watched.isNull());
    // A fresh page still reads it; the closed one's reading, a step ahead,
    // has ended by then.
    const auto again = openPage();
    EXPECT_TRUE(again->showProfile());
}

// The mode lives in the section's controller and not in the settings record, so a new controller
// starts with it off.
TEST_F(SettingsPageRules, DeveloperModeIsOffAtEveryOpening)
{
    {
        DeveloperSectionController section(m_context.get());
        QSignalSpy changed(&section, &DeveloperSectionController::developerModeChanged);
        EXPECT_FALSE(section.developerMode());
        section.toggleDeveloperMode();
        EXPECT_TRUE(section.developerMode());
        // The switch reports its value back after a toggle. Setting the same value must send no
        // signal, or the two could answer each other.
        section.setDeveloperMode(true); // the switch's value: no change
        EXPECT_EQ(changed.count(), 1);
        section.setDeveloperMode(false);
        EXPECT_FALSE(section.developerMode());
        // Left switched on before the section is destroyed, so the check below would notice a mode
        // that was carried over.
        section.toggleDeveloperMode();
    }
    DeveloperSectionController reopened(m_context.get());
    EXPECT_FALSE(reopened.developerMode());
}

// An activities repository whose read can fail; nothing else is used.
class ListOnlyActivities final : public ActivitiesRepository {
public:
    // Read at each call, so a test can switch between failing and working reads while the services
    // keep the same repository.
    bool fail = false;
    QList<Activity> activities;

    QCoro::Task<Result<QList<Activity>>> getActivities() override
    {
        if (fail) {
            co_return Failure(DatabaseFailure(QStringLiteral("Не удалось загрузить активности")));
        }
        co_return QList<Activity>(activities);
    }
    // Nothing is added to the two stream controllers, so a watcher gets no events from this
    // repository. The tests drive the tools through getActivities.
    lodex::Stream<Result<QList<Activity>>> watchActivities() override { return m_activities.stream(); }
    QCoro::Task<Result<void>> addActivity(Activity) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> updateActivity(Activity) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteActivity(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> reorderActivities(QList<Activity>) override { co_return Result<void>(); }
    QCoro::Task<Result<QList<ActivityException>>> getExceptions() override { co_return QList<ActivityException>{}; }
    lodex::Stream<Result<QList<ActivityException>>> watchExceptions() override { return m_exceptions.stream(); }
    QCoro::Task<Result<void>> saveException(ActivityException) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteException(QString) override { co_return Result<void>(); }

private:
    lodex::StreamController<Result<QList<Activity>>> m_activities;
    lodex::StreamController<Result<QList<ActivityException>>> m_exceptions;
};

// One posted message. The order of the fields is that of the queue's signal and of the braces in
// the expectations, and all three are compared, so a changed duration fails a test just as a
// changed text does.
struct Shown {
    int kind;
    QString text;
    int ms;
    friend bool operator==(const Shown&, const Shown&) = default;
    // Lets a failed comparison print the messages as readable text.
    friend std::ostream& operator<<(std::ostream& out, const Shown& s)
    {
        return out << s.kind << " \"" << s.text.toStdString() << "\" " << s.ms;
    }
};

// The developer tools over a fake reminder platform, a repository that can
// fail and the real backup service on temporary boxes.
class SettingsTools : public ::testing::Test {
protected:
    // Sets up by hand just what the tools look up, without the program's full initialisation. No
    // sign-in service is registered, and the test of the clearing question uses that as its first
    // case.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store.init(m_dir.path());
        // The adapters are registered before the first box is opened, since the boxes hold the
        // record types they describe.
        registerRecordAdapters(m_store);
        m_activityBox = QCoro::waitFor(m_store.openBox<ActivityModel>(BoxNames::kActivities));
        m_knowledgeBox = QCoro::waitFor(m_store.openBox<KnowledgeItemModel>(BoxNames::kKnowledge));
        m_tagBox = QCoro::waitFor(m_store.openBox<TagModel>(BoxNames::kTags));
        // The registry gets references and the fixture stays the owner, so tests can change the
        // fakes directly between two runs.
        m_registry.registerReference<NotificationService>(m_notifications);
        m_registry.registerReference<ActivitiesRepository>(m_activities);
        m_registry.registerReference<BackupService>(m_backup);
        m_context.setWindowHosts(&m_host, nullptr);
        // Records each message in the order in which it was posted. Kind, text and duration are
        // copied, so nothing depends on the queue keeping them.
        QObject::connect(m_host.snackbars(), &SnackbarQueue::posted, &m_host,
                         [this](int kind, const QString& text, int ms) { m_shown.append({kind, text, ms}); });
    }

    void TearDown() override { QCoro::waitFor(m_store.close()); }

    // What a tool showed: tasks start at once, so the messages since the
    // last run are the task's.
    QList<Shown> run(QCoro::Task<> task)
    {
        QCoro::waitFor(std::move(task));
        // Empties the list while returning it, so the next run starts clean. A test that awaits a
        // task itself has to clear or read m_shown on its own.
        return std::exchange(m_shown, {});
    }

    void putActivity(const QString& id)
    {
        auto model = std::make_shared<ActivityModel>();
        model->id = id;
        model->title = id;
        // The time comes from the fake clock, so a test that advances the clock can tell a later
        // stamp from this one.
        model->createdAt = m_clock.now();
        QCoro::waitFor(m_activityBox.put(id, model));
    }
    void putItem(const QString& id)
    {
        auto model = std::make_shared<KnowledgeItemModel>();
        model->id = id;
        model->title = id;
        model->createdAt = m_clock.now();
        QCoro::waitFor(m_knowledgeBox.put(id, model));
    }
    void putTag(const QString& id)
    {
        auto model = std::make_shared<TagModel>();
        model->id = id;
        model->name = id;
        model->createdAt = m_clock.now();
        QCoro::waitFor(m_tagBox.put(id, model));
    }

    static constexpr int kError = SnackbarQueue::Error;
    static constexpr int kSuccess = SnackbarQueue::Success;
    static constexpr int kWarning = SnackbarQueue::Warning;
    static constexpr int kPlain = SnackbarQueue::Plain;
    // Follows the queue's own default. The durations written as numbers in the expectations are
    // fixed and do not move with it.
    static constexpr int kDefault = SnackbarQueue::kDefaultMs;

    QTemporaryDir m_dir;
    lodex::LodexImpl m_store;
    lodex::Box<ActivityModel> m_activityBox;
    lodex::Box<KnowledgeItemModel> m_knowledgeBox;
    lodex::Box<TagModel> m_tagBox;
    // Declared before the services that are built on it, as are the platform, the dialogs and the
    // writer. Members are constructed from top to bottom and destroyed the other way.
    test::FakeClock m_clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
    test::FakeNotificationPlatform m_platform;
    NotificationService m_notifications{m_platform, m_clock};
    ListOnlyActivities m_activities;
    FakeBackupFileDialogs m_dialogs;
    // Asked for by the backup service through the lambda below at the time it needs the answer, so
    // a test may set it after construction.
    bool m_signedIn = false;
    // Lets writes through until hold() is called, so the tests that do not hold it get real files.
    test::HeldFileWriter m_writer;
    BackupService m_backup{m_store, m_notifications, m_dialogs, m_clock,
                           [this]() -> QCoro::Task<bool> { co_return m_signedIn; }, m_writer.writer()};
    ServiceLocator m_registry;
    // Has a registry but no providers, so the tools must manage with what the registry and the
    // window hosts offer.
    AppContext m_context{AppContext::Parts{.registry = &m_registry}};
    OverlayHost m_host;
    SettingsToolContext m_tools{&m_context};
    QList<Shown> m_shown;
};

// The three answers in turn: already granted, granted after asking, refused after asking. The fake
// starts with the permission granted.
TEST_F(SettingsTools, PermissionsGrantedGrantedNowAndRefused)
{
    using Mixin = NotificationSettingsMixin;
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kSuccess, "✓ Разрешения уже предоставлены", 4000}}));
    EXPECT_FALSE(m_platform.calls.contains("request")) << "granted: nothing is asked";

    m_platform.permission = false;
    m_platform.requestAnswer = true;
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kSuccess, "✓ Разрешения предоставлены", 4000}}));

    // The earlier yes did not change the fake's permission field. It is still false, so this run
    // asks again and gets the refusal.
    m_platform.requestAnswer = false;
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kError, "✗ Разрешения отклонены. Включите в настройках системы.", 4000}}));
}

TEST_F(SettingsTools, EachToolSucceedingAndFailing)
{
    using Mixin = NotificationSettingsMixin;
    // Due since yesterday at 20:00, every day, with a reminder five minutes before. The clock
    // stands at 09:00 on the 15th, so that day's reminder at 19:55 is still ahead and there is
    // something to schedule.
    Activity daily;
    daily.id = QStringLiteral("d");
    daily.title = QStringLiteral("Зарядка");
    daily.periodicity = ActivityPeriodicity::daily;
    daily.dueDate = QDateTime(QDate(2026, 12, 14), QTime(0, 0));
    daily.dueTime = QDateTime(QDate(2026, 12, 14), QTime(20, 0));
    daily.notificationMinutesBefore = 5;
    daily.createdAt = m_clock.now();
    m_activities.activities = {daily};

    // Posted before the work starts, so it also comes first in each failing run below.
    const Shown progress{kPlain, "Перепланирование уведомлений...", 2000};
    EXPECT_EQ(run(Mixin::rescheduleAllNotifications(&m_tools)),
              (QList<Shown>{progress, {kSuccess, "✓ Уведомления успешно перепланированы", kDefault}}));
    EXPECT_FALSE(m_platform.pendingFor("d").isEmpty());
    EXPECT_EQ(run(Mixin::testImmediateNotification(&m_tools)),
              (QList<Shown>{{kSuccess, "✓ Немедленное уведомление отправлено", 4000}}));
    EXPECT_EQ(run(Mixin::testScheduledNotification(&m_tools)),
              (QList<Shown>{{kSuccess, "✓ Уведомление запланировано на через 10 секунд", 3000}}));

    // The user sees the tool's own wording here, not the failure text that the repository
    // returned.
    m_activities.fail = true;
    EXPECT_EQ(run(Mixin::rescheduleAllNotifications(&m_tools)),
              (QList<Shown>{progress, {kError, "Ошибка: не удалось получить активности", kDefault}}));
    m_activities.fail = false;
    // Stays on to the end of the test, so the runs without permission below have two reasons to
    // fail.
    m_platform.failSchedule = true;
    EXPECT_EQ(run(Mixin::rescheduleAllNotifications(&m_tools)),
              (QList<Shown>{progress, {kError, "Ошибка: " + NotificationService::kNotRescheduled, kDefault}}));
    EXPECT_EQ(run(Mixin::testScheduledNotification(&m_tools)),
              (QList<Shown>{{kError, "Ошибка: " + NotificationService::kNotScheduled, kDefault}}));
    // Scheduling would fail as well, yet the message is about the permission: it is checked before
    // anything is scheduled.
    m_platform.permission = false;
    const Shown denied{kError, "Ошибка: " + NotificationService::kPermissionDenied, kDefault};
    EXPECT_EQ(run(Mixin::testImmediateNotification(&m_tools)), QList<Shown>{denied});
    EXPECT_EQ(run(Mixin::testScheduledNotification(&m_tools)), QList<Shown>{denied});
    EXPECT_TRUE(m_platform.shown.size() == 1) << "only the first immediate test reached the platform";

    // A service that is not registered: the error, no crash.
    ServiceLocator empty;
    AppContext bare{AppContext::Parts{.registry = &empty}};
    bare.setWindowHosts(&m_host, nullptr);
    SettingsToolContext bareTools(&bare);
    const auto shown = run(Mixin::testImmediateNotification(&bareTools));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().kind, kError);
    // Just the prefix is fixed, because the rest is the lookup's own error text.
    EXPECT_TRUE(shown.front().text.startsWith("Ошибка: ")) << shown.front().text.toStdString();
}

// The desktop shows no notifications: the three tools agree and say so in
// Russian; none claims success.
TEST_F(SettingsTools, ToolsTellThatTheDesktopShowsNothing)
{
    using Mixin = NotificationSettingsMixin;
    // The permission stays granted. Permission and delivery are separate questions, and a granted
    // permission alone must not be reported as success.
    m_platform.failDelivery = true;
    const Shown unavailable{kError, "Ошибка: " + NotificationService::kDesktopUnavailable, kDefault};
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kWarning, Mixin::kGrantedButNotShown, 4000}}));
    EXPECT_EQ(run(Mixin::testImmediateNotification(&m_tools)), QList<Shown>{unavailable});
    EXPECT_EQ(run(Mixin::testScheduledNotification(&m_tools)), QList<Shown>{unavailable});
    // The refused test reminder must not be left behind in the platform's list.
    EXPECT_TRUE(m_platform.pending.isEmpty());

    // A control run with working delivery: the same request now reports plain success, so the
    // warnings come from the delivery and not from asking.
    m_platform.failDelivery = false;
    m_platform.permission = false;
    m_platform.requestAnswer = true;
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kSuccess, "✓ Разрешения предоставлены", 4000}}));
    // The request path has its own success message, apart from the already-granted path tested
    // first, and it too must turn into the warning.
    m_platform.failDelivery = true;
    EXPECT_EQ(run(Mixin::requestNotificationPermissions(&m_tools)),
              (QList<Shown>{{kWarning, Mixin::kGrantedButNotShown, 4000}}))
        << "granted now, shown nowhere";
}

TEST_F(SettingsTools, ThePendingListOrWhyThereIsNone)
{
    using Mixin = NotificationSettingsMixin;
    // An empty list still opens the dialog and posts no message. The task ends while the dialog is
    // open, so it does not wait for it to be closed.
    EXPECT_TRUE(run(Mixin::showPendingNotifications(&m_tools)).isEmpty());
    ASSERT_EQ(m_host.shownCount(), 1);
    OverlayEntry* dialog = m_host.topModal();
    ASSERT_NE(dialog, nullptr);
    dialog->close();

    // Puts one reminder into the list through the service itself, bypassing the tool, so no
    // message gets into the next run.
    QCoro::waitFor(m_notifications.scheduleTestNotification());
    EXPECT_TRUE(run(Mixin::showPendingNotifications(&m_tools)).isEmpty());
    ASSERT_NE(m_host.topModal(), nullptr);
    m_host.topModal()->close();

    // When listing fails, the error text is posted in place of the dialog. Both earlier dialogs
    // were closed, so the count of zero below speaks for this run.
    m_platform.failPending = true;
    EXPECT_EQ(run(Mixin::showPendingNotifications(&m_tools)),
              (QList<Shown>{{kError, "Ошибка: listing unsupported", kDefault}}))
        << "a failed list is not shown as an empty one";
    EXPECT_EQ(m_host.shownCount(), 0);
}

TEST_F(SettingsTools, ExportCancelledSavedFailed)
{
    // No save path is set, which the fake dialog reports as a cancelled choice. A cancelled export
    // is a plain message, not an error.
    EXPECT_EQ(run(BackupDialog::exportData(&m_tools)), (QList<Shown>{{kPlain, "Экспорт отменён", 4000}}));

    const QString path = m_dir.filePath(QStringLiteral("backup.json"));
    m_dialogs.savePath = path;
    EXPECT_EQ(run(BackupDialog::exportData(&m_tools)),
              (QList<Shown>{{kSuccess, "Данные сохранены: " + path, kDefault}}));
    EXPECT_TRUE(QFileInfo::exists(path));

    // The folder does not exist and is not created, so the write fails. Just the prefix of the
    // message is compared, since the reason after it comes from the system.
    m_dialogs.savePath = m_dir.filePath(QStringLiteral("missing/folder/backup.json"));
    const auto failed = run(BackupDialog::exportData(&m_tools));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().kind, kPlain);
    EXPECT_EQ(failed.front().ms, 4000);
    EXPECT_TRUE(failed.front().text.startsWith("Ошибка экспорта: ")) << failed.front().text.toStdString();
}

// While an export is written the section shows it running and starts no
// second export, import or backup sheet; its result, written or failed,
// then reaches the user and the section is free again.
TEST_F(SettingsTools, AnExportRunsAloneUntilItsResultIsShown)
{
    putActivity(QStringLiteral("a1"));
    const QString path = m_dir.filePath(QStringLiteral("backup.json"));
    // An empty failure text means that the held write succeeds once released. Otherwise the write
    // fails with that text, which must appear in the message unchanged.
    const struct {
        const char* name;
        std::string failure;
        Shown shown;
    } cases[] = {
        {"written", {}, {kSuccess, "Данные сохранены: " + path, kDefault}},
        {"failed", "No space left on device", {kPlain, "Ошибка экспорта: No space left on device", 4000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves its file behind, and the last check of the second case expects
        // none.
        QFile::remove(path);
        m_dialogs.savePath = path;
        m_dialogs.saveCount = 0;
        m_dialogs.openContent = QByteArray(R"({"version": 1, "activities": []})");
        // Must come before the export, because the task starts at once and could otherwise write
        // past the hold.
        m_writer.hold(c.failure);
        QSignalSpy changed(&m_tools, &SettingsToolContext::backupRunningChanged);
        // The writer's counter runs on through both cases, so the wait below compares with its
        // value at the start of this one.
        const int writes = m_writer.entered();
        auto exporting = BackupDialog::exportData(&m_tools);
        // Already set when the call returns, with no event loop in between. A second click cannot
        // slip in before the flag is up.
        EXPECT_TRUE(m_tools.backupRunning());
        // Makes sure that the attempts below happen in the middle of the write and not before it
        // has begun.
        ASSERT_EVENTUALLY(m_writer.entered() == writes + 1);

        // The refused calls must end at once and without a message. The writer is released further
        // down, so a call that queued behind the running export would never finish here.
        EXPECT_TRUE(run(BackupDialog::exportData(&m_tools)).isEmpty());
        EXPECT_TRUE(run(BackupDialog::importData(&m_tools)).isEmpty());
        EXPECT_TRUE(run(BackupDialog::show(&m_tools)).isEmpty());
        EXPECT_EQ(m_host.shownCount(), 0) << "no backup sheet while one runs";
        EXPECT_EQ(m_dialogs.saveCount, 1);
        EXPECT_EQ(m_dialogs.openCount, 0);
        EXPECT_EQ(m_activityBox.length(), 1) << "no import ran";

        m_writer.release();
        EXPECT_EQ(run(std::move(exporting)), QList<Shown>{c.shown});
        EXPECT_FALSE(m_tools.backupRunning());
        // Once on and once off. The refused attempts must not touch the flag, or the section would
        // look free while the first export is still being written.
        EXPECT_EQ(changed.count(), 2);
        EXPECT_EQ(QFileInfo::exists(path), c.failure.empty());
    }
}

// The version is checked before any record is touched, so a file of an unknown version cannot
// leave the data half replaced. The message names the version found.
TEST_F(SettingsTools, ImportOfAnotherVersionLeavesTheDataAlone)
{
    putActivity(QStringLiteral("a1"));
    m_dialogs.openContent = QByteArray(R"({"version": 2, "activities": [], "knowledgeItems": []})");
    EXPECT_EQ(run(BackupDialog::importData(&m_tools)),
              (QList<Shown>{{kPlain, "Неподдерживаемая версия резервной копии: 2", 4000}}));
    EXPECT_EQ(m_activityBox.length(), 1);

    // Without content the fake dialog reports a cancelled choice, as with the missing save path in
    // an export.
    m_dialogs.openContent.reset();
    EXPECT_EQ(run(BackupDialog::importData(&m_tools)), (QList<Shown>{{kPlain, "Импорт отменён", 4000}}));
}

// A guest has no server copy to bring into line, so the activities and knowledge items are removed
// outright and not marked.
TEST_F(SettingsTools, ClearingForAGuestEmptiesTheBoxes)
{
    putActivity(QStringLiteral("a1"));
    putItem(QStringLiteral("k1"));
    putTag(QStringLiteral("t1"));
    EXPECT_EQ(run(BackupDialog::clearData(&m_tools)), (QList<Shown>{{kWarning, BackupDialog::kClearedMessage, 4000}}));
    EXPECT_EQ(m_activityBox.length(), 0);
    EXPECT_EQ(m_knowledgeBox.length(), 0);
    EXPECT_EQ(m_tagBox.length(), 1) << "tags stay";
}

// For a signed-in user a removed record would leave nothing to tell the server. The records stay,
// marked as deleted and with a new time of change.
TEST_F(SettingsTools, ClearingForASignedInUserMarksEveryRecordDeleted)
{
    m_signedIn = true;
    putActivity(QStringLiteral("a1"));
    putActivity(QStringLiteral("a2"));
    putItem(QStringLiteral("k1"));
    int activityBatches = 0;
    // Listening starts after the records were put, so the batches of the setup are not what is
    // counted.
    auto counting = m_activityBox.watchBatches().listen([&](const lodex::BoxEventBatch&) { ++activityBatches; });
    // Moves the clock from 09:00 to 09:01. The time expected below then differs from the records'
    // creation time and must have been stamped by the clearing.
    m_clock.advanceMs(60'000);
    EXPECT_EQ(run(BackupDialog::clearData(&m_tools)), (QList<Shown>{{kWarning, BackupDialog::kClearedMessage, 4000}}));
    ASSERT_EQ(m_activityBox.length(), 2) << "kept until the server has the deletions";
    for (const auto& record : m_activityBox.values()) {
        EXPECT_TRUE(record->isDeleted);
        EXPECT_EQ(record->updatedAt, m_clock.now());
    }
    ASSERT_EQ(m_knowledgeBox.length(), 1);
    EXPECT_TRUE(m_knowledgeBox.values().front()->isDeleted);
    // The batch may arrive after the clearing has finished, so the test waits for the first one
    // and then checks that two changed records made just one.
    ASSERT_EVENTUALLY(activityBatches > 0);
    EXPECT_EQ(activityBatches, 1) << "one batch";
}

TEST_F(SettingsTools, TheSheetAndTheConfirmationCloseBeforeTheirAction)
{
    putActivity(QStringLiteral("a1"));
    // Without a sign-in service there is nothing to wait for, so the dialog is open as soon as the
    // call returns.
    auto confirming = BackupDialog::showClearDataDialog(&m_tools);
    OverlayEntry* dialog = m_host.topModal();
    ASSERT_NE(dialog, nullptr);
    dialog->close(0); // "Отмена"
    QCoro::waitFor(std::move(confirming));
    EXPECT_EQ(m_activityBox.length(), 1);

    // This test awaits its tasks directly and not through run, so earlier messages have to be
    // dropped by hand.
    m_shown.clear();
    auto confirmingAgain = BackupDialog::showClearDataDialog(&m_tools);
    ASSERT_NE(m_host.topModal(), nullptr);
    m_host.topModal()->close(1); // "Удалить всё"
    // The task covers the question and the action after it. Once it has ended the clearing is
    // complete, and the box can be checked without another wait.
    QCoro::waitFor(std::move(confirmingAgain));
    EXPECT_EQ(m_activityBox.length(), 0);
    EXPECT_EQ(m_shown, (QList<Shown>{{kWarning, BackupDialog::kClearedMessage, 4000}}));

    m_shown.clear();
    auto backingUp = BackupDialog::show(&m_tools);
    ASSERT_NE(m_host.topModal(), nullptr);
    // The sheet closes with the chosen action as its result. No save path is set, so the export
    // asks for one, counts one save dialog and reports the cancellation.
    m_host.topModal()->close(BackupDialog::kExport);
    QCoro::waitFor(std::move(backingUp));
    EXPECT_EQ(m_dialogs.saveCount, 1);
    EXPECT_EQ(m_shown, (QList<Shown>{{kPlain, "Экспорт отменён", 4000}}));

    auto dismissed = BackupDialog::show(&m_tools);
    // Closes the sheet without a choice. The sum of both dialog counters stays at the one from the
    // export above.
    m_host.dismissTop();
    QCoro::waitFor(std::move(dismissed));
    EXPECT_EQ(m_dialogs.saveCount + m_dialogs.openCount, 1) << "dismissing the sheet starts nothing";
}

// Signed in, clearing reaches the account on every device and the question
// says so; a guest, or a program without the sign-in service, keeps the text
// that speaks of this device only.
TEST_F(SettingsTools, TheClearingQuestionSaysWhereTheRecordsGo)
{
    // Asks the question, reads its text, cancels it and waits for the task to end, so each call
    // leaves the host without a dialog for the next.
    const auto askedText = [this]() -> QString {
        auto confirming = BackupDialog::showClearDataDialog(&m_tools);
        // Unlike the earlier test this one has to wait, as the tool may first have to read the
        // sign-in state before it can choose the text.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_host.topModal() != nullptr; }, 5000));
        OverlayEntry* dialog = m_host.topModal();
        if (dialog == nullptr) {
            // Returns an empty text when no dialog came, so the comparison fails instead of a null
            // pointer being used.
            return QString();
        }
        // Read before the dialog is closed, because the entry need not outlive the closing.
        const QString text = dialog->properties().value(QStringLiteral("content")).toString();
        dialog->close(0); // "Отмена"
        QCoro::waitFor(std::move(confirming));
        return text;
    };
    EXPECT_EQ(askedText(), BackupDialog::kClearText) << "no sign-in service";

    MemorySecureStorage storage;
    AuthService auth(storage);
    // Registered after the first question, with the same tool context. The tool must look the
    // service up each time and not remember that it was absent.
    m_registry.registerReference<AuthService>(auth);
    struct Case {
        const char* name;
        QString key;
        QString value;
        QString text;
    };
    const Case cases[] = {
        {"signed in", SecureStorage::kAccessToken, QStringLiteral("token"), BackupDialog::kClearSignedInText},
        {"guest", SecureStorage::kGuestMode, QStringLiteral("true"), BackupDialog::kClearText},
        {"signed out", QString(), QString(), BackupDialog::kClearText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the token of the first case would still decide the text in the guest case.
        QCoro::waitFor(auth.logout()); // a clean store and no cached token
        if (!c.key.isEmpty()) {
            storage.setValue(c.key, c.value);
        }
        EXPECT_EQ(askedText(), c.text);
    }
}

// A tool may finish after its page is gone. The gate stops it in the middle, the page is closed in
// that gap, and the rest must then run without showing anything.
TEST_F(SettingsTools, NothingIsShownOnceThePageIsClosed)
{
    test::Gate gate;
    m_platform.pendingGate = &gate;
    m_shown.clear();
    auto listing = NotificationSettingsMixin::showPendingNotifications(&m_tools);
    // Has to come after the start and before the gate opens, or the tool would not be caught
    // halfway.
    m_tools.markPageClosed();
    gate.open();
    QCoro::waitFor(std::move(listing));
    EXPECT_EQ(m_host.shownCount(), 0) << "no dialog over a closed page";

    // The section itself gone while the clearing runs: the clearing still
    // completes, no message.
    test::Gate second;
    m_platform.pendingGate = &second;
    putActivity(QStringLiteral("a1"));
    // A context of its own, because m_tools is already marked as closed. This one is destroyed and
    // not just marked, so the task must not reach its service or its messages through the old
    // pointer.
    auto section = std::make_unique<SettingsToolContext>(&m_context);
    auto clearing = BackupDialog::clearData(section.get());
    section.reset();
    second.open();
    QCoro::waitFor(std::move(clearing));
    // Closing the page silences the clearing but does not cancel it. A user who confirmed it must
    // not be left with half of the data.
    EXPECT_EQ(m_activityBox.length(), 0);
    EXPECT_TRUE(m_shown.isEmpty());
}

} // namespace
} // namespace orvane
