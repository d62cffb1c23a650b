/*
 * Builds and runs a modal-style editor for one diaporama slide, with a form, a preview and
 * cancel/save buttons. The working copy lives in _values; the handlers here change it and then
 * call _refresh, which pushes it back out to the widgets and ends by redrawing the preview. Media
 * import and image measuring finish asynchronously through future watchers, so their callbacks
 * check _closed before touching the state. Saving turns _values into a banner kept in _result and
 * accepts the dialog, while cancelling leaves _result alone.
 */
#include "views/restaurant/studio/studio_banner_editor_dialog.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDateTime>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "config/app_theme.h"
#include "core/services/kiosk_media_service.h"
#include "utils/kavri_color_utils.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_slide_icon_picker.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace {

// Compares each button's "choice" property with the value as text, so numeric settings must be
// converted first: a duration of 8 matches the pill whose choice reads "8". A value that no pill
// carries leaves the whole group unchecked.
void markChecked(const QList<QPushButton*>& pills, const QString& value)
{
    for (QPushButton* pill : pills)
        pill->setChecked(pill->property("choice").toString() == value);
}

} // namespace

// _values is opened from the members _banner and _identity, because the parameters of the same
// role have already been moved from. Members are initialised in declaration order, so both must
// stay declared ahead of _values in the class. An empty banner means a new slide, which also
// selects the window title.
StudioBannerEditorDialog::StudioBannerEditorDialog(std::optional<KioskPromoBanner> banner, QStringList categories, QList<Product> products,
                                                   RestaurantVisualIdentity identity, QStringList swatches, bool landscapePreview,
                                                   QWidget* parent)
    : QDialog(parent)
    , _banner(std::move(banner))
    , _categories(std::move(categories))
    , _products(std::move(products))
    , _identity(std::move(identity))
    , _swatches(std::move(swatches))
    , _values(StudioBannerValues::opening(_banner, _identity, landscapePreview))
{
    setObjectName(QStringLiteral("StudioBannerEditorDialog"));
    setWindowTitle(_banner ? QStringLiteral("Modifier le Slide Diaporama") : QStringLiteral("Nouveau Slide Diaporama / Vidéo Légère"));
    // Without a parent the size falls back to 1280 x 800. The width is then 1280 - 64 = 1216,
    // clamped to 620; a 360-pixel window gives 296, raised to 320.
    const QSize window = parent && parent->window() ? parent->window()->size() : QSize(1280, 800);
    const int width = std::clamp(window.width() - 64, 320, 620);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* heading = new QLabel(windowTitle(), this);
    heading->setObjectName(QStringLiteral("banner_editor_heading"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800; padding: 16px 20px 8px 20px;"));
    outer->addWidget(heading);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("banner_editor_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    // The form has to exist before the first _refresh, which dereferences its widgets without null
    // checks. _saveButton is created later still, so nothing run directly while the form is being
    // built may call _refresh.
    _buildForm(column);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 10, 20, 16);
    footer->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("banner_editor_cancel"));
    cancel->setMinimumSize(120, 48);
    // Inside a QDialog a push button is auto-default, so Enter would trigger Cancel whenever it
    // had the focus. Turning that off leaves Enter to the default button, Save.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    _saveButton = new QPushButton(QStringLiteral("Enregistrer"), this);
    _saveButton->setObjectName(QStringLiteral("banner_editor_save"));
    _saveButton->setMinimumSize(150, 48);
    _saveButton->setDefault(true);
    _saveButton->setStyleSheet(QStringLiteral("QPushButton { background: #2563EB; color: white; border-radius: 10px; font-weight: 800; padding: 0 18px; }"
                                              "QPushButton:disabled { background: %1; color: %2; }"
                                              "QPushButton:focus { border: 2px solid %3; }")
                                   .arg(colourText(AppTheme::borderOf(this)), colourText(AppTheme::textMutedOf(this)),
                                        colourText(AppTheme::textOf(this))));
    connect(_saveButton, &QPushButton::clicked, this, &StudioBannerEditorDialog::save);
    footer->addWidget(_saveButton);
    outer->addLayout(footer);

    // The extra 40 pixels match the 20-pixel left and right margins of the scrolled column, so the
    // form keeps the computed width: 620 gives a dialog 660 wide. The height stays resizable and
    // starts at 736 for an 800-pixel window, never below 480.
    setFixedWidth(width + 40);
    resize(width + 40, std::max(480, window.height() - 64));
    // Runs last because it touches the form and _saveButton alike. The probe follows so that the
    // dialog is filled in at once and the dimensions of an existing image appear when they are
    // known.
    _refresh();
    probeCurrentMediaDimensions();
}

StudioBannerEditorDialog::~StudioBannerEditorDialog() = default;

// QDialog sends accept and reject, Escape included, through done, so this one override catches
// both outcomes. _closed is set before the base call because pending import and probe callbacks
// can still arrive while the object is alive, and they must then leave the state alone.
void StudioBannerEditorDialog::done(int code)
{
    _closed = true;
    StudioLook::releaseKeyboardLater(this);
    QDialog::done(code);
}

// The _importing test repeats the disabled state of the button, since save can also be reached by
// a direct call. When savedSlide returns nothing the dialog stays open with the edits intact.
// _result is filled before accept, because code waiting for the dialog may read it as soon as
// accept closes it.
void StudioBannerEditorDialog::save()
{
    if (_importing)
        return;
    std::optional<KioskPromoBanner> saved = _values.savedSlide(_banner, QDateTime::currentMSecsSinceEpoch());
    if (!saved)
        return;
    _result = std::move(saved);
    accept();
}

// Measures the current media on a worker thread and stores the result in _values. With no path, or
// a blank one, there is nothing to measure, so old dimensions are cleared, and the refresh is
// skipped if there were none.
void StudioBannerEditorDialog::probeCurrentMediaDimensions()
{
    const std::optional<QString> path = _values.mediaPath;
    if (!path || path->trimmed().isEmpty()) {
        if (!_closed && _values.mediaDimensions) {
            _values.mediaDimensions.reset();
            _refresh();
        }
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<KioskMediaDimensions>>(this);
    // The path that was asked for is captured so that a late answer can be recognised. If the user
    // replaces A with B while A is being measured, the answer for A no longer equals mediaPath and
    // is dropped; the same happens after the media is removed. The counter goes down before that
    // test, so dropped answers are counted as finished too.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, asked = *path] {
        watcher->deleteLater();
        --_pendingProbes;
        if (_closed || _values.mediaPath != asked)
            return;
        _values.mediaDimensions = watcher->result();
        _refresh();
    });
    ++_pendingProbes;
    // The worker captures only its own copy of the path, never the dialog, so it can outlive the
    // window. The future is set after the connection so that the finished signal cannot be missed.
    watcher->setFuture(QtConcurrent::run([asked = *path] { return KioskMediaService::probeImageDimensions(asked); }));
}

