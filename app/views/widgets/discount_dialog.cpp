/*
 * Runs the modal form that sets or removes a discount, either as a percentage or as a fixed
 * amount. The entry is kept as text in _inputBuffer; the keypad, the physical keys and the preset
 * chips edit that text, and refresh() then redraws the form from it and from _mode. Applying reads
 * the number through typedValue(), limits it, asks for authorisation and passes it to the
 * request's onApply callback, while an entry worth 0 goes down the removal path instead. The form
 * closes itself only once the callback has returned, so a failed application leaves it open with
 * the entry intact.
 */
#include "views/widgets/discount_dialog.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/typed_amount_key.h"

using namespace CartViews;

namespace {

// Whole figures only: the chips' labels and object names are printed without decimals, so two
// values rounding to the same figure would share a name. buildPresets() leaves three rows of four
// for the percentages; a thirteenth would land on the first row of the amounts.
const QList<double> kPercentPresets { 5, 10, 15, 20, 25, 30, 50 };
const QList<double> kAmountPresets { 5, 10, 20, 50, 100, 200 };

// The tolerance absorbs binary rounding: 4.99999999 lies 0.00000001 from 5 and counts as whole,
// 4.99 does not.
bool isWhole(double v)
{
    return std::abs(v - std::round(v)) < 0.0000001;
}

// A discount already in place keeps its own kind, so its value is not reread as another. Otherwise
// the setting decides, whatever its letter case; without settings, or with a word other than
// "amount", the form opens on percentages.
DiscountType initialMode(const DiscountDialogRequest& r, const SettingsProvider* s)
{
    if (r.currentType)
        return *r.currentType;
    return s && s->defaultDiscountType().toLower() == QStringLiteral("amount") ? DiscountType::amount : DiscountType::percentage;
}

QColor modeColour(DiscountType mode, const QWidget* w)
{
    return mode == DiscountType::percentage ? AppTheme::accentRedOf(w) : AppTheme::accentOrangeOf(w);
}

// Takes the mode as an argument because the shell needs its icon and colour before the dialog's
// own members exist.
PosDialogShell::Options optionsFor(const DiscountDialogRequest& r, DiscountType mode, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = r.title;
    o.subtitle = r.subtitle;
    o.iconName = mode == DiscountType::percentage ? QStringLiteral("percent") : QStringLiteral("sell");
    o.accent = modeColour(mode, parent);
    o.preferredWidth = 480;
    o.showCloseButton = true;
    return o;
}

} // namespace

// The starting text for a discount already in place: 12 gives "12", 7.5 as a percentage gives
// "7.5", and 12.25 as an amount gives "12.25". Zero or less gives an empty entry, which the form
// displays as 0.
QString DiscountDialog::initialEntry(double currentValue, DiscountType mode)
{
    if (currentValue <= 0)
        return QString();
    if (isWhole(currentValue))
        return Rounding::fixedText(currentValue, 0);
    return Rounding::fixedText(currentValue, mode == DiscountType::percentage ? 1 : 2);
}

void DiscountDialog::show(QWidget* context, DiscountDialogRequest request)
{
    // Refused before the form is built when line discounts are switched off. apply() checks again,
    // since the setting may change while the form is open. A global discount is not concerned.
    SettingsProvider* s = settings(context);
    if (!request.isGlobal && s && !s->singleItemDiscountAllowed()) {
        showNotice(context, QStringLiteral("Remise par ligne désactivée dans les paramètres"), NoticeTone::warning);
        return;
    }
    DiscountDialog dialog(std::move(request), context ? context->window() : nullptr);
    // exec() blocks until the form closes, so the dialog can live on the stack and the request's
    // callbacks run before show() returns.
    dialog.exec();
}

