/*
 * Builds two modal cash-desk dialogs: one sells a free-priced article, the other asks what to do
 * with a barcode that matched nothing. Callers use the static show() functions, which run the
 * dialog on the stack and turn a rejection into an empty optional. In the article dialog, handlers
 * change the price text, _quantity or _vatRate and then call _refresh(), which redraws the total
 * and the highlights from them. _submit() checks the price, stores _result and only then accepts,
 * because show() reads the result once exec() has returned. The barcode dialog keeps the same
 * order with _answer.
 */
#include "views/widgets/quick_cash_desk_dialogs.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/figure_limits.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"

namespace {

// Writes #AARRGGBB, a form Qt style sheets accept, so a translucent colour keeps its alpha.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The name is read as Latin-1, so keep it plain ASCII. The 48 pixel minimum is a floor that
// callers may raise afterwards, as the footer does with 120 and 180.
QPushButton* button(const QString& text, const char* name, QWidget* parent = nullptr)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(48);
    b->setMinimumWidth(48);
    // Enter belongs to the field that has the focus, never to a button chosen by the dialog.
    b->setAutoDefault(false);
    return b;
}

// Created without a parent: the layout that takes the label hands it to its widget, which then
// owns it. A caption left out of a layout would leak.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Returns null for a null context and also when the context has no RootHolders, so a caller needs
// a fallback for each setting it reads.
SettingsProvider* settingsOf(QWidget* context)
{
    RootHolders* h = context ? RootHolders::of(context) : nullptr;
    return h ? &h->settings() : nullptr;
}

// Serves captions and object names alike. A fractional entry in the tables below would be rounded
// in both: a rate of 5.5 would read 6%.
QString wholeNumber(double value)
{
    return QString::number(qint64(std::llround(value)));
}

// An empty style sheet drops the border and gives the button back its inherited look, so one call
// both sets and clears the mark.
void highlight(QPushButton* b, bool on, QWidget* context)
{
    b->setStyleSheet(on ? QStringLiteral("QPushButton { border: 2px solid %1; font-weight: bold; }").arg(css(AppTheme::accentBlueOf(context)))
                        : QString());
}

// The constructor makes one button per entry in this order, and _refresh() pairs _quickButtons[i]
// with entry i.
constexpr double kQuickAmounts[] = {5, 10, 20, 50, 100};
// Paired by index with _rateButtons. It must keep 20, the fallback of initialRate(), or that
// fallback would leave no rate highlighted.
constexpr double kRates[] = {0, 7, 10, 14, 20};

} // namespace

// ---------------------------------------------------------------------------------------------
// Miscellaneous article

double ArticleDiversDialog::initialRate(bool vatDisabled, double defaultVatRate)
{
    if (vatDisabled)
        return 0;
    // Returns the table's value rather than the setting, within 0.01 either way: a default of
    // 9.995 becomes exactly 10.
    for (double rate : kRates)
        if (std::abs(rate - defaultVatRate) <= 0.01)
            return rate;
    // A default that has no button, such as 5.5, opens the dialog on 20%.
    return 20;
}

// The clock is a parameter, so the same arguments give the same id. The price is not checked here;
// _submit() does that before it calls.
Product ArticleDiversDialog::buildProduct(const QString& label, double price, double rate, bool vatDisabled, qint64 nowMicros)
{
    Product product;
    // The remainder lies in 0..899998, so for a clock that is not negative the id runs from
    // -100000 down to -999998. A clock of 1000000 leaves 100001 and gives -200001.
    product.id = -(nowMicros % 899999) - 100000;
    product.ref = QStringLiteral("DIVERS");
    // A label made of spaces counts as empty and gets the default name too.
    product.label = label.trimmed().isEmpty() ? QStringLiteral("Article Divers") : label.trimmed();
    // Without VAT for the store the highlighted rate button means nothing.
    const double applied = vatDisabled ? 0 : rate;
    product.priceTtc = Rounding::roundTo(price, 2);
    // Tax is taken out of the price as passed in, not the rounded one, and kept to four decimals:
    // 10 at 20% gives 8.3333, 12 gives 10. A rate of 0 skips the division.
    product.priceHt = Rounding::roundTo(applied > 0 ? price / (1 + applied / 100) : price, 4);
    product.vatRate = applied;
    // The price check card reads isService == 1 as an article without stock, so no stock badge
    // applies to it.
    product.isService = 1;
    product.category = QStringLiteral("Divers");
    return product;
}

