/*
 * Checks which text the category editor's online button passes to the image search, and that
 * leaving the search with Escape keeps the editor and its picture as they were. The search dialog
 * is modal, so each click blocks until it closes. The test therefore arms a timer first; the timer
 * fires inside the dialog's own event loop, copies the two fields into a SearchOpened and leaves.
 */
#include "test_support.h"

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "categories_fixture.h"
#include "views/management/online_image_search_dialog.h"

namespace {

// What the next online search opened with; the dialog is then left with Escape.
struct SearchOpened {
    bool seen = false;
    QString name;
    QString barcode;
};

// Call this just before the click. The target must outlive the timer, which writes through the
// pointer later.
void recordNextSearch(SearchOpened* opened)
{
    QTimer::singleShot(0, [opened] {
        // The QPointer becomes null if Escape destroys the dialog, so the check after the key
        // press stays valid.
        QPointer<OnlineImageSearchDialog> dialog = qobject_cast<OnlineImageSearchDialog*>(QApplication::activeModalWidget());
        opened->seen = dialog != nullptr;
        if (!dialog)
            return;
        opened->name = dialog->findChild<QLineEdit*>(QStringLiteral("onlineImageSearchName"))->text();
        opened->barcode = dialog->findChild<QLineEdit*>(QStringLiteral("onlineImageSearchBarcode"))->text();
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

class OnlineImageCategoryButtonsTest : public CategoriesTabFixture {};

TEST_F(OnlineImageCategoryButtonsTest, TheEditorsOnlineButtonSearchesTheNameOrAccessoireAndEscapeKeepsThePicture)
{
    const qint64 sodas = addCategory(QStringLiteral("Sodas"), std::nullopt, {{"image_path", "assets/missing.png"}});
    open();
    tap(sodas, CategoriesTabDelegate::Action::edit);
    auto* online = tab->findChild<QPushButton*>(QStringLiteral("categoryEditorOnline"));
    ASSERT_TRUE(online);

    tab->findChild<QLineEdit*>(QStringLiteral("categoryEditorName"))->setText(QStringLiteral("  Sodas frais "));
    SearchOpened named;
    recordNextSearch(&named);
    online->click();
    ASSERT_TRUE(named.seen);
    EXPECT_EQ(named.name, QStringLiteral("Sodas frais"));
    EXPECT_TRUE(named.barcode.isEmpty());
    EXPECT_EQ(tab->editor()->imagePath(), QStringLiteral("assets/missing.png"));
    EXPECT_NE(notice(), QStringLiteral("Écran non disponible sur ce poste."));

    // Three spaces trim to nothing, so the search opens with "accessoire".
    tab->findChild<QLineEdit*>(QStringLiteral("categoryEditorName"))->setText(QStringLiteral("   "));
    SearchOpened blank;
    recordNextSearch(&blank);
    online->click();
    ASSERT_TRUE(blank.seen);
    EXPECT_EQ(blank.name, QStringLiteral("accessoire"));
    EXPECT_TRUE(tab->editor()->isOpen());
}
