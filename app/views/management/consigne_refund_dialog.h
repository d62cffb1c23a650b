#pragma once

#include <optional>

#include <QList>

#include "models/consigne_deposit.h"
#include "views/management/management_form.h"
#include "views/management/garage_saving_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Pays a held deposit back by cash, card or transfer. The database checks again that the
// deposit is still held and books a cash refund out of the open shift.
class ConsigneRefundDialog : public GarageSavingDialog {
    Q_OBJECT

public:
    ConsigneRefundDialog(QWidget* parent, const ConsigneDeposit& deposit, const QString& operatorName);
    ~ConsigneRefundDialog() override;

    const std::optional<ConsigneDeposit>& refunded() const { return _refunded; }
    QString errorText() const;
    const QString& method() const { return _method; }

    // "cash", "card" or "transfer".
    void setMethod(const QString& method);
    void confirmRefund();


signals:
    void refundFailed();

private:
    QWidget* buildBody();
    void setError(const QString& text);

    ConsigneDeposit _deposit;
    QString _operator;
    QString _method = QStringLiteral("cash");
    std::optional<ConsigneDeposit> _refunded;

    QLabel* _error = nullptr;
    QLabel* _cashNote = nullptr;
    QList<QPushButton*> _tiles;
    QPlainTextEdit* _notes = nullptr;
};