// The whole form is built before the first _refresh(), which uses the quantity label, the total,
// the minus button and both button lists. Settings are read once here, so a change made while the
// dialog is open has no effect on it.
ArticleDiversDialog::ArticleDiversDialog(QWidget* parent)
    : PosDialogShell({QStringLiteral("Article Divers (Prix Libre)"), QStringLiteral("Ajout rapide au ticket sans fiche catalogue"),
                      QStringLiteral("bolt"), AppTheme::accentOrangeOf(parent), 560, std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("articleDiversDialog"));
    SettingsProvider* settings = settingsOf(parent);
    // Without settings the dialog works in DH, with VAT applied and a default rate of 20.
    _currency = settings ? settings->currencySymbol() : QStringLiteral("DH");
    _vatDisabled = settings && settings->isVatDisabled();
    _vatRate = initialRate(_vatDisabled, settings ? settings->defaultVatRate() : 20);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    column->addWidget(caption(QStringLiteral("Libellé de l'article")));
    _label = new QLineEdit(QStringLiteral("Article Divers"), body);
    _label->setObjectName(QStringLiteral("articleDiversLabel"));
    _label->setPlaceholderText(QStringLiteral("Article Divers"));
    _label->setMinimumHeight(44);
    column->addWidget(_label);

    auto* row = new QHBoxLayout;
    auto* priceColumn = new QVBoxLayout;
    priceColumn->addWidget(caption(QStringLiteral("Prix unitaire TTC (") + _currency + QStringLiteral(")")));
    auto* priceRow = new QHBoxLayout;
    _price = new QLineEdit(body);
    _price->setObjectName(QStringLiteral("articleDiversPrice"));
    _price->setPlaceholderText(QStringLiteral("0.00"));
    _price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _price->setMinimumHeight(48);
    QFont big = _price->font();
    big.setPixelSize(22);
    big.setBold(true);
    _price->setFont(big);
    priceRow->addWidget(_price, 1);
    priceRow->addWidget(new QLabel(_currency, body));
    priceColumn->addLayout(priceRow);
    row->addLayout(priceColumn, 6);
    auto* quantityColumn = new QVBoxLayout;
    quantityColumn->addWidget(caption(QStringLiteral("Quantité")));
    auto* stepper = new QHBoxLayout;
    _minus = button(QStringLiteral("−"), "articleDiversQtyMinus", body);
    _quantityLabel = new QLabel(body);
    _quantityLabel->setObjectName(QStringLiteral("articleDiversQty"));
    _quantityLabel->setAlignment(Qt::AlignCenter);
    _quantityLabel->setFont(big);
    QPushButton* plus = button(QStringLiteral("+"), "articleDiversQtyPlus", body);
    stepper->addWidget(_minus);
    stepper->addWidget(_quantityLabel, 1);
    stepper->addWidget(plus);
    quantityColumn->addLayout(stepper);
    row->addLayout(quantityColumn, 4);
    column->addLayout(row);

    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("articleDiversError"));
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(css(AppTheme::accentRedOf(parent))));
    _error->hide();
    column->addWidget(_error);

    column->addWidget(caption(QStringLiteral("Montants rapides")));
    auto* quick = new QHBoxLayout;
    // Each click handler captures its amount by value, since the loop variable is gone by the time
    // the button is pressed.
    for (double amount : kQuickAmounts) {
        auto* b = new QPushButton(wholeNumber(amount) + QLatin1Char(' ') + _currency, body);
        b->setObjectName(QStringLiteral("articleDiversQuick") + wholeNumber(amount));
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, amount] { _applyQuickPrice(amount); });
        quick->addWidget(b);
        _quickButtons << b;
    }
    column->addLayout(quick);
    column->addWidget(caption(QStringLiteral("Taux de TVA")));
    auto* rates = new QHBoxLayout;
    for (double rate : kRates) {
        auto* b = new QPushButton(wholeNumber(rate) + QStringLiteral("%"), body);
        b->setObjectName(QStringLiteral("articleDiversVat") + wholeNumber(rate));
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, rate] {
            SoundService::instance().playClick();
            _vatRate = rate;
            _refresh();
        });
        rates->addWidget(b);
        _rateButtons << b;
    }
    column->addLayout(rates);
    // Scrolls rather than push the dialog past a 768-high window when its keyboard is up.
    auto* scroll = new FormScroll(this);
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    auto* totalColumn = new QVBoxLayout;
    totalColumn->addWidget(new QLabel(QStringLiteral("Total ligne TTC"), footer));
    _total = new QLabel(footer);
    _total->setObjectName(QStringLiteral("articleDiversTotal"));
    QFont totalFont = _total->font();
    totalFont.setBold(true);
    totalFont.setPixelSize(18);
    _total->setFont(totalFont);
    totalColumn->addWidget(_total);
    footerRow->addLayout(totalColumn, 1);
    QPushButton* cancel = button(QStringLiteral("Annuler"), "articleDiversCancel", footer);
    QPushButton* submit = button(QStringLiteral("Ajouter au panier"), "articleDiversSubmit", footer);
    submit->setProperty("filled", true);
    cancel->setMinimumWidth(120);
    submit->setMinimumWidth(180);
    footerRow->addWidget(cancel);
    footerRow->addWidget(submit);
    setFooter(footer);

    // textChanged also fires when code sets the text, so an old refusal disappears and the total
    // follows for typed and quick amounts alike.
    connect(_price, &QLineEdit::textChanged, this, [this] {
        _error->hide();
        _refresh();
    });
    connect(_price, &QLineEdit::returnPressed, this, &ArticleDiversDialog::_submit);
    connect(submit, &QPushButton::clicked, this, &ArticleDiversDialog::_submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_minus, &QPushButton::clicked, this, [this] { _stepQuantity(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { _stepQuantity(1); });

    // The dialog's own keyboard, on windows large enough for it; a tap on a field brings it.
    _keyboard = new DialogKeyboard(this, {560, 680, 600, 600});
    if (_keyboard->provider() && _keyboard->isLargeWindow()) {
        _keyboard->onTap(_label, [this] { _keyboard->attach(_label, QStringLiteral("Libellé Article Divers"), false, {}, true); });
        _keyboard->onTap(_price, [this] {
            // The keyboard holds this callback, so a guarded pointer is used: if the dialog is
            // already destroyed, the call does nothing.
            QPointer<ArticleDiversDialog> self(this);
            _keyboard->attach(_price, QStringLiteral("Prix TTC (") + _currency + QStringLiteral(")"), true, [self] {
                if (self)
                    self->_submit();
            }, true);
        });
    }
    // finished is emitted after accept and reject alike, so the keyboard lets go of both fields
    // whichever way the dialog closes.
    connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater({_label, _price}); });
    _price->setFocus();
    _refresh();
}

