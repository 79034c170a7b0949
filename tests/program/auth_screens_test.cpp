// The sign-in and registration screens in the program's window, over a real
// registry talking to the local test server: signing in, registering, the
// server's refusals and its absence, the form locked while a request runs,
// going on as a guest across a restart, and pictures of both screens in
// light and dark at 599 and 1000 px in <build>/program-shots/auth-*.png.
#include "app/shell/app_context.h"
#include "app/theme/ui_theme.h"
#include "core/utils/logger.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/dialog_button_row.h"
#include "core/widgets/overlay_host.h"
#include "features/auth/presentation/pages/login_page_controller.h"
#include "features/auth/presentation/pages/register_page_controller.h"
#include "features/settings/presentation/pages/settings_page_controller.h"
#include "program/app_root_fixture.h"
#include "support/quick_settle.h"
#include "support/message_capture.h"
#include "server/test_sync_server.h"
#include "support/test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>

#include <chrono>

namespace orvane {
namespace {

// The account SetUp puts on the server. RegisterTakenEmail registers with the same address to get
// the server's refusal, so the two uses have to stay equal.
const QString kEmail = QStringLiteral("anna@example.org");
// expectPasswordNowhere looks for this text as a substring in log lines, messages and raw file
// bytes, so it has to be a string nothing else would contain. It also has to stay within Latin-1,
// because type() sends it key by key.
const QString kPassword = QStringLiteral("Anna-Secret-42");

// Each test begins on the sign-in form of a first start, with one known account on a server of its
// own. The tests act through real mouse and key events where they can, and read results from the
// items, the router, the secure storage and the server's list of requests.
class ProgramAuthScreens : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the later steps build on it. A failed ASSERT below leaves
        // SetUp at once; GoogleTest then skips the test body but still runs TearDown, which
        // therefore has to cope with members that were never filled.
        test::AppRootFixture::SetUp();
        m_server = std::make_unique<test::TestSyncServer>();
        // The server has to be running before install(), which is given its two URLs as they are
        // at that moment.
        ASSERT_TRUE(m_server->start());
        m_server->addAccount(kEmail, kPassword, QStringLiteral("Anna"));
        // Set before start(), so the lines logged while the program comes up are collected too.
        // The lambda holds this, which is why TearDown takes the sink away again before the
        // fixture goes.
        Logger::setSink([this](const QString& line) { m_logLines.append(line); });
        install({.guest = false,
                 .online = true,
                 .api = {m_server->url(), std::chrono::milliseconds(10000)},
                 .webSocketUrl = m_server->webSocketUrl()});
        // After the fixture's warning counter, which it passes messages on to.
        m_messages.emplace();
        // Comes last: the server, the log sink, the services and the message capture are all in
        // place when the window opens.
        m_window = start();
        ASSERT_NE(m_window, nullptr);
        ASSERT_EQ(m_root->router()->location(), "/login") << "a first start opens the sign-in screen";
    }

    void TearDown() override
    {
        // Undoes SetUp from the inside out. The capture goes before the base's counter it passes
        // messages on to; the log sink stays until the program has been torn down, so late lines
        // still land in a live list; the server goes last. Tests that already dropped the server
        // are fine, since resetting an empty pointer does nothing.
        m_messages.reset();
        test::AppRootFixture::TearDown();
        Logger::resetSink();
        m_server.reset();
    }

    // Searches from the window's content item at each call and keeps nothing, so the result is
    // current but may dangle once a page is replaced. Callers look an item up again after
    // navigation, or hold it in a QPointer.
    QQuickItem* item(const QString& name) const { return test::findItem(m_window->contentItem(), name); }

    bool shown(const QString& name) const
    {
        // A missing item counts as not shown. For an item that exists, isVisible() takes its
        // ancestors into account, so a visible child of a hidden page gives false; opacity plays
        // no part.
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible();
    }

