#pragma once

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class RefundDialogState;

// The foot of the refund dialog's ticket view: the reason, the refund method, the amount to
// refund and the validation button. On one row from 980 pixels; below, the two choices share
// a row and the amount with the button stands under them, at the end.
class RefundFooter : public QWidget {
    Q_OBJECT

public:
    RefundFooter(RefundDialogState& state, QWidget* parent = nullptr);

    static constexpr int kWideWidth = 980;
    bool isWide() const { return _wide; }

signals:
    void validateRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void arrange(bool wide);

    RefundDialogState& _state;
    bool _wide = false;
    bool _arranged = false;
    QGridLayout* _grid;
    QWidget* _reasonBlock;
    QWidget* _methodBlock;
    QWidget* _summaryBlock;
    QComboBox* _reason;
    QComboBox* _method;
    QComboBox* _complement;
    QLabel* _methodCaption;
    QLabel* _caption;
    QLabel* _amount;
    QPushButton* _validate;
};
