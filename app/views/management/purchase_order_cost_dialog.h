#pragma once

#include <optional>

#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QLineEdit;

// The unit cost excluding tax of one line of a new purchase order, typed with a point or a
// comma. "Annuler", Escape and the close button change nothing.
class PurchaseOrderCostDialog : public PosDialogShell {
    Q_OBJECT

public:
    PurchaseOrderCostDialog(const QString& productLabel, double currentCost, const QString& currencySymbol, QWidget* parent);

    // The text typed on "Appliquer", none otherwise.
    static std::optional<QString> ask(const QString& productLabel, double currentCost, const QString& currencySymbol, QWidget* parent);

    QLineEdit* field() const { return _field; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* _field = nullptr;
};