    template <typename Controller>
    Controller* controllerOf(const QString& page) const
    {
        // findChild follows QObject ownership, not the visual tree, so the controller has to be a
        // QObject descendant of the page item. The result is null when the page or the controller
        // is absent, and callers assert on it.
        QQuickItem* found = item(page);
        return found ? found->findChild<Controller*>() : nullptr;
    }

    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        // The centre is taken in the item's own coordinates and mapped to the scene, where the
        // window expects the click. The event goes to whatever lies on top at that point, so an
        // item still moving or covered by a dialog would not get it; callers wait for the screen
        // to settle first. A failed ASSERT here ends only this helper, not the test that called
        // it.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Types into a form field as a user does: focus, then keys.
    void type(const QString& field, const QString& text)
    {
        // Takes the field's base name: "loginEmail" becomes the item "loginEmailInput".
        QQuickItem* input = item(field + QStringLiteral("Input"));
        ASSERT_NE(input, nullptr) << field.toStdString();
        input->forceActiveFocus();
        for (const QChar ch : text) {
            // Sends one key click for each character, and toLatin1() turns anything outside
            // Latin-1 into 0, so the text has to stay within that range. Nothing is cleared first:
            // what is typed is added to what the field already holds.
            QTest::keyClick(m_window, ch.toLatin1());
        }
    }

    QString fieldText(const QString& field) const
    {
        QQuickItem* input = item(field + QStringLiteral("Input"));
        // A missing field and an empty one both give an empty string, so a comparison with "" does
        // not show by itself that the field exists.
        return input ? input->property("text").toString() : QString();
    }

    // The queue belongs to the overlay of the window in m_window, so after a restart that pointer
    // has to be replaced before this is used.
    SnackbarQueue& snackbars() const { return *OverlayHost::forWindow(m_window)->snackbars(); }

    bool showsSnackbar(SnackbarQueue::Kind kind, const QString& message) const
    {
        // Kind, text and visibility have to agree at the same moment. A poll with this passes over
        // some other message that is up and goes on waiting for the right one.
        return snackbars().isVisible() && snackbars().kind() == kind && snackbars().message() == message;
    }

    void openRegistration()
    {
        // Works from the sign-in form alone, since it clicks that form's link. It returns once the
        // new page has settled, so that callers can type and click at final positions.
        click(QStringLiteral("loginToRegister"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/register" && shown("registerPage"); },
                                    5000));
        ASSERT_TRUE(settled());
    }

    // The password left no trace outside the form: no log line, no Qt or
    // QML message, no message shown, no stored file, no secure-store entry.
    void expectPasswordNowhere(const QString& password)
    {
        // as_const keeps the range loop from detaching the shared list.
        for (const QString& line : std::as_const(m_logLines)) {
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
        }
        ASSERT_TRUE(m_messages.has_value());
        for (const QString& line : m_messages->lines()) {
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
        }
        // Looks at the message the queue holds now, so it is called while the outcome's message is
        // the latest one.
        EXPECT_FALSE(snackbars().message().contains(password));
        for (const QString& value : m_storage->values()) {
            EXPECT_FALSE(value.contains(password));
        }
        const QByteArray utf8 = password.toUtf8();
        // A file may hold text in either encoding, so both byte forms are searched for. QString
        // stores 16-bit units, hence the size times two: "Anna-Secret-42" is 14 bytes in UTF-8 and
        // 28 in UTF-16, in the machine's byte order.
        const QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
        for (const QString& root : {m_dir.path(), m_dataDir.path()}) {
            // Walks both of the fixture's directories with their subdirectories and reads each
            // file found as raw bytes, whatever its format.
            QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                EXPECT_FALSE(bytes.contains(utf8) || bytes.contains(utf16)) << file.fileName().toStdString();
            }
        }
    }

    // Resetting this in the middle of a test is how the server is made to disappear. After that
    // the pointer is null, so requests have to be read before it or behind a check.
    std::unique_ptr<test::TestSyncServer> m_server;
    // Not owned here: start() and restart() hand it out, and a restart makes the earlier value
    // useless.
    QQuickWindow* m_window = nullptr;
    QStringList m_logLines;
    // Optional so that its life can begin after the base SetUp and end before the base TearDown,
    // which a plain member could not do.
    std::optional<test::MessageCapture> m_messages;
};

// One submit of either form and its outcome. The location also picks the set of checks: "/" means
// success, with the main page and stored tokens; anything else means the form stays open with its
// values.
struct ScreenCase {
    const char* name;
    bool registration;
    QString email; // typed with blanks around it
    QString password;
    bool serverDown;
    QString location; // where the user ends
    SnackbarQueue::Kind kind;
    QString message;
};

