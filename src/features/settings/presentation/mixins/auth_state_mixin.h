#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

class AuthService;

// The account state a settings page shows: whether someone is signed in,
// whether as a guest, and the profile's name and e-mail. The page reads it
// when it opens and again after a page pushed from its account section
// closes.
class AuthStateMixin {
public:
    struct AuthValues {
        bool signedIn = false;
        bool guest = false;
        std::optional<QString> name;
        std::optional<QString> email;

        friend bool operator==(const AuthValues&, const AuthValues&) = default;
    };

    virtual ~AuthStateMixin() = default;

    const AuthValues& authValues() const { return m_auth; }

    // The profile card is for a signed-in user who is not a guest.
    static bool showsProfile(const AuthValues& values) { return values.signedIn && !values.guest; }
    // The name, or "Пользователь" without one ("" stays empty).
    static QString displayName(const AuthValues& values);
    // The name's first character in upper case; "?" without a name or for
    // an empty one.
    static QString avatarLetter(const AuthValues& values);
    // A signed-in user's values from the profile: the flags always, the
    // name and e-mail only when both are text or absent.
    static AuthValues withProfile(AuthValues values, const std::optional<nlohmann::ordered_json>& profile);

protected:
    // Asks the service; `alive` (the page) gone meanwhile, nothing changes.
    QCoro::Task<> loadAuthState(std::shared_ptr<AuthService> auth, QPointer<QObject> alive);
    // After each change of the values.
    virtual void authValuesChanged() = 0;

private:
    void setAuthValues(AuthValues values);

    AuthValues m_auth;
};

} // namespace orvane
