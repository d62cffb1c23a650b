/*
 * Collects the details of a delivery order (channel, phone, address, driver, fee) in a modal form
 * and returns them when confirmed. Chips and text fields feed the same selected values: a chip
 * writes its value into the matching field, and typing in a field updates the value, after which
 * _refresh() restyles all chips and the confirm button from those values. _confirm() reads the
 * fields a last time, stores the result and accepts; show() hands that result to the caller, or
 * nothing after a cancel. The constructor fills the fields before it connects their signals,
 * because _refresh() needs every chip and the confirm button to exist.
 */
#include "views/restaurant/delivery_order_dialog.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/order_tab.h"
#include "providers/settings_provider.h"
#include "utils/kavri_color_utils.h"
#include "utils/rounding.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/setup/setup_wizard_widgets.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// One order channel. The label is at once the text on the chip, part of its object name and the
// value returned as the source, so changing it changes what callers receive. It is decoded as
// UTF-8 because of the accents.
struct Source {
    const char* label;
    const char* icon;
    QRgb colour;
};

// The channels keep their own colours in both themes: cashiers know the platforms by them.
const Source kSources[] = {
    {"Direct", "storefront", OrderPanelStyle::blue},
    {"Téléphone", "phone_iphone", 0xFF0D9488},
    {"Glovo", "delivery_dining", OrderPanelStyle::amber},
    {"Jumia Food", "shopping_bag", OrderPanelStyle::red},
    {"Yassir", "local_shipping", OrderPanelStyle::violet},
};

// The amounts offered as chips. They are whole numbers, as their texts and object names are made
// by rounding.
constexpr double kQuickFees[] = {0, 10, 15, 20, 30};
constexpr QRgb kDriverChosen = 0xFF15803D;

// The body asks for its whole height, so that the dialog grows to the window before it
// scrolls (a plain scroll area asks for a fixed share of the font's height).
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Adds the frame and the width of the vertical scroll bar to the content's own hint, so that
    // the bar, when it appears, does not squeeze the form. Before a widget is set the normal hint
    // applies.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame) : QScrollArea::sizeHint();
    }
};

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Rounds to the nearest whole number, halves away from zero, and prints no decimals: 20.0 gives
// "20".
QString wholeNumber(double value)
{
    return QString::number(qint64(std::llround(value)));
}

QLabel* sectionTitle(const QString& text, bool compact, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(compact ? 13 : 14);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parent))));
    return label;
}

QLabel* fieldCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

// The object name is read as Latin-1, so it has to stay plain ASCII; the visible hint is a QString
// and may carry accents.
QLineEdit* textField(const char* name, const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    field->setMinimumHeight(46);
    field->setClearButtonEnabled(true);
    return field;
}

QPushButton* chip(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter belongs to the dialog's confirm, never to the chip that had the focus.
    button->setAutoDefault(false);
    // Lets a chip become narrower than its text would ask for, so that a row can fit a small
    // window.
    button->setMinimumWidth(0);
    return button;
}

} // namespace

QStringList DeliveryOrderDialog::sourceLabels()
{
    QStringList labels;
    for (const Source& source : kSources)
        labels << QString::fromUtf8(source.label);
    return labels;
}

// Whole fees are shown without decimals, 15.0 as "15", while 12.5 is written with two. The small
// tolerance keeps a value such as 14.9999999999 from being shown with decimals.
QString DeliveryOrderDialog::feeText(double fee)
{
    if (std::abs(fee - std::round(fee)) < 1e-9)
        return wholeNumber(fee);
    return Rounding::fixedText(fee, 2);
}

// Accepts a comma or a point as the decimal mark: " 12,5 " gives 12.5. Empty text and text such as
// "1.2.3" give no value, so callers can keep the fee they had. A negative number becomes 0 and one
// above the limit becomes the limit.
std::optional<double> DeliveryOrderDialog::readFee(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, 0.0, OrderTab::kMaxDeliveryFee);
}