void StudioBannerEditorDialog::_startImport()
{
    if (_importing)
        return;
    // Set and shown before the picker opens: _refresh then disables the import and save buttons,
    // and a second call returns at the top. applyImportResult is what lifts this state.
    _importing = true;
    _mediaMessage.reset();
    _refresh();
    // The file picker waits for the user: the studio may close, taking this dialog, meanwhile.
    QPointer<StudioBannerEditorDialog> self(this);
    QFuture<KioskMediaImportResult> import = KioskMediaService::pickAndImportSlideMedia();
    // The guarded pointer must be tested first, since reading _closed on a destroyed dialog would
    // be invalid.
    if (!self || _closed)
        return;
    auto* watcher = new QFutureWatcher<KioskMediaImportResult>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (_closed)
            return;
        applyImportResult(watcher->result());
    });
    watcher->setFuture(import);
}

// Handles three outcomes. A file replaces path, type and message; a message without a file is
// shown while the previous media stays; neither one just ends the busy state, leaving the slide as
// it was.
void StudioBannerEditorDialog::applyImportResult(const KioskMediaImportResult& result)
{
    _importing = false;
    if (result.hasFile()) {
        _values.mediaPath = result.path;
        _values.mediaType = result.mediaType;
        _mediaMessage = result.message;
        _mediaMessageIsError = false;
        // A new revision makes _refreshPreview build a new player instead of updating the old one,
        // even if the imported path is the same text as before.
        ++_values.previewRevision;
    } else if (result.message) {
        _mediaMessage = result.message;
        _mediaMessageIsError = result.isError;
    }
    _refresh();
    if (result.hasFile())
        probeCurrentMediaDimensions();
}

