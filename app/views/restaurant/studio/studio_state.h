#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/restaurant/modifier_group.h"
#include "models/restaurant_visual_identity.h"

class PosDatabase;
class SettingsProvider;
struct BrandThemePreset;

// Which device the studio's live preview draws.
enum class StudioPreviewMode { attract, catalog, tv };

// The identity texts the studio edits in its own fields.
enum class StudioText {
    brandName,
    brandSlogan,
    welcomeHeadline,
    ctaButton,
    dineInTitle,
    dineInSubtitle,
    takeawayTitle,
    takeawaySubtitle,
    upsellTitle,
    tvTicker,
};

// The visual identity studio's working state: the draft identity every tab edits (nothing
// reaches the settings before a save), the live texts of the identity fields, the preview
// choices and the catalogue lists the tabs pick from. The tabs and the preview read it and
// redraw on its signals. UI thread only.
class VisualIdentityStudioState : public QObject {
    Q_OBJECT

public:
    VisualIdentityStudioState(SettingsProvider& settings, PosDatabase& database, int initialTabIndex, QObject* parent = nullptr);
    ~VisualIdentityStudioState() override;

    SettingsProvider& settings() const { return _settings; }
    PosDatabase& database() const { return _database; }

    int initialTabIndex() const { return _initialTabIndex; }

    // The identity being edited.
    const RestaurantVisualIdentity& draft() const { return _draft; }
    void setDraft(const RestaurantVisualIdentity& draft);

    // The live text of an identity field, as typed.
    QString text(StudioText field) const;
    // Sets a field's text and copies the texts into the draft.
    void setText(StudioText field, const QString& text);
    // Copies the texts of the identity fields into the draft, trimmed, with their fallbacks.
    void syncTextsToDraft();

    StudioPreviewMode previewMode() const { return _previewMode; }
    void setPreviewMode(StudioPreviewMode mode);
    bool landscapePreview() const { return _landscapePreview; }
    void setLandscapePreview(bool landscape);
    // The tab shown settled on `index`: the preview follows it.
    void tabSettled(int index);

    void applyPreset(const BrandThemePreset& preset);

    // The catalogue lists, replaced as wholes.
    const QStringList& categories() const { return _categories; }
    const QList<Product>& products() const { return _products; }
    const QList<ModifierGroup>& modifierGroups() const { return _modifierGroups; }
    bool isLoading() const { return _isLoading; }
    // Reads the three lists off the UI thread; a failed read keeps the lists.
    void loadCatalogAndModifiers();

    // The dish list of the catalogue tab.
    const QString& productQuery() const { return _productQuery; }
    void setProductQuery(const QString& query);
    const std::optional<QString>& selectedCategory() const { return _selectedCategory; }
    void setSelectedCategory(const std::optional<QString>& category);
    int visibleProductCount() const { return _visibleProductCount; }
    void setVisibleProductCount(int count);

    bool isSaving() const { return _isSaving; }
    void setSaving(bool saving);

signals:
    void draftChanged();
    void textChanged(StudioText field);
    void previewChanged();
    void catalogChanged();
    void loadingChanged();
    void productListChanged();
    void savingChanged();

private:
    SettingsProvider& _settings;
    PosDatabase& _database;
    int _initialTabIndex = 0;
    RestaurantVisualIdentity _draft;
    QStringList _texts;
    StudioPreviewMode _previewMode = StudioPreviewMode::catalog;
    bool _landscapePreview = false;
    QStringList _categories;
    QList<Product> _products;
    QList<ModifierGroup> _modifierGroups;
    bool _isLoading = true;
    QString _productQuery;
    std::optional<QString> _selectedCategory;
    int _visibleProductCount = 40;
    bool _isSaving = false;
};
