/*
 * Builds the dialog's form from top to bottom and wires its controls to _values, the working copy
 * they share. _buildForm fills the column and calls the section builders, which create widgets,
 * store pointers to them in members and return a container to add. Pills, text fields, combo
 * boxes, slider, quick icons and swatches write into _values and then call _refresh; the media and
 * icon picker buttons hand over to other dialog methods. Starting texts and values are set before
 * the signals are connected, so no _refresh runs while some of the widgets are still null.
 */
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/studio/studio_banner_editor_dialog.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using CartViews::colourText;

namespace {

QLabel* headingLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without wrapping, the label's minimum width would be its whole text, and a long heading
    // would force the form wider.
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 800;"));
    return label;
}

// The value travels in the "choice" property, apart from the label, so a pill can be matched with
// a setting such as "fitWidth" whatever its French text says. An empty key leaves the object name
// unset.
QPushButton* optionPill(const QString& label, const QString& value, const QString& key, const QColor& accent, QWidget* parent)
{
    auto* pill = FormLook::choiceChip(label, accent, parent);
    pill->setProperty("choice", value);
    if (!key.isEmpty())
        pill->setObjectName(key);
    pill->setMinimumHeight(38);
    return pill;
}

// Returns the line edit and hands its surrounding row back through row, which must not be null
// because it is written without a check. The caller adds the row to a layout and keeps the edit
// for connecting.
QLineEdit* editorField(const QString& label, const QString& hint, const QString& icon, const QString& name, const QString& text,
                       QWidget* parent, QWidget** row)
{
    StudioLook::TextField field = StudioLook::textField(label, hint, icon, parent);
    field.edit->setObjectName(name);
    field.edit->setText(text);
    // setText leaves the cursor at the end; moving it to 0 makes a text longer than the field show
    // its beginning.
    field.edit->setCursorPosition(0);
    field.edit->setMinimumHeight(44);
    *row = field.row;
    return field.edit;
}

} // namespace

// Makes one pill per (value, label) pair and appends it to pills, which is not cleared first. A
// click passes the pill's value to choose. Nothing here marks the current choice or groups the
// pills as exclusive; pills gives the dialog the handles to do so later. An empty heading adds no
// label, for rows whose heading is laid out separately.
QWidget* StudioBannerEditorDialog::_pillRow(const QString& heading, const QList<QPair<QString, QString>>& choices, const QString& keyPrefix,
                                            QList<QPushButton*>& pills, const std::function<void(const QString&)>& choose, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!heading.isEmpty())
        column->addWidget(headingLabel(heading, box));
    auto* flowHost = new QWidget(box);
    auto* flow = new ComboBuilderFlowLayout(flowHost, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto& [value, label] : choices) {
        // The prefix and value form the object name: "slide_media_fit_" and "cover" give
        // "slide_media_fit_cover". Values must therefore differ within a row for the names to stay
        // distinct.
        QPushButton* pill = optionPill(label, value, keyPrefix.isEmpty() ? QString() : keyPrefix + value, QColor(0xFF2563EB), flowHost);
        // Both captures are copies, because the parameter behind choose may be gone once _pillRow
        // returns, while clicks come later.
        connect(pill, &QPushButton::clicked, this, [choose, value] { choose(value); });
        flow->addWidget(pill);
        pills.append(pill);
    }
    column->addWidget(flowHost);
    return box;
}

