#include "views/pos/widgets/auto_parts_sale_consigne_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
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

PosDialogShell::Options consigneOptions(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Consigne / Échange Standard");
    o.iconName = QStringLiteral("sync");
    o.accent = AppTheme::accentOrangeOf(parent);
    const QScreen* screen = QGuiApplication::primaryScreen();
    o.preferredWidth = qBound(280, (screen ? screen->availableGeometry().width() : 1280) - 64, 440);
    return o;
}

} // namespace

AutoPartsSaleConsigneDialog::AutoPartsSaleConsigneDialog(const QString& partName, double defaultAmount, const QString& currencySymbol,
    QWidget* parent)
    : PosDialogShell(consigneOptions(parent), parent)
    , _default(defaultAmount)
{
    setObjectName(QStringLiteral("autoPartsConsigneDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* message = AutoPartsLookupLook::text(
        QStringLiteral("Pièce : ") + partName + QStringLiteral("\nVoulez-vous facturer ou rembourser la consigne (ancienne pièce) ?"), 14,
        false, body);
    message->setObjectName(QStringLiteral("consigneMessage"));
    column->addWidget(message);
    column->addWidget(FormLook::caption(QStringLiteral("Montant Consigne (") + currencySymbol + QStringLiteral(")"), body));
    _amount = FormLook::textField(QStringLiteral("consigneAmount"), QString::number(defaultAmount, 'f', 0), 48, body);
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(_amount);
    _error = AutoPartsLookupLook::text(QString(), 13, true, body);
    _error->setObjectName(QStringLiteral("consigneError"));
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);
    setBody(body);

    auto* footer = new QWidget(this);
    // Stacked: the three answers keep their whole text in the prompt's narrow width.
    auto* row = new QVBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* ignore = new QPushButton(QStringLiteral("Ignorer (Ancienne pièce remise)"), footer);
    ignore->setObjectName(QStringLiteral("consigneNone"));
    ignore->setMinimumHeight(46);
    ignore->setAutoDefault(false);
    ignore->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 16px; }"
                                         "QPushButton:focus { border: 2px solid %4; }")
                              .arg(CartViews::colourText(AppTheme::cardOf(this)), CartViews::colourText(AppTheme::textOf(this)),
                                  CartViews::colourText(AppTheme::borderStrongOf(this)), CartViews::colourText(AppTheme::accentBlueOf(this))));
    auto* refund = AutoPartsLookupLook::outlinedButton(QStringLiteral("Rembourser (-)"), QString(), AppTheme::primaryGreenOf(this), 46, footer);
    refund->setObjectName(QStringLiteral("consigneRefund"));
    refund->setAutoDefault(false);
    auto* bill = AutoPartsLookupLook::filledButton(QStringLiteral("Facturer Consigne (+)"), QString(), AppTheme::accentOrangeOf(this), 46, footer);
    bill->setObjectName(QStringLiteral("consigneAdd"));
    bill->setDefault(true);
    row->addWidget(ignore);
    row->addWidget(refund);
    row->addWidget(bill);
    setFooter(footer);
    connect(ignore, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("none")); });
    connect(refund, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("refund")); });
    connect(bill, &QPushButton::clicked, this, [this] { answerWith(QStringLiteral("add")); });
    _amount->setFocus();
}

double AutoPartsSaleConsigneDialog::amount() const
{
    return RepairOrderRules::parseDecimal(_amount->text(), _default);
}

void AutoPartsSaleConsigneDialog::answerWith(const QString& answer)
{
    // Put on the ticket, an amount beyond a line's bounds makes a sale that cannot be read back.
    if (answer != QLatin1String("none")) {
        if (const std::optional<QString> refusal = FigureLimits::amountRefusal(amount())) {
            _error->setText(*refusal);
            _error->show();
            FormLook::refitForm(this);
            return;
        }
    }
    _answer = answer;
    accept();
}
