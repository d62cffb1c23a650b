/*
 * Drives category adds, edits and deletes through the provider, and plays the other station by
 * writing to the same database with raw SQL or the store. Each test starts from a three-level tree
 * (root, child, grandchild), a separate top-level category and an emptied ERP queue. An edit
 * passes the row as it was opened next to the wanted row, which lets the provider tell a stale
 * editor from a current one. Refusals go through one helper that compares the stored tree before
 * and after and needs the queue to be empty beforehand.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QJsonDocument>

#include "catalog_test_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/category_write_refused.h"

namespace {

PosCategory named(const QString& name, std::optional<qint64> parent = std::nullopt)
{
    PosCategory c;
    c.name = name;
    c.parent_id = parent;
    c.color_hex = QStringLiteral("#10B981");
    return c;
}

} // namespace

// The category editor's writes over a catalogue that another station or the ERP pull may
// change while the editor is open.
class CatalogCategoryGuard : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;
    qint64 root = 0, child = 0, grandchild = 0, other = 0;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        store({catalogProduct(1, "EAU-01", "Eau", "Boissons")});
        // Storing the product can leave category and queue rows of its own; both tables are
        // emptied so that the tree below is all there is.
        database->writer()->execute(QStringLiteral("DELETE FROM categories"));
        database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
        c = catalog();
        root = c->addCategory(named(QStringLiteral("Boissons")));
        child = c->addCategory(named(QStringLiteral("Sodas"), root));
        grandchild = c->addCategory(named(QStringLiteral("Colas"), child));
        other = c->addCategory(named(QStringLiteral("Épicerie")));
        // The four adds above queued their own items. They go, because the refusal checks expect a
        // count of exactly zero, not an unchanged one.
        database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
    }

    void TearDown() override
    {
        c->waitForWorkers(5000);
        CatalogFixture::TearDown();
        c.reset();
    }

    // The id must exist: the optional is dereferenced unchecked. A test that expects a missing row
    // asks the store directly.
    PosCategory row(qint64 id) { return *database->catalog().getCategoryById(id); }
    int queued() { return database->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toInt(); }

    // Expects the write to be refused with a message holding `words`, nothing written or queued.
    void expectRefused(const std::function<void()>& write, const QString& words)
    {
        // Taken inside the helper, so changes a test made earlier as the other station belong to
        // the baseline. Any other exception type escapes the catch and fails the test.
        const QList<PosCategory> before = database->catalog().getAllCategoriesList();
        try {
            write();
            ADD_FAILURE() << "not refused: " << words.toStdString();
        } catch (const CategoryWriteRefusedException& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(words)) << error.what();
        }
        const QList<PosCategory> after = database->catalog().getAllCategoriesList();
        // Stops here when the sizes differ, as the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].name, before[i].name);
            EXPECT_EQ(after[i].parent_id, before[i].parent_id);
        }
        EXPECT_EQ(queued(), 0);
    }
};

// The cases share one tree and run in order, so accepted moves stay: after the fifth, grandchild
// hangs under other, and the sixth then puts other, with it, under root. The refused parents lie
// zero, one and two levels below the moved category, so a check of the direct parent alone would
// not pass.
TEST_F(CatalogCategoryGuard, ALoopIsRefusedAtEveryDepthAndAnUnrelatedParentIsTaken)
{
    struct Case {
        const char* what;
        qint64 moved;
        qint64 parent;
        bool refused;
    };
    const QList<Case> cases{
        {"under itself", root, root, true},
        {"under its child", root, child, true},
        {"under its grandchild", root, grandchild, true},
        {"a child under its own child", child, grandchild, true},
        {"a grandchild under another rayon", grandchild, other, false},
        {"a rayon under another rayon", other, root, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Read afresh for each case, since an edit is refused when the opened copy no longer
        // matches the stored row.
        const PosCategory opened = row(test.moved);
        PosCategory moved = opened;
        moved.parent_id = test.parent;
        if (test.refused) {
            expectRefused([&] { c->updateCategory(moved, opened); }, QStringLiteral("sous elle-même"));
        } else {
            c->updateCategory(moved, opened);
            EXPECT_EQ(row(test.moved).parent_id, test.parent);
            // An accepted move queues an item, which would break the zero count of a later
            // refusal.
            database->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));
        }
    }
}

// The same opened copy is used twice, first against a row with another name, then against no row
// at all; each situation has its own message.
TEST_F(CatalogCategoryGuard, AnEditOfACategoryDeletedOrChangedMeanwhileWritesNothing)
{
    const PosCategory opened = row(child);
    PosCategory renamed = opened;
    renamed.name = QStringLiteral("Boissons gazeuses");

    // Renamed elsewhere: the other station's name stays.
    database->writer()->execute(QStringLiteral("UPDATE categories SET name = 'Softs' WHERE id = ?"), {child});
    expectRefused([&] { c->updateCategory(renamed, opened); }, QStringLiteral("modifiée entre-temps"));
    EXPECT_EQ(row(child).name, QStringLiteral("Softs"));

    // Deleted elsewhere: not revived.
    database->writer()->execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {child});
    expectRefused([&] { c->updateCategory(renamed, opened); }, QStringLiteral("supprimée entre-temps"));
    EXPECT_FALSE(database->catalog().getCategoryById(child).has_value());
}

// The opened copy has no ERP id while the row has gained 77. That difference alone does not refuse
// the edit, and the stored id wins over the empty one in the editor's copy. The name is trimmed on
// the way in.
TEST_F(CatalogCategoryGuard, TheErpIdGivenMeanwhileIsKeptByTheEdit)
{
    const PosCategory opened = row(root);
    database->catalog().updateCategoryDolibarrId(root, 77);
    PosCategory recoloured = opened;
    recoloured.color_hex = QStringLiteral("#E11D48");
    recoloured.name = QStringLiteral("  Boissons fraîches ");
    c->updateCategory(recoloured, opened);

    const PosCategory stored = row(root);
    EXPECT_EQ(stored.color_hex, QStringLiteral("#E11D48"));
    EXPECT_EQ(stored.name, QStringLiteral("Boissons fraîches"));
    EXPECT_EQ(stored.dolibarr_id, 77);
    EXPECT_EQ(stored.created_at, opened.created_at);
    // No product carries the new name, so the rename queues no product update that this query
    // could pick up instead.
    const QVariantMap payload = QJsonDocument::fromJson(
        database->writer()->scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE action = 'update'")).toString().toUtf8())
                                    .toVariant()
                                    .toMap();
    EXPECT_EQ(payload.value(QStringLiteral("dolibarr_id")).toLongLong(), 77);
}

TEST_F(CatalogCategoryGuard, AParentDeletedMeanwhileIsRefusedForANewCategoryAndForAMove)
{
    database->writer()->execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {other});
    expectRefused([&] { c->addCategory(named(QStringLiteral("Conserves"), other)); }, QStringLiteral("parent choisi n'existe plus"));

    const PosCategory opened = row(grandchild);
    PosCategory moved = opened;
    moved.parent_id = other;
    expectRefused([&] { c->updateCategory(moved, opened); }, QStringLiteral("parent choisi n'existe plus"));

    // A parent of 0 is a rayon, as none is.
    PosCategory top = named(QStringLiteral("Surgelés"), 0);
    const qint64 id = c->addCategory(top);
    // Either null or 0 may be stored for a top-level category; both pass.
    EXPECT_EQ(row(id).parent_id.value_or(0), 0);
}

TEST_F(CatalogCategoryGuard, DeletingARayonTakesItsTwoLevelsAndLeavesTheProducts)
{
    c->deleteCategory(root);
    QStringList left;
    for (const PosCategory& category : database->catalog().getAllCategoriesList())
        left << category.name;
    EXPECT_EQ(left, QStringList{QStringLiteral("Épicerie")});
    // A product holds its category as text, so the name survives the category row.
    EXPECT_EQ(database->catalog().getProductById(1)->category, QStringLiteral("Boissons"));
}
