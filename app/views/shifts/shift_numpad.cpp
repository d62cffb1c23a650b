/*
 * Lays out the keys and turns each click into a keyPressed signal, without holding any text
 * itself. The receiver passes the key to the static applyKey(), which edits a string the caller
 * owns. Both sides share kClear and kBackspace, so a key is recognised by its value and not by its
 * label.
 */
#include "views/shifts/shift_numpad.h"

#include <QGridLayout>
#include <QPushButton>

#include "config/app_theme.h"
#include "core/services/sound_service.h"

ShiftNumpad::ShiftNumpad(int keyHeight, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shiftNumpad"));
    // 7 8 9 from the left in every language: mirrored under Arabic the keys would send a
    // cashier counting the drawer to the wrong digits.
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", kBackspace};
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPixelSize(22);
    digits.setBold(true);
    auto addKey = [this, grid, &digits](const QString& label, const QString& key, int row, int column, int span, int height) {
        auto* button = new QPushButton(label, this);
        button->setObjectName(QStringLiteral("numpadKey_") + (key == kBackspace ? QStringLiteral("back") : key));
        button->setMinimumHeight(height);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Leaves the long "EFFACER (C)" in the normal font; the large digits font is for the short
        // labels.
        if (label.size() < 4)
            button->setFont(digits);
        if (key == kClear)
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: bold; }")
                                      .arg(AppTheme::accentRedOf(this).name()));
        else if (key == kBackspace)
            button->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(AppTheme::accentOrangeOf(this).name()));
        connect(button, &QPushButton::clicked, this, [this, key] {
            if (key == kClear || key == kBackspace)
                SoundService::instance().playDelete();
            else
                SoundService::instance().playClick();
            emit keyPressed(key);
        });
        grid->addWidget(button, row, column, 1, span);
    };
    // Each key spans two of six columns, so that the last row can hold two keys of three. Index
    // 10, the "0", goes to row 3, column 2.
    for (int i = 0; i < keys.size(); ++i)
        addKey(keys[i], keys[i], i / 3, (i % 3) * 2, 2, keyHeight);
    // Truncated to whole pixels: a key height of 54 gives 45.
    const int lastHeight = int(keyHeight * 0.85);
    addKey(QStringLiteral("EFFACER (C)"), kClear, 4, 0, 3, lastHeight);
    addKey(QStringLiteral("00"), QStringLiteral("00"), 4, 3, 3, lastHeight);
}

// Works on the text alone and does not limit its decimals. A null `untouched` means there is no
// default to replace.
void ShiftNumpad::applyKey(QString& text, const QString& key, bool* untouched)
{
    if (key == kClear) {
        text.clear();
        if (untouched)
            *untouched = false;
        return;
    }
    // On an untouched default, backspace clears the whole text instead of its last character. On
    // an empty text it does nothing.
    if (key == kBackspace) {
        if (untouched && *untouched) {
            text.clear();
            *untouched = false;
        } else if (!text.isEmpty()) {
            text.chop(1);
        }
        return;
    }
    QString current = text;
    if (untouched && *untouched) {
        *untouched = false;
        current.clear();
    }
    // A second point is ignored, and a point on an empty text gives "0.", so the text never starts
    // with a bare point.
    if (key == u".") {
        if (current.contains(QLatin1Char('.')))
            text = current;
        else
            text = current.isEmpty() ? QStringLiteral("0.") : current + QLatin1Char('.');
        return;
    }
    // A lone "0" is replaced, so "0" then "5" gives "5" and not "05", while "12" then "00" gives
    // "1200".
    text = current == u"0" ? key : current + key;
}
