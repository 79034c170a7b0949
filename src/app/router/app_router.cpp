#include "app/router/app_router.h"

#include "app/di/service_locator.h"
#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"
#include "core/utils/logger.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/tags/domain/entities/tag.h"

#include <QDateTime>
#include <QVariantMap>

namespace orvane {

namespace {

template <typename T>
bool holds(const QVariant& value)
{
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
    return holds<Tag>(extra);
}

// A free coroutine, so that everything it uses lives in its own frame and
// not in a lambda the router may drop while it waits.
QCoro::Task<std::optional<QString>> redirectFor(SignInStateSource source, QString location)
{
    SignInState state;
    try {
        state = co_await source();
    } catch (const std::exception& error) {
        Logger(QStringLiteral("AppRouter")).warning(QStringLiteral("Failed to read the sign-in state"), error);
    }
    co_return AppRouter::signInRedirect(location, state);
}

QCoro::Task<SignInState> readSignInState(ServiceLocator* locator)
{
    AuthService& auth = locator->ref<AuthService>();
    SignInState state;
    state.authenticated = co_await auth.isAuthenticated();
    state.guest = co_await auth.isGuestMode();
    co_return state;
}

template <typename T>
std::optional<T> keyValue(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (!holds<T>(value)) {
        return std::nullopt;
    }
    return value.value<T>();
}

} // namespace

ActivityDetailArgs AppRouter::activityDetailArgs(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    return {
        keyValue<Activity>(map, QStringLiteral("activity")),
        keyValue<ActivityType>(map, QStringLiteral("initialType")),
        keyValue<QDateTime>(map, QStringLiteral("initialDueDate")),
    };
}

KnowledgeEditorArgs AppRouter::knowledgeEditorArgs(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    KnowledgeEditorArgs args;
    args.item = keyValue<KnowledgeItem>(map, QStringLiteral("item"));
    if (auto onSave = keyValue<KnowledgeSaveCallback>(map, QStringLiteral("onSave")); onSave && *onSave) {
        args.onSave = *onSave;
        args.save = KnowledgeEditorArgs::Save::given;
    } else {
        args.save = args.item ? KnowledgeEditorArgs::Save::update : KnowledgeEditorArgs::Save::add;
    }
    if (auto onDelete = keyValue<KnowledgeDeleteCallback>(map, QStringLiteral("onDelete")); onDelete) {
        args.onDelete = *onDelete;
    }
    if (auto onStore = keyValue<KnowledgeStoreCallback>(map, QStringLiteral("onStore")); onStore) {
        args.onStore = *onStore;
    }
    return args;
}

namespace {

// Takes its arguments by value: the callback that started it may be gone
// before the write is.
QCoro::Task<std::optional<QString>> storeThrough(QPointer<KnowledgeBloc> knowledge, KnowledgeItem item)
{
    if (!knowledge) {
        co_return std::nullopt;
    }
    auto storing = knowledge->store(std::move(item), false);
    co_return co_await storing;
}

} // namespace

KnowledgeEditorActions KnowledgeEditorActions::through(QPointer<KnowledgeBloc> knowledge)
{
    return {
        [knowledge](const KnowledgeItem& item) {
            if (knowledge) {
                knowledge->add(UpdateKnowledgeItemEvent{item});
            }
        },
        [knowledge](const QString& id) {
            if (knowledge) {
                knowledge->add(DeleteKnowledgeItemEvent{id});
            }
        },
        [knowledge](const KnowledgeItem& item) { return storeThrough(knowledge, item); },
    };
}

QVariantMap KnowledgeEditorActions::extraFor(const KnowledgeItem& item) const
{
    QVariantMap extra{{QStringLiteral("item"), QVariant::fromValue(item)}};
    if (onSave) {
        extra.insert(QStringLiteral("onSave"), QVariant::fromValue(onSave));
    }
    if (onDelete) {
        extra.insert(QStringLiteral("onDelete"), QVariant::fromValue(onDelete));
    }
    if (onStore) {
        extra.insert(QStringLiteral("onStore"), QVariant::fromValue(onStore));
    }
    return extra;
}

SignInStateSource AppRouter::signInStateFromRegistry(ServiceLocator& locator)
{
    return [locator = &locator] { return readSignInState(locator); };
}

std::vector<RouteDefinition> AppRouter::routes()
{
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
    Router::Redirect redirect = [source = std::move(source)](const RouteMatch& match) {
        return redirectFor(source, match.location);
    };
    return std::make_unique<Router>(routes(), std::move(redirect), QStringLiteral("/"), parent);
}

} // namespace orvane
