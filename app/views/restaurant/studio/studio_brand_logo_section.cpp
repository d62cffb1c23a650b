/*
 * Lets the user edit the logo, brand texts and logo presentation held in the shared studio draft,
 * and shows the logo on a tile coloured like the chosen background. The controls keep no copy of
 * the settings: an edit copies the draft, changes a field and hands the copy to setDraft. The
 * draftChanged signal then leads to refresh, which updates the delete button, the switch and the
 * logo. Separately, resizeEvent picks one of four arrangements through place. The state is held by
 * reference and must outlive the section.
 */
#include "views/restaurant/studio/studio_brand_logo_section.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/kiosk_media_service.h"
#include "views/kiosk/widgets/kiosk_brand_logo.h"
#include "views/restaurant/studio/studio_brand_option_row.h"
#include "views/restaurant/studio/studio_brand_texts.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/toggle_switch.h"

namespace {

QColor kioskTileColour(const QString& style)
{
    // Any style other than "light" and "warm_dark", including "dark" and an unknown name, takes
    // the last colour.
    if (style == u"light")
        return QColor(0xFFF1F5F9);
    if (style == u"warm_dark")
        return QColor(0xFF120F0E);
    return QColor(0xFF0B0F17);
}

} // namespace

StudioBrandLogoSection::StudioBrandLogoSection(VisualIdentityStudioState& state, QWidget* parent)
    : QFrame(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("studioSectionCard"));
    // The object name in the selector keeps the border on this card. A bare QFrame rule would also
    // reach child frames, and labels too, since QLabel is a QFrame.
    setStyleSheet(QStringLiteral("QFrame#studioSectionCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                      .arg(AppTheme::surfaceOf(parent).name(), AppTheme::borderOf(parent).name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    column->addWidget(StudioLook::sectionHeader(QStringLiteral("storefront"), QStringLiteral("Logo & Signature de l'Enseigne"),
                                                QStringLiteral("Affichés sur l'écran d'accueil de la Borne, l'en-tête du catalogue et l'Écran TV de retrait"),
                                                this));

    _logoBlock = new QWidget(this);
    auto* block = new QVBoxLayout(_logoBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    _logoTile = new QFrame(_logoBlock);
    _logoTile->setObjectName(QStringLiteral("studioLogoTile"));
    _logoTile->setFixedSize(112, 96);
    // Gives the tile an empty layout now, because refreshLogo fetches it through layout() to add
    // the logo view.
    new QVBoxLayout(_logoTile);
    _logoTile->layout()->setContentsMargins(6, 6, 6, 6);
    block->addWidget(_logoTile, 0, Qt::AlignHCenter);
    auto* actions = new QHBoxLayout();
    actions->setSpacing(6);
    auto* import = new QPushButton(QStringLiteral("Importer"), _logoBlock);
    import->setObjectName(QStringLiteral("studioLogoImport"));
    import->setIcon(glyphIcon(QStringLiteral("image"), AppTheme::textOf(parent), 16));
    import->setMinimumHeight(40);
    import->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; color: %3; font-weight: 700;"
                                         " padding: 0 10px; } QPushButton:focus { border: 2px solid #60A5FA; }")
                              .arg(AppTheme::tableHeaderOf(parent).name(), AppTheme::borderOf(parent).name(), AppTheme::textOf(parent).name()));
    connect(import, &QPushButton::clicked, this, &StudioBrandLogoSection::importLogo);
    actions->addWidget(import);
    _delete = new QPushButton(_logoBlock);
    _delete->setObjectName(QStringLiteral("studioLogoDelete"));
    _delete->setToolTip(QStringLiteral("Supprimer le logo"));
    _delete->setAccessibleName(QStringLiteral("Supprimer le logo"));
    _delete->setIcon(glyphIcon(QStringLiteral("delete"), QColor(0xFFDC2626), 18));
    _delete->setFixedSize(40, 40);
    _delete->setStyleSheet(QStringLiteral("QPushButton { background: rgba(220,38,38,0.12); border: 1px solid rgba(220,38,38,0.45); border-radius: 10px; }"
                                          "QPushButton:focus { border: 2px solid #60A5FA; }"));
    connect(_delete, &QPushButton::clicked, this, &StudioBrandLogoSection::deleteLogo);
    actions->addWidget(_delete);
    block->addLayout(actions);
    block->addStretch();

    const struct {
        StudioText text;
        QString label, hint, icon;
    } fields[] = {
        { StudioText::brandName, QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: Maison Smash & Grill"), QStringLiteral("store") },
        { StudioText::welcomeHeadline, QStringLiteral("Titre d'accueil Borne"), QStringLiteral("Ex: BIENVENUE"), QStringLiteral("campaign") },
        { StudioText::brandSlogan, QStringLiteral("Signature / Sous-titre"), QStringLiteral("Ex: Préparé minute • Pain brioché artisanal"),
          QStringLiteral("edit_note") },
        { StudioText::ctaButton, QStringLiteral("Bouton d'action Borne"), QStringLiteral("Ex: TOUCHER POUR COMMANDER"), QStringLiteral("touch_app") },
    };
    auto* fieldsBox = new QWidget(this);
    _fieldsGrid = new QGridLayout(fieldsBox);
    _fieldsGrid->setContentsMargins(0, 0, 0, 0);
    _fieldsGrid->setSpacing(12);
    // The rows are only created and collected here, in reading order; place puts them into the
    // grid. Their object names come from the text they edit.
    for (const auto& f : fields) {
        StudioLook::TextField field = StudioLook::identityField(state, f.text, f.label, f.hint, f.icon, fieldsBox);
        field.edit->setObjectName(StudioBrandTexts::objectName(f.text));
        _fields << field.row;
    }
    _top = new QGridLayout();
    _top->setSpacing(16);
    // These first positions are provisional: the place call at the end of the constructor takes
    // both blocks out and adds them again with the right alignment and stretch.
    _top->addWidget(_logoBlock, 0, 0);
    _top->addWidget(fieldsBox, 0, 1);
    column->addLayout(_top);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::borderOf(parent).name()));
    column->addWidget(divider);

    // Turns a pointer to a QString member into a setter for an option row. The inner lambda
    // captures the pointer and this by value, since it is called long after the constructor has
    // returned. With logoScale, picking "large" copies the draft, sets that field and stores the
    // copy.
    auto write = [this](auto field) {
        return [this, field](const QString& value) {
            RestaurantVisualIdentity next = _state.draft();
            next.*field = value;
            _state.setDraft(next);
        };
    };
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Présentation du Logo (PNG transparent recommandé)"), this));
    // The first string of each option is what goes into the draft, the second is the label and the
    // third names the icon. Changing a first string would stop saved drafts from matching their
    // option.
    column->addWidget(new StudioOptionRow(state, QStringLiteral("studioLogoFrame"),
                                          { { QStringLiteral("none"), QStringLiteral("Sans cadre (Pur)"), QStringLiteral("layers") },
                                            { QStringLiteral("circle"), QStringLiteral("Cercle"), QStringLiteral("radio_button_unchecked") },
                                            { QStringLiteral("rounded"), QStringLiteral("Badge arrondi"), QStringLiteral("badge") } },
                                          [](const RestaurantVisualIdentity& d) { return d.logoFrameStyle; },
                                          write(&RestaurantVisualIdentity::logoFrameStyle), this));
    column->addWidget(StudioBrandTexts::caption(QStringLiteral("Taille du Logo sur l'écran d'accueil"), this));
    column->addWidget(new StudioOptionRow(state, QStringLiteral("studioLogoScale"),
                                          { { QStringLiteral("small"), QStringLiteral("Discret (S)"), QStringLiteral("remove") },
                                            { QStringLiteral("medium"), QStringLiteral("Normal (M)"), QStringLiteral("fiber_manual_record") },
                                            { QStringLiteral("large"), QStringLiteral("Grand (L)"), QStringLiteral("add") },
                                            { QStringLiteral("xl"), QStringLiteral("Héros (XL)"), QStringLiteral("fullscreen") } },
                                          [](const RestaurantVisualIdentity& d) { return d.logoScale; },
                                          write(&RestaurantVisualIdentity::logoScale), this));
    _caption = new ToggleSwitch(this);
    _caption->setObjectName(QStringLiteral("studioShowBrandName"));
    connect(_caption, &QAbstractButton::toggled, this, [this](bool on) {
        // When the draft already holds the value there is nothing to write, which spares a
        // needless setDraft and the updates that may follow it.
        if (_state.draft().showBrandNameUnderLogo == on)
            return;
        RestaurantVisualIdentity next = _state.draft();
        next.showBrandNameUnderLogo = on;
        _state.setDraft(next);
    });
    column->addWidget(StudioBrandTexts::switchRow(_caption, QStringLiteral("Afficher le nom de l'enseigne sous le logo"),
                                                  QStringLiteral("Désactivez cette option si votre logo contient déjà le nom de votre marque"), this));

    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioBrandLogoSection::refresh);
    // Places the fields before any resize event has come, since until now they are in no layout.
    // The initial _placed of -1 makes sure this first call is not skipped.
    place(true, true);
    refresh();
}