// The column must already be installed on a widget, since its parentWidget becomes the parent of
// the rows built here. The order of the addWidget calls is the order on screen. Meant to run once
// per dialog: another run would overwrite the member pointers and append a second set of buttons
// to the pill, icon, swatch and tile lists.
void StudioBannerEditorDialog::_buildForm(QVBoxLayout* column)
{
    QWidget* host = column->parentWidget();
    column->addWidget(_pillRow(QStringLiteral("Aperçu du rendu"),
                               {{QStringLiteral("banner"), QStringLiteral("Bandeau")},
                                {QStringLiteral("landscape"), QStringLiteral("16:9 TV")},
                                {QStringLiteral("portrait"), QStringLiteral("9:16 Totem")}},
                               QStringLiteral("slide_preview_format_"), _formatPills,
                               [this](const QString& v) {
                                   // Takes "banner", "landscape" or "portrait", the same words
                                   // that the tiles of _sizesCard carry in their "format"
                                   // property.
                                   _values.previewFormat = v;
                                   _refresh();
                               },
                               host));

    _previewFrame = new QWidget(host);
    _previewFrame->setObjectName(QStringLiteral("banner_editor_preview_frame"));
    // Lets a plain QWidget paint a background given by a style sheet.
    _previewFrame->setAttribute(Qt::WA_StyledBackground);
    auto* previewRow = new QHBoxLayout(_previewFrame);
    previewRow->setContentsMargins(0, 0, 0, 0);
    // The chip is a child of the frame but is not added to previewRow, so the layout neither
    // places nor sizes it. It can lie over the preview, and its geometry has to be set by hand.
    _sizeChip = new QLabel(_previewFrame);
    _sizeChip->setObjectName(QStringLiteral("banner_editor_size_chip"));
    // Clicks on the chip go through to what lies beneath it.
    _sizeChip->setAttribute(Qt::WA_TransparentForMouseEvents);
    _sizeChip->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.55); color: white; border-radius: 10px; padding: 3px 8px; font-size: 11px;"));
    CartViews::useIconFallback(_sizeChip);
    column->addWidget(_previewFrame);

    column->addWidget(_mediaSection(host));
    column->addWidget(_sizesCard(host));

    _messageBox = new QLabel(host);
    _messageBox->setObjectName(QStringLiteral("banner_editor_media_message"));
    _messageBox->setWordWrap(true);
    column->addWidget(_messageBox);

    column->addWidget(headingLabel(QStringLiteral("Ajustement & étirement du média (Photo / Vidéo)"), host));
    _fitDescription = new QLabel(host);
    _fitDescription->setWordWrap(true);
    _fitDescription->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_fitDescription);
    column->addWidget(_pillRow(QString(),
                               {{QStringLiteral("cover"), QStringLiteral("Remplir (Cover)")},
                                {QStringLiteral("fitWidth"), QStringLiteral("Pleine largeur (Fit Width)")},
                                {QStringLiteral("fill"), QStringLiteral("Étirer 100% (Fill)")},
                                {QStringLiteral("contain"), QStringLiteral("Adapter entier (Contain)")},
                                {QStringLiteral("fitHeight"), QStringLiteral("Pleine hauteur (Fit Height)")}},
                               QStringLiteral("slide_media_fit_"), _fitPills,
                               [this](const QString& v) {
                                   _values.mediaFit = v;
                                   _refresh();
                               },
                               host));
    // Unlike the other pill rows, this one is kept in a member, so the whole row, heading
    // included, can be reached after building.
    _alignmentRow = _pillRow(QStringLiteral("Position du cadrage"),
                             {{QStringLiteral("top"), QStringLiteral("Haut")},
                              {QStringLiteral("center"), QStringLiteral("Centre")},
                              {QStringLiteral("bottom"), QStringLiteral("Bas")}},
                             QStringLiteral("slide_media_align_"), _alignPills,
                             [this](const QString& v) {
                                 _values.mediaAlignment = v;
                                 _refresh();
                             },
                             host);
    column->addWidget(_alignmentRow);

    // One variable serves both fields. editorField overwrites it, so each row must be added to the
    // column before the next call.
    QWidget* row = nullptr;
    _titleEdit = editorField(QStringLiteral("Titre animé de l'offre"), QStringLiteral("Ex: MENU SIGNATURE DUO"), QStringLiteral("edit_note"),
                             QStringLiteral("banner_title_field"), _values.title, host, &row);
    column->addWidget(row);
    _subEdit = editorField(QStringLiteral("Sous-titre descriptif"), QStringLiteral("Ex: 2 plats au choix + 2 accompagnements + 2 boissons 33cl"),
                           QStringLiteral("sticky_note_2"), QStringLiteral("banner_subtitle_field"), _values.subtitle, host, &row);
    column->addWidget(row);
    // textChanged also fires when code calls setText, not just on typing. Connecting after
    // editorField has filled in the text keeps that first change from reaching _refresh.
    connect(_titleEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        _values.title = t;
        _refresh();
    });
    connect(_subEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        _values.subtitle = t;
        _refresh();
    });
    column->addWidget(_badgePriceRow(host));
    column->addWidget(_quickIconsRow(host));

    column->addWidget(_pillRow(QStringLiteral("Transition du slide"),
                               {{QStringLiteral("kenBurns"), QStringLiteral("Ken Burns (Zoom cinéma)")},
                                {QStringLiteral("fade"), QStringLiteral("Fondu doux")},
                                {QStringLiteral("slide"), QStringLiteral("Glissement")},
                                {QStringLiteral("zoomFade"), QStringLiteral("Zoom fondu")}},
                               QStringLiteral("slide_transition_"), _transitionPills,
                               [this](const QString& v) {
                                   _values.transitionStyle = v;
                                   // Raised before _refresh so that the refresh already sees the
                                   // new number. clicked is emitted even for the pill already
                                   // chosen, so clicking the same transition again still raises
                                   // the counter although transitionStyle stays equal.
                                   ++_values.previewRevision;
                                   _refresh();
                               },
                               host));
    column->addWidget(_pillRow(QStringLiteral("Animation du titre"),
                               {{QStringLiteral("slideUp"), QStringLiteral("Glissé haut")},
                                {QStringLiteral("fade"), QStringLiteral("Fondu élégant")},
                                {QStringLiteral("popImpact"), QStringLiteral("Impact Promo")},
                                {QStringLiteral("shimmer"), QStringLiteral("Reflet Lumineux")}},
                               QStringLiteral("slide_title_animation_"), _animationPills,
                               [this](const QString& v) {
                                   _values.titleAnimation = v;
                                   ++_values.previewRevision;
                                   _refresh();
                               },
                               host));
    // _pillRow works with strings, so the seconds are converted there and back: 8 becomes the
    // value "8", the label "8s" and the name "slide_duration_8", and toInt in the handler gives 8
    // again.
    QList<QPair<QString, QString>> durations;
    for (int seconds : {4, 6, 8, 10, 12, 15})
        durations.append({QString::number(seconds), QString::number(seconds) + QStringLiteral("s")});
    column->addWidget(_pillRow(QStringLiteral("Durée d'affichage du slide"), durations, QStringLiteral("slide_duration_"), _durationPills,
                               [this](const QString& v) {
                                   _values.durationSeconds = v.toInt();
                                   _refresh();
                               },
                               host));

    auto* overlay = new QWidget(host);
    auto* overlayRow = new QHBoxLayout(overlay);
    overlayRow->setContentsMargins(0, 0, 0, 0);
    _overlayLabel = new QLabel(overlay);
    _overlayLabel->setObjectName(QStringLiteral("banner_overlay_label"));
    _overlayLabel->setStyleSheet(QStringLiteral("font-weight: 700;"));
    overlayRow->addWidget(_overlayLabel);
    _overlaySlider = new QSlider(Qt::Horizontal, overlay);
    _overlaySlider->setObjectName(QStringLiteral("banner_overlay_slider"));
    _overlaySlider->setRange(2, 17); // twentieths: 0.10 .. 0.85
    _overlaySlider->setMinimumHeight(40);
    // Rounds to the nearest twentieth and then clamps: 0.33 * 20 = 6.6 gives step 7, shown as
    // 0.35, while 0.05 gives 1 and is raised to 2. The connection comes afterwards, so placing the
    // handle does not write the rounded number back: _values still holds 0.33 until the slider's
    // value changes.
    _overlaySlider->setValue(std::clamp(int(std::lround(_values.overlayDarkness * 20)), 2, 17));
    connect(_overlaySlider, &QSlider::valueChanged, this, [this](int step) {
        // The divisor must be a double: step is an int, and 7 / 20 would give 0 instead of 0.35.
        _values.overlayDarkness = step / 20.0;
        _refresh();
    });
    overlayRow->addWidget(_overlaySlider, 1);
    column->addWidget(overlay);

    column->addWidget(_linksSection(host));
    column->addWidget(_swatchesRow(host));
    // Takes up spare height at the bottom, so the rows above are not spread apart in a tall
    // dialog.
    column->addStretch(1);
}

