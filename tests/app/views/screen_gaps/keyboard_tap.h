#pragma once

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

#include "core/platform/preference_store.h"
#include "test_support.h"
#include "providers/keyboard_provider.h"

// Taps the lowest field of the scrolling page that holds `inPage`, set whole at the page's
// bottom edge first, and waits until `keyboard` types into it and the page's view has given
// more than `taken` pixels of its height to the keys: the field, or none if that never came.
inline QLineEdit* tapLowestFieldForKeys(QLineEdit* inPage, VirtualKeyboardProvider& keyboard, int taken)
{
    QScrollArea* scroll = TestSupport::scrollAround(inPage);
    QLineEdit* field = scroll ? TestSupport::lowestFieldAtTheBottom(scroll) : nullptr;
    if (!field || field == inPage || !TestSupport::wholeInSight(field))
        return nullptr;
    const int before = scroll->viewport()->height();
    QTest::mouseClick(field, Qt::LeftButton);
    const bool up = QTest::qWaitFor([&] { return keyboard.isVisible() && keyboard.activeController() == field && scroll->viewport()->height() < before - taken; }, 5000);
    TestSupport::settleLayouts();
    return up ? field : nullptr;
}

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
