/*
 * Builds the cards for the kiosk's colours, layouts, title style and welcome background, and
 * writes the choices into the shared studio draft. Option and swatch rows receive a pair of
 * functions: one reads their current value from a draft, the other stores a picked value through
 * edit. On draftChanged, the sections' refresh methods renew the captions and the background
 * controls from the draft. Some choices also switch the preview to the screen they affect. The
 * state is kept by reference and has to outlive the sections.
 */
#include "views/restaurant/studio/studio_brand_look_sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "core/services/kiosk_media_service.h"
#include "views/restaurant/studio/studio_brand_option_row.h"
#include "views/restaurant/studio/studio_brand_texts.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/sales_screen/glyph_icon.h"

namespace StudioBrandSections {

QFrame* card(const QString& name, const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
{
    QFrame* frame = StudioLook::sectionCard(parent);
    // Keeps the section's name as a property, by which code holding the plain QFrame can tell
    // which section it is.
    frame->setProperty("sectionName", name);
    // Relies on sectionCard having installed a layout already; the header becomes the next item in
    // it, above whatever the caller adds later.
    frame->layout()->addWidget(StudioLook::sectionHeader(icon, title, subtitle, frame));
    return frame;
}

} // namespace StudioBrandSections

namespace {

// Copies the draft, lets `change` edit the copy and puts it back.
template <typename Change>
void edit(VisualIdentityStudioState& state, Change change)
{
    // Working on a full copy means several fields can change in one setDraft, so no listener sees
    // a half-made change such as a new colour under the old preset.
    RestaurantVisualIdentity next = state.draft();
    change(next);
    state.setDraft(next);
}

QString radiusBand(double radius)
{
    // Sorts any radius into one of the three option values, so that a pill can be shown as
    // selected even for a number between them. 14 gives "12", 14.5 and 23.9 give "20", and 24
    // gives "26". The strings must match the values offered by the radius row.
    if (radius <= 14)
        return QStringLiteral("12");
    if (radius < 24)
        return QStringLiteral("20");
    return QStringLiteral("26");
}

// The section is a card itself, dressed as StudioLook's cards.
QVBoxLayout* dress(QFrame* self, const QString& icon, const QString& title, const QString& subtitle)
{
    // The name must equal the one in the selector below, which confines the background and border
    // to this card and spares the labels and frames inside it.
    self->setObjectName(QStringLiteral("studioSectionCard"));
    // The colours come from the parent, so the section must have been given one before this is
    // called.
    self->setStyleSheet(QStringLiteral("QFrame#studioSectionCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(AppTheme::surfaceOf(self->parentWidget()).name(), AppTheme::borderOf(self->parentWidget()).name()));
    auto* column = new QVBoxLayout(self);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    column->addWidget(StudioLook::sectionHeader(icon, title, subtitle, self));
    return column;
}

} // namespace

StudioBrandPaletteSection::StudioBrandPaletteSection(VisualIdentityStudioState& state, QWidget* parent)
    : QFrame(parent)
    , _state(state)
{
    QVBoxLayout* column = dress(this, QStringLiteral("palette"),
                                              QStringLiteral("Palette Architecturale & Surfaces Borne"),
                                              QStringLiteral("Couleur principale (actions, catégories actives), couleur secondaire (prix, accents) et ambiance de surface"));
    // The caption starts empty because its text includes the current colour; refresh fills it at
    // the end of the constructor.
    _primaryCaption = StudioBrandTexts::caption(QString(), this);
    column->addWidget(_primaryCaption);
    column->addWidget(new StudioSwatchRow(
        state, QStringLiteral("studioPrimarySwatches"), [](const RestaurantVisualIdentity& d) { return d.primaryColorHex; },
        [this](const QString& hex) {
            // Capturing by reference is fine here, since edit runs the inner lambda before it
            // returns and hex is still alive.
            edit(_state, [&](RestaurantVisualIdentity& d) {
                d.primaryColorHex = hex;
                // A hand-picked colour no longer matches a named preset, so the draft is marked
                // "custom" in the same write. The secondary colour does likewise, while the
                // background and radius rows leave presetId alone.
                d.presetId = QStringLiteral("custom");
            });
        },
        this));
    _secondaryCaption = StudioBrandTexts::caption(QString(), this);
    column->addWidget(_secondaryCaption);
    column->addWidget(new StudioSwatchRow(
        state, QStringLiteral("studioSecondarySwatches"), [](const RestaurantVisualIdentity& d) { return d.secondaryColorHex; },
        [this](const QString& hex) {
            edit(_state, [&](RestaurantVisualIdentity& d) {
                d.secondaryColorHex = hex;
                d.presetId = QStringLiteral("custom");
            });
        },
        this));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Ambiance de fond de la Borne"), this));
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioBackgroundStyle"),
        { { QStringLiteral("warm_dark"), QStringLiteral("Sombre Chaud"), QStringLiteral("local_fire_department") },
          { QStringLiteral("dark"), QStringLiteral("Ardoise Carbone"), QStringLiteral("dark_mode") },
          { QStringLiteral("light"), QStringLiteral("Mode Clair"), QStringLiteral("light_mode") } },
        [](const RestaurantVisualIdentity& d) { return d.backgroundStyle; },
        [this](const QString& v) { edit(_state, [&](RestaurantVisualIdentity& d) { d.backgroundStyle = v; }); }, this));
    _radiusCaption = StudioBrandTexts::caption(QString(), this);
    column->addWidget(_radiusCaption);
    // This row reads a band but writes a number. A draft radius of 18 shows as "20" and stays 18
    // until a pill is picked; picking "20" then stores 20.0.
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioCardRadius"),
        { { QStringLiteral("12"), QStringLiteral("Architecte (12px)"), QStringLiteral("view_module") },
          { QStringLiteral("20"), QStringLiteral("Standard (20px)"), QStringLiteral("dashboard") },
          { QStringLiteral("26"), QStringLiteral("Souple (26px)"), QStringLiteral("spa") } },
        [](const RestaurantVisualIdentity& d) { return radiusBand(d.cardBorderRadius); },
        [this](const QString& v) { edit(_state, [&](RestaurantVisualIdentity& d) { d.cardBorderRadius = v.toDouble(); }); }, this));
    // Connected before the first refresh below, which is still needed because nothing has been
    // emitted for this section yet.
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioBrandPaletteSection::refresh);
    refresh();
}

