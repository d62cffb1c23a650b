#pragma once

#include <QList>

#include "views/shifts/shift_tab_body.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QResizeEvent;
class QVBoxLayout;
class ShiftFittedLabel;

// The summary tab: six metric cards, the secondary tender chips, the detailed fiscal report
// and, pinned at the bottom, the expected cash and the X report button. Under blind close (or
// without viewXReport) every amount but the float is masked until the X report is authorised.
class ShiftSummaryTab : public ShiftTabBody {
    Q_OBJECT

public:
    explicit ShiftSummaryTab(ShiftDialog& dialog, QWidget* parent = nullptr);

    // Under this height the bottom dock scrolls with the figures instead of staying pinned.
    static constexpr int kPinnedDockHeight = 360;

    void refresh() override;
    void onXReportButton();
    // The dock scrolls with the cards (a low tab) rather than staying under them.
    bool dockScrolls() const { return _dockScrolls; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fitXButtonText();

    QScrollArea* _scroll = nullptr;
    QGridLayout* _cards = nullptr;
    QVBoxLayout* _outer = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _dock = nullptr;
    bool _dockScrolls = false;
    QList<QWidget*> _cardFrames;
    QList<ShiftFittedLabel*> _cardValues;
    QWidget* _chips = nullptr;
    QBoxLayout* _chipRow = nullptr;
    QLabel* _loading = nullptr;
    QVBoxLayout* _reportHolder = nullptr;
    QWidget* _report = nullptr;
    int _reportGeneration = -1;
    QLabel* _dockSubtitle = nullptr;
    ShiftFittedLabel* _dockValue = nullptr;
    QPushButton* _xButton = nullptr;
    int _columns = 0;
};
