#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

class QFrame;
class QLabel;
class QPushButton;

// The confirmation step: the call number and the countdown back to the welcome screen.
class KioskSuccessStep : public QWidget {
    Q_OBJECT

public:
    KioskSuccessStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskSuccessStep() override;

    // "#" and the call number on three digits.
    static QString callNumberText(qint64 callNumber);

private:
    void buildLook();
    void refresh();

    KioskScreenContext _context;
    QLabel* _disc = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QFrame* _card = nullptr;
    QLabel* _numberCaption = nullptr;
    QLabel* _number = nullptr;
    QLabel* _tent = nullptr;
    QFrame* _counterNote = nullptr;
    QLabel* _counterIcon = nullptr;
    QLabel* _counterText = nullptr;
    QWidget* _cardNote = nullptr;
    QLabel* _cardText = nullptr;
    QLabel* _countdown = nullptr;
    QPushButton* _newOrder = nullptr;
};