void StudioBrandPaletteSection::refresh()
{
    const RestaurantVisualIdentity& d = _state.draft();
    _primaryCaption->setText(QStringLiteral("Couleur Principale (") + d.primaryColorHex + u')');
    _secondaryCaption->setText(QStringLiteral("Couleur Secondaire / Accents & Prix (") + d.secondaryColorHex + u')');
    // The caption shows the draft's own radius with its fraction cut off, not the band: 18.7 reads
    // "18 px" while the 20 pill is the one that matches.
    _radiusCaption->setText(QStringLiteral("Rayon des cartes produits (") + QString::number(qint64(std::trunc(d.cardBorderRadius))) + QStringLiteral(" px)"));
}

StudioBrandLayoutSection::StudioBrandLayoutSection(VisualIdentityStudioState& state, QWidget* parent)
    : QFrame(parent)
    , _state(state)
{
    QVBoxLayout* column = dress(this, QStringLiteral("dashboard"), QStringLiteral("Mise en Page Borne, Typographie & Fond (16:9 & 9:16)"),
                        QStringLiteral("Personnalisez l'architecture de l'écran d'accueil, du menu et le style des titres pour totems verticaux et écrans panoramiques"));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Disposition de l'écran d'accueil Borne"), this));
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioAttractLayout"),
        { { QStringLiteral("cinemaFullscreen"), QStringLiteral("Cinéma Plein Écran"), QStringLiteral("fullscreen") },
          { QStringLiteral("splitShowcase"), QStringLiteral("Vitrine Split"), QStringLiteral("call_split") },
          { QStringLiteral("minimalLuxury"), QStringLiteral("Affiche Classique"), QStringLiteral("diamond") } },
        [](const RestaurantVisualIdentity& d) { return d.attractLayout; },
        [this](const QString& v) {
            // The layout is stored before the preview switches, so whatever redraws on the mode
            // change already finds the new value. The welcome screen is brought up because that is
            // where this choice shows.
            edit(_state, [&](RestaurantVisualIdentity& d) { d.attractLayout = v; });
            _state.setPreviewMode(StudioPreviewMode::attract);
        },
        this));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Disposition du catalogue Menu"), this));
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioMenuLayout"),
        { { QStringLiteral("leftRail"), QStringLiteral("Rail Catégories Gauche"), QStringLiteral("view_list") },
          { QStringLiteral("topTabsCinema"), QStringLiteral("Onglets Hauts Cinéma"), QStringLiteral("tune") },
          { QStringLiteral("editorialCards"), QStringLiteral("Grandes Cartes Vitrine"), QStringLiteral("view_module") } },
        [](const RestaurantVisualIdentity& d) { return d.kioskMenuLayout; },
        [this](const QString& v) {
            // Same order as for the welcome layout, but this choice belongs to the menu, so the
            // catalogue is shown. The typography and button rows below leave the preview on its
            // current screen.
            edit(_state, [&](RestaurantVisualIdentity& d) { d.kioskMenuLayout = v; });
            _state.setPreviewMode(StudioPreviewMode::catalog);
        },
        this));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Personnalité typographique des titres"), this));
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioTypography"),
        { { QStringLiteral("modern"), QStringLiteral("Moderne Épuré"), QStringLiteral("auto_awesome") },
          { QStringLiteral("street"), QStringLiteral("Street Impact Bold"), QStringLiteral("bolt") },
          { QStringLiteral("bistro"), QStringLiteral("Bistrot Élégant"), QStringLiteral("wine_bar") } },
        [](const RestaurantVisualIdentity& d) { return d.typographyStyle; },
        [this](const QString& v) { edit(_state, [&](RestaurantVisualIdentity& d) { d.typographyStyle = v; }); }, this));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Style du bouton principal « Commander »"), this));
    column->addWidget(new StudioOptionRow(
        state, QStringLiteral("studioCtaStyle"),
        { { QStringLiteral("solid"), QStringLiteral("Plein Solide"), QStringLiteral("touch_app") },
          { QStringLiteral("glow"), QStringLiteral("Halo Lumineux"), QStringLiteral("lightbulb") },
          { QStringLiteral("outline"), QStringLiteral("Contour Verre"), QStringLiteral("radio_button_unchecked") } },
        [](const RestaurantVisualIdentity& d) { return d.ctaButtonStyle; },
        [this](const QString& v) { edit(_state, [&](RestaurantVisualIdentity& d) { d.ctaButtonStyle = v; }); }, this));

    column->addWidget(StudioBrandTexts::divider(this));
    column->addWidget(StudioBrandTexts::caption(
        QStringLiteral("Arrière-plan personnalisé d'accueil (Photo HD, WebP animé ou GIF — Optionnel)"), this));
    auto* actions = new QHBoxLayout();
    actions->setSpacing(10);
    const QColor text = AppTheme::textOf(parent);
    // Created without a label, because refresh words it by whether a background is already set.
    _choose = new QPushButton(this);
    _choose->setObjectName(QStringLiteral("studioBackgroundChoose"));
    _choose->setIcon(glyphIcon(QStringLiteral("image"), text, 18));
    _choose->setMinimumHeight(44);
    _choose->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1.5px solid %1; border-radius: 12px; color: %2;"
                                          " font-weight: 700; padding: 0 14px; } QPushButton:focus { border: 2px solid #60A5FA; }")
                               .arg(AppTheme::borderStrongOf(parent).name(), text.name()));
    connect(_choose, &QPushButton::clicked, this, &StudioBrandLayoutSection::importBackground);
    actions->addWidget(_choose);
    _remove = new QPushButton(QStringLiteral("Retirer le fond"), this);
    _remove->setObjectName(QStringLiteral("studioBackgroundRemove"));
    _remove->setMinimumHeight(44);
    _remove->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #DC2626; font-weight: 800; padding: 0 10px; }"
                                          "QPushButton:focus { border: 2px solid #60A5FA; border-radius: 10px; }"));
    connect(_remove, &QPushButton::clicked, this, &StudioBrandLayoutSection::removeBackground);
    actions->addWidget(_remove);
    actions->addStretch();
    column->addLayout(actions);
    _overlayCaption = StudioBrandTexts::caption(QString(), this);
    column->addWidget(_overlayCaption);
    _overlay = new QSlider(Qt::Horizontal, this);
    _overlay->setObjectName(QStringLiteral("studioOverlaySlider"));
    // A step is worth 0.05, so positions 0 to 17 cover an opacity of 0 to 0.85. Changing the range
    // means changing the factor in the handler and the limit and divisor in refresh as well.
    _overlay->setRange(0, 17);
    _overlay->setPageStep(1);
    _overlay->setMinimumHeight(36);
    connect(_overlay, &QSlider::valueChanged, this, [this](int step) {
        const double opacity = step * 0.05;
        // Skips the write when the draft already holds this opacity. The tolerance is needed
        // because products such as 3 * 0.05 are not exact in binary. The second test looks at the
        // raw value: one above 0.85, say 0.95, is never taken as equal, so moving the slider
        // replaces it.
        if (std::abs(_state.draft().clampedAttractOverlayOpacity() - opacity) < 1e-9 && _state.draft().attractOverlayOpacity <= 0.85)
            return;
        edit(_state, [&](RestaurantVisualIdentity& d) { d.attractOverlayOpacity = opacity; });
    });
    column->addWidget(_overlay);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioBrandLayoutSection::refresh);
    // Sets the button's wording, the slider's position and what is visible before the section is
    // first shown.
    refresh();
}

