// The sign-in and registration forms' checks on submit: each field's
// message, and the request a form sends once every field passes.
#include "features/auth/presentation/pages/auth_form_checks.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

using Checks = AuthFormChecks;

// One submit of the sign-in form. Errors left out of a row are empty, meaning that the field
// passed.
struct LoginCase {
    const char* name;
    Checks::LoginFields fields;
    Checks::LoginErrors errors;
    // Holds a value only in rows without errors; nullopt means that the form sends nothing.
    std::optional<LoginRequested> request;
};

TEST(AuthFormChecks, SignInFieldsAndTheRequestTheySend)
{
    const QString pass = QStringLiteral("x");
    // The e-mail is trimmed before it is checked, so blanks count as empty, and the trimmed text
    // is what gets sent. The password is neither trimmed nor measured: two blanks pass, and only
    // an empty one is refused.
    const LoginCase cases[] = {
        {"empty form: both messages, nothing sent", {}, {Checks::kEmailEmpty, Checks::kPasswordEmpty}, std::nullopt},
        {"blank e-mail counts as empty", {QStringLiteral("   "), pass}, {Checks::kEmailEmpty, {}}, std::nullopt},
        {"no @", {QStringLiteral("anna.example.org"), pass}, {Checks::kEmailInvalid, {}}, std::nullopt},
        {"an @ anywhere passes", {QStringLiteral("@"), pass}, {}, LoginRequested{QStringLiteral("@"), pass}},
        {"e-mail trimmed, password as typed", {QStringLiteral("  anna@example.org \t"), QStringLiteral(" p w ")}, {},
         LoginRequested{QStringLiteral("anna@example.org"), QStringLiteral(" p w ")}},
        {"a password of blanks is a password", {QStringLiteral("a@b"), QStringLiteral("  ")}, {},
         LoginRequested{QStringLiteral("a@b"), QStringLiteral("  ")}},
        {"empty password", {QStringLiteral("a@b"), {}}, {{}, Checks::kPasswordEmpty}, std::nullopt},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Checks::LoginCheck check = Checks::checkLogin(c.fields);
        EXPECT_EQ(check.errors.email, c.errors.email);
        EXPECT_EQ(check.errors.password, c.errors.password);
        // Compares the whole optional, so a request sent despite an error fails just like a
        // missing or altered one.
        EXPECT_EQ(check.request, c.request);
    }
}

struct RegisterCase {
    const char* name;
    // Filled in the order name, e-mail, password, confirmation, while the expected request takes
    // e-mail, password, name.
    Checks::RegisterFields fields;
    Checks::RegisterErrors errors;
    std::optional<RegisterRequested> request;
};

TEST(AuthFormChecks, RegistrationFieldsAndTheRequestTheySend)
{
    // Exactly the shortest password that registration accepts; the row with seven characters sits
    // just below the limit.
    const QString eight = QStringLiteral("12345678");
    const QString mail = QStringLiteral("boris@example.org");
    const QString name = QStringLiteral("Борис");
    // Each field is judged on its own, so one submit can show several messages: password "1" with
    // another confirmation reports both the length and the mismatch. Blanks count towards the
    // length: " 234567 " has eight characters and passes, though trimming would leave six. The
    // confirmation must match exactly, down to a trailing space.
    const RegisterCase cases[] = {
        {"empty form: every message",
         {},
         {Checks::kNameEmpty, Checks::kEmailEmpty, Checks::kPasswordEmpty, Checks::kConfirmationEmpty},
         std::nullopt},
        {"a name of blanks is no name", {QStringLiteral(" \t "), mail, eight, eight}, {Checks::kNameEmpty}, std::nullopt},
        {"a blank e-mail is no e-mail", {name, QStringLiteral("  "), eight, eight}, {{}, Checks::kEmailEmpty},
         std::nullopt},
        {"no @", {name, QStringLiteral("boris"), eight, eight}, {{}, Checks::kEmailInvalid}, std::nullopt},
        {"seven characters", {name, mail, QStringLiteral("1234567"), QStringLiteral("1234567")},
         {{}, {}, Checks::kPasswordTooShort, {}}, std::nullopt},
        {"no confirmation", {name, mail, eight, {}}, {{}, {}, {}, Checks::kConfirmationEmpty}, std::nullopt},
        {"a trailing space differs", {name, mail, eight, eight + QLatin1Char(' ')},
         {{}, {}, {}, Checks::kConfirmationMismatch}, std::nullopt},
        {"the confirmation is checked against a short password too", {name, mail, QStringLiteral("1"), eight},
         {{}, {}, Checks::kPasswordTooShort, Checks::kConfirmationMismatch}, std::nullopt},
        {"eight characters pass; name and e-mail trimmed, password as typed",
         {QStringLiteral("  Борис "), QStringLiteral(" boris@example.org "), QStringLiteral(" 234567 "),
          QStringLiteral(" 234567 ")},
         {},
         RegisterRequested{mail, QStringLiteral(" 234567 "), name}},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Checks::RegisterCheck check = Checks::checkRegistration(c.fields);
        // Every message is compared, including the empty ones, so an error that spills over to a
        // neighbouring field is noticed.
        EXPECT_EQ(check.errors.name, c.errors.name);
        EXPECT_EQ(check.errors.email, c.errors.email);
        EXPECT_EQ(check.errors.password, c.errors.password);
        EXPECT_EQ(check.errors.confirmation, c.errors.confirmation);
        EXPECT_EQ(check.request, c.request);
    }
}

} // namespace
} // namespace orvane
