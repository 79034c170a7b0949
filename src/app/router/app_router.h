#pragma once

#include "app/router/router.h"
#include "core/navigation/route_args.h"
#include "core/navigation/route_names.h"
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class ServiceLocator;

// What the sign-in redirect needs to know, read afresh at every navigation.
// Authenticated: an access token is stored or the guest flag is set. Guest:
// the flag is set and no access token is stored.
struct SignInState {
    bool authenticated = false;
    bool guest = false;
};
using SignInStateSource = std::function<QCoro::Task<SignInState>()>;

// The application's routes and its sign-in redirect.
class AppRouter {
public:
    static inline const QString& kMain = routes::kMain;
    static inline const QString& kActivityDetail = routes::kActivityDetail;
    static inline const QString& kTagDetail = routes::kTagDetail;
    static inline const QString& kKnowledgeEditor = routes::kKnowledgeEditor;
    static inline const QString& kSettings = routes::kSettings;
    static inline const QString& kLogin = routes::kLogin;
    static inline const QString& kRegister = routes::kRegister;
    static inline const QString& kSyncSettings = routes::kSyncSettings;

    // The eight routes in the order of registration, each refusing an extra
    // value its page cannot be built from.
    static std::vector<RouteDefinition> routes();

    // The page arguments from an extra value the route accepted.
    static ActivityDetailArgs activityDetailArgs(const QVariant& extra);
    static KnowledgeEditorArgs knowledgeEditorArgs(const QVariant& extra);

    // Keeps a user who is neither signed in nor a guest on the sign-in and
    // registration pages, and sends a signed-in user away from them.
    static std::optional<QString> signInRedirect(const QString& matchedLocation,
                                                 const SignInState& state);

    // Asks the registry's AuthService at every call, so the answer follows
    // sign-in and sign-out without the router knowing.
    static SignInStateSource signInStateFromRegistry(ServiceLocator& locator);

    // A router over routes() at "/" whose redirect asks `source`. A source
    // that fails counts as nobody signed in.
    static std::unique_ptr<Router> create(SignInStateSource source, QObject* parent = nullptr);
};

} // namespace orvane
