#pragma once

#include "features/auth/presentation/bloc/auth_bloc.h"

#include <QString>

#include <optional>

namespace orvane {

// The checks the sign-in and registration forms run when the user submits,
// each giving the message shown under its field (empty when it passes), and
// the request a form sends once every field passed. The e-mail address and
// the name are checked as they are sent, without surrounding white space;
// the password and its confirmation as typed.
class AuthFormChecks {
public:
    static inline const QString kEmailEmpty = QStringLiteral("Введите email");
    static inline const QString kEmailInvalid = QStringLiteral("Введите корректный email");
    static inline const QString kPasswordEmpty = QStringLiteral("Введите пароль");
    static inline const QString kNameEmpty = QStringLiteral("Введите имя");
    static inline const QString kPasswordTooShort = QStringLiteral("Пароль должен быть минимум 8 символов");
    static inline const QString kConfirmationEmpty = QStringLiteral("Подтвердите пароль");
    static inline const QString kConfirmationMismatch = QStringLiteral("Пароли не совпадают");

    static constexpr int kMinPasswordLength = 8;

    struct LoginFields {
        QString email{};
        QString password{};
    };
    struct LoginErrors {
        QString email{};
        QString password{};
        friend bool operator==(const LoginErrors&, const LoginErrors&) = default;
    };
    struct LoginCheck {
        LoginErrors errors;
        std::optional<LoginRequested> request; // none when a field failed
    };

    struct RegisterFields {
        QString name{};
        QString email{};
        QString password{};
        QString confirmation{};
    };
    struct RegisterErrors {
        QString name{};
        QString email{};
        QString password{};
        QString confirmation{};
        friend bool operator==(const RegisterErrors&, const RegisterErrors&) = default;
    };
    struct RegisterCheck {
        RegisterErrors errors;
        std::optional<RegisterRequested> request;
    };

    static QString emailError(const QString& email);
    static QString loginPasswordError(const QString& password);
    static QString nameError(const QString& name);
    static QString registrationPasswordError(const QString& password);
    static QString confirmationError(const QString& confirmation, const QString& password);

    // Every field's check, then the request when all passed.
    static LoginCheck checkLogin(const LoginFields& fields);
    static RegisterCheck checkRegistration(const RegisterFields& fields);
};

} // namespace orvane
