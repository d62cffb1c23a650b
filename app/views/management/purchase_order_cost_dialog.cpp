/*
 * Asks for a new unit cost in a small modal form and hands back the text as typed. ask() builds
 * the dialog, runs it and reads the field once it was accepted. Nothing here parses or checks the
 * number, so that is left to the caller.
 */
#include "views/management/purchase_order_cost_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/money_text.h"
#include "utils/rounding.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/form_look.h"

namespace {

PosDialogShell::Options optionsFor(const QString& label, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Coût d'achat HT (") + label + QLatin1Char(')');
    o.iconName = QStringLiteral("payments");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 420;
    return o;
}

} // namespace

PurchaseOrderCostDialog::PurchaseOrderCostDialog(const QString& productLabel, double currentCost, const QString& currencySymbol, QWidget* parent)
    : PosDialogShell(optionsFor(productLabel, parent), parent)
{
    setObjectName(QStringLiteral("purchaseOrderCostDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(6);
    column->addWidget(FormLook::caption(QStringLiteral("Prix unitaire HT (") + currencySymbol + QLatin1Char(')'), body));
    auto* row = new QHBoxLayout;
    _field = ProductFormFields::lineEdit(QStringLiteral("purchaseOrderCostField"), QString(), true, body);
    // The number of decimals is chosen from the cost itself rather than fixed for the whole form.
    _field->setText(Rounding::fixedText(currentCost, MoneyText::unitPriceDecimals(currentCost)));
    _field->setMinimumHeight(48);
    row->addWidget(_field, 1);
    auto* symbol = new QLabel(currencySymbol, body);
    symbol->setStyleSheet(QStringLiteral("font-weight: 700;"));
    row->addWidget(symbol);
    column->addLayout(row);
    setBody(body);
    const FormLook::Footer footer = FormLook::footer(this, {QStringLiteral("purchaseOrderCostCancel"), QStringLiteral("Appliquer"),
                                                            QStringLiteral("purchaseOrderCostApply"), QStringLiteral("check"),
                                                            AppTheme::primaryGreenOf(this)});
    connect(footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(footer.action, &QPushButton::clicked, this, &QDialog::accept);
    // Return in the field applies the cost just as the button does.
    connect(_field, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void PurchaseOrderCostDialog::showEvent(QShowEvent* event)
{
    // The base class handles the event first, then the height is fitted to the form as it is now
    // shown.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
    _field->setFocus();
    // With the old cost selected, the first key typed replaces it.
    _field->selectAll();
}

std::optional<QString> PurchaseOrderCostDialog::ask(const QString& productLabel, double currentCost, const QString& currencySymbol, QWidget* parent)
{
    PurchaseOrderCostDialog dialog(productLabel, currentCost, currencySymbol, parent);
    // No value means the cost stays as it was. A field that was emptied and then applied gives an
    // empty string instead, so the caller can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.field()->text();
}
