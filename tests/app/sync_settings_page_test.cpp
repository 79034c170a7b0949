// The sync settings page's controller over recording fakes: the ages it
// shows, the order of the switch and sign-out sequences, the callbacks it
// owns while open, and its status rows following the services.
#include "features/settings/presentation/pages/sync_settings_page_controller.h"
#include "services/gate.h"
#include "support/eventually.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// Writes each logged call down before any wait, so the log shows what has begun, not what has
// finished. The plain getters and resolveConflict leave no entry, which lets the page read its
// status at any time without disturbing the compared sequences.
class RecordingServices final : public SyncPageServices {
public:
    QCoro::Task<bool> isSignedIn() override
    {
        log << QStringLiteral("isSignedIn");
        co_return signedIn;
    }
    QCoro::Task<bool> isSyncEnabled() override
    {
        log << QStringLiteral("isSyncEnabled");
        co_return enabled;
    }
    QCoro::Task<void> setSyncEnabled(bool value) override
    {
        log << QStringLiteral("setSyncEnabled(%1)").arg(value ? "true" : "false");
        // Stored at once, so a test can see the switch's saved state even after the page is gone.
        enabled = value;
        co_return;
    }
    std::optional<QDateTime> lastSyncAt() const override { return last; }
    QCoro::Task<std::optional<Json>> getProfile() override
    {
        log << QStringLiteral("getProfile");
        co_return profile;
    }
    void linkSocket() override { log << QStringLiteral("linkSocket"); }
    QCoro::Task<void> connectSocket() override
    {
        log << QStringLiteral("connectSocket");
        // The fixture opens this gate for each test, so a switch-on sequence does not stop here
        // but at syncAll.
        co_await connectGate;
    }
    void disconnectSocket() override { log << QStringLiteral("disconnectSocket"); }
    QCoro::Task<void> syncAll(bool force) override
    {
        log << QStringLiteral("syncAll(%1)").arg(force ? "true" : "false");
        // Holds the sequence in the middle until the test opens the gate. That is the window in
        // which second taps and closing the page are tried.
        co_await syncGate;
    }
    QCoro::Task<void> pullFromServer() override
    {
        log << QStringLiteral("pullFromServer");
        co_return;
    }
    QCoro::Task<void> logout() override
    {
        log << QStringLiteral("logout");
        // Keeps the sign-out unfinished, so a test can check that the page still counts as signed
        // in meanwhile.
        co_await logoutGate;
    }
    QCoro::Task<void> resolveConflict(SyncConflict, bool) override { co_return; }
    bool isSyncing() const override { return syncing; }
    bool isConnected() const override { return connected; }
    void setCallbacks(SyncPageCallbacks value) override
    {
        // Worked out before the move below, which may leave the argument's callbacks empty.
        const bool any = value.onSyncStart || value.onSyncComplete || value.onSyncError || value.onConflicts;
        // A set without a single callback counts as clearing. The "setCallbacks" entry also marks
        // the end of loading for sinceLoad(); were it absent, indexOf would give -1 and the whole
        // log would be returned.
        log << (any ? QStringLiteral("setCallbacks") : QStringLiteral("clearCallbacks"));
        callbacks = std::move(value);
    }

    void setSyncing(bool value)
    {
        // Changed before the signal goes out, so a slot that reads the state back gets the new
        // value.
        syncing = value;
        emit syncingChanged();
    }
    void setConnected(bool value)
    {
        connected = value;
        emit connectedChanged();
    }

    QStringList log;
    bool signedIn = true;
    bool enabled = false;
    bool syncing = false;
    bool connected = false;
    // Empty means that no time is known, which is also how a running forced synchronisation is
    // imitated.
    std::optional<QDateTime> last;
    std::optional<Json> profile = Json{{"name", "anna"}, {"email", "anna@example.org"}};
    SyncPageCallbacks callbacks;
    test::Gate connectGate;
    test::Gate syncGate;
    test::Gate logoutGate;
};

// Holds what a page needs and what it reports. Pages are locals of the test bodies, so they are
// destroyed before the fixture members that their feedback lambdas write to.
class SyncSettingsPage : public ::testing::Test {
protected:
    SyncSettingsPage()
    {
        // The socket's connection is not under test: it goes straight through.
        services->connectGate.open();
    }

