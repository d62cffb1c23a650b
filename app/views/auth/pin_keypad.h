#pragma once

#include <QWidget>

class QPushButton;

// The PIN pad of the lock screen and the supervisor dialog: 1-9 in three rows, then "C"
// (clear, red), "0" and "⌫" (backspace, amber). Its keys never take the keyboard focus, so
// hardware keys keep going to the dialog. Keys are named "key_0".."key_9", "key_clear" and
// "key_backspace".
class PinKeypad : public QWidget {
    Q_OBJECT

public:
    explicit PinKeypad(const QString& clearSubLabel = QString(), int keyHeight = 66, QWidget* parent = nullptr);

signals:
    void digitPressed(QChar digit);
    void clearPressed();
    void backspacePressed();

private:
    QPushButton* key(const QString& label, const QString& name, const QString& color);
    int _keyHeight;
};
