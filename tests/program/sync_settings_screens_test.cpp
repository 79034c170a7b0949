// The sync settings page and the conflict dialog in the program's window,
// over a real registry talking to the local test server: the page signed in
// with the switch on and off and signed out, its status rows following a
// synchronisation and the socket, the avatar's rules, the dialog walking a
// real conflict between two installations, one dialog at a time, and
// pictures in light and dark in <build>/program-shots/sync-*.png.
#include "app/shell/app_context.h"
#include "app/theme/ui_theme.h"
#include "core/services/socket_sync_link.h"
#include "core/services/sync/sync_wire_format.h"
#include "core/utils/logger.h"
#include "core/widgets/overlay_host.h"
#include "core/services/connectivity_fake.h"
#include "features/settings/presentation/pages/conflict_dialog_presenter.h"
#include "features/settings/presentation/pages/sync_notices.h"
#include "features/settings/presentation/pages/sync_settings_page_controller.h"
#include "program/app_root_fixture.h"
#include "server/test_sync_server.h"
#include "services/gate.h"
#include "support/eventually.h"
#include "sync/sync_fixture.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QQuickItem>
#include <QSignalSpy>

#include <chrono>

namespace orvane {
namespace {

const QString kEmail = QStringLiteral("anna@example.org");
const QString kPassword = QStringLiteral("Anna-Secret-42");

// Draws in memory and returns the encoded file, so that the test server can serve it. The given
// width and height are those of the decoded picture, which the avatar test varies against the
// loader's limits.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x3F, 0x51, 0xB5));
    QPainter painter(&image);
    painter.setBrush(QColor(0xFF, 0xC1, 0x07));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    // Painting ends before save reads the image, so no painter is still active on it while it is
    // encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts the requests it is asked to make.
class CountingNetwork final : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    // The virtual behind get, head and the other request methods, so the count covers them all.
    // The base class still makes the real request, which lets the served addresses work through
    // the same object.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

// The test server outlives the program: it is up before the program starts and goes down after it.
// A test sets up its accounts and files first, then calls startSignedIn, and only then uses the
// helpers that read m_window.
class ProgramSyncScreens : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        m_server = std::make_unique<test::TestSyncServer>();
        // A failed assertion in SetUp makes the framework skip the test body, so no test runs
        // without a listening server.
        ASSERT_TRUE(m_server->start());
        m_server->addAccount(kEmail, kPassword, QStringLiteral("anna"));
    }

    void TearDown() override
    {
        // The program is taken down first, while the server its requests and sockets talk to is
        // still there.
        test::AppRootFixture::TearDown();
        m_server.reset();
    }

    // The program started with a signed-in account (synchronisation on).
    void startSignedIn(bool syncOn = true)
    {
        // The server issues the session directly, so no sign-in form is involved. The tokens are
        // issued for device-page, and the same id has to be stored as the device id below.
        const auto session = m_server->issueSession(kEmail, QStringLiteral("device-page"));
        m_storage->setValue(SecureStorage::kAccessToken, session.accessToken);
        m_storage->setValue(SecureStorage::kRefreshToken, session.refreshToken);
        // The account was added in SetUp, so the optional holds a value here.
        m_storage->setValue(SecureStorage::kUserId, *m_server->accountId(kEmail));
        m_storage->setValue(SecureStorage::kDeviceId, QStringLiteral("device-page"));
        m_storage->setValue(SecureStorage::kSyncEnabled, syncOn ? QStringLiteral("true") : QStringLiteral("false"));
        install({.guest = false,
                 .online = true,
                 .api = {m_server->url(), std::chrono::milliseconds(10000)},
                 .webSocketUrl = m_server->webSocketUrl()});
        // A failed ASSERT returns from this helper only and the calling test goes on; openPage's
        // null result is what the tests then check before they use the page.
        m_window = start();
        ASSERT_NE(m_window, nullptr);
        ASSERT_EQ(m_root->router()->location(), "/");
        m_window->resize(1000, 760);
        // Start-up starts the engine's box watchers for every user.
        QCoro::waitFor(m_locator->get<SyncService>()->init());
        if (syncOn) {
            // What start-up does for a signed-in user with synchronisation on.
            linkSocketToSync(m_locator->ref<WebSocketService>(), m_locator->ref<SyncService>());
            // The link above is made before the socket connects, so nothing the socket reports
            // while coming up is missed by the synchronisation.
            m_locator->get<WebSocketService>()->connect();
            // The returned task is not awaited: it runs on in the event loop, so a test that needs
            // a quiet start waits until the page is connected and no longer syncing.
            m_locator->get<SyncService>()->syncAll(false);
        }
    }

