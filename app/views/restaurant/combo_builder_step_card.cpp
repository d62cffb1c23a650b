/*
 * Draws one step of the combo menu as a card: a header with badge, title and count, and below it
 * one tappable tile per offered product. State flows one way. A click on a tile goes out through
 * the tap callback and marks nothing here; the choice shows once refresh() is called with the
 * updated selection, which then sets every tile through setChosen(). The card's constructor leaves
 * the badge, the count and the border blank, so refresh() must run once after construction as
 * well. Tiles restyle themselves from two facts, sold out and chosen.
 */
#include "views/restaurant/combo_builder_step_card.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/combo_builder_selection.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"

using namespace CartViews;

namespace {

// Floor for the tile's height in both size hints; a taller layout still wins.
constexpr int kTileHeight = 44;
// A longer product name is cut by the eliding label instead of stretching its tile across the
// card.
constexpr int kTileLabelMaxWidth = 220;

// fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb would drop.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The icon, the label and the badge lie on top of the button. Without this they would be the
// widgets under the finger and could take a press or the focus meant for the tile.
void passTapsThrough(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
}

} // namespace

// Builds the content as child labels in a layout, since a push button's own text and icon cannot
// hold an eliding name plus a badge. _badge stays null unless the product is sold out. _restyle()
// comes last because it writes to _icon and _label.
ComboOptionTile::ComboOptionTile(int slotIndex, const Product& product, QWidget* parent)
    : QPushButton(parent)
    , _product(product)
{
    setObjectName(QStringLiteral("combo_option_%1_%2").arg(slotIndex).arg(product.id));
    // Enter belongs to the dialog's confirm, never to the tile that has the focus.
    setAutoDefault(false);
    setCursor(product.is86 ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    setAccessibleName(product.label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    _icon = new QLabel(this);
    _icon->setFont(iconFont(18));
    _icon->setAlignment(Qt::AlignCenter);
    passTapsThrough(_icon);
    row->addWidget(_icon);
    _label = new ElidingLabel(product.label, this);
    _label->setMaximumWidth(kTileLabelMaxWidth);
    _label->setMinimumWidth(40);
    passTapsThrough(_label);
    row->addWidget(_label, 1);
    if (product.is86) {
        _badge = new QLabel(QStringLiteral("ÉPUISÉ (86)"), this);
        QFont font = _badge->font();
        font.setPixelSize(10);
        font.setBold(true);
        _badge->setFont(font);
        _badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 2px 6px;")
                                  .arg(colourText(rgb(OrderPanelStyle::red))));
        passTapsThrough(_badge);
        row->addWidget(_badge);
        // Inert: a sold-out dish is shown, never chosen.
        setEnabled(false);
    }
    _restyle();
}

void ComboOptionTile::setChosen(bool chosen)
{
    // refresh() calls this for every tile after each change, so the unchanged ones leave here and
    // skip the cost of a new style sheet.
    if (chosen == _chosen)
        return;
    _chosen = chosen;
    _restyle();
}

QString ComboOptionTile::shownLabel() const
{
    return _label->shownText();
}

// QPushButton computes its hint from its own text and icon, both unset here, and ignores the child
// layout. The hint is therefore taken from the layout, with its height raised to at least 44: a
// row of 30 gives 44, a row of 52 stays 52.
QSize ComboOptionTile::sizeHint() const
{
    return layout()->sizeHint().expandedTo(QSize(0, kTileHeight));
}

QSize ComboOptionTile::minimumSizeHint() const
{
    return layout()->minimumSize().expandedTo(QSize(0, kTileHeight));
}

// Sets every colour, the icon and the font anew on each call, so nothing of the previous state
// remains. Sold out is tested before chosen and so wins for the colours and the icon.
void ComboOptionTile::_restyle()
{
    const bool sold = _product.is86;
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    QColor ground = AppTheme::cardOf(this);
    QColor edge = AppTheme::borderOf(this);
    QColor ink = text;
    QString icon = AppTheme::categoryIconFor(_product.category).name;
    QColor iconColour = muted;
    if (sold) {
        ground = AppTheme::panelRecessedOf(this);
        ink = muted;
        icon = QStringLiteral("block");
        iconColour = rgb(OrderPanelStyle::red);
    } else if (_chosen) {
        ground = rgb(OrderPanelStyle::green);
        // The border takes the fill colour, so a chosen tile reads as one solid block.
        edge = ground;
        ink = Qt::white;
        icon = QStringLiteral("check");
        iconColour = Qt::white;
    }
    setProperty("chosen", _chosen);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                 "QPushButton:focus { border: 2px solid %3; }")
                      .arg(colourText(ground), colourText(edge), colourText(AppTheme::accentBlueOf(this))));
    _icon->setText(iconText(icon));
    _icon->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(iconColour)));
    QFont font = _label->font();
    font.setPixelSize(14);
    font.setWeight(_chosen ? QFont::Bold : QFont::DemiBold);
    font.setStrikeOut(sold);
    _label->setFont(font);
    _label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
    // The weight changes with the choice and may change the width the name needs, so the parent
    // layout is told to ask for the hints again.
    updateGeometry();
}

