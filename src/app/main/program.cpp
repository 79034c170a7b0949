/*
 * Carries the program from start-up to exit. runProgram prepares the process, the locale and the
 * signal handling, then waits for startProgram, which runs the steps collected by makeSteps. The
 * steps share one ProgramState on runProgram's stack and hold it by reference. A failed step comes
 * back as an exception pointer and becomes a message window, a main window that did not load gives
 * exit code 1, and otherwise the event loop runs. All three outcomes end by destroying the root
 * and then closing the store.
 */
#include "app/main/program.h"

#include "app/di/damage_notice.h"
#include "app/di/init_dependencies.h"
#include "app/di/registry_startup.h"
#include "app/di/service_locator.h"
#include "app/di/startup_sequence.h"
#include "app/dialogs/quick_backup_file_dialogs.h"
#include "app/main/app_root.h"
#include "app/main/quit_on_signal.h"
#include "app/main/toolkit_locale.h"
#include "app/router/app_router.h"
#include "app/router/router.h"
#include "app/shell/app_context.h"
#include "app/shell/bloc_providers.h"
#include "app/shell/main_page_controller.h"
#include "app/shell/page_navigator.h"
#include "core/utils/date_formatter.h"
#include "core/utils/local_time_zone.h"
#include "core/utils/process_setup.h"
#include "core/utils/snackbar_utils.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "lodex/lodex.h"

#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

namespace orvane {

namespace {

// What the running program holds between start-up and exit.
struct ProgramState {
    QLocale locale;
    // Null until the initToolkit step creates it and again after runProgram resets it, so
    // callbacks that may run outside that span have to test it.
    std::unique_ptr<AppRoot> root;
    // Set by runApp instead of throwing, so that a window that did not load stays apart from a
    // failed step: runProgram then logs and returns 1 without showing the message window.
    bool windowFailed = false;
};

// Completes without suspending, for steps that must return a task but have nothing to wait for.
QCoro::Task<> nothing()
{
    co_return;
}

QCoro::Task<> initStore()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    lodex::Lodex().init(documents);
    co_return;
}

// Serves both as a start-up step and as the last act of runProgram, which calls it after a failed
// start-up too.
QCoro::Task<> closeStore()
{
    auto closing = lodex::Lodex().close();
    co_await closing;
}

// The picker callbacks keep their reference to `state` after this coroutine has ended, so `state`
// must outlive any request made through them.
QCoro::Task<> registerDependencies(ProgramState& state)
{
    DependencyOptions options;
    // The pickers look the window up at each request: it is created after
    // the services.
    options.makeBackupFileDialogs = [&state] {
        return std::make_shared<QuickBackupFileDialogs>([&state]() -> QObject* {
            return state.root && state.root->engine() ? QuickBackupFileDialogs::findHost(*state.root->engine())
                                                      : nullptr;
        });
    };
    auto registering = initDependencies(lodex::Lodex(), sl, std::move(options));
    co_await registering;
}

void runApp(ProgramState& state)
{
    state.windowFailed = !state.root->start();
    // Records that opening the boxes had to set aside are told at once.
    const QString damage = damageNotice(lodex::Lodex().damageReports());
    // Without a window there is nowhere to show the message. With one, the log line is written
    // even if no overlay host is found.
    if (!state.windowFailed && !damage.isEmpty()) {
        qWarning().noquote() << damage;
        if (OverlayHost* host = state.root->context() ? state.root->context()->overlayHost() : nullptr) {
            SnackbarUtils::showError(*host, damage);
        }
    }
}

// Nothing in `state` is touched here: the lambdas capture it by reference and act when they are
// called, so the returned steps must not outlive it.
StartupSteps makeSteps(ProgramState& state)
{
    StartupSteps steps;
    // The window's views start compiling now, while the boxes open.
    steps.initToolkit = [&state] {
        state.root = std::make_unique<AppRoot>(sl);
        state.root->preload();
    };
    // A desktop window has no orientations to prefer.
    steps.preferPortraitOrientations = nothing;
    // The formatter's names are built in; only its language is chosen.
    steps.loadDateFormatting = [&state] {
        loadDateFormatting(state.locale);
        return nothing();
    };
    steps.initStore = initStore;
    steps.closeOpenBoxes = closeStore;
    steps.initDependencies = [&state] { return registerDependencies(state); };
    steps.loadSeedData = nothing;
    fillServiceSteps(steps, sl);
    steps.runApp = [&state] { runApp(state); };
    return steps;
}

// Exceptions end here and travel on in `failure`, which keeps their original type for
// startupFailureMessage. It stays null on success, and runProgram tests just that.
QCoro::Task<> startProgram(ProgramState& state, std::exception_ptr& failure)
{
    try {
        auto starting = runStartup(makeSteps(state));
        co_await starting;
    } catch (...) {
        failure = std::current_exception();
    }
}

// A plain window with the message and a close button; it does not depend on
// the application's theme, which may be what failed.
int showFailure(QGuiApplication& app, const QString& message)
{
    // The message comes in as a property and is drawn as plain text, so quotes or markup in an
    // error's text cannot alter the QML or its look.
    static const char kQml[] = R"(
import QtQuick
Window {
    id: window
    required property string message
    width: 480
    height: 220
    visible: true
    title: "Orvane"
    color: "#FFFFFF"
    Text {
        textFormat: Text.PlainText
        objectName: "failureMessage"
        anchors.fill: parent
        anchors.margins: 24
        anchors.bottomMargin: 80
        text: window.message
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        color: "#1D1D1F"
    }
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 120
        height: 40
        radius: 10
        color: "#5E5CE6"
        Text {
            anchors.centerIn: parent
            text: "Закрыть"
            color: "#FFFFFF"
            font.pixelSize: 15
        }
        TapHandler {
            onTapped: window.close()
        }
    }
}
)";
    QQmlApplicationEngine engine;
    // Must come before loadData: `message` is a required property, and the window cannot be
    // created without a value for it.
    engine.setInitialProperties({{QStringLiteral("message"), message}});
    engine.loadData(QByteArray(kQml), QUrl(QStringLiteral("qrc:/startup_failure.qml")));
    // With no window there would be nothing to close and exec() would not return. With one,
    // closing it ends exec(), because Qt quits by default after its last window.
    if (!engine.rootObjects().isEmpty()) {
        app.exec();
    }
    return 1;
}

} // namespace

