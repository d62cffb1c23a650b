/*
 * Holds one editable copy of the visual identity and tells its readers by signal what has changed.
 * Text edits go through setText() into _texts and on, trimmed, by syncTextsToDraft() into _draft;
 * other edits replace the draft by setDraft(). The catalogue lists take another path:
 * loadCatalogAndModifiers() asks the child loader to read, and its loaded signal swaps in all
 * three together. Neither path writes to the settings.
 */
#include "views/restaurant/studio/studio_state.h"

#include <algorithm>

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "models/brand_theme_preset.h"
#include "providers/settings_provider.h"
#include "views/management/worker_lists_loader.h"

namespace {

// Holds as long as the values run from 0 without a gap and tvTicker stays last; _texts has this
// many entries, indexed by the enum.
constexpr int kTextCount = int(StudioText::tvTicker) + 1;

QString& fieldOf(RestaurantVisualIdentity& identity, StudioText field)
{
    switch (field) {
    case StudioText::brandName: return identity.brandName;
    case StudioText::brandSlogan: return identity.brandSlogan;
    case StudioText::welcomeHeadline: return identity.welcomeHeadline;
    case StudioText::ctaButton: return identity.ctaButtonText;
    case StudioText::dineInTitle: return identity.dineInTitle;
    case StudioText::dineInSubtitle: return identity.dineInSubtitle;
    case StudioText::takeawayTitle: return identity.takeawayTitle;
    case StudioText::takeawaySubtitle: return identity.takeawaySubtitle;
    case StudioText::upsellTitle: return identity.upsellTitle;
    case StudioText::tvTicker: return identity.tvTickerMessage;
    }
    // Reached for a value with no case above: such a text would read and overwrite brandName, so a
    // new StudioText needs its own case.
    return identity.brandName;
}

// What a field left blank stands for in the draft; the field itself stays empty.
QString blankFallback(StudioText field)
{
    switch (field) {
    case StudioText::welcomeHeadline: return QStringLiteral("BIENVENUE");
    case StudioText::ctaButton: return QStringLiteral("TOUCHER POUR COMMANDER");
    case StudioText::dineInTitle: return QStringLiteral("SUR PLACE");
    case StudioText::takeawayTitle: return QStringLiteral("À EMPORTER");
    default: return QString();
    }
}

struct StudioLists {
    QStringList categories;
    QList<Product> products;
    QList<ModifierGroup> modifierGroups;
};

StudioLists readStudioLists(PosDatabase& db)
{
    StudioLists read;
    read.categories = db.catalog().getCategories();
    read.products = db.catalog().getProducts();
    read.modifierGroups = db.hospitality().getModifierGroups();
    return read;
}

using StudioListsLoader = WorkerListsLoader<StudioLists>;

} // namespace

VisualIdentityStudioState::VisualIdentityStudioState(SettingsProvider& settings, PosDatabase& database, int initialTabIndex, QObject* parent)
    : QObject(parent)
    , _settings(settings)
    , _database(database)
    , _initialTabIndex(std::clamp(initialTabIndex, 0, 3))
    , _draft(settings.visualIdentity())
{
    const QString company = settings.companyName().trimmed();
    // Filled in before the texts are copied below, so the name field shows the company name too;
    // the settings stay as they are.
    if (_draft.brandName.trimmed().isEmpty() && !company.isEmpty())
        _draft.brandName = company;
    for (int i = 0; i < kTextCount; ++i)
        _texts.append(fieldOf(_draft, StudioText(i)));
    // Tab 0 opens on the catalogue, whereas tabSettled(0) later leaves the mode as it is.
    _previewMode = _initialTabIndex == 1 ? StudioPreviewMode::attract
        : _initialTabIndex == 3          ? StudioPreviewMode::tv
                                         : StudioPreviewMode::catalog;
    auto* loader = new StudioListsLoader([db = &_database]() -> PosDatabase& { return *db; }, "VisualIdentityStudio", readStudioLists, this);
    loader->setObjectName(QStringLiteral("studioListsLoader"));
    connect(loader, &WorkerListsLoaderBase::loaded, this, [this, loader] {
        // Lists and flag are set before either signal, so a slot of catalogChanged already sees
        // isLoading() false.
        const StudioLists& lists = loader->lists();
        _categories = lists.categories;
        _products = lists.products;
        _modifierGroups = lists.modifierGroups;
        _isLoading = false;
        emit catalogChanged();
        emit loadingChanged();
    });
}