void StudioBrandLogoSection::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // 36 is the left and right margin of the column, 18 each. A card 496 wide has 460 inside, so
    // the logo sits beside a single column of fields; from 616 wide, with 580 inside, the fields
    // also pair up.
    const int inner = event->size().width() - 36;
    place(inner >= 460, inner >= 580);
}

void StudioBrandLogoSection::place(bool logoBeside, bool pairedFields)
{
    // Packs the two flags into one number from 0 to 3, for example 2 for logo beside and fields
    // unpaired. Resizes that stay within the same arrangement return at once instead of rebuilding
    // the layouts.
    const int key = (logoBeside ? 2 : 0) + (pairedFields ? 1 : 0);
    if (key == _placed)
        return;
    _placed = key;
    // Taking a widget out of a layout neither deletes nor reparents it, so the rows keep their
    // text and can be added again at new cells.
    for (QWidget* field : std::as_const(_fields))
        _fieldsGrid->removeWidget(field);
    // Paired, the field at index 3 goes to row 1, column 1; unpaired, it goes to row 3, column 0.
    for (int i = 0; i < _fields.size(); ++i)
        _fieldsGrid->addWidget(_fields[i], pairedFields ? i / 2 : i, pairedFields ? i % 2 : 0);
    QWidget* fieldsBox = _fieldsGrid->parentWidget();
    _top->removeWidget(_logoBlock);
    _top->removeWidget(fieldsBox);
    if (logoBeside) {
        _top->addWidget(_logoBlock, 0, 0, Qt::AlignTop);
        _top->addWidget(fieldsBox, 0, 1);
        // Hands the spare width to the text fields, so the logo block stays narrow.
        _top->setColumnStretch(1, 1);
    } else {
        _top->addWidget(_logoBlock, 0, 0, Qt::AlignHCenter);
        _top->addWidget(fieldsBox, 1, 0);
        // Column stretch belongs to the grid and survives the removal of widgets. Left at 1, the
        // now empty second column would go on taking width from the stacked blocks.
        _top->setColumnStretch(1, 0);
    }
}