class ProgramAuthScreensSubmit : public ProgramAuthScreens, public ::testing::WithParamInterface<ScreenCase> { };

TEST_P(ProgramAuthScreensSubmit, EndsOnTheMainPageOrWithTheMessage)
{
    const ScreenCase& c = GetParam();
    // The forms name their items alike, so one prefix serves both: "register" gives registerEmail,
    // registerSubmit and registerPage.
    const QString form = c.registration ? QStringLiteral("register") : QStringLiteral("login");
    if (c.registration) {
        openRegistration();
        type(QStringLiteral("registerName"), QStringLiteral(" Boris "));
        // Has to equal the password typed below, or the form's own check would stop the submit
        // before a request is made.
        type(QStringLiteral("registerConfirmation"), c.password);
    }
    type(form + QStringLiteral("Email"), QStringLiteral("  ") + c.email + QStringLiteral(" "));
    type(form + QStringLiteral("Password"), c.password);
    if (c.serverDown) {
        // Dropped after the typing and before the click, so the form is filled in as usual and the
        // request finds nobody listening.
        m_server.reset();
    }
    click(form + QStringLiteral("Submit"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return showsSnackbar(c.kind, c.message); }, 15000))
        << "shown: " << snackbars().message().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_root->router()->location() == c.location && settled(); }, 5000));
    if (c.location == "/") {
        EXPECT_TRUE(QTest::qWaitFor([this] { return shown("mainPage"); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([this] { return item(QStringLiteral("loginPage")) == nullptr; }, 5000));
        EXPECT_EQ(m_storage->values().value(SecureStorage::kSyncEnabled), "true");
        // The token's value is the server's affair; what matters is that one was stored.
        EXPECT_FALSE(m_storage->values().value(SecureStorage::kAccessToken).isEmpty());
    } else {
        // A failed request leaves the typed values in place and the form open.
        EXPECT_TRUE(shown(form + QStringLiteral("Page")));
        EXPECT_EQ(fieldText(form + QStringLiteral("Email")), QStringLiteral("  ") + c.email + QStringLiteral(" "));
        EXPECT_EQ(fieldText(form + QStringLiteral("Password")), c.password);
        EXPECT_TRUE(QTest::qWaitFor([&] { return item(form + QStringLiteral("Submit"))->isEnabled(); }, 2000));
    }
    // With serverDown the pointer is already null, and there is no list of requests to read.
    if (m_server && !c.serverDown) {
        const auto requests = m_server->requests(c.registration ? QStringLiteral("/auth/register")
                                                                : QStringLiteral("/auth/login"));
        // Exactly one request for one click. As an ASSERT it also guards the requests[0] below.
        ASSERT_EQ(requests.size(), 1);
        // A missing key gives an empty string, so the comparison fails with a readable message and
        // does not throw.
        EXPECT_EQ(QString::fromStdString(requests[0].json().value("email", std::string())), c.email)
            << "the e-mail address goes trimmed";
        if (c.registration) {
            EXPECT_EQ(QString::fromStdString(requests[0].json().value("name", std::string())), "Boris");
        }
    }
    // Runs for successes and failures alike, after the outcome has been shown and stored, when a
    // leak would have had its chance to appear.
    expectPasswordNowhere(c.password);
}

// The last argument names each case after its name field, as in
// Server/ProgramAuthScreensSubmit.EndsOnTheMainPageOrWithTheMessage/SignIn. GoogleTest wants these
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Server, ProgramAuthScreensSubmit,
    ::testing::Values(
        ScreenCase{"SignIn", false, kEmail, kPassword, false, QStringLiteral("/"), SnackbarQueue::Success,
                   QStringLiteral("Вход выполнен успешно")},
        ScreenCase{"WrongPassword", false, kEmail, QStringLiteral("Not-Annas-99"), false, QStringLiteral("/login"),
                   SnackbarQueue::Error, QStringLiteral("Неверный email или пароль")},
        ScreenCase{"SignInServerDown", false, kEmail, kPassword, true, QStringLiteral("/login"), SnackbarQueue::Error,
                   QStringLiteral("Нет подключения к интернету")},
        ScreenCase{"Register", true, QStringLiteral("boris@example.org"), QStringLiteral("Boris-Secret-7"), false,
                   QStringLiteral("/"), SnackbarQueue::Success, QStringLiteral("Регистрация успешна")},
        ScreenCase{"RegisterTakenEmail", true, kEmail, QStringLiteral("Boris-Secret-7"), false,
                   QStringLiteral("/register"), SnackbarQueue::Error,
                   QStringLiteral("Пользователь с таким email уже существует")},
        ScreenCase{"RegisterServerDown", true, QStringLiteral("boris@example.org"), QStringLiteral("Boris-Secret-7"),
                   true, QStringLiteral("/register"), SnackbarQueue::Error,
                   QStringLiteral("Нет подключения к интернету")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramAuthScreens, TheFormIsLockedWhileARequestRuns)
{
    test::TestSyncServer::Script held;
    // The server takes the request in and records it but sends no reply, which keeps the form in
    // its loading state for as long as the test needs.
    held.hang = true;
    m_server->script(QStringLiteral("/auth/login"), held);
    type(QStringLiteral("loginEmail"), kEmail);
    type(QStringLiteral("loginPassword"), kPassword);
    click(QStringLiteral("loginSubmit"));
    // Once the server has counted the request, it is truly under way, and the state checked below
    // is not merely the moment after the click.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->requests(QStringLiteral("/auth/login")).size() == 1; }, 5000));

    auto* form = controllerOf<LoginPageController>(QStringLiteral("loginPage"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isLoading());
    for (const char* field : {"loginEmailInput", "loginPasswordInput"}) {
        EXPECT_TRUE(item(QLatin1String(field))->property("readOnly").toBool()) << field;
    }
    for (const char* button : {"loginSubmit", "loginToRegister", "loginGuest"}) {
        EXPECT_FALSE(item(QLatin1String(button))->isEnabled()) << button;
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("loginSubmitSpinner") && !shown("loginSubmitLabel"); }, 2000));
    const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(m_window->grabWindow().save(dir + QStringLiteral("/auth-login-1000-light-loading.png")));
    // A second submit, by the Enter key or otherwise, sends nothing.
    QTest::keyClick(m_window, Qt::Key_Return);
    // Calls the controller directly, past the disabled buttons, so the refusal has to come from
    // the controller and its holder. One running handler afterwards is the first sign-in alone.
    form->submit();
    form->continueAsGuest();
    EXPECT_EQ(form->bloc()->runningHandlers(), 1);
    // The show/hide button stays usable.
    EXPECT_TRUE(form->passwordHidden());
    click(QStringLiteral("loginPasswordToggle"));
    EXPECT_TRUE(QTest::qWaitFor([form] { return !form->passwordHidden(); }, 2000));
    // 0 is TextInput.Normal, the mode that shows the characters as typed.
    EXPECT_EQ(item(QStringLiteral("loginPasswordInput"))->property("echoMode").toInt(), 0) << "the text is shown";

    // The held reply never comes: the server goes away.
    m_server.reset();
    ASSERT_TRUE(QTest::qWaitFor([form] { return !form->isLoading(); }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return snackbars().isVisible() && snackbars().kind() == SnackbarQueue::Error; }, 5000));
    EXPECT_TRUE(item(QStringLiteral("loginSubmit"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("loginEmailInput"))->property("readOnly").toBool());
    EXPECT_EQ(m_root->router()->location(), "/login");
}

TEST_F(ProgramAuthScreens, APageThatGoesAwayClosesItsHolderAndShowsNothingMore)
{
    test::TestSyncServer::Script held;
    held.hang = true;
    m_server->script(QStringLiteral("/auth/login"), held);
    type(QStringLiteral("loginEmail"), kEmail);
    type(QStringLiteral("loginPassword"), kPassword);
    click(QStringLiteral("loginSubmit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_server->requests(QStringLiteral("/auth/login")).size() == 1; }, 5000));
    auto* form = controllerOf<LoginPageController>(QStringLiteral("loginPage"));
    ASSERT_NE(form, nullptr);
    // A QPointer turns null when its object is deleted, which lets the test tell closed from
    // destroyed. It is taken now because form itself must not be touched once the page is gone.
    const QPointer<AuthBloc> holder = form->bloc();
    ASSERT_TRUE(holder && holder->isLoading());

    // The page is replaced while its request still runs.
    m_root->router()->goTo(QStringLiteral("/register"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return item(QStringLiteral("loginPage")) == nullptr; }, 5000));
    ASSERT_TRUE(holder);
    // Closed but still alive: the running request keeps the holder until it ends, and deleting it
    // with the page would pull it from under its own handler.
    EXPECT_TRUE(holder->isClosed());

    // The request ends: the holder lets go, and nothing is shown for it.
    m_server.reset();
    ASSERT_TRUE(QTest::qWaitFor([&holder] { return holder.isNull(); }, 15000));
    EXPECT_FALSE(snackbars().isVisible());
    EXPECT_EQ(m_root->router()->location(), "/register");
}

TEST_F(ProgramAuthScreens, TheLinksMoveBetweenTheFormsWithoutSending)
{
    openRegistration();
    click(QStringLiteral("registerBack"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000));
    ASSERT_TRUE(settled());
    openRegistration();
    click(QStringLiteral("registerToLogin"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000));
    // The links replace the form in place. Two round trips that stacked pages would leave a depth
    // above 1.
    EXPECT_EQ(m_root->router()->depth(), 1);
    EXPECT_TRUE(m_server->requests().isEmpty());
}

// A guest who opened sign-in from the settings and went to registration and
// back still has the way back to the program: the links swap only the form,
// and the shell under it is the one that was left.
TEST_F(ProgramAuthScreens, FormsOpenedFromTheSettingsLeadBackToTheProgram)
{
    click(QStringLiteral("loginGuest"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/" && shown("mainPage"); }, 5000));
    // Kept for the comparison at the end. If the shell were destroyed and built anew, this would
    // be null or point to another item, and the check would fail.
    QPointer<QQuickItem> shell = item(QStringLiteral("mainPage"));
    m_root->controller()->openSettings();
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("signInRow"); }, 5000));
    QQuickItem* dialog = item(QStringLiteral("signInRow"));
    // Climbs from the row to the overlay entry that contains it, because the entry carries the
    // animation's progress. The loop ends with null if there is no such ancestor, which the ASSERT
    // catches.
    while (dialog != nullptr && dialog->objectName() != QLatin1String("overlayEntry")) {
        dialog = dialog->parentItem();
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("progress").toDouble() >= 1; }, 5000))
        << "the dialog has come in";
    click(QStringLiteral("signInRow"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000));
    ASSERT_TRUE(settled());
    // Two entries: the shell with the main page, and the sign-in form over it. The loop below has
    // to keep this number while the forms change places.
    ASSERT_EQ(m_root->router()->depth(), 2);

    for (const char* link : {"registerBack", "registerToLogin"}) {
        SCOPED_TRACE(link);
        openRegistration();
        EXPECT_EQ(m_root->router()->depth(), 2);
        click(QString::fromLatin1(link));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000));
        ASSERT_TRUE(settled());
        EXPECT_EQ(m_root->router()->depth(), 2);
        EXPECT_EQ(item(QStringLiteral("registerPage")), nullptr) << "the form left goes";
    }

    // Searched inside the sign-in page and not the whole window, so that a back button of another
    // page cannot be picked up.
    QQuickItem* back = test::findItem(item(QStringLiteral("loginPage")), QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible()) << "the sign-in form has its back arrow";
    // The settings read the account state again once the forms are gone;
    // the test ends only after that reading, which holds the services.
    auto* settings = m_window->findChild<SettingsPageController*>();
    ASSERT_NE(settings, nullptr);
    // Connected before the click, since signals sent earlier would be lost. Two changes are
    // awaited below, loading going on and then off; checking only that it is not loading would
    // also pass before the reading had begun.
    QSignalSpy reading(settings, &SettingsPageController::authLoadingChanged);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/" && item(QStringLiteral("loginPage")) == nullptr; }, 5000));
    EXPECT_EQ(m_root->router()->depth(), 1);
    EXPECT_EQ(item(QStringLiteral("mainPage")), shell.data()) << "the shell under the forms was kept";
    EXPECT_TRUE(m_server->requests().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.count() >= 2 && !settings->isAuthLoading(); }, 5000));
}