// Path, type and dimensions are reset together so that the slide falls back to its gradient
// consistently. A probe still running for the old path is ignored, because an empty mediaPath
// never equals the path it asked for.
void StudioBannerEditorDialog::removeMedia()
{
    _values.mediaPath.reset();
    _values.mediaType = QStringLiteral("gradient");
    _values.mediaDimensions.reset();
    _mediaMessage.reset();
    _refresh();
}

// The picker waits for the user, so the dialog may be gone or closed when it returns. No choice
// means the picker was dismissed and the current icon stays. The badge flag selects which of the
// two icon fields receives the key.
void StudioBannerEditorDialog::_openIconPicker(bool allowAuto, const QString& currentKey, const QString& title, bool badge)
{
    QPointer<StudioBannerEditorDialog> self(this);
    const std::optional<QString> chosen = StudioSlideIconPicker::pick(this, title, currentKey, allowAuto);
    if (!self || _closed || !chosen)
        return;
    (badge ? _values.badgeIcon : _values.priceIcon) = *chosen;
    _refresh();
}

// Recomputes the widgets' state from _values, so callers change the values first and call this
// once. It starts no probe or import, which lets those callbacks end with it without looping.
void StudioBannerEditorDialog::_refresh()
{
    const QColor accent = AppTheme::accentBlueOf(this);
    markChecked(_formatPills, _values.previewFormat);
    markChecked(_fitPills, _values.mediaFit);
    markChecked(_alignPills, _values.mediaAlignment);
    markChecked(_transitionPills, _values.transitionStyle);
    markChecked(_animationPills, _values.titleAnimation);
    markChecked(_durationPills, QString::number(_values.durationSeconds));
    markChecked(_quickIcons, _values.badgeIcon);
    for (QPushButton* swatch : std::as_const(_swatchButtons)) {
        // Hex case is ignored, so "#2563eb" selects the swatch "#2563EB".
        const bool on = swatch->property("choice").toString().toUpper() == _values.startHex.toUpper();
        swatch->setChecked(on);
        const QRgb colour = RestaurantVisualIdentity::parseHexColor(swatch->property("choice").toString(), 0xFF334155);
        swatch->setText(on ? CartViews::iconText(QStringLiteral("check")) : QString());
        swatch->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 19px; border: %3px solid %4; }")
                                  .arg(colourText(QColor::fromRgba(colour)), colourText(QColor::fromRgba(KavriColorUtils::contrastInkOn(colour))),
                                       on ? QStringLiteral("3") : QStringLiteral("1"), colourText(on ? AppTheme::textOf(this) : AppTheme::borderOf(this))));
    }
    // Formats other than portrait and landscape share the banner tile, so one tile is still
    // highlighted for them.
    const QString tile = _values.previewFormat == QStringLiteral("portrait") ? QStringLiteral("portrait")
        : _values.previewFormat == QStringLiteral("landscape")             ? QStringLiteral("landscape")
                                                                           : QStringLiteral("banner");
    for (QWidget* sizeTile : std::as_const(_sizeTiles)) {
        const bool on = sizeTile->property("format").toString() == tile;
        sizeTile->setProperty("current", on);
        // The rule is scoped by object name so that the border and background do not spread to the
        // labels inside the tile.
        sizeTile->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 10px; }")
                                    .arg(sizeTile->objectName(), on ? QStringLiteral("rgba(37,99,235,0.12)") : colourText(AppTheme::surfaceOf(this)),
                                         on ? QStringLiteral("2") : QStringLiteral("1"), colourText(on ? accent : AppTheme::borderOf(this))));
    }

    const bool hasMedia = _values.mediaPath.has_value();
    _importButton->setEnabled(!_importing);
    _importButton->setText(_importing ? QStringLiteral("Conversion en WebP léger...")
                           : hasMedia ? QStringLiteral("Remplacer la photo / vidéo")
                                      : QStringLiteral("Importer Photo HD ou Vidéo légère (.webp, .gif, .mp4)"));
    _removeButton->setVisible(hasMedia);
    _saveButton->setEnabled(!_importing);
    if (_values.mediaDimensions) {
        const QString text = _values.mediaDimensions->formattedPixels() + QStringLiteral(" (") + _values.mediaDimensions->orientationLabel()
            + QStringLiteral(")");
        _currentFileLine->setText(CartViews::iconBeforeWords(QStringLiteral("check_circle"), QStringLiteral("Fichier actuel : ") + text, QStringLiteral("  ")));
        _sizeChip->setText(CartViews::iconBeforeWords(QStringLiteral("fullscreen"), _values.mediaDimensions->formattedPixels()
                           + QStringLiteral(" · ") + _values.mediaDimensions->orientationLabel()));
        // The chip is positioned with move in _refreshPreview, so its size is fitted to the new
        // text by hand.
        _sizeChip->adjustSize();
    }
    _currentFileLine->setVisible(_values.mediaDimensions.has_value());
    _sizeChip->setVisible(_values.mediaDimensions.has_value());
    _messageBox->setVisible(_mediaMessage.has_value());
    if (_mediaMessage) {
        _messageBox->setText(*_mediaMessage);
        _messageBox->setStyleSheet(_mediaMessageIsError
                                       ? QStringLiteral("background: rgba(220,38,38,0.12); color: #DC2626; border: 1px solid #DC2626; border-radius: 8px; padding: 8px;")
                                       : QStringLiteral("background: rgba(5,150,105,0.12); color: #059669; border: 1px solid #059669; border-radius: 8px; padding: 8px;"));
    }
    // Built once and shared by later calls. An unknown fit key shows the "cover" text.
    static const QMap<QString, QString> fitDescriptions = {
        {QStringLiteral("cover"), QStringLiteral("Remplit 100 % du cadre sans marges ni déformation (recommandé).")},
        {QStringLiteral("fitWidth"), QStringLiteral("Étire le visuel sur 100 % de la largeur sans le déformer.")},
        {QStringLiteral("fill"), QStringLiteral("Étire la largeur et la hauteur à 100 % du cadre (plein écran forcé).")},
        {QStringLiteral("contain"), QStringLiteral("Affiche 100 % du visuel sans rogner les bords (avec fond harmonisé).")},
        {QStringLiteral("fitHeight"), QStringLiteral("Étire le visuel sur 100 % de la hauteur sans le déformer.")},
    };
    _fitDescription->setText(fitDescriptions.value(_values.mediaFit, fitDescriptions.value(QStringLiteral("cover"))));
    // Filling stretches the visual over the whole frame, which leaves no spare room or cropping to
    // align.
    _alignmentRow->setVisible(_values.mediaFit != QStringLiteral("fill"));
    // The darkness is a fraction shown as a rounded percentage: 0.45 reads 45 %. Only %1 is
    // replaced; the last percent sign is literal.
    _overlayLabel->setText(QStringLiteral("Contraste voile texte (%1%)").arg(std::lround(_values.overlayDarkness * 100)));

    // The badge glyph is resolved through the draft slide rather than from the key alone, so the
    // button shows what the slide itself would display. The price icon below is looked up by key.
    // Without a glyph, each button shows a muted placeholder.
    const KioskPromoBanner draft = _values.draftSlide(_banner);
    const std::optional<IconGlyph> badgeGlyph = draft.resolvedBadgeIcon();
    _badgeIconButton->setText((badgeGlyph ? badgeGlyph->text() : CartViews::iconText(QStringLiteral("block"))) + CartViews::iconText(QStringLiteral("expand_more")));
    _badgeIconButton->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(badgeGlyph ? accent : AppTheme::textMutedOf(this))));
    _badgeIconButton->setToolTip(QStringLiteral("Choisir l'icône du badge (") + KioskPromoBanner::iconLabelForKey(_values.badgeIcon, true) + QStringLiteral(")"));
    const std::optional<IconGlyph> priceGlyph = KioskPromoBanner::resolveIconByKey(_values.priceIcon);
    _priceIconButton->setText(priceGlyph ? priceGlyph->text() : CartViews::iconText(QStringLiteral("sell")));
    _priceIconButton->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(priceGlyph ? accent : AppTheme::textMutedOf(this))));
    _priceIconButton->setToolTip(QStringLiteral("Choisir l'icône prix / formule (") + KioskPromoBanner::iconLabelForKey(_values.priceIcon, false) + QStringLiteral(")"));
    _refreshPreview();
}

