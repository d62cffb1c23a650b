#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// The transient message at the bottom of a window that carries an outcome in French. One per
// window: a new one replaces the last. Without an action it hides after `durationMs`; with one
// it stays until used or dismissed.
class PaymentNotice : public QFrame {
    Q_OBJECT

public:
    static PaymentNotice* show(QWidget* host, const QString& text, const QColor& colour, const QString& iconName = QString(),
                               int durationMs = 4000, const QString& actionText = QString(), std::function<void()> action = {});
    // The notice shown on `host`'s window, or null.
    static PaymentNotice* current(const QWidget* host);

    QString text() const;
    QColor colour() const { return _colour; }
    QString actionText() const;
    void trigger();

private:
    explicit PaymentNotice(QWidget* window);
    void place();

    QColor _colour;
    QLabel* _icon = nullptr;
    QLabel* _text = nullptr;
    QPushButton* _action = nullptr;
    QPushButton* _dismiss = nullptr;
    std::function<void()> _onAction;
};
