#include "views/auth/pin_keypad.h"

#include <QGridLayout>
#include <QPushButton>

PinKeypad::PinKeypad(const QString& clearSubLabel, int keyHeight, QWidget* parent)
    : QWidget(parent)
    , _keyHeight(keyHeight)
{
    // A PIN pad keeps the digit order of a phone pad (1 2 3 from the left) in every language:
    // mirrored in right-to-left mode it would read 3 2 1 and send fingers to the wrong keys.
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    for (int d = 1; d <= 9; ++d) {
        const QChar digit(u'0' + d);
        QPushButton* b = key(QString(digit), QStringLiteral("key_%1").arg(d), QString());
        connect(b, &QPushButton::clicked, this, [this, digit] { emit digitPressed(digit); });
        grid->addWidget(b, (d - 1) / 3, (d - 1) % 3);
    }
    const QString clearLabel = clearSubLabel.isEmpty() ? QStringLiteral("C") : QStringLiteral("C\n") + clearSubLabel;
    QPushButton* clear = key(clearLabel, QStringLiteral("key_clear"), QStringLiteral("#EF4444"));
    connect(clear, &QPushButton::clicked, this, &PinKeypad::clearPressed);
    grid->addWidget(clear, 3, 0);
    QPushButton* zero = key(QStringLiteral("0"), QStringLiteral("key_0"), QString());
    connect(zero, &QPushButton::clicked, this, [this] { emit digitPressed(u'0'); });
    grid->addWidget(zero, 3, 1);
    QPushButton* back = key(QStringLiteral("⌫"), QStringLiteral("key_backspace"), QStringLiteral("#F59E0B"));
    connect(back, &QPushButton::clicked, this, &PinKeypad::backspacePressed);
    grid->addWidget(back, 3, 2);
}

QPushButton* PinKeypad::key(const QString& label, const QString& name, const QString& color)
{
    auto* b = new QPushButton(label, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(_keyHeight);
    b->setStyleSheet(QStringLiteral("QPushButton { font-size: 22px; font-weight: 600; border-radius: 12px;"
                                    " background: #1E293B; color: %1; border: 1px solid #334155; }"
                                    "QPushButton:pressed { background: #334155; }")
                         .arg(color.isEmpty() ? QStringLiteral("#F8FAFC") : color));
    return b;
}
