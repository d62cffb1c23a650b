#pragma once

#include <optional>

#include <QList>

#include "models/consigne_deposit.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Pays a held deposit back by cash, card or transfer. The database checks again that the
// deposit is still held and books a cash refund out of the open shift.
class ConsigneRefundDialog : public PosDialogShell {
    Q_OBJECT

public:
    ConsigneRefundDialog(QWidget* parent, const ConsigneDeposit& deposit, const QString& operatorName);
    ~ConsigneRefundDialog() override;

    const std::optional<ConsigneDeposit>& refunded() const { return _refunded; }
    bool isSaving() const { return _saving; }
    QString errorText() const;
    const QString& method() const { return _method; }

    // "cash", "card" or "transfer".
    void setMethod(const QString& method);
    void confirmRefund();

public slots:
    void reject() override;

signals:
    void refundFailed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    void setError(const QString& text);
    void setSaving(bool saving);

    ConsigneDeposit _deposit;
    QString _operator;
    QString _method = QStringLiteral("cash");
    std::optional<ConsigneDeposit> _refunded;
    bool _saving = false;

    QLabel* _error = nullptr;
    QLabel* _cashNote = nullptr;
    QList<QPushButton*> _tiles;
    QPlainTextEdit* _notes = nullptr;
    ManagementForm::SaveFooter _footer;
};
