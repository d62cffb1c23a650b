#pragma once

#include <QWidget>

#include <functional>

class PaymentModel;
class PaymentNumpad;
class QFrame;
class QLineEdit;
class QVBoxLayout;

// The frame of the panes that have no amount entry of their own (card, check, transfer, mobile
// pay, store voucher, credit): a bordered card with the pane's content, and under it the numpad
// only while the tip is being typed.
class PaymentPane : public QWidget {
    Q_OBJECT

public:
    PaymentPane(PaymentModel& model, const QString& objectName, QWidget* parent = nullptr);
    virtual void refresh(double total, double change);

protected:
    // A text field of the pane: a tap moves the numpad back to the cash received (which hides
    // it) before the field is typed into; each edit is copied into the state by `store`.
    // `keyboardHint` is what the on-screen keyboard shows while it types into the field.
    QLineEdit* textField(const QString& objectName, const QString& hint, std::function<void(const QString&)> store,
                         const QString& keyboardHint = QString(), bool numeric = false, bool showKeyboard = true);
    bool eventFilter(QObject* watched, QEvent* event) override;

    PaymentModel& _model;
    QFrame* _card = nullptr;
    QVBoxLayout* _content = nullptr;
    PaymentNumpad* _tipNumpad = nullptr;
};
