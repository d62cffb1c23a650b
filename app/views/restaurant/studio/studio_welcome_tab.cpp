/*
 * Shows the welcome-screen switches and the slide list, drawn entirely from the state's draft.
 * Edits take a fresh copy of the draft or of its slides, change it and hand it back through
 * `setDraft`. The `draftChanged` signal schedules a redraw that throws the whole column away and
 * builds it again, so no widget here holds data of its own. Handlers remember a slide by its
 * position and check that against the current list before using it.
 */
#include "views/restaurant/studio/studio_welcome_tab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_banner_editor_dialog.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/studio/studio_welcome_slide_card.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using CartViews::colourText;

// The state is held by reference and must outlive the tab. The column has to exist before the
// first `_rebuild()`, which runs directly so that the tab is filled from the start.
StudioWelcomeTab::StudioWelcomeTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { _rebuild(); })
{
    setObjectName(QStringLiteral("StudioWelcomeTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("studio_welcome_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _content = new QWidget(scroll);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setSpacing(14);
    scroll->setWidget(_content);
    outer->addWidget(scroll);
    // The redraw is scheduled, not run on the spot: a draft change can come from a switch inside a
    // card, and rebuilding at once would delete that widget while its signal is still being
    // delivered.
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, [this] { _redraw.schedule(); });
    _rebuild();
}

// Deletes its old widgets immediately, so it must not be called straight from a signal of one of
// them; go through `_redraw`.
void StudioWelcomeTab::_rebuild()
{
    // `takeAt` hands over the layout item but not its widget, so each is deleted separately. The
    // closing stretch is an item without a widget.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
    const std::vector<KioskPromoBanner>& slides = _state.draft().promoBanners;
    const int count = int(slides.size());
    _column->addWidget(_switchesCard(_content));
    _column->addWidget(_infoStrip(_content));
    _column->addWidget(_slidesHeader(count, _content));
    for (int i = 0; i < count; ++i) {
        auto* card = new StudioWelcomeSlideCard(slides[size_t(i)], i, count, _content);
        // Each handler captures the index by value. The card may outlast a change to the list
        // until the redraw runs, which is why the targets check their bounds: "up" on index 0
        // would ask for -1 and is refused.
        connect(card, &StudioWelcomeSlideCard::moveUpRequested, this, [this, i] { _moveSlide(i, i - 1); });
        connect(card, &StudioWelcomeSlideCard::moveDownRequested, this, [this, i] { _moveSlide(i, i + 1); });
        connect(card, &StudioWelcomeSlideCard::activeToggled, this, [this, i](bool active) {
            // Works on a copy, because the draft is read-only here and changes go through
            // `_setSlides`.
            std::vector<KioskPromoBanner> list = _state.draft().promoBanners;
            if (i < int(list.size()))
                list[size_t(i)] = list[size_t(i)].copyWith(active);
            _setSlides(std::move(list));
        });
        connect(card, &StudioWelcomeSlideCard::deleteRequested, this, [this, i] {
            std::vector<KioskPromoBanner> list = _state.draft().promoBanners;
            // The last slide always stays.
            if (list.size() < 2 || i >= int(list.size()))
                return;
            list.erase(list.begin() + i);
            _setSlides(std::move(list));
        });
        connect(card, &StudioWelcomeSlideCard::editRequested, this, [this, i] {
            const std::vector<KioskPromoBanner>& list = _state.draft().promoBanners;
            // Passing the slide as an optional makes a copy of it, so the editor's input stays
            // valid even if the draft's list is replaced while the dialog is open.
            if (i < int(list.size()))
                openBannerEditor(list[size_t(i)], i);
        });
        _column->addWidget(card);
    }
    // Takes up the spare height, so a short list stays at the top.
    _column->addStretch(1);
}

QWidget* StudioWelcomeTab::_switchesCard(QWidget* parent)
{
    QFrame* card = StudioLook::sectionCard(parent);
    // The cast is unchecked and relies on `sectionCard` giving its frame a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    // Adds one labelled row. `apply` writes the new value into a single field of the identity, so
    // another switch needs only its texts, its current value and a setter.
    auto addSwitch = [&](const QString& name, const QString& title, const QString& subtitle, bool on, auto apply) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        auto* t = new QLabel(title, card);
        t->setWordWrap(true);
        t->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 14px;"));
        auto* s = new QLabel(subtitle, card);
        s->setWordWrap(true);
        s->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
        texts->addWidget(t);
        texts->addWidget(s);
        row->addLayout(texts, 1);
        auto* toggle = new ToggleSwitch(card);
        toggle->setObjectName(name);
        toggle->setAccessibleName(title);
        // Set before connecting: otherwise each rebuild with a switch on would write the draft
        // again, just from drawing it.
        toggle->setChecked(on);
        // Runs long after this method has returned, so it captures `apply` by value and copies the
        // draft as it is at that moment, keeping edits made since the card was drawn.
        connect(toggle, &QCheckBox::toggled, this, [this, apply](bool value) {
            RestaurantVisualIdentity copy = _state.draft();
            apply(copy, value);
            _state.setDraft(copy);
        });
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        column->addLayout(row);
    };
    const RestaurantVisualIdentity& draft = _state.draft();
    addSwitch(QStringLiteral("studio_attract_carousel_switch"), QStringLiteral("Diaporama & Vidéos légères sur l'écran d'accueil Borne"),
              QStringLiteral("Fait défiler vos photos HD (Ken Burns), clips légers WebP/GIF et offres animées en 16:9 ou 9:16"),
              draft.showAttractCarousel, [](RestaurantVisualIdentity& id, bool v) { id.showAttractCarousel = v; });
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);
    addSwitch(QStringLiteral("studio_catalog_banner_switch"), QStringLiteral("Bandeau promotionnel animé en tête du catalogue Menu"),
              QStringLiteral("Affiche vos offres cliquables au-dessus de la grille produits pendant la commande"), draft.showCatalogTopBanner,
              [](RestaurantVisualIdentity& id, bool v) { id.showCatalogTopBanner = v; });
    return card;
}