// The total comes from choicesOf(), which is at least 1: a step whose quantity is 0 reads "Choix
// 0/1", not "Choix 0/0".
QString ComboStepCard::countTextFor(const ComboSlot& slot, int chosen)
{
    const int choices = ComboBuilderSelection::choicesOf(slot);
    if (slot.isRequired)
        return QStringLiteral("Choix %1/%2").arg(chosen).arg(choices);
    return QStringLiteral("Optionnel (%1/%2)").arg(chosen).arg(choices);
}

ComboStepCard::ComboStepCard(int slotIndex, const ComboSlot& slot, const QList<Product>& candidates, bool compact, Tap onTap,
                             QWidget* parent)
    : QFrame(parent)
    , _slotIndex(slotIndex)
    , _slot(slot)
{
    setObjectName(QStringLiteral("combo_slot_%1").arg(slotIndex));
    auto* column = new QVBoxLayout(this);
    // Compact gives margins of 10 with 8 on top, otherwise 14 with 12 on top.
    const int pad = compact ? 10 : 14;
    column->setContentsMargins(pad, pad - 2, pad, pad);
    column->setSpacing(compact ? 8 : 10);

    auto* head = new QHBoxLayout();
    head->setSpacing(10);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("combo_slot_badge"));
    _badge->setFixedSize(28, 28);
    _badge->setAlignment(Qt::AlignCenter);
    head->addWidget(_badge);
    _title = new ElidingLabel(QStringLiteral("%1. %2").arg(slotIndex + 1).arg(slot.name), this);
    _title->setObjectName(QStringLiteral("combo_slot_title"));
    QFont titleFont = _title->font();
    titleFont.setPixelSize(compact ? 14 : 15);
    titleFont.setBold(true);
    _title->setFont(titleFont);
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parent))));
    // With the Ignored policy a long step name does not widen the card; the title takes the room
    // left by the badge and the count.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(_title, 1);
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("combo_slot_count"));
    QFont countFont = figuresFont(_count->font(), 12, true);
    _count->setFont(countFont);
    head->addWidget(_count);
    column->addLayout(head);

    if (candidates.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Aucun article disponible pour cette étape."), this);
        none->setObjectName(QStringLiteral("combo_slot_empty"));
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(colourText(AppTheme::textMutedOf(parent))));
        column->addWidget(none);
    } else {
        // The layout starts without a parent and is adopted by addLayout() below. The tiles are
        // children of the card itself.
        auto* flow = new ComboBuilderFlowLayout(nullptr, 8);
        for (const Product& product : candidates) {
            auto* tile = new ComboOptionTile(slotIndex, product, this);
            // The product is captured by value, so the callback does not depend on the candidates
            // list outliving the constructor. An empty callback makes the tap do nothing.
            connect(tile, &QPushButton::clicked, this, [onTap, slotIndex, product] {
                if (onTap)
                    onTap(slotIndex, product);
            });
            flow->addWidget(tile);
            _tiles.append(tile);
        }
        column->addLayout(flow);
    }
}

// Can be called any number of times and in either direction: a step may go from satisfied back to
// open, so both branches below set the font as well as the text.
void ComboStepCard::refresh(const ComboBuilderSelection& selection)
{
    const bool satisfied = selection.isSlotSatisfied(_slotIndex);
    const int chosen = int(selection.selections(_slotIndex).size());
    const QColor green = rgb(OrderPanelStyle::green);
    const QColor blue = rgb(OrderPanelStyle::blue);
    setProperty("satisfied", satisfied);
    // One border width in both states, so that the tiles do not move when the step completes.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 2px solid %3; border-radius: 14px; }")
                      .arg(objectName(), colourText(AppTheme::cardOf(this)), colourText(satisfied ? green : AppTheme::borderOf(this))));

    const QColor badgeColour = satisfied ? green : blue;
    if (satisfied) {
        _badge->setFont(iconFont(18));
        _badge->setText(iconText(QStringLiteral("check")));
    } else {
        // Starts from the card's font and not the badge's, which may still be the icon font of the
        // check mark.
        _badge->setFont(figuresFont(font(), 13, true));
        _badge->setText(QString::number(_slotIndex + 1));
    }
    _badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 14px;").arg(colourText(badgeColour)));

    QColor chipInk = AppTheme::textMutedOf(this);
    QColor chipGround = AppTheme::chipBgOf(this);
    // Only a required step signals progress, amber until satisfied and then green, over a 12% tint
    // of the same colour. An optional step keeps the muted chip whatever is chosen.
    if (_slot.isRequired) {
        chipInk = satisfied ? green : rgb(OrderPanelStyle::amber);
        chipGround = withAlpha(chipInk, 0.12);
    }
    _count->setText(countTextFor(_slot, chosen));
    _count->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
                              .arg(colourText(chipInk), colourText(chipGround)));

    for (ComboOptionTile* tile : std::as_const(_tiles))
        tile->setChosen(selection.isChosen(_slotIndex, tile->product().id));
}

QString ComboStepCard::countText() const
{
    return _count->text();
}