DeliveryOrderDialog::DeliveryOrderDialog(const std::optional<QString>& address, const std::optional<QString>& driver,
                                         const std::optional<QString>& phone, const std::optional<QString>& source, double fee,
                                         QWidget* parent)
    : PosDialogShell({QStringLiteral("Détails de Livraison & Agrégateurs"), QStringLiteral("Canal de commande, coordonnées client, livreur et frais"),
                      QStringLiteral("delivery_dining"), rgb(OrderPanelStyle::amber), 640, 700, true},
                     parent)
{
    setObjectName(QStringLiteral("delivery_order_dialog"));
    // Without a parent or holders the form still works, with "DH" as the currency and no driver
    // chips.
    RootHolders* holders = parent ? RootHolders::of(parent) : nullptr;
    SettingsProvider* settings = holders ? &holders->settings() : nullptr;
    _currency = settings ? settings->currencySymbol() : QStringLiteral("DH");
    const QStringList drivers = settings ? settings->deliveryDriversList() : QStringList();

    const QSize window = OrderPanelStyle::windowSizeOf(parent);
    _compact = window.width() < 520;
    const int margin = _compact ? 12 : 20;
    // A window 400 wide uses the margin of 12 and gives 376; one 1280 wide gives the cap of 640.
    setPreferredWidth(std::clamp(window.width() - 2 * margin, 260, 640));
    const int availableHeight = std::max(240, window.height() - 2 * margin);
    // Height is judged apart from width: a window of 1280 x 460 leaves 420 and gets the tighter
    // spacing and lower buttons without being compact.
    const bool shortWindow = availableHeight < 430;
    const int spacing = _compact || shortWindow ? 8 : 12;
    if (_compact) {
        if (auto* title = findChild<QLabel*>(QStringLiteral("posDialogShellTitle"))) {
            QFont font = title->font();
            font.setPixelSize(15);
            title->setFont(font);
        }
    }

    // The finite test must come before the clamp, since std::clamp passes NaN through unchanged.
    // NaN and infinity start as 0.
    _selectedFee = std::clamp(std::isfinite(fee) ? fee : 0.0, 0.0, OrderTab::kMaxDeliveryFee);
    _selectedDriver = driver.value_or(QString()).trimmed();
    const QString startSource = source.value_or(QString()).trimmed();
    // The comparison is exact, case included, so a source that is not among the labels, or none at
    // all, starts as "Direct" and one chip is selected from the start.
    _selectedSource = sourceLabels().contains(startSource) ? startSource : QStringLiteral("Direct");

    auto* scroll = new BodyScroll;
    scroll->setObjectName(QStringLiteral("delivery_body_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(margin, spacing + 4, margin, spacing + 4);
    column->setSpacing(spacing / 2 + 2);
    const int chipHeight = shortWindow ? 44 : 48;

    column->addWidget(sectionTitle(QStringLiteral("Canal / Source de commande"), _compact, body));
    QList<QWidget*> sourceChips;
    // Chips are added in table order, and _refresh() relies on that: it pairs the chip at position
    // i with kSources[i].
    for (const Source& entry : kSources) {
        const QString label = QString::fromUtf8(entry.label);
        QPushButton* button = chip(label, QStringLiteral("delivery_source_") + label, body);
        button->setMinimumHeight(chipHeight);
        connect(button, &QPushButton::clicked, this, [this, label] { _selectSource(label); });
        _sourceChips << button;
        sourceChips << button;
    }
    column->addWidget(new SetupChipFlow(sourceChips, int(sourceChips.size()), body));
    column->addSpacing(spacing);

    column->addWidget(sectionTitle(QStringLiteral("Coordonnées client"), _compact, body));
    column->addWidget(fieldCaption(QStringLiteral("Téléphone client"), body));
    _phoneController = textField("delivery_phone_field", QStringLiteral("ex. 06 12 34 56 78"), body);
    _phoneController->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phoneController->setText(phone.value_or(QString()));
    column->addWidget(_phoneController);
    column->addWidget(fieldCaption(QStringLiteral("Adresse complète & repères"), body));
    _addressController = textField("delivery_address_field", QStringLiteral("Rue, immeuble, étage, quartier…"), body);
    _addressController->setText(address.value_or(QString()));
    column->addWidget(_addressController);
    column->addSpacing(spacing);

    column->addWidget(sectionTitle(QStringLiteral("Livreur assigné"), _compact, body));
    // Without configured drivers the row of chips is left out and the text field below remains as
    // the way to name one.
    if (!drivers.isEmpty()) {
        QList<QWidget*> driverChips;
        // The value a chip stands for is kept apart from its text, because "Non assigné" stands
        // for the empty name. _refresh() compares that value with the selected driver.
        auto addDriver = [&](const QString& label, const QString& name, const QString& chosen) {
            QPushButton* button = chip(label, name, body);
            button->setMinimumHeight(chipHeight - 4);
            connect(button, &QPushButton::clicked, this, [this, chosen] { _selectDriver(chosen); });
            _driverChips.append({chosen, button});
            driverChips << button;
        };
        addDriver(QStringLiteral("Non assigné"), QStringLiteral("delivery_driver_none"), QString());
        for (const QString& name : drivers)
            addDriver(name, QStringLiteral("delivery_driver_") + name, name);
        column->addWidget(new SetupChipFlow(driverChips, std::min(int(driverChips.size()), 4), body));
    }
    column->addWidget(fieldCaption(QStringLiteral("Nom du livreur (optionnel)"), body));
    _driverController = textField("delivery_driver_field", QStringLiteral("Saisir ou choisir un livreur ci-dessus"), body);
    _driverController->setText(_selectedDriver);
    column->addWidget(_driverController);
    column->addSpacing(spacing);

    column->addWidget(sectionTitle(QStringLiteral("Frais de livraison (") + _currency + u')', _compact, body));
    QList<QWidget*> feeChips;
    for (double amount : kQuickFees) {
        const QString text = amount < 0.005 ? QStringLiteral("Offert (0 ") + _currency + u')' : wholeNumber(amount) + u' ' + _currency;
        QPushButton* button = chip(text, QStringLiteral("delivery_fee_") + wholeNumber(amount), body);
        button->setMinimumHeight(chipHeight);
        connect(button, &QPushButton::clicked, this, [this, amount] { _selectQuickFee(amount); });
        _feeChips.append({amount, button});
        feeChips << button;
    }
    column->addWidget(new SetupChipFlow(feeChips, int(feeChips.size()), body));
    column->addWidget(fieldCaption(QStringLiteral("Montant personnalisé (") + _currency + u')', body));
    _feeController = textField("delivery_fee_field", QStringLiteral("0"), body);
    _feeController->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Restricts typing to digits, points and commas. It does not make the text a number: an empty
    // field or "1.2.3" passes here and is turned down by readFee().
    _feeController->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), _feeController));
    _feeController->addAction(glyphIcon(QStringLiteral("payments"), AppTheme::textMutedOf(parent), 20), QLineEdit::LeadingPosition);
    // Set while textChanged is still unconnected; an earlier connection would run _refresh()
    // before the confirm button exists.
    _feeController->setText(feeText(_selectedFee));
    column->addWidget(_feeController);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    const int footerHeight = shortWindow ? 46 : 52;
    auto* cancel = chip(QStringLiteral("Annuler"), QStringLiteral("delivery_cancel_btn"), footer);
    styleButton(cancel, AppTheme::cardOf(parent), AppTheme::textOf(parent), footerHeight, AppTheme::borderOf(parent));
    // Created without text, since _refresh() writes it from the fee.
    _confirmButton = chip(QString(), QStringLiteral("delivery_confirm_btn"), footer);
    _confirmButton->setIcon(glyphIcon(QStringLiteral("check_circle"), Qt::white, 20));
    styleButton(_confirmButton, rgb(OrderPanelStyle::green), Qt::white, footerHeight, std::nullopt, true);
    // Enter confirms wherever the focus is, a field, a chip or the confirm itself.
    _confirmButton->setDefault(true);
    row->addWidget(cancel, 2);
    row->addWidget(_confirmButton, 3);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirmButton, &QPushButton::clicked, this, &DeliveryOrderDialog::_confirm);

    // The fee and the driver follow what is typed, by hand or on the on-screen keyboard (which
    // reports its edits through the field).
    connect(_feeController, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that cannot be read leaves the selected fee and the chips as they were, so a
        // half-typed amount does not reset them.
        if (const std::optional<double> typed = readFee(text)) {
            _selectedFee = *typed;
            _refresh();
        }
    });
    connect(_driverController, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Trimmed, so that a listed name typed with blanks around it still selects its chip.
        _selectedDriver = text.trimmed();
        _refresh();
    });

    _keyboard = new DialogKeyboard(this, {std::clamp(window.width() - 2 * margin, 260, 640), 720, 600, 600});
    // The on-screen keyboard is tied to the fields only when there is a provider and the window
    // counts as large; otherwise the fields behave as ordinary inputs.
    if (_keyboard->provider() && _keyboard->isLargeWindow()) {
        const QString feeHint = QStringLiteral("Frais de livraison (") + _currency + u')';
        _keyboard->onTap(_phoneController, [this] { _attachKeyboard(_phoneController, QStringLiteral("Téléphone client"), true); });
        _keyboard->onTap(_addressController, [this] { _attachKeyboard(_addressController, QStringLiteral("Adresse de livraison"), false); });
        _keyboard->onTap(_driverController, [this] { _attachKeyboard(_driverController, QStringLiteral("Nom du livreur"), false); });
        _keyboard->onTap(_feeController, [this, feeHint] { _attachKeyboard(_feeController, feeHint, true); });
    }
    // The keyboard lets go of the fields once this frame is over, before they are deleted.
    connect(this, &QDialog::finished, this,
            [this] { _keyboard->releaseLater({_phoneController, _addressController, _driverController, _feeController}); });
    // Gives the chips their first styling and the confirm button its text, from the starting
    // values set above.
    _refresh();
}