QWidget* StudioWelcomeTab::_infoStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("studio_welcome_info"));
    // The id selector confines the tint and border to the strip; the label inside would otherwise
    // draw its own frame.
    strip->setStyleSheet(QStringLiteral("#studio_welcome_info { background: rgba(37,99,235,0.10); border: 1px solid rgba(37,99,235,0.35); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(CartViews::iconLabel(QStringLiteral("motion_photos_on"), 20, AppTheme::accentBlueOf(this), strip), 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("Formats ultra-fluides : Photos HD (.jpg, .png), Vidéos légères en boucle (.webp animé, .gif) ou clips courts "
                                           ".mp4/.mov (convertis automatiquement en WebP léger si FFmpeg est installé)."),
                            strip);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 12px; background: transparent; border: none;"));
    row->addWidget(text, 1);
    return strip;
}

// The count is written into the title as plain text and stays correct because the header is
// rebuilt along with the list.
QWidget* StudioWelcomeTab::_slidesHeader(int count, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    QWidget* header = StudioLook::sectionHeader(QStringLiteral("motion_photos_on"),
                                                QStringLiteral("Slides du Diaporama & Promos (%1)").arg(count),
                                                QStringLiteral("Ordonnez vos slides, choisissez un média, une transition et une animation de titre"), box);
    header->setObjectName(QStringLiteral("studio_slides_header"));
    row->addWidget(header, 1);
    auto* add = new QPushButton(CartViews::iconBeforeWords(QStringLiteral("add"), QStringLiteral("Nouveau Slide")), box);
    add->setObjectName(QStringLiteral("studio_new_slide"));
    CartViews::useIconFallback(add);
    add->setMinimumHeight(44);
    add->setAutoDefault(false);
    add->setStyleSheet(QStringLiteral("QPushButton { background: #2563EB; color: white; border-radius: 10px; padding: 0 16px; font-weight: 800; }"
                                      "QPushButton:focus { border: 2px solid %1; }")
                           .arg(colourText(AppTheme::textOf(this))));
    // No banner and no index: the editor starts on a new slide, and its result goes to the end of
    // the list.
    connect(add, &QPushButton::clicked, this, [this] { openBannerEditor(std::nullopt); });
    row->addWidget(add, 0, Qt::AlignVCenter);
    return box;
}

// Replaces the slides alone; the rest of the identity is carried over from the current draft.
void StudioWelcomeTab::_setSlides(std::vector<KioskPromoBanner> slides)
{
    RestaurantVisualIdentity copy = _state.draft();
    copy.promoBanners = std::move(slides);
    _state.setDraft(copy);
}

// `to` is the position the slide ends up at. Moving 0 to 2 in A, B, C removes A, leaving B, C,
// then inserts at 2, giving B, C, A. Since `to` is below the original size, it is at most the end
// of the shortened list, a valid place to insert.
void StudioWelcomeTab::_moveSlide(int from, int to)
{
    std::vector<KioskPromoBanner> list = _state.draft().promoBanners;
    if (from < 0 || to < 0 || from >= int(list.size()) || to >= int(list.size()))
        return;
    // Copied out first, because erasing destroys the element.
    KioskPromoBanner moved = list[size_t(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, moved);
    _setSlides(std::move(list));
}

// Blocks in a modal dialog whose event loop keeps running, so the draft, the list and even this
// tab can change before it returns. Closing the editor without a result leaves the draft
// untouched.
void StudioWelcomeTab::openBannerEditor(const std::optional<KioskPromoBanner>& banner, std::optional<int> index)
{
    // A QPointer turns null when its object is destroyed, which makes the check after `exec()`
    // possible; a plain `this` would tell nothing.
    QPointer<StudioWelcomeTab> self(this);
    QPointer<StudioBannerEditorDialog> dialog = new StudioBannerEditorDialog(banner, _state.categories(), _state.products(), _state.draft(),
                                                                             StudioLook::swatchHexes(), _state.landscapePreview(), this);
    dialog->exec();
    // The studio may have closed meanwhile, taking the dialog with it.
    if (!self || !dialog)
        return;
    // The result is copied out before the dialog is released.
    const std::optional<KioskPromoBanner> result = dialog->result();
    dialog->deleteLater();
    if (!result)
        return;
    // Read only now, so slides changed while the dialog was open are kept.
    std::vector<KioskPromoBanner> list = _state.draft().promoBanners;
    // With two slides, index 1 replaces the second one, while index 2 no longer exists and the
    // result is appended.
    if (!index || *index < 0 || *index >= int(list.size()))
        list.push_back(*result);
    else
        list[size_t(*index)] = *result;
    _setSlides(std::move(list));
    // Reached only when a slide was returned, and after it was stored, so the preview switches
    // with the new slide already in the draft.
    _state.setPreviewMode(StudioPreviewMode::attract);
}
