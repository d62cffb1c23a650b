/*
 * Builds the tender buttons from two tables and keeps their look in step with the payment state. A
 * click goes through choose(), which hands the tender, the total and the block it came from to
 * PaymentState::selectMethod() inside update(). The highlight is not set there: refresh() derives
 * it from selectedMethod and has to be called after the state changes. relayout() moves the main
 * buttons between one row and two as the setting or the width asks.
 */
#include "views/widgets/payment/payment_method_selector.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

namespace {

struct MethodEntry {
    PaymentMethodType method;
    const char* label;
    const char* icon;
};

// relayout() places these by index and counts on exactly five entries, in this order.
const MethodEntry kMain[] = {
    { PaymentMethodType::cash, "Espèces", "payments" },
    { PaymentMethodType::card, "Carte / TPE", "credit_card" },
    { PaymentMethodType::mealVoucher, "Ticket Resto", "confirmation_number" },
    { PaymentMethodType::split, "Mixte", "call_split" },
    { PaymentMethodType::credit, "Crédit", "account_balance_wallet" },
};

const MethodEntry kExtra[] = {
    { PaymentMethodType::check, "Chèque", "account_balance" },
    { PaymentMethodType::transfer, "Virement", "swap_horiz" },
    { PaymentMethodType::mobilePay, "Mobile Pay", "smartphone" },
    { PaymentMethodType::voucher, "Bon d'Avoir", "card_giftcard" },
};

} // namespace

PaymentMethodSelector::PaymentMethodSelector(PaymentModel& model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(QStringLiteral("paymentMethodSelector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _main = new QGridLayout();
    _main->setSpacing(8);
    column->addLayout(_main);
    for (const MethodEntry& entry : kMain) {
        auto* button = new QPushButton(QString::fromUtf8(entry.label), this);
        button->setObjectName(QStringLiteral("methodButton_") + enumName(entry.method));
        // refresh() takes the presence of this property as the mark of a main button, which gets a
        // taller style than a pill.
        button->setProperty("iconName", QString::fromLatin1(entry.icon));
        const PaymentMethodType method = entry.method;
        connect(button, &QPushButton::clicked, this, [this, method] { choose(method, true); });
        _buttons.insert(method, button);
    }
    auto* extra = new QHBoxLayout();
    extra->setSpacing(8);
    for (const MethodEntry& entry : kExtra) {
        auto* pill = new QPushButton(QString::fromUtf8(entry.label), this);
        pill->setObjectName(QStringLiteral("methodButton_") + enumName(entry.method));
        const PaymentMethodType method = entry.method;
        connect(pill, &QPushButton::clicked, this, [this, method] { choose(method, false); });
        _buttons.insert(method, pill);
        extra->addWidget(pill, 1);
    }
    column->addLayout(extra);
    relayout();
    refresh();
}

void PaymentMethodSelector::choose(PaymentMethodType method, bool mainBlock)
{
    _model.playClick();
    const double total = _model.totalToCollect();
    _model.state().update([&](PaymentState& s) { s.selectMethod(method, total, mainBlock); });
}

void PaymentMethodSelector::relayout()
{
    const qint64 rows = _model.settings().numberOfPaymentTypeRows();
    // A setting of 1 or 2 is obeyed at any width; with another value the buttons wrap once the
    // widget is narrower than 490 pixels.
    const bool two = rows == 2 || (rows != 1 && width() < 490);
    // In the constructor the grid is still empty, so the count lets the first pass through even
    // when _twoRows already matches. Later resizes that keep the arrangement stop here.
    if (two == _twoRows && _main->count() == 5)
        return;
    _twoRows = two;
    for (const MethodEntry& entry : kMain)
        _main->removeWidget(_buttons.value(entry.method));
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = _buttons.value(kMain[i].method);
        // Two rows share six columns: the first three buttons span two each (columns 0, 2, 4) and
        // the last two span three each (columns 0, 3), so both rows fill the same width.
        if (two)
            _main->addWidget(button, i < 3 ? 0 : 1, i < 3 ? i * 2 : (i - 3) * 3, 1, i < 3 ? 2 : 3);
        else
            _main->addWidget(button, 0, i);
    }
    refresh();
}

void PaymentMethodSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PaymentMethodSelector::refresh()
{
    const PaymentMethodType selected = _model.state().selectedMethod;
    for (auto it = _buttons.cbegin(); it != _buttons.cend(); ++it) {
        const bool isMain = it.value()->property("iconName").isValid();
        PaymentUi::styleButton(it.value(), PaymentPalette::methodColour(it.key()), it.key() == selected, isMain ? (_twoRows ? 52 : 60) : 40);
        it.value()->setChecked(it.key() == selected);
        it.value()->setProperty("selected", it.key() == selected);
    }
}
