/*
 * Lays out the studio's top bar and reflects two things from the state: the draft's primary colour
 * on the tile and a running save on two buttons. The header performs no action itself; clicks are
 * passed on as its own signals for the owner to handle. The constructor builds the widgets,
 * connects the state and then runs both refreshes once, since the signals report later changes
 * only.
 */
#include "views/restaurant/studio/studio_frame_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "models/restaurant_visual_identity.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/literal_ampersands.h"

namespace {

// Makes one labelled action, either filled with the accent colour or outlined. The icon is drawn
// in the same ink as the text, and the accessible name keeps the raw label, without the ampersand
// treatment needed for display.
QPushButton* actionButton(const QString& name, const QString& text, const QString& icon, bool filled, QWidget* parent)
{
    const QColor accent = StudioLook::accent(parent);
    const QColor ink = filled ? QColor(Qt::white) : AppTheme::textOf(parent);
    auto* button = new QPushButton(literalAmpersands(text), parent);
    button->setAccessibleName(text);
    button->setObjectName(name);
    button->setIcon(glyphIcon(icon, ink, 18));
    button->setMinimumHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    const QString look = filled
        ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; padding: 0 18px;"
                         " font-weight: 800; font-size: 13px; }")
              .arg(accent.name())
        : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %2; border-radius: 12px;"
                         " padding: 0 16px; font-weight: 700; font-size: 13px; }")
              .arg(ink.name(), AppTheme::borderStrongOf(parent).name());
    // The arg call here fills only the appended rules; look has already had its own placeholders
    // replaced. The focus and disabled rules come last so that they add to either variant.
    button->setStyleSheet(look + QStringLiteral("QPushButton:focus { border: 2px solid #60A5FA; } QPushButton:disabled { color: %1; }")
                                     .arg(AppTheme::textSubtleOf(parent).name()));
    // The actions keep their whole label: the title elides first.
    button->setMinimumWidth(button->sizeHint().width());
    return button;
}

} // namespace

StudioFrameHeader::StudioFrameHeader(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("studioFrameHeader"));
    const QColor text = AppTheme::textOf(parent);
    const QColor muted = AppTheme::textMutedOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 14, 14);
    row->setSpacing(14);

    _tile = new QLabel(this);
    _tile->setObjectName(QStringLiteral("studioHeaderTile"));
    // The fixed size leaves a margin of 11 pixels around the 24 pixel pixmap set in refreshTile.
    _tile->setFixedSize(46, 46);
    _tile->setAlignment(Qt::AlignCenter);
    row->addWidget(_tile);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(10);
    auto* title = new ElidingLabel(QStringLiteral("Studio Identité Visuelle & Borne Self-Service"), this);
    title->setObjectName(QStringLiteral("studioHeaderTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 900; color: %1;").arg(text.name()));
    // The low minimum lets the title shrink well below its full text when the window is narrow,
    // leaving room for the buttons.
    title->setMinimumWidth(60);
    titleRow->addWidget(title, 1);
    auto* chip = new QLabel(QStringLiteral("BORNE & ÉCRAN TV"), this);
    chip->setObjectName(QStringLiteral("studioHeaderChip"));
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 3px 8px; font-size: 10px; font-weight: 900;")
                            .arg(AppTheme::chipBgOf(parent).name(), AppTheme::accentBlueOf(parent).name()));
    // A fixed policy keeps the chip at its own size, so the title beside it absorbs the change in
    // width.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(chip);
    texts->addLayout(titleRow);
    auto* line = new ElidingLabel(
        QStringLiteral("Configurez votre thème métier, l'écran d'accueil borne, les badges catalogue et l'écran TV d'appel"), this);
    line->setObjectName(QStringLiteral("studioHeaderLine"));
    line->setMinimumWidth(60);
    line->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(muted.name()));
    texts->addWidget(line);
    // This column alone has a stretch factor, so it takes the spare width and pushes the actions
    // to the right edge.
    row->addLayout(texts, 1);

    _test = actionButton(QStringLiteral("studioTestKiosk"), QStringLiteral("Tester la Borne"), QStringLiteral("touch_app"), false, this);
    _save = actionButton(QStringLiteral("studioSave"), QStringLiteral("Enregistrer & Diffuser"), QStringLiteral("check"), true, this);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("studioClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    // The button shows an icon only, so its label exists just in the tooltip and the accessible
    // name.
    close->setAccessibleName(QStringLiteral("Fermer"));
    close->setIcon(glyphIcon(QStringLiteral("close"), text, 22));
    close->setFixedSize(46, 46);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 12px; }"
                                        "QPushButton:hover { background: %1; } QPushButton:focus { border: 2px solid #60A5FA; }")
                             .arg(AppTheme::tableHeaderOf(parent).name()));
    row->addWidget(_test);
    row->addWidget(_save);
    row->addWidget(close);

    connect(_test, &QPushButton::clicked, this, &StudioFrameHeader::testKioskRequested);
    connect(_save, &QPushButton::clicked, this, &StudioFrameHeader::saveRequested);
    connect(close, &QPushButton::clicked, this, &StudioFrameHeader::closeRequested);
    // The tile is refreshed on draft changes, so an unsaved colour already shows here.
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioFrameHeader::refreshTile);
    connect(&_state, &VisualIdentityStudioState::savingChanged, this, &StudioFrameHeader::refreshSaving);
    refreshTile();
    refreshSaving();
}

void StudioFrameHeader::refreshTile()
{
    // The colour values are written alpha first, so 0xFFE11D48 is an opaque red.
    const QColor primary = QColor::fromRgba(RestaurantVisualIdentity::parseHexColor(_state.draft().primaryColorHex, 0xFFE11D48));
    QColor fill = primary;
    fill.setAlphaF(0.16);
    QColor edge = primary;
    edge.setAlphaF(0.45);
    // HexArgb is needed to carry the alpha into the style sheet; the plain name would drop it and
    // paint solid colours. The selector uses the object name given in the constructor, and the two
    // must stay the same.
    _tile->setStyleSheet(QStringLiteral("QLabel#studioHeaderTile { background: %1; border: 1px solid %2; border-radius: 13px; }")
                             .arg(fill.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
    _tile->setPixmap(glyphIcon(QStringLiteral("palette"), primary, 24).pixmap(24, 24));
    // The applied colour is also kept as a readable property in upper case, so "#e11d48" becomes
    // "#E11D48".
    _tile->setProperty("tint", primary.name(QColor::HexRgb).toUpper());
}

void StudioFrameHeader::refreshSaving()
{
    // The flag is read from the state on each call, which lets the constructor and the signal
    // share this method.
    _test->setEnabled(!_state.isSaving());
    _save->setEnabled(!_state.isSaving());
}