// The base class is initialised before the members, so optionsFor() still reads a complete
// request, which is moved into _request only afterwards. This is also why the mode is worked out a
// second time in the body.
DiscountDialog::DiscountDialog(DiscountDialogRequest request, QWidget* parent)
    : PosDialogShell(optionsFor(request, initialMode(request, settings(parent)), parent), parent)
    , _request(std::move(request))
{
    setObjectName(QStringLiteral("discountDialog"));
    SettingsProvider* s = settings(parent);
    _mode = initialMode(_request, s);
    _currency = s ? s->currencySymbol() : AppTheme::currencySymbolForSetting(QString());
    _inputBuffer = initialEntry(_request.currentValue, _mode);

    auto* scroll = new QScrollArea(this);
    // The body takes the width of the scroll area, so with the horizontal bar switched off only
    // its height can need scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    _disabledStrip = new QLabel(QStringLiteral("Remise par ligne désactivée dans les paramètres"), body);
    _disabledStrip->setObjectName(QStringLiteral("discountDisabledStrip"));
    _disabledStrip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 8px;")
                                      .arg(colourText(withAlpha(AppTheme::accentOrangeOf(this), 0.15)),
                                           colourText(AppTheme::accentOrangeOf(this))));
    column->addWidget(_disabledStrip);

    auto* segments = new QHBoxLayout();
    segments->setSpacing(8);
    _percentSegment = new QPushButton(QStringLiteral("Pourcentage (%)"), body);
    _percentSegment->setObjectName(QStringLiteral("discountModePercent"));
    connect(_percentSegment, &QPushButton::clicked, this, [this] { switchMode(DiscountType::percentage); });
    segments->addWidget(_percentSegment, 1);
    _amountSegment = new QPushButton(QStringLiteral("Montant fixe (%1)").arg(_currency), body);
    _amountSegment->setObjectName(QStringLiteral("discountModeAmount"));
    connect(_amountSegment, &QPushButton::clicked, this, [this] { switchMode(DiscountType::amount); });
    segments->addWidget(_amountSegment, 1);
    column->addLayout(segments);

    _valueBox = new QFrame(body);
    _valueBox->setObjectName(QStringLiteral("discountValueBox"));
    auto* box = new QVBoxLayout(_valueBox);
    box->setContentsMargins(14, 10, 14, 10);
    auto* valueRow = new QHBoxLayout();
    _caption = new QLabel(_valueBox);
    _caption->setObjectName(QStringLiteral("discountCaption"));
    valueRow->addWidget(_caption);
    _value = new QLabel(_valueBox);
    _value->setObjectName(QStringLiteral("discountValue"));
    _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _value->setFont(figuresFont(_value->font(), 28, true));
    valueRow->addWidget(_value, 1);
    box->addLayout(valueRow);
    _preview = new QLabel(_valueBox);
    _preview->setObjectName(QStringLiteral("discountPreview"));
    _preview->setAlignment(Qt::AlignRight);
    _preview->setFont(figuresFont(_preview->font(), 13));
    box->addWidget(_preview);
    column->addWidget(_valueBox);

    auto* presetsCaption = new QLabel(QStringLiteral("Raccourcis rapides :"), body);
    presetsCaption->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(presetsCaption);
    _presetGrid = new QGridLayout();
    _presetGrid->setSpacing(6);
    column->addLayout(_presetGrid);

    // 7 8 9 from the left in every language, as on every keypad: mirrored under Arabic the keys
    // would send fingers to the wrong digits.
    auto* keypadHost = new QWidget(body);
    keypadHost->setObjectName(QStringLiteral("discountKeypad"));
    keypadHost->setLayoutDirection(Qt::LeftToRight);
    auto* keypad = new QGridLayout(keypadHost);
    keypad->setContentsMargins(0, 0, 0, 0);
    keypad->setSpacing(6);
    // Laid out three to a row in this order: "5" has index 4 and lands in row 1, column 1. The
    // eleven keys leave row 3, column 2 free, and the backspace key takes that cell; a change to
    // this list must keep it empty.
    const QStringList keys { QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("5"),
                             QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("."),
                             QStringLiteral("0") };
    const QColor card = AppTheme::cardOf(this);
    const QColor text = AppTheme::textOf(this);
    for (int i = 0; i < keys.size(); ++i) {
        auto* b = new QPushButton(keys.at(i), body);
        b->setObjectName(QStringLiteral("discountKey_") + keys.at(i));
        styleButton(b, card, text, 48, AppTheme::borderOf(this), true);
        b->setFont(figuresFont(b->font(), 18, true));
        // An auto-default button that has the focus takes Enter as a click. With this off, Enter
        // reaches keyPressEvent() and applies the discount instead of typing the last key tapped
        // once more.
        b->setAutoDefault(false);
        const QString key = keys.at(i);
        connect(b, &QPushButton::clicked, this, [this, key] { pressDigit(key); });
        keypad->addWidget(b, i / 3, i % 3);
    }
    auto* back = new QPushButton(iconText(QStringLiteral("backspace")), body);
    back->setObjectName(QStringLiteral("discountKeyBackspace"));
    styleButton(back, card, text, 48, AppTheme::borderOf(this));
    back->setFont(iconFont(20));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &DiscountDialog::pressBackspace);
    keypad->addWidget(back, 3, 2);
    auto* clear = new QPushButton(QStringLiteral("Effacer (C)"), body);
    clear->setObjectName(QStringLiteral("discountKeyClear"));
    styleButton(clear, card, AppTheme::accentRedOf(this), 44, AppTheme::borderOf(this), true);
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &DiscountDialog::pressClear);
    keypad->addWidget(clear, 4, 0, 1, 3);
    column->addWidget(keypadHost);
    scroll->setWidget(body);
    // The chips must exist before the height is measured below, or the body would come out too
    // short by their rows. Building them reads _mode and _inputBuffer, both set at the top of the
    // constructor.
    buildPresets();
    // The form asks for the body's natural height up to 560; a taller body scrolls.
    scroll->setMinimumHeight(std::min(body->sizeHint().height(), 560));
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(8);
    _removeButton = new QPushButton(footer);
    _removeButton->setObjectName(QStringLiteral("discountRemove"));
    styleButton(_removeButton, withAlpha(AppTheme::accentRedOf(this), 0.10), AppTheme::accentRedOf(this), 44,
                withAlpha(AppTheme::accentRedOf(this), 0.5), true);
    _removeButton->setAutoDefault(false);
    connect(_removeButton, &QPushButton::clicked, this, &DiscountDialog::remove);
    footerColumn->addWidget(_removeButton);
    auto* row = new QHBoxLayout();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("discountCancel"));
    styleButton(cancel, card, text, 48, AppTheme::borderOf(this));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel, 4);
    auto* applyButton = new QPushButton(QStringLiteral("Appliquer"), footer);
    applyButton->setObjectName(QStringLiteral("discountApply"));
    styleButton(applyButton, AppTheme::primaryGreenOf(nullptr), Qt::white, 48, std::nullopt, true);
    applyButton->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &DiscountDialog::apply);
    row->addWidget(applyButton, 6);
    footerColumn->addLayout(row);
    setFooter(footer);
    // Fills in what depends on the mode and the entry. It comes last because it touches widgets of
    // both the body and the footer.
    refresh();
}

