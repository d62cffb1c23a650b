/*
 * Draws one tile with a badge, texts and action buttons, and repaints it from two flags. The
 * constructor builds the child widgets once and ends in _restyle(), which setState() runs again
 * after storing new flags. A click changes nothing here: it leaves as a signal carrying the tile's
 * appId, and the tile looks different once setState() is called with the new flags. The "studio"
 * tile has a single button, so both the constructor and _restyle() branch on that id.
 */
#include "views/restaurant/switcher_app_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/kavri_color_utils.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/setup/setup_wizard_widgets.h"

SwitcherAppCard::SwitcherAppCard(const Look& look, QWidget* parent)
    : QWidget(parent)
    , _look(look)
{
    using namespace SetupWidgets;
    // _restyle() builds its "#name" selector from this name, so it must be set before the first
    // restyle. The selector also keeps the card's border off its child widgets.
    setObjectName(QStringLiteral("switcherCard_") + look.appId);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the card's fill and border would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    QLabel* icon = glyph(this, look.iconName, 26, look.accent);
    icon->setFixedSize(46, 46);
    icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 12px;")
                            .arg(look.accent.name(), MeshScreenColors::css(MeshScreenColors::tint(look.accent.rgba(), 0.14))));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* heads = new QVBoxLayout;
    heads->setSpacing(4);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(8);
    auto* badge = new QLabel(look.badge, this);
    badge->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 12px; background: transparent;").arg(look.accent.name()));
    badgeRow->addWidget(badge);
    _defaultChip = new QLabel(QStringLiteral("PAR DÉFAUT"), this);
    _defaultChip->setObjectName(QStringLiteral("switcherDefaultChip"));
    _defaultChip->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 9px; padding: 2px 8px; font-weight: 800; font-size: 11px;")
                                    .arg(MeshScreenColors::color(MeshScreenColors::kLive).name()));
    // Hidden explicitly, or it would appear along with its parent. From then on _restyle()
    // decides, except on the studio tile, where it returns earlier and the chip stays hidden.
    _defaultChip->hide();
    badgeRow->addWidget(_defaultChip);
    badgeRow->addStretch(1);
    heads->addLayout(badgeRow);
    auto* title = new QLabel(look.title, this);
    title->setObjectName(QStringLiteral("switcherCardTitle"));
    title->setProperty("role", QStringLiteral("rowTitle"));
    title->setWordWrap(true);
    keepHeight(title);
    heads->addWidget(title);
    top->addLayout(heads, 1);
    column->addLayout(top);
    column->addWidget(text(this, look.description));
    // Takes up the spare height, so the buttons sit at the bottom however short the description
    // is.
    column->addStretch(1);

    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(look.accent.rgba()));
    _main = new QPushButton(this);
    _main->setObjectName(QStringLiteral("switcherOpen_") + look.appId);
    _main->setMinimumHeight(48);
    _main->setCursor(Qt::PointingHandCursor);
    // Inside a QDialog a push button is auto-default and Enter could press it; this keeps Enter
    // from switching apps that way.
    _main->setAutoDefault(false);
    _main->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: 0 16px; font-weight: 700; }"
                                        "QPushButton:focus { border: 2px solid %3; }")
                             .arg(look.accent.name(), ink.name(), AppTheme::textOf(parent).name()));
    connect(_main, &QPushButton::clicked, this, [this] { emit openRequested(_look.appId); });
    if (look.appId == u"studio") {
        // Label and icon are set once here, as _restyle() leaves the studio's button alone.
        // _defaultButton stays null on this tile, so a caller of defaultButton() must check it.
        _main->setText(buttonText(QStringLiteral("Ouvrir le Studio")));
        _main->setIcon(glyphIcon(QStringLiteral("palette"), ink));
        column->addWidget(_main);
    } else {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        buttons->addWidget(_main, 1);
        _defaultButton = button(this, QStringLiteral("switcherDefault_") + look.appId, QStringLiteral("Par défaut"), QStringLiteral("radio_button_unchecked"),
                                QStringLiteral("plain"));
        connect(_defaultButton, &QPushButton::clicked, this, [this] { emit defaultRequested(_look.appId); });
        buttons->addWidget(_defaultButton);
        column->addLayout(buttons);
    }
    // Has to come last, since it writes to the chip and buttons made above. Both flags are still
    // false, so a new tile reads "Basculer" until setState() is called.
    _restyle();
}

void SwitcherAppCard::setState(bool active, bool isDefault)
{
    _active = active;
    _default = isDefault;
    _restyle();
}

void SwitcherAppCard::_restyle()
{
    // The border carries the active state: 2px in the tile's accent when active, 1px in the
    // theme's border colour otherwise. Theme colours are read on each call, not kept.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 16px; }")
                      .arg(objectName(), AppTheme::surfaceOf(this).name(), _active ? QStringLiteral("2") : QStringLiteral("1"),
                           (_active ? _look.accent : AppTheme::borderOf(this)).name()));
    // The studio tile has no default button, so going on would dereference null; its border above
    // is all that follows the state.
    if (_look.appId == u"studio")
        return;
    const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(_look.accent.rgba()));
    _main->setText(_active ? QStringLiteral("Écran Actif") : QStringLiteral("Basculer"));
    _main->setIcon(SetupWidgets::glyphIcon(_active ? QStringLiteral("check") : QStringLiteral("arrow_forward"), ink));
    _defaultChip->setVisible(_default);
    // The tile that is already the default cannot be asked for again: its button is disabled and
    // so sends no defaultRequested.
    _defaultButton->setEnabled(!_default);
    // The font has one style only: a filled mark for the default, an empty ring otherwise.
    _defaultButton->setIcon(SetupWidgets::glyphIcon(_default ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                                                    _default ? AppTheme::textMutedOf(this) : AppTheme::accentBlueOf(this)));
}