// Puts the two media buttons side by side; the work itself is done by _startImport and
// removeMedia. The import button gets no caption here, so its text has to be set after building.
QWidget* StudioBannerEditorDialog::_mediaSection(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    _importButton = new QPushButton(box);
    _importButton->setObjectName(QStringLiteral("banner_import_media"));
    _importButton->setMinimumHeight(44);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and pressing Enter in
    // a text field could then click one of them and open an import.
    _importButton->setAutoDefault(false);
    // The single argument fills each %1, so the disabled text and border share one colour.
    _importButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #2563EB; color: #2563EB; border-radius: 10px; padding: 0 12px; font-weight: 700; }"
                                                "QPushButton:disabled { color: %1; border-color: %1; }")
                                     .arg(colourText(AppTheme::textMutedOf(this))));
    connect(_importButton, &QPushButton::clicked, this, &StudioBannerEditorDialog::_startImport);
    row->addWidget(_importButton, 1);
    _removeButton = new QPushButton(QStringLiteral("Retirer le média"), box);
    _removeButton->setObjectName(QStringLiteral("banner_remove_media"));
    _removeButton->setMinimumHeight(44);
    _removeButton->setAutoDefault(false);
    _removeButton->setFlat(true);
    _removeButton->setStyleSheet(QStringLiteral("color: #DC2626; font-weight: 700; padding: 0 10px;"));
    connect(_removeButton, &QPushButton::clicked, this, &StudioBannerEditorDialog::removeMedia);
    row->addWidget(_removeButton);
    return box;
}