    // Goes through the router as the program does, then takes the controller from the page's
    // property and waits until it has loaded. It returns a value, so it uses EXPECT and not
    // ASSERT, and hands back null when the page or its controller is missing.
    SyncSettingsPageController* openPage()
    {
        m_root->router()->pushLocation(QStringLiteral("/sync-settings"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return shown("syncSettingsPage"); }, 5000));
        QQuickItem* page = item(QStringLiteral("syncSettingsPage"));
        auto* controller = page ? page->property("controller").value<SyncSettingsPageController*>() : nullptr;
        EXPECT_NE(controller, nullptr);
        if (controller) {
            EXPECT_TRUE(QTest::qWaitFor([controller] { return controller->isLoaded(); }, 5000));
        }
        return controller;
    }

    QQuickItem* item(const QString& name) const { return test::findItem(m_window->contentItem(), name); }
    // A missing item and a hidden one both give false, and an item inside a hidden parent counts
    // as hidden. A negative check therefore also passes when no item has the name.
    bool shown(const char* name) const
    {
        QQuickItem* found = item(QLatin1String(name));
        return found != nullptr && found->isVisible();
    }
    // Each row has its own item called rowSubtitle, so the search starts at the row and not at the
    // window, where the first match would win. A missing row or subtitle gives an empty string,
    // which lets the tests wait on the text alone.
    QString subtitleOf(const char* row) const
    {
        QQuickItem* found = item(QLatin1String(row));
        QQuickItem* subtitle = found ? test::findItem(found, QStringLiteral("rowSubtitle")) : nullptr;
        return subtitle ? subtitle->property("text").toString() : QString();
    }

    // Sends a real mouse press and release to the window at the item's centre. Whatever lies on
    // top at that point gets it, so the item must be laid out inside the window and uncovered by
    // then.
    void click(const char* name)
    {
        QQuickItem* target = item(QLatin1String(name));
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isVisible()) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Needs the window and its overlay host, so it can be used only after startSignedIn.
    SnackbarQueue& snackbars() const { return *OverlayHost::forWindow(m_window)->snackbars(); }

    // The window in light and in dark, as <build>/program-shots/sync-<name>-<theme>.png.
    void shoot(const QString& name)
    {
        const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR);
        QDir().mkpath(dir);
        const std::pair<UiTheme::Mode, const char*> themes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
        for (const auto& [mode, themeName] : themes) {
            theme()->setMode(mode);
            // Jumps to the end of the colour change, so the picture shows the theme's final
            // colours and not a blend of the two.
            theme()->finishAnimation();
            QCoreApplication::processEvents();
            const QString path = QStringLiteral("%1/sync-%2-%3.png").arg(dir, name, QLatin1String(themeName));
            EXPECT_TRUE(m_window->grabWindow().save(path)) << qPrintable(path);
        }
        // The loop ends in dark; light is set again so that the rest of the test does not depend
        // on whether a picture was taken.
        theme()->setMode(UiTheme::Light);
        theme()->finishAnimation();
    }

    std::unique_ptr<test::TestSyncServer> m_server;
    // Set by startSignedIn and null before it; item, shown, click and shoot all go through it.
    QQuickWindow* m_window = nullptr;
};