// Sizes the frame for the chosen format, then feeds the unsaved draft to the player as its only
// slide, with autoplay and indicators off.
void StudioBannerEditorDialog::_refreshPreview()
{
    const QString format = _values.previewFormat;
    const bool framed = format == QStringLiteral("portrait") || format == QStringLiteral("landscape");
    const int height = format == QStringLiteral("portrait") ? 288 : format == QStringLiteral("landscape") ? 196 : 164;
    _previewFrame->setFixedHeight(height);
    _previewFrame->setStyleSheet(framed ? QStringLiteral("#banner_editor_preview_frame { background: #0E141D; border: 1px solid %1; border-radius: 12px; }")
                                              .arg(colourText(AppTheme::borderOf(this)))
                                        : QStringLiteral("#banner_editor_preview_frame { background: transparent; }"));
    KioskDiaporamaOptions options;
    options.compact = true;
    options.autoPlay = false;
    options.showIndicators = false;
    options.showMediaBadge = true;
    options.contentAlignment = Qt::AlignLeft | Qt::AlignBottom;
    options.textAlign = Qt::AlignLeft;
    options.borderRadius = 12;
    std::vector<KioskPromoBanner> slides {_values.draftSlide(_banner)};
    // The player is rebuilt on first use or when the media revision changed; other edits reuse it
    // through setContent, which avoids recreating the widget at each change. Deleting a null
    // pointer is harmless, and a deleted widget leaves its layout by itself.
    if (!_player || _playerRevision != _values.previewRevision) {
        delete _player;
        _player = new KioskDiaporamaPlayer(std::move(slides), _identity, options, _previewFrame);
        _player->setObjectName(QStringLiteral("editor_preview_%1").arg(_values.previewRevision));
        _playerRevision = _values.previewRevision;
        _previewFrame->layout()->addWidget(_player);
    } else {
        _player->setContent(std::move(slides), _identity, options);
    }
    // The cast is unchecked, so the preview frame must be given a QHBoxLayout when the form is
    // built.
    auto* row = static_cast<QHBoxLayout*>(_previewFrame->layout());
    if (format == QStringLiteral("portrait")) {
        // Keeps a 9:16 shape inside 8-pixel margins: 288 - 16 = 272 high and 272 x 0.5625 = 153
        // wide. The landscape branch does the same at 16:9, giving 320 x 180 from a height of 196.
        _player->setFixedSize(int(std::lround((height - 16) * 0.5625)), height - 16);
        row->setContentsMargins(8, 8, 8, 8);
        row->setAlignment(_player, Qt::AlignCenter);
    } else if (format == QStringLiteral("landscape")) {
        _player->setFixedSize(int(std::lround((height - 16) * 16.0 / 9.0)), height - 16);
        row->setContentsMargins(8, 8, 8, 8);
        row->setAlignment(_player, Qt::AlignCenter);
    } else {
        // A reused player may still carry the fixed size of a portrait or landscape preview. Both
        // limits are lifted first so that only the height is pinned again and the width can follow
        // the frame.
        _player->setMinimumSize(0, 0);
        _player->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        _player->setFixedHeight(height);
        row->setContentsMargins(0, 0, 0, 0);
        row->setAlignment(_player, Qt::Alignment());
    }
    // A player created while the frame is already on screen starts hidden, and it is stacked above
    // older siblings. Hence the explicit show, followed by raising the size chip.
    _player->show();
    _sizeChip->raise();
    _sizeChip->move(8, 8);
}