// Shows the recommended sizes as three tiles, followed by a note on videos and a line for the
// current file. The tiles are kept in _sizeTiles, and the file line stays empty until a text is
// set.
QWidget* StudioBannerEditorDialog::_sizesCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("slide_recommended_sizes_card"));
    // The rule names the card by its object name; a bare declaration would also apply to the child
    // widgets and draw the border around each label.
    card->setStyleSheet(QStringLiteral("#slide_recommended_sizes_card { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* head = headingLabel(CartViews::iconBeforeWords(QStringLiteral("tune"), QStringLiteral("Tailles recommandées — Photo HD & Vidéo du slide"), QStringLiteral("  ")), card);
    CartViews::useIconFallback(head);
    column->addWidget(head);
    auto* tiles = new QHBoxLayout;
    // format is the key used for the object name and the property; the other members are display
    // text. Pixels and ratio are written separately and must agree: 1600 × 500 is 3.2, which is
    // 16:5.
    struct Tile {
        const char* format;
        QString icon, title, pixels, ratio;
    };
    const Tile list[] = {
        {"portrait", QStringLiteral("phone_iphone"), QStringLiteral("Borne 9:16 Totem"), QStringLiteral("1080 × 1920 px"), QStringLiteral("Portrait 9:16")},
        {"landscape", QStringLiteral("tv"), QStringLiteral("Borne 16:9 / Écran TV"), QStringLiteral("1920 × 1080 px"), QStringLiteral("Paysage 16:9")},
        {"banner", QStringLiteral("view_module"), QStringLiteral("Bandeau Catalogue"), QStringLiteral("1600 × 500 px"), QStringLiteral("Large 16:5")},
    };
    for (const Tile& t : list) {
        auto* tile = new QWidget(card);
        tile->setObjectName(QStringLiteral("slide_size_tile_") + QLatin1String(t.format));
        tile->setAttribute(Qt::WA_StyledBackground);
        // Match tiles by this property, not by position: they are listed portrait, landscape,
        // banner, while the format pills run banner, landscape, portrait.
        tile->setProperty("format", QLatin1String(t.format));
        auto* tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(8, 6, 8, 6);
        auto* title = new QLabel(CartViews::iconBeforeWords(t.icon, t.title), tile);
        CartViews::useIconFallback(title);
        title->setWordWrap(true);
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 12px; border: none; background: transparent;"));
        auto* spec = new QLabel(t.pixels + QStringLiteral(" · ") + t.ratio, tile);
        spec->setFont(CartViews::figuresFont(spec->font(), 11));
        spec->setWordWrap(true);
        spec->setStyleSheet(QStringLiteral("color: %1; border: none; background: transparent;").arg(colourText(AppTheme::textMutedOf(this))));
        tileColumn->addWidget(title);
        tileColumn->addWidget(spec);
        tiles->addWidget(tile, 1);
        _sizeTiles.append(tile);
    }
    column->addLayout(tiles);
    auto* note = new QLabel(QStringLiteral("Vidéo légère : MP4 / MOV / WebP animé / GIF · durée ≤ 10s · largeur max 1080 px · sans son."), card);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(note);
    _currentFileLine = new QLabel(card);
    _currentFileLine->setObjectName(QStringLiteral("banner_current_file"));
    CartViews::useIconFallback(_currentFileLine);
    _currentFileLine->setStyleSheet(QStringLiteral("color: #059669; font-weight: 700;"));
    column->addWidget(_currentFileLine);
    return card;
}

// Builds two equal halves, badge and price, each with a caption above an icon button and a text
// field. The icon buttons get the icon font but no glyph here.
QWidget* StudioBannerEditorDialog::_badgePriceRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto iconButton = [box](const QString& name) {
        auto* b = new QPushButton(box);
        b->setObjectName(name);
        b->setFont(CartViews::iconFont(22));
        b->setMinimumSize(56, 44);
        b->setAutoDefault(false);
        return b;
    };
    // edit is a reference to the member pointer, so assigning it inside the lambda fills
    // _badgeEdit or _priceEdit. Both calls must come before the connect calls below, which use
    // those members.
    auto side = [&](QPushButton* button, QLineEdit*& edit, const QString& label, const QString& hint, const QString& name, const QString& text) {
        auto* half = new QWidget(box);
        auto* column = new QVBoxLayout(half);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(FormLook::caption(label, half));
        auto* line = new QHBoxLayout;
        line->addWidget(button);
        edit = new QLineEdit(text, half);
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        edit->setCursorPosition(0);
        edit->setMinimumHeight(44);
        line->addWidget(edit, 1);
        // Attaching the line to column also moves the button, created as a child of box, under
        // half.
        column->addLayout(line);
        row->addWidget(half, 1);
    };
    _badgeIconButton = iconButton(QStringLiteral("slide_badge_icon_picker_btn"));
    _priceIconButton = iconButton(QStringLiteral("slide_price_icon_picker_btn"));
    side(_badgeIconButton, _badgeEdit, QStringLiteral("Badge promo"), QStringLiteral("Ex: OFFRE DUO"), QStringLiteral("banner_badge_field"), _values.badge);
    side(_priceIconButton, _priceEdit, QStringLiteral("Mention prix / formule"), QStringLiteral("Ex: ") + AppTheme::formatCurrency(79),
         QStringLiteral("banner_price_field"), _values.price);
    connect(_badgeEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        _values.badge = t;
        _refresh();
    });
    connect(_priceEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        _values.price = t;
        _refresh();
    });
    // The current icon is read from _values at the click, not at building time, so the picker
    // opens on the latest choice. The badge allows the automatic icon (first argument true); the
    // price does not.
    connect(_badgeIconButton, &QPushButton::clicked, this,
            [this] { _openIconPicker(true, _values.badgeIcon, QStringLiteral("Icône du badge promo"), true); });
    connect(_priceIconButton, &QPushButton::clicked, this,
            [this] { _openIconPicker(false, _values.priceIcon, QStringLiteral("Icône mention prix / formule"), false); });
    return box;
}