// The three states are reached one after another in a single run, since each starts from what the
// one before left: switch on, switch off and on again, then signed out.
TEST_F(ProgramSyncScreens, SignedInOnOffAndSignedOut)
{
    // Set before the program starts, so the address and the file are there whenever the profile is
    // read.
    m_server->setAvatarUrl(kEmail, m_server->url().toString() + QStringLiteral("/avatar.png"));
    m_server->serveFile(QStringLiteral("/avatar.png"), pngOf(96, 96));
    startSignedIn();
    SyncSettingsPageController* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EVENTUALLY(page->avatar()->isReady());
    // Start-up has begun a synchronisation of its own. The exact texts and request counts below
    // hold only once that has ended.
    ASSERT_EVENTUALLY(page->isConnected() && !page->isSyncing());
    ASSERT_EVENTUALLY(!subtitleOf("syncLastRow").isEmpty());
    EXPECT_TRUE(shown("syncProfileRow"));
    EXPECT_TRUE(shown("syncAvatarImage"));
    EXPECT_FALSE(shown("syncAvatarInitial"));
    EXPECT_TRUE(shown("syncPushRow"));
    EXPECT_TRUE(shown("syncPullRow"));
    EXPECT_EQ(subtitleOf("syncConnectionRow"), "Подключено");
    EXPECT_EQ(subtitleOf("syncLastRow"), "Только что");
    EXPECT_EQ(subtitleOf("syncSwitchRow"), "Автоматическая синхронизация данных");
    const auto avatarRequests = m_server->requests(QStringLiteral("/avatar.png"));
    // Asserted before front(), which needs an entry; it also shows that opening the page fetched
    // the picture once.
    ASSERT_EQ(avatarRequests.size(), 1);
    // A picture's address comes from the profile and need not belong to the sync server, so the
    // tokens must stay out of the request even when, as here, it does.
    EXPECT_FALSE(avatarRequests.front().header("Authorization").has_value()) << "no sign-in header goes with it";
    EXPECT_FALSE(avatarRequests.front().header("X-Device-ID").has_value());
    // Waits for the queue to empty so that no message covers part of the picture. The same wait
    // comes before the signed-out one.
    ASSERT_EVENTUALLY(!snackbars().isVisible() && snackbars().pending() == 0);
    shoot(QStringLiteral("signed-in-on"));

    click("syncSwitch");
    ASSERT_EVENTUALLY(!page->isSyncEnabled());
    ASSERT_EVENTUALLY(!page->isConnected());
    EXPECT_FALSE(shown("syncPushRow"));
    EXPECT_FALSE(shown("syncPullRow"));
    EXPECT_EQ(subtitleOf("syncConnectionRow"), "Не подключено");
    // The setting is stored as text, in the same form startSignedIn writes.
    EXPECT_EQ(m_storage->values().value(SecureStorage::kSyncEnabled), "false");
    shoot(QStringLiteral("signed-in-off"));

    // On again: the rows come back after the forced synchronisation.
    const int before = static_cast<int>(m_server->requests(QStringLiteral("/sync/all")).size());
    click("syncSwitch");
    ASSERT_EVENTUALLY(page->isSyncEnabled());
    // Read without waiting, so it also checks the order: by the time the switch reads as on, the
    // forced synchronisation has reached the server. With 1 request before the click there must be
    // exactly 2 now.
    EXPECT_EQ(m_server->requests(QStringLiteral("/sync/all")).size(), before + 1);
    EXPECT_TRUE(shown("syncPushRow"));
    ASSERT_EVENTUALLY(page->isConnected());

    click("syncSignOut");
    ASSERT_EVENTUALLY(!page->isSignedIn());
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == "Вы вышли из аккаунта");
    EXPECT_FALSE(shown("syncProfileRow"));
    EXPECT_FALSE(shown("syncPushRow"));
    // The switch stays on the page but cannot be used, unlike the profile and push rows, which go
    // away.
    EXPECT_FALSE(item(QStringLiteral("syncSwitch"))->isEnabled());
    EXPECT_EQ(subtitleOf("syncSwitchRow"), "Требуется вход в аккаунт");
    EXPECT_TRUE(shown("syncLastRow")) << "the last time stays";
    // The token's key is gone from the storage altogether, not merely set to an empty value.
    EXPECT_FALSE(m_storage->values().contains(SecureStorage::kAccessToken));
    ASSERT_EVENTUALLY(!snackbars().isVisible() && snackbars().pending() == 0);
    shoot(QStringLiteral("signed-out"));
}

