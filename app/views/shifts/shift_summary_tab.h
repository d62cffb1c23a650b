#pragma once

#include <QList>

#include "views/shifts/shift_tab_body.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The summary tab: six metric cards, the secondary tender chips, the detailed fiscal report
// and, pinned at the bottom, the expected cash and the X report button. Under blind close (or
// without viewXReport) every amount but the float is masked until the X report is authorised.
class ShiftSummaryTab : public ShiftTabBody {
    Q_OBJECT

public:
    explicit ShiftSummaryTab(ShiftDialog& dialog, QWidget* parent = nullptr);

    void refresh() override;
    void onXReportButton();

private:
    QScrollArea* _scroll = nullptr;
    QGridLayout* _cards = nullptr;
    QList<QLabel*> _cardValues;
    QWidget* _chips = nullptr;
    QBoxLayout* _chipRow = nullptr;
    QLabel* _loading = nullptr;
    QVBoxLayout* _reportHolder = nullptr;
    QWidget* _report = nullptr;
    int _reportGeneration = -1;
    QLabel* _dockSubtitle = nullptr;
    QLabel* _dockValue = nullptr;
    QPushButton* _xButton = nullptr;
    int _columns = 0;
};
