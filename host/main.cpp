/*
 * Creates the Qt application and the main window, launches the window and returns the event loop's
 * exit status.
 */
#include "guarded_application.h"

#include "main_window.h"

int main(int argc, char** argv)
{
    // The program takes no arguments: Qt gets only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    GuardedApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Kavri POS"));
    QApplication::setOrganizationName(QStringLiteral("Kavri"));
    QApplication::setDesktopFileName(QStringLiteral("com.kavri.kavriPos"));
    QApplication::setQuitOnLastWindowClosed(true);

    // Declared after the application, so it is destroyed first, as Qt widgets require.
    MainWindow window;
    window.launch();
    return QApplication::exec();
}
