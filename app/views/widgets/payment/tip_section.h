#pragma once

#include <QList>
#include <QWidget>

class PaymentModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The tip: five chips (0, +5, +10, +20, 10 %) and a free amount typed on the numpad.
class TipSection : public QWidget {
    Q_OBJECT

public:
    explicit TipSection(PaymentModel& model, QWidget* parent = nullptr);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaymentModel& _model;
    QFrame* _frame = nullptr;
    QLabel* _header = nullptr;
    QList<QPushButton*> _chips;
    QLineEdit* _field = nullptr;
};
