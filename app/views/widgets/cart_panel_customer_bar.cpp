/*
 * Builds the customer block of the ticket column once, then lets refresh() rewrite the texts,
 * icons and colours of those same widgets. Data comes in through refresh() alone, so until its
 * first call the badge, name and subtitle are blank. Clicks change nothing here: each button is
 * wired straight to a signal, and the owner is expected to act on it and call refresh() with the
 * new state. Colours set in the constructor are read from the theme once, while the customer row,
 * badge and vehicle strip read theirs again at each refresh.
 */
#include "views/widgets/cart_panel_customer_bar.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

namespace {

// An absent value, an empty text and a text of spaces all come out as an empty string, so callers
// need just one isEmpty() test.
QString trimmed(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

// Gives a bold 11 px label with neither text nor colour; the constructor adds the colour, and the
// text comes from there or from refresh().
QLabel* smallBadge(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(11);
    f.setBold(true);
    l->setFont(f);
    useIconFallback(l);
    return l;
}

} // namespace

// Takes the first of three forms that has data: key with optional town, town alone, or a fixed
// wording for the kind of customer. A private customer with phone 0600 and town Fès gives "Tél:
// 0600 • Fès"; without the phone it gives "Fès". A company is keyed by its ICE only, so its phone
// is not used even when the ICE is blank.
QString CartPanelCustomerBar::subtitleFor(const Customer& customer)
{
    const QString town = trimmed(customer.town);
    // Only the value 0 means a company. refresh() makes the same test for icon and accent, so the
    // two must change together or the subtitle would contradict the badge.
    const bool company = customer.isParticulier == 0;
    const QString key = company ? trimmed(customer.ice) : trimmed(customer.phone);
    if (!key.isEmpty()) {
        QString text = (company ? QStringLiteral("ICE: ") : QStringLiteral("Tél: ")) + key;
        if (!town.isEmpty())
            text += QStringLiteral(" • ") + town;
        return text;
    }
    if (!town.isEmpty())
        return town;
    return company ? QStringLiteral("Société B2B") : QStringLiteral("Client comptoir standard");
}

CartPanelCustomerBar::CartPanelCustomerBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cartCustomerBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 8);
    column->setSpacing(8);

    // The row is a button with labels laid out inside it. Plain labels ignore mouse presses, so a
    // click on them still reaches the button. A push button sizes itself from its own text and
    // icon, not from a layout placed on it, hence the explicit minimum height.
    _customerRow = new QPushButton(this);
    _customerRow->setObjectName(QStringLiteral("cartCustomerRow"));
    _customerRow->setMinimumHeight(54);
    _customerRow->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(_customerRow);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    _badge = new QLabel(_customerRow);
    _badge->setFixedSize(36, 36);
    _badge->setAlignment(Qt::AlignCenter);
    _badge->setFont(iconFont(20));
    row->addWidget(_badge);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    _name = new QLabel(_customerRow);
    _name->setObjectName(QStringLiteral("cartCustomerName"));
    QFont bold = _name->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    _name->setFont(bold);
    // Ignored takes the text width out of the layout's reckoning: a long name is cut off instead
    // of widening the whole column. The subtitle and the vehicle text use the same policy for the
    // same reason.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(_name);
    _subtitle = new QLabel(_customerRow);
    _subtitle->setObjectName(QStringLiteral("cartCustomerSubtitle"));
    _subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    texts->addWidget(_subtitle);
    auto* badges = new QHBoxLayout();
    badges->setSpacing(6);
    _points = smallBadge(_customerRow, "cartCustomerPoints");
    _points->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentOrangeOf(this))));
    badges->addWidget(_points);
    _wholesale = smallBadge(_customerRow, "cartCustomerWholesale");
    _wholesale->setText(iconBeforeWords(QStringLiteral("sell"), QStringLiteral("GROS B2B")));
    _wholesale->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentBlueOf(this))));
    badges->addWidget(_wholesale);
    badges->addStretch(1);
    texts->addLayout(badges);
    // The text column alone stretches, which gives its labels their width, since they ask for none
    // themselves. The badge and the chip keep their own size.
    row->addLayout(texts, 1);
    // Its chevron points on, to the customer's page: to the left of its word in Arabic.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The layout direction is read at construction, so both the chevron and its side of the word
    // stay as built.
    const QString onward = iconText(CellMirror::along(QStringLiteral("chevron_right"), layoutDirection()));
    auto* chip = new QLabel(rightToLeft ? onward + QStringLiteral(" Client") : QStringLiteral("Client ") + onward, _customerRow);
    useIconFallback(chip);
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 4px 8px;")
                            .arg(colourText(AppTheme::textMutedOf(this)), colourText(AppTheme::chipBgOf(this))));
    row->addWidget(chip);
    connect(_customerRow, &QPushButton::clicked, this, &CartPanelCustomerBar::customerClicked);
    column->addWidget(_customerRow);

    _vehicleStrip = new QPushButton(this);
    _vehicleStrip->setObjectName(QStringLiteral("cartVehicleStrip"));
    _vehicleStrip->setMinimumHeight(44);
    auto* vrow = new QHBoxLayout(_vehicleStrip);
    // With no margin at the top, end and bottom, the 44 px detach button fills the end of the 44
    // px strip.
    vrow->setContentsMargins(10, 0, 0, 0);
    _vehicleIcon = new QLabel(_vehicleStrip);
    _vehicleIcon->setFont(iconFont(18));
    vrow->addWidget(_vehicleIcon);
    _vehicleText = new QLabel(_vehicleStrip);
    _vehicleText->setObjectName(QStringLiteral("cartVehicleText"));
    _vehicleText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    vrow->addWidget(_vehicleText, 1);
    // A child of the strip button: while enabled it takes its own clicks, so detaching does not
    // also emit vehicleClicked().
    _vehicleDetach = new QPushButton(iconText(QStringLiteral("close")), _vehicleStrip);
    _vehicleDetach->setObjectName(QStringLiteral("cartVehicleDetach"));
    _vehicleDetach->setToolTip(QStringLiteral("Détacher le véhicule"));
    _vehicleDetach->setFont(iconFont(18));
    _vehicleDetach->setFixedSize(44, 44);
    _vehicleDetach->setFlat(true);
    connect(_vehicleDetach, &QPushButton::clicked, this, &CartPanelCustomerBar::vehicleDetachClicked);
    vrow->addWidget(_vehicleDetach);
    connect(_vehicleStrip, &QPushButton::clicked, this, &CartPanelCustomerBar::vehicleClicked);
    column->addWidget(_vehicleStrip);

    auto* quick = new QHBoxLayout();
    quick->setSpacing(8);
    const QColor card = AppTheme::cardOf(this);
    const QColor text = AppTheme::textOf(this);
    // Both quick buttons are added with stretch 1, so they share the row's width evenly.
    _divers = new QPushButton(iconBeforeWords(QStringLiteral("bolt"), QStringLiteral("Divers")), this);
    _divers->setObjectName(QStringLiteral("cart_quick_divers_btn"));
    _divers->setToolTip(QStringLiteral("Ajouter un article divers (prix libre)"));
    styleButton(_divers, card, text, 40, AppTheme::borderOf(this));
    useIconFallback(_divers);
    connect(_divers, &QPushButton::clicked, this, &CartPanelCustomerBar::diversClicked);
    quick->addWidget(_divers, 1);
    _priceCheck = new QPushButton(iconBeforeWords(QStringLiteral("search"), QStringLiteral("Prix ?")), this);
    _priceCheck->setObjectName(QStringLiteral("cart_quick_price_check_btn"));
    _priceCheck->setToolTip(QStringLiteral("Vérifier prix public, tarif gros, pack et stock sans modifier le panier"));
    styleButton(_priceCheck, card, text, 40, AppTheme::borderOf(this));
    useIconFallback(_priceCheck);
    connect(_priceCheck, &QPushButton::clicked, this, &CartPanelCustomerBar::priceCheckClicked);
    quick->addWidget(_priceCheck, 1);
    column->addLayout(quick);
}