// Blocks until the form closes. Any ending other than a confirm returns nullopt, so the caller can
// tell a cancel from a confirmed form whose fields are empty. The dialog is parented to the
// context's top-level window, whose size the layout follows.
std::optional<DeliveryOrderDetails> DeliveryOrderDialog::show(QWidget* context, const std::optional<QString>& address,
                                                              const std::optional<QString>& driver, const std::optional<QString>& phone,
                                                              const std::optional<QString>& source, double fee)
{
    DeliveryOrderDialog dialog(address, driver, phone, source, fee, context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

// Runs after the base class has shown and sized the dialog, and can only make it taller.
void DeliveryOrderDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // A window's first size stops at two thirds of the screen; the form takes the height the
    // window gives it (up to its cap) before its body scrolls.
    const int wanted = std::min(sizeHint().height(), maximumHeight());
    if (wanted <= height())
        return;
    resize(width(), wanted);
    // resize() keeps the top left corner in place and grows downwards, so the dialog is centred
    // again over its host: a host 800 high and a dialog 700 high leave 50 above and below.
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

// The channel has no text field behind it, so the value is set directly and the chips are redrawn.
void DeliveryOrderDialog::_selectSource(const QString& source)
{
    _selectedSource = source;
    _refresh();
}

void DeliveryOrderDialog::_selectDriver(const QString& driver)
{
    _selectedDriver = driver;
    // The field follows the chip; its change sets the same driver again.
    _driverController->setText(driver);
    // setText() sends no signal when the text is unchanged, so the redraw cannot be left to the
    // field's handler.
    _refresh();
}

// Writes the amount into the field too, because _confirm() reads the field first: with only the
// value set, an earlier typed 12.5 would win over a tapped 20.
void DeliveryOrderDialog::_selectQuickFee(double fee)
{
    _selectedFee = fee;
    _feeController->setText(feeText(fee));
    _refresh();
}

// Reached from the button, from Enter and from the on-screen keyboard. The field's text decides
// the fee; when it cannot be read as a number, the last selected fee is used.
void DeliveryOrderDialog::_confirm()
{
    const double fee = readFee(_feeController->text()).value_or(_selectedFee);
    DeliveryOrderDetails details;
    details.phone = _phoneController->text().trimmed();
    details.address = _addressController->text().trimmed();
    details.fee = std::clamp(fee, 0.0, OrderTab::kMaxDeliveryFee);
    const QString typedDriver = _driverController->text().trimmed();
    details.driver = typedDriver.isEmpty() ? _selectedDriver : typedDriver;
    details.source = _selectedSource;
    // Stored before accept(), which ends exec() and lets show() read it.
    _result = details;
    accept();
}

// The keyboard keeps the callback and is released only after the dialog has finished, so the
// callback may arrive late. The guarded pointer covers a deleted dialog, and the visibility test
// one that is already closed, which must not confirm again.
void DeliveryOrderDialog::_attachKeyboard(QLineEdit* field, const QString& hint, bool numeric)
{
    QPointer<DeliveryOrderDialog> self(this);
    _keyboard->attach(field, hint, numeric, [self] {
        if (self && self->isVisible())
            self->_confirm();
    }, true);
}

// Changes no selected value and only draws from them, so it can be called after any change, even
// twice for one tap.
void DeliveryOrderDialog::_refresh()
{
    const QColor card = AppTheme::cardOf(this);
    for (int i = 0; i < _sourceChips.size(); ++i) {
        QPushButton* button = _sourceChips.at(i);
        const QColor colour = rgb(kSources[i].colour);
        const bool selected = QString::fromUtf8(kSources[i].label) == _selectedSource;
        // The selected chip is filled with its channel's colour, so its ink is chosen to contrast
        // with that colour; the others show the colour as ink on the card.
        const QColor ink = selected ? rgb(KavriColorUtils::contrastInkOn(kSources[i].colour)) : colour;
        button->setProperty("selected", selected);
        button->setIcon(glyphIcon(QString::fromLatin1(kSources[i].icon), ink, 18));
        // The minimum height given at construction is passed back in, so restyling keeps the
        // height chosen for this window.
        styleButton(button, selected ? colour : card, ink, button->minimumHeight(), selected ? colour : withAlpha(colour, 0.45), true);
    }
    for (const auto& [name, button] : _driverChips) {
        // An empty driver selects "Non assigné", whose value is the empty name. A typed name that
        // is not in the list selects no chip.
        const bool selected = name == _selectedDriver;
        button->setProperty("selected", selected);
        button->setIcon(selected ? glyphIcon(QStringLiteral("check"), Qt::white, 16) : QIcon());
        if (selected)
            styleButton(button, rgb(kDriverChosen), Qt::white, button->minimumHeight(), std::nullopt, true);
        else
            styleButton(button, card, AppTheme::textOf(this), button->minimumHeight(), AppTheme::borderOf(this));
    }
    for (const auto& [amount, button] : _feeChips) {
        // Compared with a tolerance because these are doubles. A typed "15,00" selects the chip
        // for 15, while 12.5 matches none and leaves the row unselected.
        const bool selected = std::abs(_selectedFee - amount) < 0.01;
        button->setProperty("selected", selected);
        if (selected)
            styleButton(button, rgb(OrderPanelStyle::green), Qt::white, button->minimumHeight(), std::nullopt, true);
        else
            styleButton(button, card, AppTheme::textOf(this), button->minimumHeight(), AppTheme::borderOf(this));
    }
    // The amount appears on the button only above 0, so a free delivery shows the plain wording.
    _confirmButton->setText(_selectedFee > 0 ? QStringLiteral("Confirmer · Frais ") + AppTheme::formatCurrency(_selectedFee)
                                             : QStringLiteral("Confirmer la livraison"));
}
