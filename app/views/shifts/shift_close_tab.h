#pragma once

#include <QMap>

#include "views/shifts/shift_tab_body.h"

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The close tab: the counted cash (numpad, bill counter or the expected amount taken over),
// the expected figures and the difference (masked under blind close), the Z print switch and
// the button that starts the Z close.
class ShiftCloseTab : public ShiftTabBody {
    Q_OBJECT

public:
    explicit ShiftCloseTab(ShiftDialog& dialog, QWidget* parent = nullptr);

    void refresh() override;

    // The counted text read as an amount: "," as ".", unreadable as 0.
    static double countedAmount(const QString& text);
    // The counted text after one more bill of `face` value.
    static QString addBill(const QString& text, int face);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _resetCountedCash();

    QBoxLayout* _main = nullptr;
    QLabel* _fieldLabel = nullptr;
    QLineEdit* _field = nullptr;
    QLabel* _suffix = nullptr;
    QPushButton* _exact = nullptr;
    QPushButton* _clear = nullptr;
    QWidget* _numpad = nullptr;
    QPushButton* _billToggle = nullptr;
    QWidget* _billPanel = nullptr;
    QMap<int, QPushButton*> _bills;
    QGridLayout* _figures = nullptr;
    QWidget* _figuresCard = nullptr;
    QLabel* _blindNotice = nullptr;
    QWidget* _drivers = nullptr;
    QVBoxLayout* _driversColumn = nullptr;
    QCheckBox* _printSwitch = nullptr;
    QPushButton* _closeButton = nullptr;
};