// Offers a short list of badge icons that set _values.badgeIcon in one click, plus a button that
// opens the full picker with the same arguments as the badge's own button, title aside.
QWidget* StudioBannerEditorDialog::_quickIconsRow(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("banner_quick_icons"));
    frame->setStyleSheet(QStringLiteral("#banner_quick_icons { border: 1px solid %1; border-radius: 10px; }").arg(colourText(AppTheme::borderOf(this))));
    auto* flow = new ComboBuilderFlowLayout(frame, 6);
    flow->setContentsMargins(10, 8, 10, 8);
    auto* label = new QLabel(QStringLiteral("Icône badge :"), frame);
    label->setMinimumHeight(40);
    flow->addWidget(label);
    const QColor accent(0xFF2563EB);
    for (const char* key : {"fire", "star", "thumbup", "sparkles", "bolt", "burger", "pizza", "coffee", "favorite", "dinein", "takeaway"}) {
        // A key without a matching option is skipped, so _quickIcons may hold fewer buttons than
        // there are keys here, and its positions need not follow this list.
        const KioskBadgeIconOption* option = KioskBadgeIconOption::find(QLatin1String(key));
        if (!option)
            continue;
        auto* b = optionPill(option->icon.text(), option->key, QStringLiteral("quick_badge_icon_") + option->key, accent, frame);
        b->setFont(CartViews::iconFont(20));
        b->setToolTip(option->label);
        b->setFixedSize(44, 40);
        // With 14px on each side, a 44px wide button would leave just 16px for the glyph. The
        // replacement relies on the exact padding text in the chip's style sheet; if that wording
        // changes, nothing is replaced and the padding stays.
        b->setStyleSheet(b->styleSheet().replace(QStringLiteral("padding: 0 14px"), QStringLiteral("padding: 0")));
        // Copies the key into the handler instead of keeping the option pointer.
        connect(b, &QPushButton::clicked, this, [this, k = option->key] {
            _values.badgeIcon = k;
            _refresh();
        });
        flow->addWidget(b);
        _quickIcons.append(b);
    }
    // The number is part of the text, here and in the picker title below; it is not counted from
    // the options.
    auto* all = new QPushButton(QStringLiteral("Toutes (52)"), frame);
    all->setObjectName(QStringLiteral("slide_open_all_icons_btn"));
    all->setMinimumHeight(40);
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this,
            [this] { _openIconPicker(true, _values.badgeIcon, QStringLiteral("Choisir l'icône du badge (52 icônes)"), true); });
    flow->addWidget(all);
    return frame;
}