TEST_F(ProgramSyncScreens, StatusRowsFollowASynchronisationAndTheSocket)
{
    startSignedIn();
    SyncSettingsPageController* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EVENTUALLY(page->isConnected() && !page->isSyncing());
    ASSERT_EVENTUALLY(subtitleOf("syncConnectionRow") == "Подключено");

    test::TestSyncServer::Script held;
    // The server keeps its answer back until release, which holds the page in its syncing state
    // for as long as the checks need. Without it the progress indicator could come and go between
    // two looks.
    held.hold = true;
    m_server->script(QStringLiteral("/sync/all"), held);
    click("syncPushRow");
    // The request has arrived and is being held, so the synchronisation cannot end before release
    // is called.
    ASSERT_EVENTUALLY(m_server->heldCount(QStringLiteral("/sync/all")) == 1);
    ASSERT_EVENTUALLY(shown("syncPushProgress"));
    // Both rows are disabled although only the push was clicked, so a second synchronisation
    // cannot be started from either.
    EXPECT_FALSE(item(QStringLiteral("syncPushRow"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("syncPullRow"))->isEnabled());
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == "Синхронизация начата...");
    m_server->release(QStringLiteral("/sync/all"));
    ASSERT_EVENTUALLY(!shown("syncPushProgress"));
    EXPECT_TRUE(item(QStringLiteral("syncPushRow"))->isEnabled());

    // The connection is dropped from the server's side, so the row has to follow the socket itself
    // and not something the user did on the page.
    m_server->closeWebSockets();
    ASSERT_EVENTUALLY(subtitleOf("syncConnectionRow") == "Не подключено");
}

TEST_F(ProgramSyncScreens, AvatarIsFetchedOnlyWithinItsLimits)
{
    // Refused without a request.
    for (const char* address : {"http://example.org/a.png", "ftp://127.0.0.1/a.png", "file:///etc/passwd", "not a url"}) {
        // A new counter and loader for each address, so one case cannot affect the next. The
        // refusal is load's return value, so the count can be checked at once, without running the
        // event loop.
        CountingNetwork network;
        AvatarLoader loader(&network);
        EXPECT_FALSE(loader.load(QLatin1String(address))) << address;
        EXPECT_EQ(network.requests, 0) << address;
        EXPECT_FALSE(loader.isReady());
    }

    // A valid 64 by 64 picture with padding after it: its dimensions are within the limits and
    // only its byte count is too large.
    QByteArray huge = pngOf(64, 64);
    huge.append(QByteArray(AvatarLoader::kMaxBytes + 1, 'x'));
    // Refused for the length of a side and not for its area: 600 by 300 is 180000 pixels, fewer
    // than the 262144 of the 512 by 512 picture that is accepted below.
    m_server->serveFile(QStringLiteral("/big.png"), pngOf(600, 300));
    m_server->serveFile(QStringLiteral("/huge.png"), huge);
    // The 8 bytes of a PNG signature and 10 of plain text: it looks like a PNG at the start but
    // cannot be decoded. The length is given explicitly as 18.
    m_server->serveFile(QStringLiteral("/broken.png"), QByteArray("\x89PNG\r\n\x1a\nnot really", 18));
    m_server->serveFile(QStringLiteral("/ok.png"), pngOf(512, 512));
    const std::pair<const char*, bool> cases[] = {
        {"/big.png", false}, {"/huge.png", false}, {"/broken.png", false}, {"/missing.png", false}, {"/ok.png", true}};
    for (const auto& [path, ready] : cases) {
        CountingNetwork network;
        AvatarLoader loader(&network);
        // Made before load, so the signal cannot be missed. It is expected once for each accepted
        // address, whether the picture turns out usable or not, and isReady then tells which.
        QSignalSpy done(&loader, &AvatarLoader::done);
        ASSERT_TRUE(loader.load(m_server->url().toString() + QLatin1String(path))) << path;
        ASSERT_EVENTUALLY(done.size() == 1);
        EXPECT_EQ(loader.isReady(), ready) << path;
    }

    // Through the page: an undecodable picture shows the initial.
    m_server->setAvatarUrl(kEmail, m_server->url().toString() + QStringLiteral("/broken.png"));
    // Synchronisation is off here, and the page is still expected to fetch the picture.
    startSignedIn(false);
    SyncSettingsPageController* page = openPage();
    ASSERT_NE(page, nullptr);
    // The request is waited for first: isLoading is also false before loading has begun, so the
    // next wait alone could pass too early.
    ASSERT_EVENTUALLY(m_server->requests(QStringLiteral("/broken.png")).size() == 1);
    ASSERT_EVENTUALLY(!page->avatar()->isLoading());
    EXPECT_TRUE(shown("syncAvatarInitial"));
    EXPECT_FALSE(shown("syncAvatarImage"));
    EXPECT_EQ(item(QStringLiteral("syncAvatarInitial"))->property("text").toString(), "A");
    EXPECT_FALSE(m_server->requests(QStringLiteral("/broken.png")).front().header("Authorization").has_value());
}

