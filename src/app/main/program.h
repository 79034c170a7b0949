#pragma once

#include <QString>
#include <QUrl>

#include <exception>

class QGuiApplication;
class QQmlApplicationEngine;

namespace orvane {

class AppContext;
class BlocProviders;
class MainPageController;
class Router;

// The text of the window shown when start-up fails: the data is in use by
// another running copy (its boxes are locked), or it could not be opened.
QString startupFailureMessage(const std::exception_ptr& failure);

// Where the program's window is described.
QUrl appWindowUrl();

// Loads the program's window into `engine`, already prepared with
// prepareEngine, with the router, the shell's controller and the state
// holders (none in tests of the bare shell); false when it could not be
// created. The pages reach the program through `context`, which learns the
// window's hosts; without one, a context of the router and the holders is
// made, owned by the engine.
bool loadAppWindow(QQmlApplicationEngine& engine, Router& router, MainPageController& controller,
                   BlocProviders* providers = nullptr, AppContext* context = nullptr);

// Runs the whole program on `app`: start-up, the window, and on exit the
// boxes closed. Returns the exit code: 0 after a clean quit, 1 when start-up
// failed (after its message window was closed).
int runProgram(QGuiApplication& app);

} // namespace orvane
