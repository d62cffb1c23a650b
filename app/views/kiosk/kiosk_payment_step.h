/*
 * Declares a view with one long-lived set of widgets, created together and then updated in place
 * by refresh. The choice cards are the exception: they are replaced when the two remembered values
 * at the end of the class no longer match the settings.
 */
#pragma once

#include <QWidget>

#include <optional>

#include "models/restaurant_visual_identity.h"

#include "views/kiosk/kiosk_screen_state.h"

class KioskPaymentChoices;
class KioskProgressRing;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The payment step: card on the terminal or pay at the counter, and the payment's progress.
class KioskPaymentStep : public QWidget {
    Q_OBJECT

public:
    KioskPaymentStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskPaymentStep() override;

private:
    void buildLook();
    void rebuildChoices();
    void refresh();
    void submit(bool counter);

    KioskScreenContext _context;
    QWidget* _column = nullptr;
    QLabel* _title = nullptr;
    QLabel* _total = nullptr;
    QFrame* _errorBox = nullptr;
    QLabel* _errorIcon = nullptr;
    QLabel* _errorText = nullptr;
    QPushButton* _errorClose = nullptr;
    QFrame* _processing = nullptr;
    KioskProgressRing* _ring = nullptr;
    QLabel* _processingTitle = nullptr;
    QLabel* _processingHint = nullptr;
    KioskPaymentChoices* _choices = nullptr;
    // Has meaning only once _choicesIdentity holds a value.
    bool _choicesForCounter = false;
    // The identity the present cards were built with; empty until the first build.
    std::optional<RestaurantVisualIdentity> _choicesIdentity;
};
