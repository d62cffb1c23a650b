/*
 * Declares a keypad page whose typed text and error live in the shared screen state, so the widget
 * keeps only its context and pointers to child widgets that refresh() restyles.
 */
#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

class QLabel;
class QPushButton;

// The table-tent step: the number on the tent the dine-in customer took, typed on a keypad.
class KioskTableTentStep : public QWidget {
    Q_OBJECT

public:
    KioskTableTentStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskTableTentStep() override;

    void pressDigit(QChar digit);
    void pressBackspace();
    void pressValidate();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLook();
    void refresh();
    QPushButton* key(const QString& name, const QString& text, bool isIcon, bool isValidate);

    KioskScreenContext _context;
    QLabel* _badge = nullptr;
    QLabel* _title = nullptr;
    QLabel* _instruction = nullptr;
    QLabel* _display = nullptr;
    QLabel* _error = nullptr;
    // Filled by key() in creation order; the buttons belong to the keypad widget, not to this
    // list.
    QList<QPushButton*> _keys;
    QPushButton* _skip = nullptr;
};