void StudioBrandLogoSection::refresh()
{
    const RestaurantVisualIdentity& draft = _state.draft();
    _delete->setVisible(draft.logoPath && !draft.logoPath->isEmpty());
    // Without the blocker, setChecked could emit toggled and run the handler that writes to the
    // draft, while this method is only meant to show it.
    const QSignalBlocker quiet(_caption);
    _caption->setChecked(draft.showBrandNameUnderLogo);
    refreshLogo();
}

void StudioBrandLogoSection::refreshLogo()
{
    const RestaurantVisualIdentity& draft = _state.draft();
    // Joins the draft fields whose change calls for a new logo view. Typing a slogan leaves the
    // key as it was, so the view is kept; a new brand name or primary colour alters it. A missing
    // logo path counts as an empty one.
    const QString key = draft.logoPath.value_or(QString()) + u'|' + draft.logoFrameStyle + u'|' + draft.backgroundStyle + u'|'
        + draft.presetId + u'|' + draft.primaryColorHex + u'|' + draft.brandName;
    if (key == _logoKey && _logo)
        return;
    _logoKey = key;
    _logoTile->setStyleSheet(QStringLiteral("QFrame#studioLogoTile { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                 .arg(kioskTileColour(draft.backgroundStyle).name(), AppTheme::borderOf(this).name()));
    // Deleting the old view also takes it out of the tile's layout, so the new one does not end up
    // next to it. On the first call the pointer is null and the delete does nothing.
    delete _logo;
    // The view is built from the draft as it is now, so a later change reaches it through a new
    // key and a rebuild. The comparison passes true for any background but "light".
    _logo = new KioskBrandLogo(draft, 64, false, draft.backgroundStyle != u"light", 1.5, _logoTile);
    _logo->setObjectName(QStringLiteral("studioLogoView"));
    _logoTile->layout()->addWidget(_logo);
    _logoTile->layout()->setAlignment(_logo, Qt::AlignCenter);
}

void StudioBrandLogoSection::importLogo()
{
    // The pointer turns null if the section is destroyed while the picker is open. It has to be
    // tested before _state is used, because that member would be gone too.
    QPointer<StudioBrandLogoSection> self(this);
    const std::optional<QString> path = KioskMediaService::pickAndImportImage(QStringLiteral("resto_logo"));
    if (!path || !self)
        return;
    // The draft is copied after the picker returns, so changes made to it in the meantime are
    // kept.
    RestaurantVisualIdentity next = _state.draft();
    next.logoPath = *path;
    _state.setDraft(next);
}

void StudioBrandLogoSection::deleteLogo()
{
    RestaurantVisualIdentity next = _state.draft();
    // Clears the path in the draft and leaves the picture file alone. With no path, refresh hides
    // the delete button.
    next.logoPath.reset();
    _state.setDraft(next);
}
