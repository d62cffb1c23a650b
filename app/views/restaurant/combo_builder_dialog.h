#pragma once

#include <optional>

#include <QList>

#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "providers/combo_selection_result.h"
#include "views/restaurant/combo_builder_selection.h"
#include "views/widgets/pos_dialog_shell.h"

class ComboStepCard;
class QLabel;
class QPushButton;

// Composes one fixed-price menu: for every step the products allowed there, as many as the step
// takes, and a number of identical menus. It writes nothing: the caller adds what comes back to
// the ticket. The close button and Escape give no result; Enter confirms once every required
// step is complete.
class ComboBuilderDialog : public PosDialogShell {
    Q_OBJECT

public:
    ComboBuilderDialog(const QList<Product>& products, const ComboMenu& menu, QWidget* parent = nullptr);

    // Modal over `context`'s window; the composition when the cashier confirms, else none.
    static std::optional<ComboSelectionResult> show(QWidget* context, const QList<Product>& products, const ComboMenu& menu);
    using QDialog::show;

    std::optional<ComboSelectionResult> result() const { return _result; }
    const ComboBuilderSelection& selection() const { return _selection; }
    QList<ComboStepCard*> stepCards() const { return _cards; }
    // Below 520 wide the margins shrink; below 430 of height the footer's controls do.
    bool isCompact() const { return _compact; }
    bool isShort() const { return _short; }
    // From 440 wide the stepper and the confirm share one row.
    bool isSingleRowFooter() const { return _widthLimit >= 440; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _toggleSelection(int slotIndex, const Product& product);
    void _stepQuantity(int delta);
    void _confirm();
    QWidget* _buildQtyStepper(int height, QWidget* parent);
    QWidget* _buildFooter();
    void _refresh();

    ComboBuilderSelection _selection;
    std::optional<ComboSelectionResult> _result;
    bool _compact = false;
    bool _short = false;
    int _margin = 20;
    int _widthLimit = 720;

    QList<ComboStepCard*> _cards;
    QPushButton* _decButton = nullptr;
    QPushButton* _incButton = nullptr;
    QLabel* _qtyLabel = nullptr;
    QPushButton* _confirmButton = nullptr;
};