    // Loading may still be under way on return, so tests wait for isLoaded() first. Values that
    // the page reads while loading, such as enabled or profile, must be set on the services before
    // this call.
    std::unique_ptr<SyncSettingsPageController> openPage()
    {
        SyncSettingsPageController::Feedback feedback;
        feedback.info = [this](const QString& m) { shown << QStringLiteral("info: ") + m; };
        feedback.success = [this](const QString& m) { shown << QStringLiteral("success: ") + m; };
        feedback.error = [this](const QString& m) { shown << QStringLiteral("error: ") + m; };
        // Replaces the earlier list, while the three message callbacks add to shown with a prefix
        // naming their kind.
        feedback.conflicts = [this](const QList<SyncConflict>& list) { offered = list; };
        auto page = std::make_unique<SyncSettingsPageController>(services, clock, std::move(feedback));
        return page;
    }

    // The log from the moment the page has loaded.
    QStringList sinceLoad() const { return services->log.mid(services->log.indexOf("setCallbacks") + 1); }

    // Shared with the controller, so the log and the stored switch can still be examined after the
    // page is destroyed.
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
    // Stands at noon, which makes each age text exact: a synchronisation set five minutes back
    // reads as five minutes however long the test takes.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(12, 0))};
    QStringList shown;
    QList<SyncConflict> offered;
};

// One row of the age table. A negative secondsAgo puts the moment into the future.
struct AgeCase {
    const char* name;
    qint64 secondsAgo;
    const char* text;
};

class SyncSettingsAge : public ::testing::TestWithParam<AgeCase> { };

