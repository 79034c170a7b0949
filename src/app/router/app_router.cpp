/*
 * Supplies the route table and decides where the sign-in state sends a navigation. create() builds
 * a router whose redirect reads the state through its source and hands it to signInRedirect. The
 * accept functions check the type of an extra value before a page is built from it. Nothing is
 * remembered here between navigations.
 */
#include "app/router/app_router.h"

#include "app/di/service_locator.h"
#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"
#include "core/utils/logger.h"
#include "features/tags/domain/entities/tag.h"

#include <QDateTime>
#include <QVariantMap>

namespace orvane {

namespace {

template <typename T>
bool holds(const QVariant& value)
{
    // The stored type must be exactly T, with no conversion: a string holding a date is refused
    // where a QDateTime is expected.
    return value.metaType() == QMetaType::fromType<T>();
}

// A missing map or key reads as none; a present key must hold its kind.
bool mapKeysHold(const QVariant& extra,
                 std::initializer_list<std::pair<QString, bool (*)(const QVariant&)>> keys)
{
    if (!extra.isValid() || extra.isNull()) {
        return true;
    }
    if (extra.metaType() != QMetaType::fromType<QVariantMap>()) {
        return false;
    }
    const QVariantMap map = extra.toMap();
    for (const auto& [key, check] : keys) {
        const QVariant value = map.value(key);
        // Keys outside the list are ignored. For the activity route, {"activity": 5} is refused
        // because the value is an int, while {"other": 5} passes.
        if (value.isValid() && !value.isNull() && !check(value)) {
            return false;
        }
    }
    return true;
}

bool acceptsActivityExtra(const QVariant& extra)
{
    return mapKeysHold(extra, {
        {QStringLiteral("activity"), &holds<Activity>},
        {QStringLiteral("initialType"), &holds<ActivityType>},
        {QStringLiteral("initialDueDate"), &holds<QDateTime>},
    });
}

bool acceptsKnowledgeExtra(const QVariant& extra)
{
    return mapKeysHold(extra, {
        {QStringLiteral("item"), &holds<KnowledgeItem>},
        {QStringLiteral("onSave"), &holds<KnowledgeSaveCallback>},
        {QStringLiteral("onDelete"), &holds<KnowledgeDeleteCallback>},
        {QStringLiteral("onStore"), &holds<KnowledgeStoreCallback>},
    });
}

bool acceptsTag(const QVariant& extra)
{
    // Here the extra value is the tag itself, not a map, and it is required: "/tags/7" without one
    // gives the error page.
    return holds<Tag>(extra);
}

// A free coroutine, so that everything it uses lives in its own frame and
// not in a lambda the router may drop while it waits.
QCoro::Task<std::optional<QString>> redirectFor(SignInStateSource source, QString location)
{
    SignInState state;
    try {
        // When the source throws, the assignment does not happen and both flags stay false, so
        // signInRedirect answers as for nobody signed in.
        state = co_await source();
    } catch (const std::exception& error) {
        Logger(QStringLiteral("AppRouter")).warning(QStringLiteral("Failed to read the sign-in state"), error);
    }
    co_return AppRouter::signInRedirect(location, state);
}

// The locator comes as a parameter because parameters are copied into the coroutine's frame, while
// a lambda's captures would be lost with the lambda.
QCoro::Task<SignInState> readSignInState(ServiceLocator* locator)
{
    AuthService& auth = locator->ref<AuthService>();
    SignInState state;
    state.authenticated = co_await auth.isAuthenticated();
    state.guest = co_await auth.isGuestMode();
    co_return state;
}

} // namespace

ActivityDetailArgs AppRouter::activityDetailArgs(const QVariant& extra)
{
    return routes::activityDetailArgs(extra);
}

KnowledgeEditorArgs AppRouter::knowledgeEditorArgs(const QVariant& extra)
{
    return routes::knowledgeEditorArgs(extra);
}

SignInStateSource AppRouter::signInStateFromRegistry(ServiceLocator& locator)
{
    // Only the address is kept, so the locator must outlive the source and any router that uses
    // it.
    return [locator = &locator] { return readSignInState(locator); };
}

std::vector<RouteDefinition> AppRouter::routes()
{
    // No location fits two of these patterns, so their order does not affect matching. An empty
    // last field means that any extra value is accepted.
    return {
        {QStringLiteral("/"), kMain, {}},
        {QStringLiteral("/activities/:id"), kActivityDetail, &acceptsActivityExtra},
        {QStringLiteral("/tags/:id"), kTagDetail, &acceptsTag},
        {QStringLiteral("/knowledge/:id"), kKnowledgeEditor, &acceptsKnowledgeExtra},
        {QStringLiteral("/settings"), kSettings, {}},
        {QStringLiteral("/login"), kLogin, {}},
        {QStringLiteral("/register"), kRegister, {}},
        {QStringLiteral("/sync-settings"), kSyncSettings, {}},
    };
}

std::optional<QString> AppRouter::signInRedirect(const QString& matchedLocation,
                                                 const SignInState& state)
{
    const bool onAuthPage = matchedLocation == QLatin1String("/login")
        || matchedLocation == QLatin1String("/register");
    // Nobody signed in at "/settings" goes to "/login", and the check repeated there returns none,
    // which ends the redirects. A guest counts as authenticated but passes the second test too,
    // and so can still open "/login" to sign in.
    if (!state.authenticated && !onAuthPage) {
        return QStringLiteral("/login");
    }
    if (state.authenticated && !state.guest && onAuthPage) {
        return QStringLiteral("/");
    }
    return std::nullopt;
}

std::unique_ptr<Router> AppRouter::create(SignInStateSource source, QObject* parent)
{
    // The lambda is not a coroutine itself: it copies the source and the location into
    // redirectFor's frame and returns the task.
    Router::Redirect redirect = [source = std::move(source)](const RouteMatch& match) {
        return redirectFor(source, match.location);
    };
    return std::make_unique<Router>(routes(), std::move(redirect), QStringLiteral("/"), parent);
}

} // namespace orvane
