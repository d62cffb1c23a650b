/*
 * Declares a widget whose title, hint and card layout last as long as it does, while the cards
 * inside are replaced on settings changes. The side-by-side flag records the latest placement for
 * callers to query.
 */
#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

class QBoxLayout;
class QLabel;

// The service-mode step: dine-in or takeaway, as two large cards.
class KioskOrderTypeStep : public QWidget {
    Q_OBJECT

public:
    KioskOrderTypeStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskOrderTypeStep() override;

    bool cardsSideBySide() const { return _sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeCards();

    KioskScreenContext _context;
    QWidget* _column = nullptr;
    QBoxLayout* _cards = nullptr;
    QLabel* _title = nullptr;
    QLabel* _hint = nullptr;
    bool _sideBySide = true;
};
