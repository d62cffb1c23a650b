#pragma once

#include <QWidget>

class ElidingLabel;
class QPushButton;
class QToolButton;
class VirtualKeyboardProvider;

// The lookup's header: its title (and subtitle unless compact), "Consigne / Échange", the
// keyboard button on tills with an on-screen keyboard, and the close button.
class AutoPartsLookupHeader : public QWidget {
    Q_OBJECT

public:
    AutoPartsLookupHeader(VirtualKeyboardProvider* keyboard, QWidget* parent);

    void setCompact(bool compact);
    // Redraws the keyboard button after the keyboard was shown or hidden.
    void keyboardChanged();

    QPushButton* consigneButton() const { return _consigne; }
    QToolButton* keyboardButton() const { return _keyboardButton; }

signals:
    void consigneRequested();
    void keyboardToggled();
    void closeRequested();

private:
    VirtualKeyboardProvider* _keyboard;
    bool _compact = false;
    ElidingLabel* _title = nullptr;
    ElidingLabel* _subtitle = nullptr;
    QPushButton* _consigne = nullptr;
    QToolButton* _keyboardButton = nullptr;
    QToolButton* _close = nullptr;
};
