#pragma once

#include <functional>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "views/widgets/virtual_keyboard_key.h"

class QVBoxLayout;
class VirtualKeyboardPreview;
class VirtualKeyboardProvider;

// The touch keyboard. The app-wide one is docked under the pages by the root view; a dialog
// can place one of its own in its content, which hides the docked one while the dialog is on
// top, so that only one keyboard is ever drawn. Every instance draws the one shared state of
// the provider and calls its operations; the view only keeps its own page (letters, symbols
// or accents) and the held-backspace repeat.
class VirtualKeyboard : public QWidget {
    Q_OBJECT
public:
    // The provider must outlive the view.
    explicit VirtualKeyboard(VirtualKeyboardProvider& provider, bool isAppWide = true, QWidget* parent = nullptr);
    ~VirtualKeyboard() override;

    // Key clicks go through this (the sound service installs its click, which sounds whatever
    // the navigation-sound setting says). Nothing sounds until one is installed.
    static void setClickPlayer(std::function<void()> player);

    bool isAppWide() const { return _isAppWide; }
    bool showSymbols() const { return _showSymbols; }
    bool showAccents() const { return _showAccents; }
    bool isRegisteredAsLocal() const { return _isRegisteredAsLocal; }
    // Whether the panel is drawn at all (else the view takes no room).
    bool isPanelShown() const;
    bool isCompact() const;
    bool isNumericPadShown() const;

    static constexpr int kBackspaceDelayMs = 360;
    static constexpr int kBackspaceRepeatMs = 85;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // The field's text in the bar above the keys.
    void showPreview();
    void rebuild();
    bool isRouteCurrent() const;
    void checkRegistration();
    void buildTopBar(QWidget* panel, QVBoxLayout* column, int barHeight);
    QWidget* buildLetterBoard(QWidget* panel, int keyHeight, int gap);
    QWidget* buildNumericPad(QWidget* panel, int keyHeight, int gap);
    VirtualKeyboardKey* makeKey(QWidget* parent, const QString& label, VirtualKeyboardKey::Role role);
    VirtualKeyboardKey* makeBackspaceKey(QWidget* parent, int height);
    void wireInsert(VirtualKeyboardKey* key);
    void pointerPressed();
    void pointerReleased();
    void clickIfWanted();
    QString boardSignature() const;

    void startBackspaceRepeat();
    void stopBackspaceRepeat();
    void backspaceTick();

    VirtualKeyboardProvider& _provider;
    const bool _isAppWide;
    bool _isRegisteredAsLocal = false;
    bool _showSymbols = false;
    bool _showAccents = false;
    bool _backspaceRepeated = false;
    QTimer _backspaceDelay;
    QTimer _backspaceRepeatTimer;

    QWidget* _panel = nullptr;
    QPointer<QWidget> _watchedWindow;
    QPointer<VirtualKeyboardPreview> _preview;
    QString _builtSignature;
};