void StudioBrandLayoutSection::refresh()
{
    const RestaurantVisualIdentity& d = _state.draft();
    // One flag drives the wording and the visibility together, so darkness can be adjusted only
    // while there is a background to darken.
    const bool set = d.hasCustomAttractBackground();
    _choose->setText(set ? QStringLiteral("Remplacer l'image de fond") : QStringLiteral("Choisir une image / WebP animé"));
    _remove->setVisible(set);
    _overlayCaption->setVisible(set);
    _overlay->setVisible(set);
    // Limits the value for display and leaves the draft untouched: a stored 0.95 reads as 85% and
    // puts the slider at 17.
    const double shown = std::clamp(d.attractOverlayOpacity, 0.0, 0.85);
    _overlayCaption->setText(QStringLiteral("Assombrissement du fond (") + QString::number(qRound(shown * 100)) + QStringLiteral("%)"));
    // Rounding to a step can move the slider off the exact value. With 0.48 the caption says 48%,
    // but 9.6 rounds to step 10, which stands for 0.5. Unblocked, the slider's signal would write
    // that 0.5 back, so merely showing a draft would change it.
    const QSignalBlocker quiet(_overlay);
    _overlay->setValue(qRound(shown / 0.05));
}

void StudioBrandLayoutSection::importBackground()
{
    // Becomes null if this section is destroyed while the picker is open; testing it first keeps
    // the code from reaching _state through a dead object.
    QPointer<StudioBrandLayoutSection> self(this);
    const std::optional<QString> path = KioskMediaService::pickAndImportImage(QStringLiteral("kiosk_bg"));
    // A picker that returns no path leaves both the draft and the preview mode as they were.
    if (!path || !self)
        return;
    edit(_state, [&](RestaurantVisualIdentity& d) { d.attractBackgroundImagePath = *path; });
    // Comes after the path is stored, so the welcome screen appears with the new picture in the
    // draft.
    _state.setPreviewMode(StudioPreviewMode::attract);
}

void StudioBrandLayoutSection::removeBackground()
{
    // Clears only the path. The overlay opacity stays in the draft, so a background chosen later
    // starts with the same darkness.
    edit(_state, [](RestaurantVisualIdentity& d) { d.attractBackgroundImagePath.reset(); });
}
