#pragma once

#include "core/widgets/page_context.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "lodex/util/stream.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// What the sign-in and registration pages share: the page's own AuthBloc,
// made by the context's services the first time the form needs it and
// closed with the page, and the reaction to its states: success shows
// the page's success message and replaces the location with "/", a failure
// shows the holder's text. The page reaches the program through its context.
class AuthPageController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(orvane::PageContext* context READ context WRITE setContext NOTIFY contextChanged)
    // A request runs: the form's fields and buttons are disabled.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    ~AuthPageController() override;

    PageContext* context() const { return m_context; }
    void setContext(PageContext* context);
    bool isLoading() const;

    // The page's holder; none while the context has no services.
    AuthBloc* bloc();
    // The e-mail a link from the other form carried, or an empty text.
    static QString carriedEmail(const QVariant& extra);

signals:
    void contextChanged();
    void loadingChanged();

protected:
    AuthPageController(PageContext* context, QString successMessage, QObject* parent);

    template <typename E>
    void send(E event)
    {
        if (AuthBloc* holder = bloc()) {
            holder->add(std::move(event));
        }
    }
    // Replaces the location, as a success does.
    void go(const QString& location, const QVariant& extra = {});
    // The links between the two forms: the other form takes this one's
    // place, carrying the e-mail typed so far, which that form starts with
    // (AuthPageController::carriedEmail reads it). Only this page is
    // replaced, so forms pushed from the settings still lead back there.
    void switchTo(const QString& location, const QString& email);

private:
    void react(const AuthState& state);

    QPointer<PageContext> m_context;
    QString m_successMessage;
    std::shared_ptr<AuthBloc> m_bloc;
    lodex::Subscription m_listening;
};

} // namespace orvane