// The e-mail typed on one form is on the other after its link, both ways,
// with what was changed there; a password stays with its form.
TEST_F(ProgramAuthScreens, TheEmailTypedOnOneFormGoesAlongToTheOther)
{
    type(QStringLiteral("loginEmail"), QStringLiteral("anna@example"));
    type(QStringLiteral("loginPassword"), QStringLiteral("secret-1"));
    openRegistration();
    EXPECT_EQ(fieldText(QStringLiteral("registerEmail")), "anna@example");
    EXPECT_EQ(fieldText(QStringLiteral("registerPassword")), "");

    type(QStringLiteral("registerEmail"), QStringLiteral(".org"));
    for (const char* link : {"registerBack", "registerToLogin"}) {
        SCOPED_TRACE(link);
        click(QString::fromLatin1(link));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000));
        ASSERT_TRUE(settled());
        EXPECT_EQ(fieldText(QStringLiteral("loginEmail")), "anna@example.org");
        EXPECT_EQ(fieldText(QStringLiteral("loginPassword")), "");
        openRegistration();
        EXPECT_EQ(fieldText(QStringLiteral("registerEmail")), "anna@example.org");
    }
    EXPECT_TRUE(m_server->requests().isEmpty());
}

// Escape leaves the registration form as its back arrow does, also when the
// form is the window's first page and when it was opened from the settings;
// a name or password typed there goes only after the user agrees.
TEST_F(ProgramAuthScreens, EscapeOnTheRegistrationFormGoesBackToSignIn)
{
    auto escape = [this] { QTest::keyClick(m_window, Qt::Key_Escape); };
    // Gives back a bool so that the ASSERT stands in the test itself and stops it there; an ASSERT
    // inside a lambda or helper would leave only that.
    auto backOnSignIn = [this] {
        return QTest::qWaitFor([this] { return m_root->router()->location() == "/login" && shown("loginPage"); }, 5000)
            && settled();
    };

    // First page: nothing but the e-mail typed.
    openRegistration();
    ASSERT_EQ(m_root->router()->depth(), 1);
    type(QStringLiteral("registerEmail"), QStringLiteral("boris@example.org"));
    escape();
    ASSERT_TRUE(backOnSignIn());
    EXPECT_EQ(fieldText(QStringLiteral("loginEmail")), "boris@example.org") << "the e-mail goes along";

    // A name typed: asked first; "Остаться" keeps the form as it was.
    openRegistration();
    type(QStringLiteral("registerName"), QStringLiteral("Boris"));
    escape();
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("questionDialog") && settled(); }, 5000));
    EXPECT_EQ(m_root->router()->location(), "/register");
    // The question's buttons are padded around their labels, not drawn
    // as bare text.
    for (const QString& name : {QStringLiteral("questionButton0"), QStringLiteral("questionButton1")}) {
        QQuickItem* button = item(name);
        ASSERT_NE(button, nullptr) << qPrintable(name);
        ASSERT_FALSE(button->childItems().isEmpty()) << qPrintable(name);
        // The first child is taken as the label. A button only as wide as its label's implicit
        // width would fail, since at least kMinPadding has to be left over.
        EXPECT_GE(button->width(), button->childItems().constFirst()->implicitWidth() + DialogButtonRow::kMinPadding)
            << qPrintable(name);
    }
    click(QStringLiteral("questionButton0"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return item(QStringLiteral("questionDialog")) == nullptr && settled(); }, 5000));
    EXPECT_TRUE(shown("registerPage"));
    EXPECT_EQ(fieldText(QStringLiteral("registerName")), "Boris");
    // Asked by the back arrow too; Escape while asked leaves the question
    // up and the form as it was.
    click(QStringLiteral("registerBack"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("questionDialog") && settled(); }, 5000));
    escape();
    // Nothing is supposed to change, so there is no condition to wait for. One more frame gives a
    // wrongly handled Escape the chance to show itself before the checks.
    ASSERT_TRUE(test::nextFrame(*m_window));
    EXPECT_TRUE(shown("questionDialog"));
    EXPECT_EQ(m_root->router()->location(), "/register");
    EXPECT_EQ(fieldText(QStringLiteral("registerName")), "Boris");
    // "Вернуться" leaves.
    click(QStringLiteral("questionButton1"));
    ASSERT_TRUE(backOnSignIn());
    EXPECT_EQ(fieldText(QStringLiteral("loginEmail")), "boris@example.org");

    // Opened from the settings: Escape goes to sign-in, not past it.
    click(QStringLiteral("loginGuest"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/" && shown("mainPage"); }, 5000));
    // Puts the registration form straight onto the shell, with no sign-in form between them.
    // Escape therefore has to swap the form for sign-in; simply removing the top page would end on
    // "/" with depth 1.
    m_root->router()->pushLocation(QStringLiteral("/register"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/register" && shown("registerPage") && settled(); }, 5000));
    ASSERT_EQ(m_root->router()->depth(), 2);
    escape();
    ASSERT_TRUE(backOnSignIn());
    EXPECT_EQ(m_root->router()->depth(), 2);
    EXPECT_EQ(item(QStringLiteral("registerPage")), nullptr);
    EXPECT_TRUE(m_server->requests().isEmpty());
}

TEST_F(ProgramAuthScreens, FieldMessagesShowUnderTheirFieldsAsPlainText)
{
    openRegistration();
    // Each value breaks one rule: three blanks count as no name, the address has no @, seven
    // characters are too few for a password, and the confirmation has one character more than the
    // password. All four messages have to appear from a single submit.
    type(QStringLiteral("registerName"), QStringLiteral("   "));
    type(QStringLiteral("registerEmail"), QStringLiteral("<b>boris</b>"));
    type(QStringLiteral("registerPassword"), QStringLiteral("1234567"));
    type(QStringLiteral("registerConfirmation"), QStringLiteral("12345678"));
    click(QStringLiteral("registerSubmit"));
    const std::pair<const char*, QString> expected[] = {
        {"registerNameError", AuthFormChecks::kNameEmpty},
        {"registerEmailError", AuthFormChecks::kEmailInvalid},
        {"registerPasswordError", AuthFormChecks::kPasswordTooShort},
        {"registerConfirmationError", AuthFormChecks::kConfirmationMismatch},
    };
    for (const auto& [name, message] : expected) {
        QQuickItem* error = item(QLatin1String(name));
        ASSERT_NE(error, nullptr) << name;
        EXPECT_TRUE(QTest::qWaitFor([error] { return error->isVisible(); }, 2000)) << name;
        EXPECT_EQ(error->property("text").toString(), message) << name;
        // Plain text keeps a message from being read as markup, whatever ends up in it.
        EXPECT_EQ(error->property("textFormat").toInt(), Qt::PlainText) << name;
    }
    EXPECT_EQ(fieldText(QStringLiteral("registerEmail")), "<b>boris</b>") << "the field holds what was typed";
    EXPECT_TRUE(m_server->requests().isEmpty());

    // Server texts reach the snack bar as they came, never as markup.
    SnackbarUtils::showError(*OverlayHost::forWindow(m_window), QStringLiteral("<i>Ошибка</i>"));
    QQuickItem* message = item(QStringLiteral("snackbarMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([message] { return message->property("text").toString() == "<i>Ошибка</i>"; }, 2000));
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
}

TEST_F(ProgramAuthScreens, AGuestOpensOnTheMainPageAfterARestart)
{
    click(QStringLiteral("loginGuest"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return showsSnackbar(SnackbarQueue::Success, "Вход выполнен успешно"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_root->router()->location() == "/" && shown("mainPage"); }, 5000));
    EXPECT_EQ(m_storage->values().value(SecureStorage::kGuestMode), "true");
    EXPECT_FALSE(m_storage->values().contains(SecureStorage::kSyncEnabled)) << "a guest does not synchronise";
    EXPECT_TRUE(m_server->requests().isEmpty());

    // The old window and its items are gone after this, so the new pointer has to be stored before
    // item() or shown() is used again. The guest mode stored above is what separates this start
    // from the first one, which opened on sign-in.
    m_window = restart();
    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(m_root->router()->location(), "/");
    EXPECT_TRUE(shown("mainPage"));
    EXPECT_EQ(item(QStringLiteral("loginPage")), nullptr);
}

TEST_F(ProgramAuthScreens, RendersBothScreensInEachThemeAndWidth)
{
    const QString dir = orvane::test::testPath(ORVANE_SHOTS_DIR);
    QDir().mkpath(dir);
    // The engine makes and owns one Theme for the whole window, so changing this instance
    // recolours the screens under test.
    UiTheme* theme = m_root->engine()->singletonInstance<UiTheme*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    const std::pair<UiTheme::Mode, const char*> themes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    for (const char* page : {"login", "register"}) {
        // Registration comes second because its link is on the sign-in form. The window is then
        // still at the last setting of the first round, 1000 px and dark.
        if (QLatin1String(page) == QLatin1String("register")) {
            openRegistration();
        }
        for (const int width : {599, 1000}) {
            for (const auto& [mode, themeName] : themes) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(page)).arg(width).arg(QLatin1String(themeName)).toStdString());
                theme->setMode(mode);
                // Jumps to the final colours, so that a picture never catches the theme halfway
                // through its change.
                theme->finishAnimation();
                m_window->resize(width, 700);
                QQuickItem* column = item(QStringLiteral("authFormColumn"));
                ASSERT_NE(column, nullptr);
                // A resize takes effect only as events are handled, so the layout is measured
                // after the content item has the new width.
                ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->contentItem()->width() == width; }, 2000));
                // Centred, at most 400 wide, every element the column's width.
                EXPECT_DOUBLE_EQ(column->width(), 400);
                // Half of what is left beside the 400 px column: 99.5 at a width of 599 and 300 at
                // 1000.
                EXPECT_DOUBLE_EQ(column->mapToScene(QPointF(0, 0)).x(), (width - 400) / 2.0);
                for (QQuickItem* child : column->childItems()) {
                    // A spacer is recognised as a bare QQuickItem with no children. It may have
                    // any width; the other elements have to fill the column.
                    const bool spacer = child->childItems().isEmpty()
                        && qstrcmp(child->metaObject()->className(), "QQuickItem") == 0;
                    if (!spacer) {
                        EXPECT_DOUBLE_EQ(child->width(), 400) << child->objectName().toStdString();
                    }
                }
                if (QLatin1String(page) == QLatin1String("login") && width == 1000) {
                    // tests/program/launch_test.sh clicks here to go on as a guest.
                    QQuickItem* guest = item(QStringLiteral("loginGuest"));
                    ASSERT_NE(guest, nullptr);
                    EXPECT_TRUE(guest->contains(guest->mapFromScene(QPointF(500, 588))));
                }
                const QImage image = m_window->grabWindow();
                // The first arg() call fills %1 and %2 together, the next two fill %3 and %4,
                // giving names such as auth-login-599-light.png. Two pages, two widths and two
                // themes make eight pictures.
                const QString path = QStringLiteral("%1/auth-%2-%3-%4.png").arg(dir, QLatin1String(page)).arg(width).arg(QLatin1String(themeName));
                EXPECT_TRUE(image.save(path)) << qPrintable(path);
            }
        }
    }
    // The messages under the fields, with what the user typed left in place.
    theme->setMode(UiTheme::Light);
    theme->finishAnimation();
    m_window->resize(599, 700);
    type(QStringLiteral("registerName"), QStringLiteral("   "));
    type(QStringLiteral("registerEmail"), QStringLiteral("boris.example.org"));
    type(QStringLiteral("registerPassword"), QStringLiteral("1234567"));
    type(QStringLiteral("registerConfirmation"), QStringLiteral("123"));
    click(QStringLiteral("registerSubmit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown("registerConfirmationError"); }, 2000));
    EXPECT_TRUE(m_window->grabWindow().save(QStringLiteral("%1/auth-register-599-light-errors.png").arg(dir)));

    // The registration form is taller than a short window: it scrolls.
    m_window->resize(1000, 480);
    QQuickItem* scroll = item(QStringLiteral("authFormScroll"));
    ASSERT_NE(scroll, nullptr);
    // Waits until the resize has reached the scroll area. Measured too early, it would still have
    // its height from the taller window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->height() < 480; }, 2000));
    // A flickable area has something to scroll when its content is taller than itself.
    EXPECT_GT(scroll->property("contentHeight").toDouble(), scroll->height());
}

} // namespace
} // namespace orvane
