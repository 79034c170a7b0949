/*
 * Registers the bundled fonts with Qt, sets the application font and picks a family for emoji.
 * Registration and the emoji search each run once and keep their result, and both need a running
 * QGuiApplication because they use the font database.
 */
#include "app/theme/app_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace orvane {

QStringList AppFonts::bundledFiles()
{
    return {
        QStringLiteral(":/fonts/Inter-Regular.otf"),
        QStringLiteral(":/fonts/Inter-Medium.otf"),
        QStringLiteral(":/fonts/Inter-SemiBold.otf"),
        QStringLiteral(":/fonts/Inter-Bold.otf"),
        QStringLiteral(":/fonts/MaterialSymbolsOutlined-Regular.ttf"),
        QStringLiteral(":/fonts/MaterialSymbolsOutlined-Bold.ttf"),
    };
}

QString AppFonts::emojiFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The order is the preference: with Twemoji and Segoe UI Emoji both installed, Twemoji is
        // taken.
        for (const QString& wanted : {QStringLiteral("Noto Color Emoji"), QStringLiteral("Twemoji"),
                                      QStringLiteral("Segoe UI Emoji"), QStringLiteral("Apple Color Emoji")}) {
            if (installed.contains(wanted)) {
                return wanted;
            }
        }
        return kTextFamily;
    }();
    return family;
}

QStringList AppFonts::install()
{
    static const QStringList failed = [] {
        QStringList unread;
        for (const QString& file : bundledFiles()) {
            // A negative id means the file was not loaded. The loop goes on, so one bad file does
            // not keep the others out.
            if (QFontDatabase::addApplicationFont(file) < 0) {
                unread.append(file);
            }
        }
        return unread;
    }();
    QFont font = QGuiApplication::font();
    // This runs on every call, unlike the registration, and changes only the family: the font's
    // other settings stay.
    if (font.family() != kTextFamily) {
        font.setFamilies({ kTextFamily });
        QGuiApplication::setFont(font);
    }
    return failed;
}

} // namespace orvane
