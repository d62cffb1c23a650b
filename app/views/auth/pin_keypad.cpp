#include "views/auth/pin_keypad.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    QPushButton* clear = key(QStringLiteral("C"), QStringLiteral("key_clear"), QStringLiteral("#EF4444"));
    if (!clearSubLabel.isEmpty()) {
        // The word is a small caption under the "C", as on a calculator, not a second line in
        // the key's large figures (which left the word pressed against the key's edges).
        clear->setText(QString());
        clear->setAccessibleName(QStringLiteral("C ") + clearSubLabel);
        auto* stack = new QVBoxLayout(clear);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(0);
        const auto caption = [clear](const QString& text, int pixels, const char* name) {
            auto* label = new QLabel(text, clear);
            label->setObjectName(QLatin1String(name));
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; color: #EF4444;"
                                                " font-size: %1px; font-weight: 600; }")
                                     .arg(pixels));
            return label;
        };
        stack->addStretch(1);
        stack->addWidget(caption(QStringLiteral("C"), 22, "key_clear_figure"));
        stack->addWidget(caption(clearSubLabel, 11, "key_clear_caption"));
        stack->addStretch(1);
    }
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
