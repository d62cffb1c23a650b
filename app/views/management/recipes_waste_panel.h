#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "models/product.h"
#include "models/product_recipe.h"
#include "models/waste_log.h"

class ManagementContext;
class PosDatabase;
class QStackedWidget;
class QTabWidget;
class RecipesWasteRecipesTab;
class RecipesWasteWasteTab;

// What both tabs of the panel show, read in one go.
struct RecipesWasteData {
    QList<Product> products;             // the window's catalogue, in its order
    QHash<qint64, Product> productsById;
    QList<ProductRecipe> recipes;        // most recently updated first, with their lines
    QList<WasteLog> wasteLogs;           // newest first
};

// "Recettes & Pertes": recipes and their ingredients, and the declared waste. The products
// are the window's loaded catalogue; the sheets and the losses are read again each time the
// window's data changes (a stock write anywhere reloads it) and after each write of its own.
class BomRecipeAndWastePanel : public QWidget {
    Q_OBJECT

public:
    BomRecipeAndWastePanel(ManagementContext& context, QWidget* parent);
    ~BomRecipeAndWastePanel() override;

    // 0 the recipes tab, 1 the waste tab; other values are brought into that range.
    void setCurrentTab(int index);

    const RecipesWasteData& data() const { return _data; }
    bool isLoading() const { return _loading; }
    PosDatabase& database() const;
    // The window the dialogs open over.
    QWidget* dialogParent() const;
    // After a write of a tab: read again here at once, and have the window reload its lists.
    void afterWrite();

    // Reading, for tests.
    QTabWidget* tabs() const { return _tabs; }
    RecipesWasteRecipesTab* recipesTab() const { return _recipesTab; }
    RecipesWasteWasteTab* wasteTab() const { return _wasteTab; }

signals:
    void dataReloaded();

private:
    void reload();
    void updateTabTitles();

    ManagementContext& _context;
    RecipesWasteData _data;
    bool _loading = true;
    QStackedWidget* _stack = nullptr;
    QTabWidget* _tabs = nullptr;
    RecipesWasteRecipesTab* _recipesTab = nullptr;
    RecipesWasteWasteTab* _wasteTab = nullptr;
};
