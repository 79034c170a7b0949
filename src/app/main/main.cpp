#include "app/main/program.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The program reads no command-line arguments: Qt gets the program name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QGuiApplication app(qtArgc, argv);
    // The installed desktop entry: a desktop shell matches the window to its
    // name and icon through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
    return orvane::runProgram(app);
}
