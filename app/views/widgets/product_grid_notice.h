#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QTimer;

// The short floating notice at the bottom of the window, shared by the product grid and the
// standard order view: one per window, the newest replacing the one shown.
class FloatingNotice : public QLabel {
    Q_OBJECT

public:
    enum class Tone { success, error, warning, info, neutral };

    // Shows `text` over `context`'s window for `ms` milliseconds.
    static FloatingNotice* show(QWidget* context, const QString& text, Tone tone, int ms = 2000);
    static void hideCurrent(QWidget* context);
    // The notice on `context`'s window, or null.
    static FloatingNotice* current(const QWidget* context);

    Tone tone() const { return _tone; }

private:
    explicit FloatingNotice(QWidget* window);
    void place();

    QTimer* _timer = nullptr;
    Tone _tone = Tone::neutral;
};
