#pragma once

#include <QString>
#include <QWidget>

// The on-screen numpad of the cash session: 7-8-9, 4-5-6, 1-2-3, ".", "0", backspace, then
// "EFFACER (C)" and "00". It only reports keys; applyKey edits a text the way every amount
// field of the dialog is edited.
class ShiftNumpad : public QWidget {
    Q_OBJECT

public:
    ShiftNumpad(int keyHeight, QWidget* parent = nullptr);

    static inline const QString kBackspace = QStringLiteral("\u232B");
    static inline const QString kClear = QStringLiteral("C");

    // One key on `text`. `untouched` is given for the opening float only: while it is set the
    // first key replaces the default.
    static void applyKey(QString& text, const QString& key, bool* untouched = nullptr);

signals:
    void keyPressed(const QString& key);
};