// Builds a conflict without a server, with both sides in the wire format's JSON. The number goes
// into the id and the titles, so 3 gives the id a3.
SyncConflict wireConflict(int n)
{
    Activity local;
    local.id = QStringLiteral("a%1").arg(n);
    local.title = QStringLiteral("Пробежка %1 — телефон").arg(n);
    local.description = QStringLiteral("Круг вокруг парка, записанный без сети на телефоне");
    local.status = ActivityStatus::inProgress;
    local.priority = ActivityPriority::high;
    local.dueDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    local.createdAt = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    // The server's side starts as a copy, so the id, priority and dates agree and only the title,
    // status and description differ.
    Activity server = local;
    server.title = QStringLiteral("Пробежка %1 — ноутбук").arg(n);
    server.status = ActivityStatus::completed;
    // Leaves one side of the description empty, so the dialog also has to show a value against
    // none.
    server.description.clear();
    return SyncConflict{QStringLiteral("activity"), local.id,
                        SyncWireFormat::activityToJson(WireActivity{local, false, 1}),
                        SyncWireFormat::activityToJson(WireActivity{server, false, 2}), QStringLiteral("version_mismatch")};
}

// The conflicts are handed to the presenter directly and the program starts with synchronisation
// off, so the counters depend only on what this test presents.
TEST_F(ProgramSyncScreens, OneDialogWalksTheConflictsAndTakesThoseReportedAgain)
{
    startSignedIn(false);
    OverlayHost* host = OverlayHost::forWindow(m_window);
    ASSERT_NE(host, nullptr);
    test::Gate gate;
    QStringList resolved;
    bool hold = false;
    // Notes each choice before it may wait, so a held resolution is already in the list. The
    // captures live in the closure and not in the coroutine's frame, so the closure has to outlive
    // a resolution that is waiting on the gate; hold is captured by reference and can be switched
    // between clicks.
    auto resolve = [&](SyncConflict conflict, bool useLocal) -> QCoro::Task<void> {
        resolved << conflict.id + (useLocal ? QStringLiteral(":local") : QStringLiteral(":server"));
        if (hold) {
            co_await gate;
        }
    };
    ConflictDialogPresenter& presenter = ConflictDialogPresenter::of(*host);
    presenter.present({wireConflict(1), wireConflict(2), wireConflict(3)}, resolve);
    ASSERT_EVENTUALLY(shown("conflictDialog"));
    EXPECT_EQ(host->shownCount(), 1);
    click("conflictUseLocal");
    // The index counts from 0 and the counter from 1, so index 1 reads as 2 of 3.
    ASSERT_EVENTUALLY(presenter.walker()->index() == 1);
    EXPECT_EQ(item(QStringLiteral("conflictCounter"))->property("text").toString(), "Конфликт 2 из 3");
    // The dialog's entry has finished coming in.
    QQuickItem* slot = item(QStringLiteral("conflictDialog"));
    // Climbs from the dialog to the overlay entry around it, whose progress property tells how far
    // the entrance has come. It ends with null if there is no such parent.
    while (slot && slot->objectName() != QLatin1String("overlayEntry")) {
        slot = slot->parentItem();
    }
    ASSERT_NE(slot, nullptr);
    ASSERT_EVENTUALLY(slot->property("progress").toDouble() >= 1.0);
    shoot(QStringLiteral("conflict-2-of-3"));

    // The resolution is held while its synchronisation reports conflicts
    // again: they go to the open dialog.
    hold = true;
    click("conflictUseServer");
    ASSERT_EVENTUALLY(presenter.walker()->isResolving());
    ASSERT_EVENTUALLY(shown("conflictUseServerProgress"));
    // While a resolution is running the dialog cannot be cancelled.
    EXPECT_FALSE(item(QStringLiteral("conflictCancel"))->isEnabled());
    // a3 is already waiting in the dialog and is not counted again; a4 is new. The total goes from
    // 3 to 4 while the position stays at 2.
    presenter.present({wireConflict(3), wireConflict(4)}, resolve);
    EXPECT_EQ(host->shownCount(), 1) << "no second dialog";
    EXPECT_EQ(presenter.walker()->counterText(), "Конфликт 2 из 4");
    // The held resolution ends and the dialog moves on to the third conflict, a3.
    gate.open();
    ASSERT_EVENTUALLY(!presenter.walker()->isResolving());
    EXPECT_EQ(presenter.walker()->counterText(), "Конфликт 3 из 4");
    EXPECT_EQ(presenter.walker()->current()->id, "a3");
    click("conflictCancel");
    ASSERT_EVENTUALLY(!presenter.isOpen());
    ASSERT_EVENTUALLY(!shown("conflictDialog"));
    // Cancelling resolves nothing: a3 was on show and a4 still waiting, and neither reached the
    // callback.
    EXPECT_EQ(resolved, (QStringList{"a1:local", "a2:server"}));
}

