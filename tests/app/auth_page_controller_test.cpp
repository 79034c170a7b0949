// The sign-in and registration controllers without a server: the links
// between the two pages, the show/hide flags, and the messages that appear
// only on submit. A form that fails its checks never fetches its holder.
#include "app/di/service_locator.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "features/auth/presentation/pages/login_page_controller.h"
#include "features/auth/presentation/pages/register_page_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// Stands in for the sign-in check the router is created with. It answers with a default
// SignInState and has nothing to await, and with that answer SetUp expects the router to come to
// rest on the login page.
QCoro::Task<SignInState> nobodySignedIn()
{
    co_return SignInState{};
}

class AuthPageControllers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A lookup of the holder would be a request on its way.
        m_registry.registerFactory<AuthBloc>([this](ServiceLocator&) {
            // The factory returns null, but the count comes first, so even a controller that
            // ignored the empty result would be noticed through m_lookups.
            ++m_lookups;
            return std::shared_ptr<AuthBloc>();
        });
        auto starting = m_router->start();
        // Navigation may finish after start() returns, so the test spins the event loop for up to
        // two seconds. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_router->pendingNavigations() == 0; }, 2000));
        ASSERT_EQ(m_router->location(), "/login");
    }

    // Must follow each link call before the location is read, since the navigation may still be
    // pending. A failed ASSERT here leaves only this helper; the test itself carries on.
    void settle() { ASSERT_TRUE(QTest::qWaitFor([this] { return m_router->pendingNavigations() == 0; }, 2000)); }

    // The context keeps plain pointers to the registry and the router, so both are declared before
    // it and outlive it.
    ServiceLocator m_registry;
    std::unique_ptr<Router> m_router = AppRouter::create(&nobodySignedIn);
    AppContext m_context{AppContext::Parts{.router = m_router.get(), .registry = &m_registry}};
    int m_lookups = 0;
};

TEST_F(AuthPageControllers, TheLinksReplaceTheLocation)
{
    LoginPageController login(&m_context);
    login.openRegistration();
    settle();
    EXPECT_EQ(m_router->location(), "/register");
    // The stack held the login page alone; a push would have made the depth 2.
    EXPECT_EQ(m_router->depth(), 1) << "the link replaces, it does not push";

    RegisterPageController registration(&m_context);
    registration.openLogin();
    settle();
    EXPECT_EQ(m_router->location(), "/login");
    EXPECT_EQ(m_lookups, 0);
}

TEST_F(AuthPageControllers, EachPasswordFieldHasItsOwnHiddenFlag)
{
    LoginPageController login(&m_context);
    EXPECT_TRUE(login.passwordHidden());
    login.togglePasswordHidden();
    EXPECT_FALSE(login.passwordHidden());
    login.togglePasswordHidden();
    EXPECT_TRUE(login.passwordHidden());

    RegisterPageController registration(&m_context);
    // One signal serves both flags, so one toggle of each gives the count of 2 checked at the end.
    QSignalSpy hidden(&registration, &RegisterPageController::hiddenChanged);
    EXPECT_TRUE(registration.passwordHidden());
    EXPECT_TRUE(registration.confirmationHidden());
    registration.toggleConfirmationHidden();
    EXPECT_TRUE(registration.passwordHidden());
    EXPECT_FALSE(registration.confirmationHidden());
    registration.togglePasswordHidden();
    EXPECT_FALSE(registration.passwordHidden());
    EXPECT_EQ(hidden.count(), 2);
}

TEST_F(AuthPageControllers, MessagesAppearOnSubmitOnlyAndNothingIsSent)
{
    LoginPageController login(&m_context);
    login.setEmail(QStringLiteral("anna"));
    EXPECT_EQ(login.emailError(), QString()) << "the form does not check as the user types";
    // One submit reports both fields: the first failed check does not hide the second.
    login.submit();
    EXPECT_EQ(login.emailError(), AuthFormChecks::kEmailInvalid);
    EXPECT_EQ(login.passwordError(), AuthFormChecks::kPasswordEmpty);
    login.setEmail(QStringLiteral("anna@example.org"));
    EXPECT_EQ(login.emailError(), AuthFormChecks::kEmailInvalid) << "kept until the next submit";

    RegisterPageController registration(&m_context);
    // Three spaces count as an empty name. The other fields are valid, so the name alone stops
    // this submit.
    registration.setName(QStringLiteral("   "));
    registration.setEmail(QStringLiteral("boris@example.org"));
    registration.setPassword(QStringLiteral("12345678"));
    registration.setConfirmation(QStringLiteral("12345678"));
    registration.submit();
    EXPECT_EQ(registration.nameError(), AuthFormChecks::kNameEmpty);
    EXPECT_EQ(registration.emailError(), QString());
    EXPECT_EQ(m_lookups, 0) << "a form that failed its checks sends nothing";
    EXPECT_FALSE(registration.isLoading());
}

} // namespace
} // namespace orvane