VisualIdentityStudioState::~VisualIdentityStudioState() = default;

void VisualIdentityStudioState::setDraft(const RestaurantVisualIdentity& draft)
{
    // _texts is not touched: an identity text changed here alone is overwritten at the next
    // syncTextsToDraft(), so change it through setText(). The signal goes out even for an equal
    // draft.
    _draft = draft;
    emit draftChanged();
}

QString VisualIdentityStudioState::text(StudioText field) const
{
    return _texts.value(int(field));
}

void VisualIdentityStudioState::setText(StudioText field, const QString& text)
{
    if (_texts.value(int(field)) == text)
        return;
    // textChanged goes out before the sync, so its slots still see the old draft. The equality
    // test above ends the round when a field writes its own text back.
    _texts[int(field)] = text;
    emit textChanged(field);
    syncTextsToDraft();
}

void VisualIdentityStudioState::syncTextsToDraft()
{
    RestaurantVisualIdentity next = _draft;
    for (int i = 0; i < kTextCount; ++i) {
        const QString trimmed = _texts.value(i).trimmed();
        // A headline of two blanks becomes "BIENVENUE" in the draft while text() still gives the
        // blanks; a blank slogan becomes empty. One setDraft() for all the texts means one
        // draftChanged.
        fieldOf(next, StudioText(i)) = trimmed.isEmpty() ? blankFallback(StudioText(i)) : trimmed;
    }
    setDraft(next);
}

void VisualIdentityStudioState::setPreviewMode(StudioPreviewMode mode)
{
    if (_previewMode == mode)
        return;
    _previewMode = mode;
    emit previewChanged();
}

void VisualIdentityStudioState::setLandscapePreview(bool landscape)
{
    if (_landscapePreview == landscape)
        return;
    _landscapePreview = landscape;
    emit previewChanged();
}

void VisualIdentityStudioState::tabSettled(int index)
{
    if (index == 1)
        setPreviewMode(StudioPreviewMode::attract);
    else if (index == 2)
        setPreviewMode(StudioPreviewMode::catalog);
    else if (index == 3)
        setPreviewMode(StudioPreviewMode::tv);
}

void VisualIdentityStudioState::applyPreset(const BrandThemePreset& preset)
{
    // Starts from the draft, so the texts and whatever else lies outside these five fields
    // survive.
    RestaurantVisualIdentity next = _draft;
    next.presetId = preset.id;
    next.primaryColorHex = preset.primaryColorHex;
    next.secondaryColorHex = preset.secondaryColorHex;
    next.backgroundStyle = preset.backgroundStyle;
    next.cardBorderRadius = preset.cardRadius;
    setDraft(next);
}

void VisualIdentityStudioState::loadCatalogAndModifiers()
{
    auto* loader = findChild<StudioListsLoader*>(QStringLiteral("studioListsLoader"));
    if (!loader)
        return;
    if (!_isLoading) {
        _isLoading = true;
        emit loadingChanged();
    }
    loader->reload();
}

void VisualIdentityStudioState::setProductQuery(const QString& query)
{
    _productQuery = query;
    // A new query starts the list again at 40, however far it had grown.
    _visibleProductCount = 40;
    emit productListChanged();
}

void VisualIdentityStudioState::setSelectedCategory(const std::optional<QString>& category)
{
    _selectedCategory = category;
    _visibleProductCount = 40;
    emit productListChanged();
}

void VisualIdentityStudioState::setVisibleProductCount(int count)
{
    _visibleProductCount = std::max(0, count);
    emit productListChanged();
}

void VisualIdentityStudioState::setSaving(bool saving)
{
    if (_isSaving == saving)
        return;
    _isSaving = saving;
    emit savingChanged();
}
