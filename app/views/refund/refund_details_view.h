#pragma once

#include <QWidget>

class PosDatabase;
class QLabel;
class QPushButton;
class QScrollArea;
class RefundDialogState;
class RefundExchangePanel;
class RefundFooter;
class RefundLinesHeader;
class RefundLinesView;
class ToggleSwitch;

// The refund dialog once a ticket is loaded: the ticket's header, the two modes, the lines
// toolbar and table, the destination card and the footer. It reads and writes the dialog's
// state; changing the ticket, choosing a supplier, the exchange mode and the validation are
// asked of the dialog through signals.
class RefundDetailsView : public QWidget {
    Q_OBJECT

public:
    RefundDetailsView(RefundDialogState& state, PosDatabase& database, QWidget* parent = nullptr);

    RefundLinesView* lines() const { return _lines; }
    RefundFooter* footer() const { return _footer; }
    RefundExchangePanel* exchangePanel() const { return _exchange; }

signals:
    void changeTicketRequested();
    void associateRequested(int line);
    void validateRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitHeight(int height);
    QWidget* buildHeader();
    QWidget* buildModes();
    QWidget* buildToolbar();
    QWidget* buildDestination();

    RefundDialogState& _state;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QLabel* _ticketRef = nullptr;
    QLabel* _customer = nullptr;
    QLabel* _date = nullptr;
    QLabel* _cashier = nullptr;
    QLabel* _total = nullptr;
    QLabel* _payment = nullptr;
    QLabel* _linesTitle = nullptr;
    QLabel* _badge = nullptr;
    QPushButton* _returnTile = nullptr;
    QPushButton* _exchangeTile = nullptr;
    RefundLinesHeader* _linesHeader = nullptr;
    RefundLinesView* _lines = nullptr;
    ToggleSwitch* _restockSwitch = nullptr;
    QLabel* _destinationTitle = nullptr;
    QLabel* _destinationText = nullptr;
    RefundFooter* _footer = nullptr;
    RefundExchangePanel* _exchange = nullptr;
};