// Two installations of one account edit the same records; the page's
// controller over the first one's real services takes the server's
// conflicts to the dialog, where one is kept from this device and one from
// the server, and both installations end equal.
TEST_F(ProgramSyncScreens, ARealConflictResolvedWithEachVersionLeavesBothClientsEqual)
{
    // The program lends only its window and overlay host here. The two clients use another
    // account, so its own data stays out of the conflict.
    startSignedIn(false);
    m_server->addAccount(QStringLiteral("vera@example.org"), kPassword);
    auto clientA = std::make_unique<test::SyncClient>(*m_server, SystemClock::instance(), 1000.0);
    auto clientB = std::make_unique<test::SyncClient>(*m_server, SystemClock::instance(), 1000.0);
    for (test::SyncClient* client : {clientA.get(), clientB.get()}) {
        client->signIn(QStringLiteral("vera@example.org"), kPassword);
        client->enableSync();
    }
    clientA->putActivity("x1", "Original one");
    clientA->putActivity("x2", "Original two");
    // The first client sends the originals and the second fetches them, so both start from the
    // same versions. The second then edits and sends, while the first edits without synchronising:
    // its changes rest on versions the server has since replaced.
    clientA->syncNow();
    clientB->syncNow();
    clientB->putActivity("x1", "Laptop one");
    clientB->putActivity("x2", "Laptop two");
    clientB->syncNow();
    clientA->putActivity("x1", "Phone one");
    clientA->putActivity("x2", "Phone two");

    OverlayHost* host = OverlayHost::forWindow(m_window);
    // The services belong to clientA, so these shared pointers get deleters that do nothing.
    // clientA must therefore outlive the page that uses them, which is why the page has a block of
    // its own that ends before the clients are reset.
    auto services = std::make_shared<ProgramSyncPageServices>(
        std::shared_ptr<AuthService>(&clientA->auth, [](AuthService*) {}),
        std::shared_ptr<SyncService>(clientA->sync.get(), [](SyncService*) {}),
        std::shared_ptr<WebSocketService>(&clientA->socket, [](WebSocketService*) {}));
    SyncSettingsPageController::Feedback feedback;
    // The same presenter is looked up at each report, so conflicts found by a resolution's own
    // synchronisation join the open dialog.
    feedback.conflicts = [host, services](const QList<SyncConflict>& conflicts) {
        ConflictDialogPresenter::of(*host).present(conflicts, [services](SyncConflict c, bool local) {
            return services->resolveConflict(std::move(c), local);
        });
    };
    {
        SyncSettingsPageController page(services, SystemClock::instance(), feedback);
        ASSERT_EVENTUALLY(page.isLoaded());
        page.pushToServer();
        ASSERT_EVENTUALLY(shown("conflictDialog"));
        ConflictWalker* walker = ConflictDialogPresenter::of(*host).walker();
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->counterText(), "Конфликт 1 из 2");
        EXPECT_EQ(clientA->activityTitle("x1"), "Phone one") << "nothing applied while the user chooses";
        // The order in which the server reports the two records is not assumed: the ids are read
        // from the dialog, and the expected titles are worked out from them.
        const QString first = walker->current()->id;
        click("conflictUseLocal");
        // Waits for both: the resolution includes a synchronisation, and the counter is checked
        // only after that has reported the remaining conflict.
        ASSERT_EVENTUALLY(walker->index() == 1 && !walker->isResolving());
        EXPECT_EQ(walker->counterText(), "Конфликт 2 из 2") << "reported again into the same dialog";
        const QString second = walker->current()->id;
        EXPECT_NE(first, second);
        click("conflictUseServer");
        ASSERT_EVENTUALLY(!ConflictDialogPresenter::of(*host).isOpen());
        ASSERT_EVENTUALLY(!clientA->sync->isSyncing());
        test::deliverPosted();

        const auto title = [](const QString& id) {
            return id == QLatin1String("x1") ? QStringLiteral("one") : QStringLiteral("two");
        };
        // The second client fetches the outcome first, then the first client synchronises once
        // more, so both have seen the server's final state before they are compared.
        clientB->syncNow();
        clientA->syncNow();
        for (const QString& id : {first, second}) {
            // The first conflict kept this device's text and the second the server's. If x1 came
            // first, both clients must hold "Phone one" and "Laptop two".
            const QString expected = (id == first ? QStringLiteral("Phone ") : QStringLiteral("Laptop ")) + title(id);
            EXPECT_EQ(clientA->activityTitle(id), expected) << id.toStdString();
            EXPECT_EQ(clientB->activityTitle(id), expected) << id.toStdString();
        }
    }
    clientA.reset();
    clientB.reset();
}