// Text that is not yet a number, such as an empty entry or a lone ".", counts as 0, and so does a
// value that is not finite. Callers therefore need only compare the result with 0.
double DiscountDialog::typedValue() const
{
    bool ok = false;
    const double v = _inputBuffer.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void DiscountDialog::pressDigit(const QString& key)
{
    playClick(this);
    // A lone zero is replaced rather than extended: 0 then 5 gives "5", not "05". The point is the
    // exception, so that 0 then "." gives "0." and a fraction can follow.
    if (_inputBuffer == QStringLiteral("0") && key != QStringLiteral(".")) {
        _inputBuffer = key;
    } else if (_inputBuffer.size() < 8) {
        if (!(key == QStringLiteral(".") && _inputBuffer.contains(u'.')))
            _inputBuffer += key;
    }
    refresh();
}

// Replaces the whole entry without the checks made by pressDigit(); text that is no number then
// reads as 0.
void DiscountDialog::setTypedEntry(const QVariant& entry)
{
    _inputBuffer = entry.toString();
    refresh();
}

void DiscountDialog::pressBackspace()
{
    playDelete(this);
    if (!_inputBuffer.isEmpty())
        _inputBuffer.chop(1);
    refresh();
}

void DiscountDialog::pressClear()
{
    playDelete(this);
    _inputBuffer.clear();
    refresh();
}

void DiscountDialog::switchMode(DiscountType type)
{
    // A tap on the mode already shown must not wipe the entry.
    if (type == _mode)
        return;
    playClick(this);
    _mode = type;
    // The figure does not carry over: 20 typed as a percentage would turn into 20 in currency.
    _inputBuffer.clear();
    refresh();
}

// Writes the preset as if it had been typed, so the next digit is added to it: the chip 5 followed
// by the key 0 gives "50".
void DiscountDialog::selectPreset(double value)
{
    playClick(this);
    _inputBuffer = Rounding::fixedText(value, isWhole(value) ? 0 : 1);
    refresh();
}

// The order matters: the value is limited first, the authorisation is asked for the limited value,
// and the callback runs last. Returning early at any step leaves the discount as it was.
void DiscountDialog::apply()
{
    const double v = typedValue();
    // Applying an empty or zero entry means taking the discount off, with the removal's own
    // question.
    if (v <= 0) {
        remove();
        return;
    }
    SettingsProvider* s = settings(this);
    if (!_request.isGlobal && s && !s->singleItemDiscountAllowed()) {
        showNotice(this, QStringLiteral("Remise par ligne désactivée dans les paramètres"), NoticeTone::warning);
        return;
    }
    double applied = 0;
    double equivalent = 0;
    if (_mode == DiscountType::percentage) {
        // 150 typed as a percentage is applied as 100.
        applied = std::clamp(v, 0.0, 100.0);
        equivalent = applied;
    } else if (_request.baseAmount > 0) {
        // An amount cannot exceed what it is taken from, and its share of the base is what meets
        // the threshold. On a base of 200, 30 gives 30 / 200 * 100 = 15, and 250 is cut to 200,
        // which gives 100.
        applied = std::clamp(v, 0.0, _request.baseAmount);
        equivalent = std::clamp(applied / _request.baseAmount * 100.0, 0.0, 100.0);
    } else {
        applied = 0;
        equivalent = v;
    }
    // Without settings the stricter reading holds: the threshold is checked, at 10 percent.
    const bool pinRequired = s ? s->managerPinRequiredOnDiscount() : true;
    const double threshold = s ? s->managerDiscountThreshold() : 10.0;
    // The form may be closed or destroyed while the question is open, so both are checked once it
    // returns.
    const QPointer<DiscountDialog> self(this);
    bool granted = false;
    // Strictly above the threshold: with a threshold of 10, a discount of exactly 10 percent takes
    // the ordinary question and 10.5 the exceptional one. Both branches ask; what differs is the
    // wording and the permission named.
    if (pinRequired && equivalent > threshold) {
        const QString amount = _mode == DiscountType::percentage ? Rounding::fixedText(applied, 0) + u'%' : AppTheme::formatCurrency(applied);
        granted = ask(this, QStringLiteral("REMISE EXCEPTIONNELLE (%1)").arg(amount),
                      QStringLiteral("La remise dépasse le plafond autorisé de %1%.").arg(Rounding::fixedText(threshold, 0)),
                      QStringLiteral("exceedDiscountThreshold"));
    } else {
        granted = ask(this, QStringLiteral("APPLICATION DE REMISE"), QStringLiteral("Autorisation requise pour appliquer une remise sur la vente."),
                      QStringLiteral("applyDiscount"));
    }
    // `self` is tested before isVisible(), which must not be called on a destroyed dialog. A form
    // closed during the question applies nothing, even when the answer was yes.
    if (!granted || !self || !isVisible())
        return;
    try {
        if (_request.onApply)
            _request.onApply(applied, _mode);
    } catch (const std::exception& error) {
        // Reported as it is: applying the value again under another kind would change its meaning.
        kWarning("DiscountDialog") << "discount not applied:" << error.what();
        playError(this);
        showNotice(this, QStringLiteral("Erreur: %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
        // Returns without accept(), so the cashier keeps the entry and can try again or cancel.
        return;
    }
    accept();
}

// Reached from the remove button and from apply() with an entry of 0. It asks for the same
// permission as an ordinary discount; a refusal leaves the form open and the discount in place.
void DiscountDialog::remove()
{
    const QPointer<DiscountDialog> self(this);
    if (!ask(this, QStringLiteral("MODIFICATION DE REMISE"), QStringLiteral("Autorisation requise pour retirer ou réinitialiser une remise sur la vente."),
             QStringLiteral("applyDiscount"))
        || !self || !isVisible())
        return;
    playDelete(this);
    if (_request.onRemove)
        _request.onRemove();
    accept();
}

void DiscountDialog::keyPressEvent(QKeyEvent* event)
{
    // Physical digits go through pressDigit(), so they obey the same length and point rules as the
    // keypad. This comes before the switch, so a key that yields an amount character is never
    // treated as a command.
    if (const QString key = typedAmountKey(event->text()); !key.isEmpty()) {
        pressDigit(key);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        pressBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        apply();
        return;
    default:
        PosDialogShell::keyPressEvent(event);
    }
}

// Creates the chips on the first call only; later calls change which are visible and how they
// look. Keeping the buttons also means that the chip being tapped is not destroyed while its own
// click is still being handled.
void DiscountDialog::buildPresets()
{
    // Both sets exist once; the mode shows one of them and the typed value lights its chip.
    if (_presetButtons.isEmpty()) {
        int base = 0;
        for (DiscountType mode : { DiscountType::percentage, DiscountType::amount }) {
            const QList<double>& presets = mode == DiscountType::percentage ? kPercentPresets : kAmountPresets;
            const int perRow = mode == DiscountType::percentage ? 4 : 3;
            for (int i = 0; i < presets.size(); ++i) {
                const double n = presets.at(i);
                const QString text = mode == DiscountType::percentage ? Rounding::fixedText(n, 0) + u'%' : Rounding::fixedText(n, 0) + u' ' + _currency;
                auto* b = new QPushButton(text, _presetGrid->parentWidget());
                b->setObjectName((mode == DiscountType::percentage ? QStringLiteral("discountPresetPercent_") : QStringLiteral("discountPresetAmount_"))
                                 + Rounding::fixedText(n, 0));
                b->setProperty("presetValue", n);
                b->setProperty("presetMode", int(mode));
                b->setAutoDefault(false);
                connect(b, &QPushButton::clicked, this, [this, n] { selectPreset(n); });
                // Percentages fill rows 0 and 1, four to a row, and amounts start at row 3, three
                // to a row: the amount 100 has index 4 and lands in row 4, column 1.
                _presetGrid->addWidget(b, base + i / perRow, i % perRow);
                _presetButtons << b;
            }
            base += 3;
        }
        for (int c = 0; c < 4; ++c)
            _presetGrid->setColumnStretch(c, 1);
    }
    // The amounts use three columns only. Without its stretch the fourth takes no share of the
    // width, so their chips fill the row.
    _presetGrid->setColumnStretch(3, _mode == DiscountType::percentage ? 1 : 0);
    const double v = typedValue();
    const QColor colour = modeColour(_mode, this);
    for (QPushButton* b : std::as_const(_presetButtons)) {
        const bool visible = DiscountType(b->property("presetMode").toInt()) == _mode;
        b->setVisible(visible);
        if (!visible)
            continue;
        // The number is compared, not the text, so "15", "15." and "15.0" all light the chip 15,
        // whether tapped or typed.
        const bool on = std::abs(v - b->property("presetValue").toDouble()) < 0.0000001;
        b->setProperty("highlighted", on);
        if (on)
            styleButton(b, colour, Qt::white, 40, std::nullopt, true);
        else
            styleButton(b, AppTheme::chipBgOf(this), AppTheme::textOf(this), 40, AppTheme::borderOf(this), true);
    }
}

// Redraws from _mode, _inputBuffer and the request, and does not change them, so it can be called
// at any time once the constructor has built the widgets. Code that changes the mode or the entry
// must call it afterwards, or the screen would show the old value.
void DiscountDialog::refresh()
{
    SettingsProvider* s = settings(this);
    // The header's icon follows the mode: a percent sign in red, a price tag in amber.
    if (auto* icon = findChild<QLabel*>(QStringLiteral("posDialogShellIcon"))) {
        const QColor c = modeColour(_mode, this);
        icon->setText(iconText(_mode == DiscountType::percentage ? QStringLiteral("percent") : QStringLiteral("sell")));
        icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;").arg(colourText(c), colourText(withAlpha(c, 0.12))));
    }
    // Only a line discount can be switched off by this setting, so the strip stays hidden for a
    // global one, and also when there are no settings to read.
    _disabledStrip->setVisible(!_request.isGlobal && s && !s->singleItemDiscountAllowed());
    const bool percent = _mode == DiscountType::percentage;
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor amber = AppTheme::accentOrangeOf(this);
    if (percent) {
        styleButton(_percentSegment, blue, Qt::white, 44, std::nullopt, true);
        styleButton(_amountSegment, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    } else {
        styleButton(_percentSegment, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
        styleButton(_amountSegment, amber, Qt::white, 44, std::nullopt, true);
    }
    _caption->setText(percent ? QStringLiteral("POURCENTAGE DE REMISE :") : QStringLiteral("MONTANT DE REMISE :"));
    const double v = typedValue();
    // An empty entry is displayed as 0 but stays empty in the buffer.
    _value->setText((_inputBuffer.isEmpty() ? QStringLiteral("0") : _inputBuffer) + (percent ? QStringLiteral(" %") : u' ' + _currency));
    const QColor colour = v > 0 ? modeColour(_mode, this) : AppTheme::borderOf(this);
    _valueBox->setStyleSheet(QStringLiteral("#discountValueBox { background: %1; border: 2px solid %2; border-radius: 12px; }")
                                 .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(colour)));
    _value->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(v > 0 ? modeColour(_mode, this) : AppTheme::textOf(this))));
    const double base = _request.baseAmount;
    // Without a positive base there is nothing to take a share of, and the amount branch below
    // divides by it, so the preview is hidden then.
    const bool preview = base > 0 && v > 0;
    _preview->setVisible(preview);
    if (preview) {
        if (percent) {
            _preview->setText(QStringLiteral("Économie : -%1 · Reste : %2")
                                  .arg(AppTheme::formatCurrency(base * v / 100.0), AppTheme::formatCurrency(std::max(0.0, base * (1 - v / 100.0)))));
        } else {
            // With a base of 200, an amount of 30 reads as 15.0% with 170 left. An amount of 250
            // is held at 100% with 0 left, matching the limit set in apply().
            const double p = std::clamp(v / base * 100.0, 0.0, 100.0);
            _preview->setText(QStringLiteral("Soit -%1% · Reste : %2").arg(Rounding::fixedText(p, 1), AppTheme::formatCurrency(std::max(0.0, base - v))));
        }
    }
    _removeButton->setText(percent ? QStringLiteral("Supprimer la remise (0%)") : QStringLiteral("Supprimer la remise"));
    // Offered when the request came with a discount or something has been typed, so clearing the
    // entry of an existing discount does not hide the way to remove it.
    _removeButton->setVisible(_request.currentValue > 0 || v > 0);
    buildPresets();
}