TEST_P(SyncSettingsAge, ReadsByWholeUnits)
{
    const QDateTime now(QDate(2025, 3, 12), QTime(12, 0));
    const AgeCase& c = GetParam();
    // The current time is passed in, so this needs neither a page nor a clock.
    EXPECT_EQ(SyncSettingsPageController::formatDateTime(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text));
}

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Ages are cut down to whole units, not rounded: 59 * 60 + 59 = 3599 seconds still read as 59
// minutes, and 3600 as one hour. 86399 seconds give 23 hours. Six days and 23 hours give 6 days,
// while exactly seven switch to a date without leading zeros. A moment in the future reads like
// one under a minute old. The names become parts of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SyncSettingsAge,
    ::testing::Values(AgeCase{"InTheFuture", -30, "Только что"}, AgeCase{"FiftyNineSeconds", 59, "Только что"},
                      AgeCase{"OneMinute", kMinute, "1 мин назад"},
                      AgeCase{"FiftyNineMinutes", 59 * kMinute + 59, "59 мин назад"},
                      AgeCase{"SixtyMinutes", 60 * kMinute, "1 ч назад"},
                      AgeCase{"AlmostADay", kDay - 1, "23 ч назад"}, AgeCase{"OneDay", kDay, "1 дн назад"},
                      AgeCase{"SixDaysTwentyThreeHours", 6 * kDay + 23 * kHour, "6 дн назад"},
                      AgeCase{"SevenDays", 7 * kDay, "5.3.2025"},
                      AgeCase{"AYearAgo", 365 * kDay, "12.3.2024"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncSettingsPage, LoadsTheAccountThenOwnsTheCallbacksUntilItCloses)
{
    services->last = clock.now().addSecs(-5 * kMinute);
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    // The callbacks come last, after the account is known. The full comparison also shows that
    // nothing is asked twice.
    EXPECT_EQ(services->log,
              (QStringList{"isSignedIn", "isSyncEnabled", "getProfile", "setCallbacks"}));
    EXPECT_TRUE(page->hasProfile());
    EXPECT_EQ(page->profileName(), "anna");
    EXPECT_EQ(page->profileInitial(), "A");
    EXPECT_EQ(page->lastSyncText(), "5 мин назад");

    services->callbacks.onSyncStart();
    // Moved before onSyncComplete is called, because the page takes the new time from the services
    // at that point: the age drops from five minutes to zero.
    services->last = clock.now();
    services->callbacks.onSyncComplete();
    services->callbacks.onSyncError(QStringLiteral("Ошибка синхронизации: boom"));
    const QList<SyncConflict> conflicts{SyncConflict{"tag", "t1", {}, {}, "version_mismatch"}};
    services->callbacks.onConflicts(conflicts);
    EXPECT_EQ(shown, (QStringList{"info: Синхронизация начата...", "success: Синхронизация завершена",
                                  "error: Ошибка синхронизации: boom"}));
    EXPECT_EQ(page->lastSyncText(), "Только что");
    EXPECT_EQ(offered, conflicts);

    // Closing has to hand over empty callbacks, or the services would keep functions that lead
    // into a destroyed page.
    page.reset();
    EXPECT_EQ(services->log.last(), "clearCallbacks");
    EXPECT_FALSE(services->callbacks.onSyncStart || services->callbacks.onSyncComplete
                 || services->callbacks.onSyncError || services->callbacks.onConflicts);
}

TEST_F(SyncSettingsPage, AGuestGetsNoProfileAndADisabledSwitch)
{
    services->signedIn = false;
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    // The stored switch is read even for a guest; the profile request is the one left out.
    EXPECT_EQ(services->log, (QStringList{"isSignedIn", "isSyncEnabled", "setCallbacks"}));
    EXPECT_FALSE(page->hasProfile());
    page->toggleSync(true);
    EXPECT_EQ(services->log.last(), "setCallbacks") << "the switch does nothing for a guest";
}

TEST_F(SyncSettingsPage, SwitchingOnRunsTheWholeSequenceBeforeTheSwitchMoves)
{
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    page->toggleSync(true);
    // Checked without waiting: the calls run straight through to the closed syncGate. The choice
    // is stored first, and the socket is linked before it connects.
    EXPECT_EQ(sinceLoad(), (QStringList{"setSyncEnabled(true)", "linkSocket", "connectSocket", "syncAll(true)"}));
    EXPECT_FALSE(page->isSyncEnabled()) << "the forced synchronisation still runs";
    page->toggleSync(true);
    EXPECT_EQ(sinceLoad().size(), 4) << "a tap meanwhile starts nothing";
    services->syncGate.open();
    ASSERT_EVENTUALLY(page->isSyncEnabled());

    page->toggleSync(false);
    ASSERT_EVENTUALLY(!page->isSyncEnabled());
    // The first four entries belong to switching on and are cut off. Switching off also stores the
    // choice first, then drops the connection.
    EXPECT_EQ(sinceLoad().mid(4), (QStringList{"setSyncEnabled(false)", "disconnectSocket"}));
}

TEST_F(SyncSettingsPage, APageClosedDuringTheSequenceGetsNoUpdate)
{
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    page->toggleSync(true);
    ASSERT_EQ(services->log.last(), "syncAll(true)");
    page.reset();
    EXPECT_EQ(services->log.last(), "clearCallbacks");
    // Lets the waiting synchronisation end when there is no page left to update. A message shown
    // from here would land in the fixture's list, which must stay empty.
    services->syncGate.open();
    EXPECT_TRUE(shown.isEmpty());
    // The switch was saved as the first step, before the synchronisation began, and closing the
    // page does not take that back.
    EXPECT_TRUE(services->enabled) << "the stored switch is on: the sequence went through";
}

TEST_F(SyncSettingsPage, SigningOutSignsOutThenSwitchesOffAndKeepsTheLastTime)
{
    services->enabled = true;
    services->last = clock.now().addSecs(-2 * kHour);
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    ASSERT_TRUE(page->isSyncEnabled());
    page->logout();
    page->logout();
    // Both taps are made while logoutGate is closed. The switch-off steps are absent too, since
    // they have to wait until the sign-out has finished.
    EXPECT_EQ(sinceLoad(), (QStringList{"logout"})) << "a second tap meanwhile does nothing";
    EXPECT_TRUE(page->isSignedIn());
    services->logoutGate.open();
    ASSERT_EVENTUALLY(!page->isSignedIn());
    EXPECT_EQ(sinceLoad(), (QStringList{"logout", "setSyncEnabled(false)", "disconnectSocket"}));
    EXPECT_FALSE(page->isSyncEnabled());
    EXPECT_FALSE(page->hasProfile());
    // Signing out clears the account and the switch but not the time, so the two hours set above
    // are still shown.
    EXPECT_EQ(page->lastSyncText(), "2 ч назад");
    EXPECT_TRUE(shown.contains("success: Вы вышли из аккаунта"));
}

// Signed out by the server while the page is open: it shows what signing out
// shows, without signing out a second time.
TEST_F(SyncSettingsPage, ASessionRefusedWhileOpenShowsTheSignedOutPage)
{
    services->enabled = true;
    services->last = clock.now().addSecs(-2 * kHour);
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    ASSERT_TRUE(page->hasProfile());
    // The checks follow without a wait, as the page has to change within the signal itself. The
    // fake's own enabled flag stays true: the page shows the switch as off without storing
    // anything or closing the socket, which the empty log confirms.
    emit services->sessionRefused();
    EXPECT_FALSE(page->isSignedIn());
    EXPECT_FALSE(page->isSyncEnabled());
    EXPECT_FALSE(page->hasProfile());
    EXPECT_EQ(page->lastSyncText(), "2 ч назад");
    EXPECT_TRUE(sinceLoad().isEmpty()) << sinceLoad().join(", ").toStdString();
    page->toggleSync(true);
    EXPECT_TRUE(sinceLoad().isEmpty()) << "the switch is off limits until the user signs in";
}

TEST_F(SyncSettingsPage, TheStatusRowsFollowTheServices)
{
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    int changes = 0;
    QObject::connect(page.get(), &SyncSettingsPageController::statusChanged, [&changes] { ++changes; });
    services->setSyncing(true);
    EXPECT_TRUE(page->isSyncing());
    services->setConnected(true);
    EXPECT_TRUE(page->isConnected());
    services->setConnected(false);
    EXPECT_FALSE(page->isConnected());
    // One notification for each of the three changes above, neither merged nor doubled. Syncing is
    // left on, and the two refused calls below depend on that.
    EXPECT_EQ(changes, 3);
    // The upload and download are refused while a synchronisation runs.
    page->pushToServer();
    page->pullFromServer();
    EXPECT_FALSE(sinceLoad().contains("syncAll(true)"));
    EXPECT_FALSE(sinceLoad().contains("pullFromServer"));

    // A forced synchronisation clears the time while it runs: the row keeps
    // the last one.
    services->last = clock.now().addSecs(-3 * kDay);
    emit services->lastSyncAtChanged();
    EXPECT_EQ(page->lastSyncText(), "3 дн назад");
    // An empty time is ignored and does not blank the row, so the three days from the previous
    // signal remain.
    services->last.reset();
    emit services->lastSyncAtChanged();
    EXPECT_EQ(page->lastSyncText(), "3 дн назад");
}

struct ProfileCase {
    const char* name;
    nlohmann::ordered_json profile;
    const char* initial;
};

// Takes the parameter through WithParamInterface because SyncSettingsPage already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class SyncSettingsInitial : public SyncSettingsPage, public ::testing::WithParamInterface<ProfileCase> { };

TEST_P(SyncSettingsInitial, ShowsTheUpperCaseFirstLetter)
{
    // Has to precede openPage(), since the profile is fetched during loading.
    services->profile = GetParam().profile;
    auto page = openPage();
    ASSERT_EVENTUALLY(page->isLoaded());
    EXPECT_EQ(page->profileInitial(), QString::fromUtf8(GetParam().initial));
    EXPECT_FALSE(page->avatar()->isLoading()) << "no address, no request";
}

// The letter comes from the name, or from the email when the name is empty. It is picked by
// character and not by byte, as "ё" takes two bytes in UTF-8 and must become "Ё". A name that is a
// number, with no email beside it, leaves "?". A null avatar address counts as none, so no request
// starts.
INSTANTIATE_TEST_SUITE_P(
    Profiles, SyncSettingsInitial,
    ::testing::Values(ProfileCase{"Name", {{"name", "boris"}, {"email", "b@example.org"}}, "B"},
                      ProfileCase{"Cyrillic", {{"name", "ёжик"}}, "Ё"},
                      ProfileCase{"NullAvatar", {{"name", "vera"}, {"avatar_url", nullptr}}, "V"},
                      ProfileCase{"NoNameUsesTheEmail", {{"name", ""}, {"email", "olga@example.org"}}, "O"},
                      ProfileCase{"NameNotText", {{"name", 42}}, "?"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
