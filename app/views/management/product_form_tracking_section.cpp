/*
 * Builds a card of three switch tiles and keeps their look in step with their switches. The
 * switches hold the state: a tap on a tile is turned into a click on its switch, whose toggled
 * signal repaints the tile and then reports the change through flagChanged. Values pushed in by
 * setFlags take a silent path that repaints without reporting. The parallel arrays of switches,
 * icons, titles, accents and holders share one index, the numeric value of Flag.
 */
#include "views/management/product_form_tracking_section.h"

#include <functional>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

// A tile that answers a tap anywhere on it.
class TappableTile : public QFrame {
public:
    // onTap is called without a check, and calling an empty std::function throws, so it must hold
    // a callable.
    TappableTile(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(52);
    }

protected:
    // Acts on release rather than on press, so a finger that slides off the tile before lifting
    // cancels the tap.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _onTap();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> _onTap;
};

struct TileText {
    QString icon;
    QString title;
    QString description;
};

// The order must follow Flag: entry 0 is imei, 1 is lots, 2 is variants. The static array is built
// on the first call, so the returned reference stays valid afterwards.
const std::array<TileText, 3>& tileTexts()
{
    static const std::array<TileText, 3> texts = {
        TileText{QStringLiteral("smartphone"), QStringLiteral("Suivi IMEI / N° Série (GSM)"),
                 QStringLiteral("Exige le scan d'un N° de série / IMEI à chaque vente")},
        TileText{QStringLiteral("event_available"), QStringLiteral("Suivi Lots & Péremption (FEFO / DLC)"),
                 QStringLiteral("Déstockage prioritaire par date d'expiration la plus proche")},
        TileText{QStringLiteral("checkroom"), QStringLiteral("Variantes (Taille × Couleur)"),
                 QStringLiteral("Gère une matrice de tailles, couleurs et codes-barres dédiés")}};
    return texts;
}

} // namespace

ProductFormTrackingSection::ProductFormTrackingSection(const std::array<QString, 3>& keys, const QColor& lotColour, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productFormTracking"));
    // Same order as Flag, with the caller's lot colour in slot 1.
    _accents = {ProductFormFields::tealOf(this), lotColour, ProductFormFields::violetOf(this)};
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = ProductFormFields::card(QStringLiteral("productFormTrackingCard"), this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 6);
    column->setSpacing(0);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(iconLabel(QStringLiteral("tune"), 18, AppTheme::accentBlueOf(this), card));
    auto* heading = new QLabel(QStringLiteral("Traçabilité & Variantes"), card);
    heading->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(colourText(AppTheme::textOf(this))));
    header->addWidget(heading, 1);
    column->addLayout(header);

    // The loop index doubles as the Flag value. Another flag would need a longer loop, wider
    // arrays and one more entry in tileTexts.
    for (int i = 0; i < 3; ++i) {
        const Flag which = Flag(i);
        auto* divider = new QFrame(card);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(this))));
        column->addWidget(divider);
        // The switch does not exist yet at this point, so the lambda keeps the flag and looks the
        // switch up when the tap comes. Using click() rather than setting a value makes a tile tap
        // emit the same signals as a press on the switch itself.
        auto* tile = new TappableTile([this, which] { _switches.at(which)->click(); }, card);
        tile->setObjectName(keys.at(i) + QStringLiteral("_tile"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(10);
        _icons[i] = iconLabel(tileTexts().at(i).icon, 22, AppTheme::textMutedOf(this), tile);
        row->addWidget(_icons[i]);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        _titles[i] = new QLabel(tileTexts().at(i).title, tile);
        _titles[i]->setWordWrap(true);
        texts->addWidget(_titles[i]);
        auto* description = new QLabel(tileTexts().at(i).description, tile);
        description->setWordWrap(true);
        description->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
        texts->addWidget(description);
        row->addLayout(texts, 1);
        _switches[i] = new ToggleSwitch(tile);
        _switches[i]->setObjectName(keys.at(i));
        row->addWidget(_switches[i]);
        // Repaints before emitting, so listeners find the tile already up to date and may call
        // setFlags from their slot.
        connect(_switches[i], &QCheckBox::toggled, this, [this, which](bool on) {
            paint(which);
            emit flagChanged(which, on);
        });
        column->addWidget(tile);
        // The holder is a child of the card, next to the tile and not inside it, so clicks in the
        // extra widget do not bubble up to the tile and flip its flag.
        _extraHolders[i] = new QWidget(card);
        auto* extraColumn = new QVBoxLayout(_extraHolders[i]);
        extraColumn->setContentsMargins(0, 0, 0, 8);
        _extraHolders[i]->hide();
        column->addWidget(_extraHolders[i]);
        // Must come after the switch, icon and title of this index are created, because paint uses
        // them without a null check.
        paint(which);
    }
}

// Brings the switches to the given values without emitting flagChanged, and skips those that
// already match. From all off, (true, false, false) touches the first switch only.
void ProductFormTrackingSection::setFlags(bool trackImei, bool trackLots, bool hasVariants)
{
    const std::array<bool, 3> values = {trackImei, trackLots, hasVariants};
    for (int i = 0; i < 3; ++i) {
        if (_switches[i]->isChecked() == values[i])
            continue;
        // Blocking stops an owner that answers flagChanged with setFlags from being called again.
        // It also silences the toggled handler that normally repaints, hence the explicit paint
        // below.
        const QSignalBlocker block(_switches[i]);
        _switches[i]->setChecked(values[i]);
        paint(Flag(i));
    }
}

// `extra` must not be null. A second call for the same flag adds below the first widget and does
// not replace it. The closing paint shows the holder at once if the flag is already on.
void ProductFormTrackingSection::setExtra(Flag which, QWidget* extra)
{
    QWidget* holder = _extraHolders.at(which);
    extra->setParent(holder);
    holder->layout()->addWidget(extra);
    paint(which);
}

bool ProductFormTrackingSection::flag(Flag which) const
{
    return _switches.at(which)->isChecked();
}

// Derives everything from the switch's current state, so it can be called repeatedly. When off,
// the title takes the normal text colour while the icon goes muted.
void ProductFormTrackingSection::paint(Flag which)
{
    const bool on = _switches.at(which)->isChecked();
    const QColor colour = on ? _accents.at(which) : AppTheme::textOf(this);
    _icons.at(which)->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(on ? _accents.at(which) : AppTheme::textMutedOf(this))));
    _titles.at(which)->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(colour)));
    // A holder with nothing in it stays hidden even when the flag is on; otherwise its bottom
    // margin of 8 would leave a gap under the tile.
    if (QWidget* holder = _extraHolders.at(which))
        holder->setVisible(on && holder->layout()->count() > 0);
}
