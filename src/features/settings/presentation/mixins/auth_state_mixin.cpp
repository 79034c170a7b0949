/*
 * Loads the account state in steps: the two flags first, then the profile, which is fetched only
 * for a signed-in user who is not a guest. Every result goes through setAuthValues, which notifies
 * the page only on a real difference. The static helpers turn values into display text and touch
 * no state.
 */
#include "features/settings/presentation/mixins/auth_state_mixin.h"

#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"

namespace orvane {

namespace {

// Absent and null read as none; any other kind than text is no answer.
bool readText(const nlohmann::ordered_json& profile, const char* key, std::optional<QString>& out)
{
    const auto it = profile.find(key);
    if (it == profile.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

} // namespace

QString AuthStateMixin::displayName(const AuthValues& values)
{
    return values.name ? *values.name : QStringLiteral("Пользователь");
}

QString AuthStateMixin::avatarLetter(const AuthValues& values)
{
    if (!values.name || values.name->isEmpty()) {
        return QStringLiteral("?");
    }
    // The whole first character, also one outside the basic plane.
    const QString& name = *values.name;
    // A character outside the basic plane takes two QChars, so cutting after one would leave half
    // a surrogate pair: an emoji gives length 2, "a" gives 1.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

AuthStateMixin::AuthValues AuthStateMixin::withProfile(AuthValues values,
                                                       const std::optional<nlohmann::ordered_json>& profile)
{
    values.signedIn = true;
    values.guest = false;
    std::optional<QString> name;
    std::optional<QString> email;
    if (profile && profile->is_object()) {
        if (!readText(*profile, "name", name) || !readText(*profile, "email", email)) {
            // Both fields are read into locals first, so with a text name and the number 5 as
            // e-mail the previous name and e-mail both stay.
            return values;
        }
    }
    // A missing profile, or one that is not an object, also gets here and clears both fields.
    values.name = name;
    values.email = email;
    return values;
}

QCoro::Task<> AuthStateMixin::loadAuthState(std::shared_ptr<AuthService> auth, QPointer<QObject> alive)
{
    if (!auth) {
        co_return;
    }
    auto asking = auth->isAuthenticated();
    const bool authenticated = co_await asking;
    auto askingGuest = auth->isGuestMode();
    const bool guest = co_await askingGuest;
    // The awaits before this use only auth, which this coroutine's own shared_ptr keeps alive;
    // from here on members are touched, so the page must still exist.
    if (!alive) {
        co_return;
    }
    if (!authenticated || guest) {
        // The name and e-mail stay as they were; showsProfile is false for these flags.
        AuthValues values = m_auth;
        values.signedIn = authenticated;
        values.guest = guest;
        setAuthValues(values);
        co_return;
    }
    auto fetching = auth->getProfile();
    const std::optional<nlohmann::ordered_json> profile = co_await fetching;
    if (!alive) {
        co_return;
    }
    setAuthValues(withProfile(m_auth, profile));
}

void AuthStateMixin::setAuthValues(AuthValues values)
{
    if (values == m_auth) {
        return;
    }
    // Stored before the call below, so an override that reads authValues() sees the new values.
    m_auth = std::move(values);
    authValuesChanged();
}

} // namespace orvane
