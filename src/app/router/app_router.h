#pragma once

#include "app/router/router.h"
#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class KnowledgeBloc;

class ServiceLocator;

// What the sign-in redirect needs to know, read afresh at every navigation.
// Authenticated: an access token is stored or the guest flag is set. Guest:
// the flag is set and no access token is stored.
struct SignInState {
    bool authenticated = false;
    bool guest = false;
};
using SignInStateSource = std::function<QCoro::Task<SignInState>()>;

// The callbacks a pusher of "/knowledge/:id" may hand over under "onSave"
// and "onDelete" (the latter takes the item's id).
using KnowledgeSaveCallback = std::function<void(const KnowledgeItem&)>;
using KnowledgeDeleteCallback = std::function<void(const QString& id)>;
// Under "onStore": the save as a write the editor waits for, with the
// failure's message; when given it is used instead of "onSave", so the
// editor stays open on a failed write.
using KnowledgeStoreCallback = std::function<QCoro::Task<std::optional<QString>>(const KnowledgeItem&)>;

// A pusher's pair of knowledge editor callbacks.
struct KnowledgeEditorActions {
    KnowledgeSaveCallback onSave;
    KnowledgeDeleteCallback onDelete;
    KnowledgeStoreCallback onStore{};

    // Saves as an update (also as a write to wait for) and deletes through
    // `knowledge`; each does nothing once the holder is gone.
    static KnowledgeEditorActions through(QPointer<KnowledgeBloc> knowledge);
    // The extra of a push of "/knowledge/<id>" for `item`: empty callbacks
    // are left out, so the route falls back to its own save and offers no
    // deletion.
    QVariantMap extraFor(const KnowledgeItem& item) const;
};

// What the page of "/activities/:id" is built with; each absent key is none.
struct ActivityDetailArgs {
    std::optional<Activity> activity;
    std::optional<ActivityType> initialType;
    std::optional<QDateTime> initialDueDate;
};

// What the page of "/knowledge/:id" is built with.
struct KnowledgeEditorArgs {
    enum class Save {
        given,  // the pusher's "onSave"
        add,    // no callback and no item: the saved item is added
        update, // no callback, an item: the saved item replaces it
    };
    std::optional<KnowledgeItem> item;
    KnowledgeSaveCallback onSave; // set when save is `given`
    KnowledgeStoreCallback onStore; // the pusher's waited-for save, if it gave one
    Save save = Save::add;
    // None when the pusher gave none: the page then offers no deletion.
    KnowledgeDeleteCallback onDelete;
};

// The application's routes and its sign-in redirect.
class AppRouter {
public:
    static inline const QString kMain = QStringLiteral("main");
    static inline const QString kActivityDetail = QStringLiteral("activity-detail");
    static inline const QString kTagDetail = QStringLiteral("tag-detail");
    static inline const QString kKnowledgeEditor = QStringLiteral("knowledge-editor");
    static inline const QString kSettings = QStringLiteral("settings");
    static inline const QString kLogin = QStringLiteral("login");
    static inline const QString kRegister = QStringLiteral("register");
    static inline const QString kSyncSettings = QStringLiteral("sync-settings");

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