double ArticleDiversDialog::parsedPrice() const
{
    bool ok = false;
    // Accepts a decimal comma: "12,50" reads as 12.5. Text with two separators, such as
    // "1.234,50", does not parse and counts as 0.
    const double value = _price->text().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Derives the display from the current state and changes none of that state, so it can be called
// again at no risk of drift.
void ArticleDiversDialog::_refresh()
{
    const double price = parsedPrice();
    _quantityLabel->setText(wholeNumber(_quantity));
    _minus->setEnabled(_quantity > 1);
    _total->setText(AppTheme::formatCurrency(price * _quantity));
    // The price is compared with a 0.01 margin, so "20", "20.00" and the 20 button all light the
    // same button; 12.5 lights none.
    for (int i = 0; i < _quickButtons.size(); ++i)
        highlight(_quickButtons[i], std::abs(kQuickAmounts[i] - price) <= 0.01, this);
    for (int i = 0; i < _rateButtons.size(); ++i)
        highlight(_rateButtons[i], std::abs(kRates[i] - _vatRate) <= 0.01, this);
}

void ArticleDiversDialog::_applyQuickPrice(double amount)
{
    SoundService::instance().playClick();
    // Writes a dot and two decimals, 5 as "5.00", which parsedPrice() reads back whatever the
    // locale.
    _price->setText(QString::number(amount, 'f', 2));
    _error->hide();
    _refresh();
}

void ArticleDiversDialog::_stepQuantity(int delta)
{
    SoundService::instance().playClick();
    // Plus stays enabled at the top, so this clamp is what holds the quantity at 999. The bounds
    // are doubles because std::clamp needs one type for its three arguments.
    _quantity = std::clamp(_quantity + delta, 1.0, 999.0);
    _refresh();
}

void ArticleDiversDialog::_submit()
{
    const double price = parsedPrice();
    // Catches empty and unreadable text as well as zero and negative prices, since parsedPrice()
    // gives 0 for the first two.
    if (price <= Money::kTolerance) {
        _error->setText(QStringLiteral("Veuillez saisir un prix TTC supérieur à 0."));
        _error->show();
        return;
    }
    // Refused here, with the price left as typed: the ticket refuses it too, once the dialog
    // has closed, and the cashier would not know why nothing was added.
    if (const std::optional<QString> refusal = FigureLimits::amountRefusal(price)) {
        _error->setText(*refusal);
        _error->show();
        return;
    }
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The price is per unit and the quantity travels beside it, so 3 at 10 is returned as 10 and
    // 3, not 30.
    _result = ArticleDiversResult{buildProduct(_label->text(), price, _vatRate, _vatDisabled, micros), _quantity};
    SoundService::instance().playBeep();
    accept();
}

std::optional<ArticleDiversResult> ArticleDiversDialog::show(QWidget* context)
{
    ArticleDiversDialog dialog(context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // This result() is the class's own optional, which hides the integer code of QDialog. It is
    // copied out before the dialog is destroyed on return.
    return dialog.result();
}

// ---------------------------------------------------------------------------------------------
// Unknown barcode

UnknownBarcodeActionDialog::UnknownBarcodeActionDialog(const QString& scannedCode, QWidget* parent)
    : PosDialogShell({QStringLiteral("Code-barres inconnu"), QString(), QStringLiteral("qr_code_scanner"),
                      AppTheme::accentOrangeOf(parent), 480, std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("unknownBarcodeDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto* intro = new QLabel(QStringLiteral("Aucun article du catalogue ne correspond au code scanné :"), body);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* code = new QLabel(scannedCode, body);
    code->setObjectName(QStringLiteral("unknownBarcodeCode"));
    code->setAlignment(Qt::AlignCenter);
    QFont big = code->font();
    big.setPixelSize(24);
    big.setBold(true);
    code->setFont(big);
    code->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; padding: 12px; }")
                            .arg(css(AppTheme::panelRecessedOf(parent)), css(AppTheme::borderOf(parent))));
    column->addWidget(code);
    QPushButton* create = button(QStringLiteral("Créer l'article maintenant"), "unknownBarcodeCreate", body);
    QPushButton* misc = button(QStringLiteral("Vendre en Article Divers (Prix libre)"), "unknownBarcodeMisc", body);
    QPushButton* ignore = button(QStringLiteral("Ignorer"), "unknownBarcodeIgnore", body);
    create->setProperty("filled", true);
    column->addWidget(create);
    column->addWidget(misc);
    column->addWidget(ignore);
    setBody(body);
    // The answer has to be set before accept(), since show() reads it as soon as exec() returns.
    // The strings "create" and "misc" are what callers compare against.
    connect(create, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _answer = QStringLiteral("create");
        accept();
    });
    connect(misc, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _answer = QStringLiteral("misc");
        accept();
    });
    connect(ignore, &QPushButton::clicked, this, &QDialog::reject);
}

// Ignoring the code rejects the dialog, so a caller sees the same empty optional as for Escape.
std::optional<QString> UnknownBarcodeActionDialog::show(QWidget* context, const QString& scannedCode)
{
    UnknownBarcodeActionDialog dialog(scannedCode, context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}