// Rethrows the stored exception so that the handlers can pick the text by its type. `failure` must
// hold an exception, since rethrowing a null pointer is undefined.
QString startupFailureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const lodex::IoError& error) {
        // The lock case is known only by how the message begins: "lock failed: x" gives the text
        // about a running copy, while "read failed" is appended to the general text below. A
        // changed wording at the source would change the choice.
        if (error.message().startsWith(QStringLiteral("lock failed"))) {
            return QStringLiteral("Приложение уже запущено. Закройте другое окно Orvane и откройте "
                                  "приложение снова. Ваши данные не изменены.");
        }
        return QStringLiteral("Не удалось открыть данные приложения: %1").arg(error.message());
    } catch (const std::exception& error) {
        return QStringLiteral("Не удалось запустить приложение: %1").arg(QString::fromUtf8(error.what()));
    } catch (...) {
        return QStringLiteral("Не удалось запустить приложение.");
    }
}

QUrl appWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/Orvane/AppWindow.qml"));
}

bool loadAppWindow(QQmlApplicationEngine& engine, Router& router, MainPageController& controller,
                   BlocProviders* providers, AppContext* context)
{
    if (context == nullptr) {
        context = new AppContext(AppContext::Parts{.providers = providers, .router = &router}, &engine);
    }
    // The context and the initial properties have to be in place before load(), which creates the
    // window and evaluates its bindings.
    AppContext::install(engine, *context);
    engine.setInitialProperties({
        {QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(&router))},
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))},
        {QStringLiteral("providers"), QVariant::fromValue(static_cast<QObject*>(providers))},
    });
    engine.load(appWindowUrl());
    if (engine.rootObjects().isEmpty()) {
        return false;
    }
    // The shell's navigation requests go to the router directly, so that the
    // extra values keep their C++ types.
    QObject* window = engine.rootObjects().constFirst();
    // A missing "navigator" property, or one of another type, ends as a null navigator through the
    // cast rather than as an error.
    if (auto* quickWindow = qobject_cast<QQuickWindow*>(window)) {
        context->setWindowHosts(OverlayHost::forWindow(quickWindow), PageStack::forWindow(quickWindow),
                                qobject_cast<PageNavigator*>(quickWindow->property("navigator").value<QObject*>()));
    }
    // The window is the context object, so these connections end with it. The lambdas hold
    // `router` by reference, so the router must live as long as they can be called.
    QObject::connect(&controller, &MainPageController::pushRouteRequested, window,
                     [&router](const QString& location, const QVariant& extra) { router.pushLocation(location, extra); });
    // An item opened from the search is saved and deleted like one opened
    // from its section.
    if (KnowledgeBloc* knowledge = context->knowledgeBloc()) {
        controller.setKnowledgeEditorActions(KnowledgeEditorActions::through(knowledge));
    }
    QObject::connect(&controller, &MainPageController::pushFadedRouteRequested, window,
                     [&router](const QString& location, const QVariant& extra) {
                         router.pushLocationFaded(location, extra);
                     });
    QObject::connect(&controller, &MainPageController::settingsPageRequested, window,
                     [&router] { router.pushLocation(QStringLiteral("/settings")); });
    return true;
}

int runProgram(QGuiApplication& app)
{
    setUpProcess();
    // The zone pinned above is read again when the system's changes.
    LocalTimeZoneWatch zoneWatch;
    ProgramState state;
    state.locale = chooseAppLocale(QLocale::system());
    // Done before any window exists, so the failure window gets the same default locale as the
    // main one.
    installToolkitTranslations(app, state.locale);
    QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &QuitOnSignal::signalled, &app, &QCoreApplication::quit);

    std::exception_ptr failure;
    // Returns only once start-up has ended, with events processed meanwhile, so `failure` and
    // `state.windowFailed` are settled below.
    QCoro::waitFor(startProgram(state, failure));

    int code = 0;
    // Tested before windowFailed, because a step that threw may have kept runApp from running, and
    // that flag would still be false.
    if (failure) {
        const QString message = startupFailureMessage(failure);
        qCritical().noquote() << message;
        code = showFailure(app, message);
    } else if (state.windowFailed) {
        qCritical().noquote() << "The window could not be created";
        code = 1;
    } else {
        app.exec();
    }
    // The window goes first, then every box is flushed and unlocked.
    state.root.reset();
    // The main event loop has ended by now, so waitFor has to drive the closing to its end before
    // the process exits.
    QCoro::waitFor(closeStore());
    return code;
}

} // namespace orvane