// refresh() leaves these two buttons alone, so the state set here holds until the next call.
void CartPanelCustomerBar::setQuickButtonsEnabled(bool divers, bool priceCheck)
{
    _divers->setEnabled(divers);
    _priceCheck->setEnabled(priceCheck);
}

// Writes every part that depends on its arguments, in both directions (shown and hidden, set and
// cleared), because the widgets still carry the state of the previous customer. Call it after a
// change of customer, vehicle or the settings it reads.
void CartPanelCustomerBar::refresh(const Customer& customer, const std::optional<VehicleInfo>& vehicle, const SettingsProvider& settings)
{
    const bool company = customer.isParticulier == 0;
    // The company test comes first, so a company never gets the walk-in look, whatever the
    // settings say about its id or name.
    const bool walkIn = !company && settings.isCustomerPassager(customer.id, customer.name);
    QColor accent;
    QString icon;
    if (company) {
        accent = AppTheme::accentOrangeOf(this);
        icon = QStringLiteral("business");
    } else if (walkIn) {
        accent = AppTheme::textMutedOf(this);
        icon = QStringLiteral("storefront");
    } else {
        accent = AppTheme::primaryGreenOf(this);
        icon = QStringLiteral("person");
    }
    _badge->setText(iconText(icon));
    // The radius of 18 is half the badge's fixed 36 px side, which makes it a circle; change both
    // together.
    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 18px;")
                              .arg(colourText(accent), colourText(walkIn ? AppTheme::chipBgOf(this) : withAlpha(accent, 0.12))));
    // The selectors name the row by its object name, so border and background stay off the labels
    // inside it. Renaming the object would drop the style.
    _customerRow->setStyleSheet(QStringLiteral("#cartCustomerRow { background: %1; border: 1px solid %2; border-radius: 12px; text-align: left; }"
                                               "#cartCustomerRow:focus { border: 2px solid %3; }")
                                    .arg(colourText(AppTheme::cardOf(this)), colourText(walkIn ? AppTheme::borderOf(this) : withAlpha(accent, 0.45)),
                                         colourText(AppTheme::accentBlueOf(this))));
    _name->setText(customer.name);
    _subtitle->setText(subtitleFor(customer));
    // Points and the wholesale badge are both withheld from a walk-in customer. A balance of zero
    // or less hides the points too.
    const bool points = !walkIn && customer.loyaltyPoints > 0;
    _points->setVisible(points);
    // The %1 goes through iconBeforeWords() untouched and is filled afterwards with the nearest
    // whole number: 12.6 reads "13 pts".
    if (points)
        _points->setText(iconBeforeWords(QStringLiteral("star"), QStringLiteral("%1 pts")).arg(qint64(std::llround(customer.loyaltyPoints))));
    _wholesale->setVisible(!walkIn && customer.isWholesale);

    // Auto-parts mode shows the strip even when empty, as the way to enter a vehicle. In other
    // modes it appears only when the ticket already has one, so an attached vehicle stays visible.
    const bool strip = settings.isAutoPartsMode() || vehicle.has_value();
    _vehicleStrip->setVisible(strip);
    if (strip) {
        if (vehicle) {
            // The VIN is added only when known: the strip reads "label • VIN", or the short label
            // alone.
            QString text = vehicle->shortLabel();
            if (!vehicle->vin.isEmpty())
                text += QStringLiteral(" • ") + vehicle->vin;
            _vehicleIcon->setText(iconText(QStringLiteral("directions_car")));
            _vehicleText->setText(text);
            _vehicleStrip->setStyleSheet(QStringLiteral("#cartVehicleStrip { background: %1; border: 1px solid %2; border-radius: 10px; text-align: left; }")
                                             .arg(colourText(withAlpha(AppTheme::accentBlueOf(this), 0.10)),
                                                  colourText(withAlpha(AppTheme::accentBlueOf(this), 0.4))));
        } else {
            _vehicleIcon->setText(iconText(QStringLiteral("qr_code_scanner")));
            _vehicleText->setText(QStringLiteral("Saisir Châssis (VIN) / Véhicule"));
            _vehicleStrip->setStyleSheet(QStringLiteral("#cartVehicleStrip { background: %1; border: 1px solid %2; border-radius: 10px; text-align: left; }")
                                             .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
        }
        // Without a vehicle the end of the strip shows a search sign; with one, the detach button.
        _vehicleDetach->setEnabled(vehicle.has_value());
        // One button serves both states, so tooltip and icon are rewritten each time; otherwise
        // the detach hint would linger after the vehicle is gone.
        _vehicleDetach->setToolTip(vehicle ? QStringLiteral("Détacher le véhicule") : QString());
        _vehicleDetach->setText(iconText(vehicle ? QStringLiteral("close") : QStringLiteral("search")));
    }
}