// With the page closed the engine has no callbacks: what it finds reaches the
// user through the shell's notices.
class ProgramSyncNotices : public ProgramSyncScreens {
protected:
    SyncService& sync() { return m_locator->ref<SyncService>(); }
    lodex::Box<ActivityModel> activities() { return m_locator->ref<lodex::Box<ActivityModel>>(); }

    // Writes as the program would, through the box, and works as both insert and edit.
    void putActivity(const QString& id, const QString& title)
    {
        auto old = activities().get(id);
        // An existing record is copied, so the fields not set below keep their values and the
        // stored object is not changed in place.
        auto m = old ? std::make_shared<ActivityModel>(*old) : std::make_shared<ActivityModel>();
        m->id = id;
        m->title = title;
        m->createdAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
        m->updatedAt = QDateTime::currentDateTime();
        QCoro::waitFor(activities().put(id, m));
        // Runs what the write has posted, so listeners to the box have heard of the change before
        // the test goes on.
        test::deliverPosted();
    }

    // Waits for a running synchronisation to end first, so the call is a run of its own. The tests
    // here start with the switch off and pass true for force.
    void syncNow(bool force = false)
    {
        ASSERT_EVENTUALLY(!sync().isSyncing());
        QCoro::waitFor(sync().syncAll(force));
        test::deliverPosted();
    }
};

TEST_F(ProgramSyncNotices, KeptConflictsAreOfferedAndTheButtonOpensTheDialog)
{
    startSignedIn(false);
    putActivity("a1", "Original");
    // Gives the server the original, so that the two later edits start from a version both devices
    // know.
    syncNow(/*force=*/true);
    // Another device of the account changes it; this one edits it offline.
    test::SyncClient other(*m_server, SystemClock::instance(), 1000.0);
    other.signIn(kEmail, kPassword);
    other.enableSync();
    other.syncNow();
    other.putActivity("a1", "From the laptop");
    other.syncNow();
    putActivity("a1", "From this device");
    // The queue is emptied first, so the next message to appear is the one about the conflict.
    ASSERT_EVENTUALLY(!snackbars().isVisible() && snackbars().pending() == 0);

    syncNow(/*force=*/true);
    EXPECT_EQ(activities().get("a1")->title, "From this device") << "the offline edit stays";
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == SyncNotices::conflictsMessage(1));
    EXPECT_EQ(snackbars().actionLabel(), SyncNotices::kShowConflicts);
    // The same conflict again is not offered twice.
    syncNow(/*force=*/true);
    // pending counts the messages waiting behind the one on show, so 0 means that the repeated run
    // added none.
    EXPECT_EQ(snackbars().pending(), 0);

    // Shown, and laid out inside the window (the bar settles its width).
    ASSERT_EVENTUALLY(shown("snackbarAction")
                      && item(QStringLiteral("snackbarAction"))->mapToScene(QPointF(0, 0)).x()
                                 + item(QStringLiteral("snackbarAction"))->width() <= m_window->width());
    click("snackbarAction");
    ASSERT_EVENTUALLY(shown("conflictDialog"));
    OverlayHost* host = OverlayHost::forWindow(m_window);
    ConflictWalker* walker = ConflictDialogPresenter::of(*host).walker();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->counterText(), "Конфликт 1 из 1");
    EXPECT_EQ(walker->currentKindLabel(), "Активность");
    click("conflictUseServer");
    ASSERT_EVENTUALLY(!ConflictDialogPresenter::of(*host).isOpen());
    ASSERT_EVENTUALLY(!sync().isSyncing());
    test::deliverPosted();
    EXPECT_EQ(activities().get("a1")->title, "From the laptop");
    // Resolving the conflict also takes it off the list the engine keeps, not just out of the
    // dialog.
    EXPECT_TRUE(sync().keptConflicts().isEmpty());
}

