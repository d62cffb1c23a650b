#include "views/pos/widgets/auto_parts_sale_order_dialog.h"

#include <QGridLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/figure_limits.h"
#include "views/management/repair_order_rules.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

namespace {

PosDialogShell::Options orderOptions(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Commande Spéciale & Acompte Client");
    o.iconName = QStringLiteral("local_shipping");
    o.accent = AppTheme::accentBlueOf(parent);
    const QScreen* screen = QGuiApplication::primaryScreen();
    o.preferredWidth = qBound(280, (screen ? screen->availableGeometry().width() : 1280) - 64, 540);
    return o;
}

} // namespace

AutoPartsSaleOrderDialog::AutoPartsSaleOrderDialog(const Start& start, QWidget* parent)
    : PosDialogShell(orderOptions(parent), parent)
{
    setObjectName(QStringLiteral("autoPartsSpecialOrderDialog"));
    // The whole title within the dialog's narrow width.
    if (auto* title = findChild<QLabel*>(QStringLiteral("posDialogShellTitle"))) {
        QFont f = title->font();
        f.setPixelSize(15);
        title->setFont(f);
    }
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);
    QString message = QStringLiteral("Pièce : ") + start.partName;
    if (!start.vehicleTitle.isEmpty())
        message += QStringLiteral("\nVéhicule : ") + start.vehicleTitle;
    auto* text = AutoPartsLookupLook::text(message, 14, false, body);
    text->setObjectName(QStringLiteral("specialOrderMessage"));
    column->addWidget(text);
    column->addWidget(FormLook::caption(QStringLiteral("Référence à commander"), body));
    _reference = FormLook::textField(QStringLiteral("specialOrderReference"), start.reference, 48, body);
    column->addWidget(_reference);

    auto* amounts = new QGridLayout();
    amounts->setHorizontalSpacing(10);
    amounts->addWidget(FormLook::caption(QStringLiteral("Prix Total (") + start.currencySymbol + QStringLiteral(")"), body), 0, 0);
    amounts->addWidget(FormLook::caption(QStringLiteral("Acompte (") + start.currencySymbol + QStringLiteral(")"), body), 0, 1);
    _total = FormLook::textField(QStringLiteral("specialOrderTotal"), start.total, 48, body);
    _deposit = FormLook::textField(QStringLiteral("specialOrderDeposit"), start.deposit, 48, body);
    for (QLineEdit* field : { _total, _deposit })
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _deposit->setStyleSheet(_deposit->styleSheet()
        + QStringLiteral("QLineEdit { color: %1; font-weight: 700; }").arg(CartViews::colourText(AppTheme::primaryGreenOf(this))));
    amounts->addWidget(_total, 1, 0);
    amounts->addWidget(_deposit, 1, 1);
    column->addLayout(amounts);
    _error = AutoPartsLookupLook::text(QString(), 13, true, body);
    _error->setObjectName(QStringLiteral("specialOrderError"));
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);
    setBody(body);

    const FormLook::Footer footer = FormLook::footer(this,
        { QStringLiteral("specialOrderCancel"), QStringLiteral("Ajouter Acompte au Panier"), QStringLiteral("specialOrderAdd"),
            QStringLiteral("receipt_long"), AppTheme::accentBlueOf(this), false });
    // Room for the whole action text in its bold face, and for the glyph drawn in the icon font.
    footer.action->ensurePolished();
    QFont bold = footer.action->font();
    bold.setBold(true);
    footer.action->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(footer.action->text()) + 104);
    footer.cancel->setMinimumWidth(110);
    connect(footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(footer.action, &QPushButton::clicked, this, &AutoPartsSaleOrderDialog::confirm);
    footer.action->setDefault(true);
    _reference->setFocus();
}

QString AutoPartsSaleOrderDialog::reference() const
{
    return _reference->text().trimmed();
}

double AutoPartsSaleOrderDialog::total() const
{
    return RepairOrderRules::parseDecimal(_total->text(), 350);
}

double AutoPartsSaleOrderDialog::deposit() const
{
    return RepairOrderRules::parseDecimal(_deposit->text(), 100);
}

void AutoPartsSaleOrderDialog::confirm()
{
    // A negative amount would put a credit on the ticket under an order's name.
    if (total() <= 0 || deposit() < 0) {
        _error->setText(QStringLiteral("Montants invalides : le prix total doit être positif et l'acompte ne peut pas être négatif."));
        _error->show();
        FormLook::refitForm(this);
        return;
    }
    // Put on the ticket, an amount beyond a line's bounds makes a sale that cannot be read back.
    for (const double amount : { total(), deposit() }) {
        if (const std::optional<QString> refusal = FigureLimits::amountRefusal(amount)) {
            _error->setText(*refusal);
            _error->show();
            FormLook::refitForm(this);
            return;
        }
    }
    accept();
}