// Builds the lists that choose what a tap on the slide opens. In each, entry 0 carries no data and
// stands for no link, while the other entries carry the category name or product id as item data.
QWidget* StudioBannerEditorDialog::_linksSection(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FormLook::caption(QStringLiteral("Catégorie ouverte au clic (Optionnel)"), box));
    _categoryField = new QComboBox(box);
    _categoryField->setObjectName(QStringLiteral("banner_category_field"));
    _categoryField->setMinimumHeight(44);
    _categoryField->addItem(QStringLiteral("Aucune (Ouvre le menu général)"));
    // The name is stored as data beside the visible text, which starts with an icon, so lookups
    // and saved values use the bare name.
    for (const QString& name : std::as_const(_categories))
        _categoryField->addItem(_identity.iconForCategory(name).text() + QStringLiteral("  ") + name, name);
    CartViews::useIconFallback(_categoryField);
    const int categoryIndex = _values.linkedCategory ? _categoryField->findData(*_values.linkedCategory) : -1;
    // findData gives -1 when nothing matches, and max turns that into entry 0. For the third
    // category in the list the index is 3, because entry 0 comes first.
    _categoryField->setCurrentIndex(std::max(0, categoryIndex));
    // activated is emitted for a choice by the user, not for setCurrentIndex, so showing an index
    // from code does not change the link.
    connect(_categoryField, &QComboBox::activated, this, [this](int index) {
        const QVariant data = _categoryField->itemData(index);
        // Entry 0 has no data, so its QVariant is invalid and the link becomes nullopt rather than
        // an empty name.
        _values.linkedCategory = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
        _refresh();
    });
    column->addWidget(_categoryField);
    // With no products, the caption and field are left out and _productField stays null, so code
    // using it must check first.
    if (!_products.isEmpty()) {
        column->addWidget(FormLook::caption(QStringLiteral("Article ouvert directement au clic (Optionnel)"), box));
        _productField = new QComboBox(box);
        _productField->setObjectName(QStringLiteral("banner_product_field"));
        _productField->setMinimumHeight(44);
        _productField->addItem(QStringLiteral("Aucun article direct"));
        // Limits the length of the list: 200 products give 80 entries plus the empty one, 81 in
        // all, and 12 products give 13. Product i sits at index i + 1.
        const int listed = std::min<int>(int(_products.size()), kListedProducts);
        for (int i = 0; i < listed; ++i) {
            const Product& p = _products.at(i);
            // The id is stored as qint64, the same type used in the findData call below, so both
            // sides of the comparison hold the same kind of value.
            _productField->addItem(p.label + QStringLiteral(" (") + AppTheme::formatCurrency(p.priceTtc) + QStringLiteral(")"), QVariant::fromValue<qint64>(p.id));
        }
        const int productIndex = _values.linkedProductId ? _productField->findData(QVariant::fromValue<qint64>(*_values.linkedProductId)) : -1;
        _productField->setCurrentIndex(std::max(0, productIndex));
        connect(_productField, &QComboBox::activated, this, [this](int index) {
            const QVariant data = _productField->itemData(index);
            _values.linkedProductId = data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt;
            _refresh();
        });
        column->addWidget(_productField);
    }
    return box;
}

