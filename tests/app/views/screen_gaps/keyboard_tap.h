#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"

// The window's on-screen keyboard for the length of a test, taken back before the window goes.
class ProvidedKeyboard {
public:
    explicit ProvidedKeyboard(QWidget* window)
        : keyboard(PreferenceStore::instance())
        , _window(window)
    {
        VirtualKeyboardProvider::provide(window, &keyboard);
    }
    ~ProvidedKeyboard()
    {
        keyboard.hide();
        VirtualKeyboardProvider::provide(_window, nullptr);
    }

    // Taps `field` as a finger would; true once the keyboard types into it with `hint` (the
    // focus may attach it first with another hint, the tap's own attachment following).
    bool tap(QLineEdit* field, const QString& hint)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        return QTest::qWaitFor([&] { return keyboard.activeController() == field && this->hint() == hint; }, 5000);
    }
    QString hint() const { return keyboard.hint().value_or(QString()); }

    VirtualKeyboardProvider keyboard;

private:
    QWidget* _window;
};
