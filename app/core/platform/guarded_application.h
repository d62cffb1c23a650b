#pragma once

#include <QApplication>
#include <QVariant>

#include <exception>

// The application object of the till. An error thrown out of an event's handling (a slot, a
// timer, a posted call) would otherwise end the whole process, closing the till in the middle of
// a sale. Once a handler is set (the diagnostics log at start-up) such an error goes to it and
// the event loop goes on; without one, it ends the process as before.
//
// Header-only: the host creates the application before it loads the library that sets the
// handler, and the two share nothing but Qt; the handler is kept on the application object.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    using ErrorHandler = void (*)(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            const ErrorHandler handler = uncaughtErrorHandler();
            if (!handler)
                throw;
            handler(std::current_exception());
            return false;
        }
    }

    // Returns the handler in place before, for chaining and restoring. Without an application
    // object nothing is kept.
    static ErrorHandler setUncaughtErrorHandler(ErrorHandler handler)
    {
        const ErrorHandler previous = uncaughtErrorHandler();
        if (QCoreApplication* application = QCoreApplication::instance())
            application->setProperty(kHandlerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handler)));
        return previous;
    }

    static ErrorHandler uncaughtErrorHandler()
    {
        QCoreApplication* application = QCoreApplication::instance();
        return application ? reinterpret_cast<ErrorHandler>(application->property(kHandlerProperty).value<quintptr>()) : nullptr;
    }

private:
    static constexpr char kHandlerProperty[] = "_kavriUncaughtErrorHandler";
};
