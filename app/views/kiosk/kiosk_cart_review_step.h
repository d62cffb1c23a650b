/*
 * Declares a widget that keeps its child views, its copy of the screen context and the last
 * suggestions shown, so that each refresh can tell a rebuild from a mere data update.
 */
#pragma once

#include <QWidget>

#include <optional>

#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_screen_state.h"

class KioskCartLinesView;
class KioskCartSuggestionStrip;
class QFrame;
class QPushButton;

// The cart review step: the lines with their quantities, suggestions and the way to payment.
class KioskCartReviewStep : public QWidget {
    Q_OBJECT

public:
    KioskCartReviewStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskCartReviewStep() override;

    // The bound is strict: 719 is compact, 720 is not.
    static bool isCompactWidth(int screenWidth) { return screenWidth < 720; }

    KioskCartLinesView* lines() const { return _lines; }
    KioskCartSuggestionStrip* suggestions() const { return _suggestions; }
    QPushButton* continueButton() const { return _continue; }
    QPushButton* payButton() const { return _pay; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    // Copied by value, yet the QObjects in it are references, so they must outlive this widget.
    KioskScreenContext _context;
    KioskPalette _palette;
    KioskCartLinesView* _lines = nullptr;
    KioskCartSuggestionStrip* _suggestions = nullptr;
    QFrame* _bottom = nullptr;
    QPushButton* _continue = nullptr;
    QPushButton* _pay = nullptr;
    QList<qint64> _suggestedIds;
    // Empty until the first refresh, which therefore always builds the strip.
    std::optional<RestaurantVisualIdentity> _suggestedFor;
    bool _refreshing = false;
};