TEST_F(ProgramSyncNotices, AFailureIsShownOncePerKindUntilASuccess)
{
    startSignedIn(false);
    putActivity("a1", "Plan");
    ASSERT_EVENTUALLY(!snackbars().isVisible() && snackbars().pending() == 0);
    // The cast to a reference throws if the program was set up with another kind of connectivity,
    // which fails the test here.
    auto& connectivity = dynamic_cast<FakeConnectivity&>(m_locator->ref<Connectivity>());
    connectivity.setOnline(false);
    syncNow(true);
    syncNow(true);
    ASSERT_EVENTUALLY(snackbars().isVisible() && snackbars().message() == "Нет подключения к интернету");
    // Two failed runs, one message: it is on show and nothing waits behind it.
    EXPECT_EQ(snackbars().pending(), 0) << "the same kind once";

    connectivity.setOnline(true);
    // With times at -1 the error answer serves both runs below and lasts until clearScripts.
    m_server->script(QStringLiteral("/sync/all"), test::TestSyncServer::Script{.status = 500, .times = -1});
    syncNow(true);
    syncNow(true);
    // The offline message is still on show, so the server error waits behind it; its second
    // occurrence adds nothing.
    EXPECT_EQ(snackbars().pending(), 1) << "another kind is shown too, once";

    m_server->clearScripts();
    syncNow(true);
    connectivity.setOnline(false);
    syncNow(true);
    // The success in between clears what had been told, so being offline is reported again and
    // waits behind the server error, which makes 2. These counts need the first message to be
    // still on show.
    EXPECT_EQ(snackbars().pending(), 2) << "after a success the kind is told again";
}

// One answer to the question and its outcome. sent covers both sides: the record reaches the
// server and stays on this device, or it does neither.
struct AccountCase {
    const char* name;
    int button; // of the question: 0 clear first, 1 keep and merge
    bool sent;
};

// The parameter comes through WithParamInterface because the fixture already derives from the
// framework's Test class; TestWithParam would bring in a second one.
class ProgramSyncAccountQuestion : public ProgramSyncNotices, public ::testing::WithParamInterface<AccountCase> { };

TEST_P(ProgramSyncAccountQuestion, AsksBeforeSendingAnotherAccountsData)
{
    // The records were last synchronised with another account.
    m_storage->setValue(SyncService::kDataAccountKey, QStringLiteral("another-account"));
    startSignedIn(false);
    putActivity("a1", "Someone else's plan");
    // The run ends while the question is still open, so this call returns and the next one finds
    // no synchronisation in progress.
    syncNow(true);
    ASSERT_EVENTUALLY(shown("questionDialog"));
    EXPECT_TRUE(m_server->requests(QStringLiteral("/sync/all")).isEmpty()) << "nothing sent before the choice";
    syncNow(true);
    EXPECT_EQ(OverlayHost::forWindow(m_window)->shownCount(), 1) << "asked once";

    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout the click.
    click(QStringLiteral("questionButton%1").arg(GetParam().button).toLatin1().constData());
    ASSERT_EVENTUALLY(!shown("questionDialog"));
    // The answer itself starts the synchronisation, and exactly one, with no further call from the
    // test.
    ASSERT_EVENTUALLY(m_server->requests(QStringLiteral("/sync/all")).size() == 1);
    ASSERT_EVENTUALLY(!sync().isSyncing());
    EXPECT_EQ(m_server->record(kEmail, QStringLiteral("activities"), "a1").has_value(), GetParam().sent);
    EXPECT_EQ(activities().get("a1") != nullptr, GetParam().sent);
    // With either answer the data now counts as this account's.
    EXPECT_EQ(m_storage->values().value(SyncService::kDataAccountKey), *m_server->accountId(kEmail));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Choice, ProgramSyncAccountQuestion,
                         ::testing::Values(AccountCase{"ClearFirst", 0, false}, AccountCase{"KeepAndMerge", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
