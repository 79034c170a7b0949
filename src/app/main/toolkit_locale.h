#pragma once

#include <QLocale>

class QCoreApplication;

namespace orvane {

// The locales the program speaks, in order of preference: Russian of Russia,
// then English of the United States.
QList<QLocale> supportedLocales();

// The supported locale for the system's: the one of the same language, else
// the first (Russian).
QLocale chooseAppLocale(const QLocale& system);

// Makes `locale` the default and installs the toolkit's own translations of
// its labels for it (buttons and titles of its dialogs). English needs none.
// Returns how many translation files were loaded.
int installToolkitTranslations(QCoreApplication& app, const QLocale& locale);

} // namespace orvane