// Makes one round-trip button per colour in _swatches, with the colour string in "choice" for
// matching and in the tooltip. An empty list leaves just the heading.
QWidget* StudioBannerEditorDialog::_swatchesRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(headingLabel(QStringLiteral("Teinte de fond / accent (si affiche dégradé)"), box));
    auto* flowHost = new QWidget(box);
    auto* flow = new ComboBuilderFlowLayout(flowHost, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& hex : std::as_const(_swatches)) {
        auto* dot = new QPushButton(flowHost);
        // mid(1) drops the leading # from the name: "#2563EB" gives "banner_swatch_2563EB".
        dot->setObjectName(QStringLiteral("banner_swatch_") + hex.mid(1));
        dot->setProperty("choice", hex);
        dot->setCheckable(true);
        dot->setFixedSize(38, 38);
        dot->setFont(CartViews::iconFont(18));
        dot->setAutoDefault(false);
        dot->setToolTip(hex);
        connect(dot, &QPushButton::clicked, this, [this, hex] {
            // A swatch sets just the start of the gradient; the end is the same dark colour for
            // each of them. Both are written before _refresh, so the preview is not redrawn with a
            // mixed pair.
            _values.startHex = hex;
            _values.endHex = QStringLiteral("#111827");
            _refresh();
        });
        flow->addWidget(dot);
        _swatchButtons.append(dot);
    }
    column->addWidget(flowHost);
    return box;
}
