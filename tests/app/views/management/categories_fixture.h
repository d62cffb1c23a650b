/*
 * Sets up a categories tab that a test can fill, read and click with real mouse events. A test
 * adds its categories and products straight to the catalogue, opens the tab, then checks the rows
 * of the model, the stored records and the queued writes. Rows move as the tree reloads, so the
 * helpers take a category's id and look its row up at each call.
 */
#pragma once

#include <QListView>
#include <QStyle>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "views/management/categories_tab.h"
#include "views/management/categories_tab_delegate.h"
#include "views/management/categories_tab_model.h"
#include "views/management/category_editor.h"

// The categories tab over a catalogue of the test's own: no seeded articles or categories,
// the ERP offline so that writes are stored and queued.
class CategoriesTabFixture : public ManagementTabTest<CategoriesTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        useOfflineErp();
        db().writer()->execute(QStringLiteral("DELETE FROM products"));
        db().writer()->execute(QStringLiteral("DELETE FROM categories"));
        db().writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
    }

    // Entries in more are inserted last and replace those already in the map, so a "parent_id"
    // there wins over the parent argument. Returns the new category's id.
    qint64 addCategory(const QString& name, std::optional<qint64> parent = std::nullopt, QVariantMap more = {})
    {
        QVariantMap map{{"name", name}};
        if (parent)
            map.insert("parent_id", *parent);
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            map.insert(it.key(), it.value());
        return db().catalog().insertCategory(PosCategory::fromMap(map));
    }

    void addProduct(qint64 id, const QString& category, const QString& subcategory = QString())
    {
        QVariantMap map{{"id", id}, {"ref", QStringLiteral("R%1").arg(id)}, {"label", QStringLiteral("Article %1").arg(id)},
                        {"price_ttc", 10.0}, {"category", category}};
        if (!subcategory.isEmpty())
            map.insert("subcategory", subcategory);
        // Only the test's own categories: not those the upsert files for the product's names.
        const qint64 last = db().writer()->scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM categories")).toLongLong();
        db().catalog().upsertProducts({Product::fromMap(map)});
        // Ids above the highest one seen before the upsert go: with 7 categories numbered 1 to 7,
        // a row 8 filed for the product is deleted.
        db().writer()->execute(QStringLiteral("DELETE FROM categories WHERE id > ?"), {last});
    }

    int rowOf(qint64 id) const
    {
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (tab->model()->rowAt(row).category.id == id)
                return row;
        return -1;
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < tab->model()->rowCount(); ++row) {
            const CategoryTreeRow r = tab->model()->rowAt(row);
            // One mark per level below the top: level 1 gives "Boissons", level 3 gives ">>Colas".
            names << QString(int(r.level) - 1, u'>') + r.category.name;
        }
        return names;
    }

    void tap(qint64 id, CategoriesTabDelegate::Action action)
    {
        const int row = rowOf(id);
        ASSERT_GE(row, 0);
        const QModelIndex index = tab->model()->index(row);
        tab->list()->scrollTo(index);
        const QRect rect = tab->list()->visualRect(index);
        const CategoryTreeRow r = tab->model()->rowAt(row);
        const int at = int(CategoriesTabDelegate::actionsOf(r.level).indexOf(action));
        // A level that does not offer the action gives -1 and fails here, before the position is
        // used to pick a rectangle.
        ASSERT_GE(at, 0);
        // Where the button is drawn: mirrored under a right-to-left interface.
        const QRect button = QStyle::visualRect(tab->list()->layoutDirection(), rect, tab->delegate()->actionRects(rect, r).at(at));
        QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, button.center());
    }

    // The id has to exist, as the optional is dereferenced unchecked.
    PosCategory stored(qint64 id) { return *db().catalog().getCategoryById(id); }
    int queued(const QString& action)
    {
        return db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE entity_type = 'category' AND action = ?"), {action}).toInt();
    }
};
