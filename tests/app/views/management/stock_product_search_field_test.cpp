/*
 * Checks the product search field of the stock screens on two levels. The first two tests call
 * static functions of the model, the delegate and the field on hand-made products, without opening
 * a field. The others go through openField(), which puts a real field in the fixture's window,
 * then drive it with keys, clicks and toggles and read back its text, list and focus. Spies record
 * picks and clears, and openField() also feeds both signals back into setSelectedProduct().
 */
#include "test_support.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>

#include "stock_dialog_fixture.h"
#include "config/app_theme.h"
#include "views/management/product_search_field.h"
#include "views/management/product_search_field_delegate.h"
#include "views/management/product_search_field_model.h"

namespace {

// The digits as an AZERTY keyboard sends them without shift.
QString azerty(const QString& digits)
{
    // A digit's value is its index here: 0 gives à, 1 gives & and 9 gives ç, so 123 becomes &é".
    // The ten characters must keep this order.
    static const QString symbols = QStringLiteral("à&é\"'(-è_ç");
    QString out;
    // Takes digits only: digitValue() is -1 for other characters, which is no valid index for
    // at().
    for (const QChar c : digits)
        out += symbols.at(c.digitValue());
    return out;
}

QStringList labelsOf(const QList<Product>& products)
{
    QStringList labels;
    for (const Product& p : products)
        labels << p.label;
    return labels;
}

class StockSearchFieldTest : public StockScreenTest {
protected:
    std::unique_ptr<ProductSearchDropdownField> field;
    std::unique_ptr<QSignalSpy> picked;
    std::unique_ptr<QSignalSpy> cleared;

    void TearDown() override
    {
        // The spies watch the field, so they go first, and the field goes before the base class
        // tears down. The window is the field's parent: if it died first it would delete the
        // field, and the unique_ptr would then delete it a second time.
        picked.reset();
        cleared.reset();
        field.reset();
        StockScreenTest::TearDown();
    }

    // The field as an owner uses it: the pick becomes the chosen product, a clear forgets it.
    void openField(const QList<Product>& products)
    {
        window->resize(640, 520);
        window->show();
        field = std::make_unique<ProductSearchDropdownField>(holders->catalog(), window.get());
        field->setGeometry(20, 20, 600, 480);
        field->setProducts(products);
        // The spies connect before the two handlers below, and Qt calls direct connections in
        // connection order, so a signal is recorded before setSelectedProduct() reacts to it.
        // Anything setProducts() emits above is not counted.
        picked = std::make_unique<QSignalSpy>(field.get(), &ProductSearchDropdownField::productSelected);
        cleared = std::make_unique<QSignalSpy>(field.get(), &ProductSearchDropdownField::selectionCleared);
        QObject::connect(field.get(), &ProductSearchDropdownField::productSelected, field.get(),
                         [this](const Product& p) { field->setSelectedProduct(p); });
        QObject::connect(field.get(), &ProductSearchDropdownField::selectionCleared, field.get(),
                         [this] { field->setSelectedProduct(std::nullopt); });
        field->show();
        field->lineEdit()->setFocus();
        TestSupport::settleLayouts();
    }

    qint64 pickedId(int at = -1) const
    {
        // A negative position means the latest pick. With no pick recorded it would end up as -1,
        // so a pick must have been counted before this is called.
        return picked->at(at < 0 ? picked->count() - 1 : at).at(0).value<Product>().id;
    }
};

TEST_F(StockSearchFieldTest, RanksExactCodesFirstThenLabelsThenPrefixes)
{
    // Every product contains 123 somewhere: 3 as its whole barcode, 2 as its whole label, 4 and 5
    // at the start of the label or ref, and 6, 1 and 7 inside a barcode or label. Those last three
    // are expected by label, not by id.
    const QList<Product> products{
        article(1, QStringLiteral("Colle 1234 forte"), QStringLiteral("C1"), 5),
        article(2, QStringLiteral("123"), QStringLiteral("L123"), 5),
        article(3, QStringLiteral("Vis"), QStringLiteral("V3"), 5, {{"barcode", "123"}}),
        article(4, QStringLiteral("123 Ampoules"), QStringLiteral("A4"), 5),
        article(5, QStringLiteral("Boulon"), QStringLiteral("123B"), 5),
        article(6, QStringLiteral("Alpha"), QStringLiteral("X6"), 5, {{"barcode", "99123"}}),
        article(7, QStringLiteral("Marteau"), QStringLiteral("M7"), 5, {{"barcode", "3760001234567"}}),
    };
    CatalogProvider& catalog = holders->catalog();
    struct Case {
        const char* what;
        QString query;
        QStringList labels;
    };
    const QList<Case> cases{
        {"barcode before label, then prefixes by label, then the rest", QStringLiteral("123"),
         {QStringLiteral("Vis"), QStringLiteral("123"), QStringLiteral("123 Ampoules"), QStringLiteral("Boulon"), QStringLiteral("Alpha"),
          QStringLiteral("Colle 1234 forte"), QStringLiteral("Marteau")}},
        {"blanks around are dropped", QStringLiteral("  vis  "), {QStringLiteral("Vis")}},
        {"case is ignored", QStringLiteral("MARTEAU"), {QStringLiteral("Marteau")}},
        {"an AZERTY scan finds the barcode", azerty(QStringLiteral("3760001234567")), {QStringLiteral("Marteau")}},
        {"nothing matches", QStringLiteral("zzz"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(labelsOf(ProductSearchFieldModel::filteredMatches(products, c.query, catalog)), c.labels);
    }

    QList<Product> many;
    // Zero-padded numbers give Clou 000 to Clou 099, a hundred products that all match clou, so
    // the sizes below come from the limits: 25 for a blank query, 30 for a typed one.
    for (int i = 0; i < 100; ++i)
        many << article(100 + i, QStringLiteral("Clou %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CL%1").arg(i), i);
    EXPECT_EQ(ProductSearchFieldModel::filteredMatches(many, QStringLiteral("   "), catalog).size(), 25);
    EXPECT_EQ(ProductSearchFieldModel::filteredMatches(many, QStringLiteral("clou"), catalog).size(), 30);
}

TEST_F(StockSearchFieldTest, StockBadgeTruncatesTowardZero)
{
    struct Case {
        double stock;
        int isService;
        QString text;
        bool green;
    };
    // The text drops the fraction: -2.5 becomes -2, where rounding down would give -3. The colour
    // is checked apart from the text: 0.9 is above zero, yet must not be green. A service ignores
    // its stock, here -4, and gets its own text and the blue accent.
    for (const Case& c : {Case{0.9, 0, QStringLiteral("Stock: 0"), false}, Case{-2.5, 0, QStringLiteral("Stock: -2"), false},
                          Case{3.7, 0, QStringLiteral("Stock: 3"), true}, Case{-4, 1, QStringLiteral("Sans stock"), false}}) {
        const Product p = article(1, QStringLiteral("A"), QStringLiteral("A"), c.stock, {{"is_service", c.isService}});
        EXPECT_EQ(ProductSearchFieldDelegate::badgeText(p), c.text);
        const QColor colour = ProductSearchFieldDelegate::badgeColour(p, window.get());
        EXPECT_EQ(colour == AppTheme::primaryGreenOf(window.get()), c.green) << c.stock;
        if (c.isService) {
            EXPECT_EQ(colour, AppTheme::accentBlueOf(window.get()));
        }
    }
    EXPECT_EQ(ProductSearchFieldDelegate::detailText(article(1, QStringLiteral("A"), QStringLiteral("VM6"), 1, {{"barcode", "611"}})),
              QStringLiteral("Réf: VM6 • 611"));
    EXPECT_EQ(ProductSearchDropdownField::selectionText(article(1, QStringLiteral("Vis M6"), QStringLiteral("VM6"), 1)),
              QStringLiteral("Vis M6 (VM6)"));
}

TEST_F(StockSearchFieldTest, TypingOpensTheSuggestionsAndEnterPicksTheScannedCode)
{
    // Article 1 has the code as its barcode and article 3 has the same digits in its label, so the
    // scan below has to choose between them. Typing vis finds articles 1 and 2.
    openField({article(1, QStringLiteral("Vis M6 inox"), QStringLiteral("VM6"), 40, {{"barcode", "6111000000017"}}),
               article(2, QStringLiteral("Vis M8"), QStringLiteral("VM8"), 0),
               article(3, QStringLiteral("Écrou 6111000000017"), QStringLiteral("E6"), -3)});
    EXPECT_FALSE(field->isListVisible());
    EXPECT_EQ(field->toggleAction()->toolTip(), QStringLiteral("Afficher les articles"));

    QTest::keyClicks(field->lineEdit(), QStringLiteral("vis"));
    EXPECT_TRUE(field->isListVisible());
    EXPECT_EQ(field->headerText(), QStringLiteral("2 article(s) correspondant(s)"));
    EXPECT_EQ(labelsOf(field->suggestions()), (QStringList{QStringLiteral("Vis M6 inox"), QStringLiteral("Vis M8")}));
    EXPECT_TRUE(field->clearAction()->isVisible());
    EXPECT_EQ(field->toggleAction()->toolTip(), QStringLiteral("Masquer la liste"));
    picture(window.get(), QStringLiteral("stock_search_field_typing"));

    // A scanner types the code and Enter: the barcode wins over a label that merely holds it.
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("6111000000017"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(picked->count(), 1);
    EXPECT_EQ(pickedId(), 1);
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Vis M6 inox (VM6)"));
    EXPECT_FALSE(field->isListVisible());

    // Another pick replaces the text without clearing first.
    const int clearsBefore = cleared->count();
    // Clears are compared with clearsBefore because emptying the line edit above may already have
    // emitted some.
    field->pickProduct(article(2, QStringLiteral("Vis M8"), QStringLiteral("VM8"), 0));
    EXPECT_EQ(cleared->count(), clearsBefore);
    EXPECT_EQ(pickedId(), 2);

    // Deleting one character of the selection text forgets the product and opens the list.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    // The text was "Vis M8 (VM8)", so losing the closing bracket is enough to drop the product.
    EXPECT_EQ(cleared->count(), clearsBefore + 1);
    EXPECT_TRUE(field->isListVisible());
}

TEST_F(StockSearchFieldTest, KeyboardMovesIntoTheListAndPicks)
{
    openField({article(1, QStringLiteral("Vis M6"), QStringLiteral("VM6"), 4), article(2, QStringLiteral("Vis M8"), QStringLiteral("VM8"), 4)});
    QTest::keyClicks(field->lineEdit(), QStringLiteral("vis m"));
    // The first Down moves the focus from the line edit to the list, with the first suggestion
    // current. The Down sent to the list then reaches the second, so Return picks id 2 and not 1.
    QTest::keyClick(field->lineEdit(), Qt::Key_Down);
    EXPECT_TRUE(field->list()->hasFocus());
    QTest::keyClick(field->list(), Qt::Key_Down);
    picture(window.get(), QStringLiteral("stock_search_field_keyboard"));
    QTest::keyClick(field->list(), Qt::Key_Return);
    ASSERT_EQ(picked->count(), 1);
    EXPECT_EQ(pickedId(), 2);
    EXPECT_TRUE(field->lineEdit()->hasFocus());
}

TEST_F(StockSearchFieldTest, EnterWithoutMatchOrTextCallsNothing)
{
    openField({article(1, QStringLiteral("Vis M6"), QStringLiteral("VM6"), 4)});
    // No product has been chosen yet, so neither a blank Enter nor an unmatched one has anything
    // to forget, and both signals must stay silent.
    field->lineEdit()->setText(QStringLiteral("   "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    field->lineEdit()->setText(QStringLiteral("  zzz "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picked->count(), 0);
    EXPECT_EQ(cleared->count(), 0);
    // The message quotes the query without its blanks, while the line edit keeps them as they were
    // entered.
    EXPECT_EQ(field->emptyText(), QStringLiteral("Aucun article trouvé pour \"zzz\""));
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("  zzz "));
    picture(window.get(), QStringLiteral("stock_search_field_not_found"));

    // The clear button empties, forgets and keeps the list open.
    field->clearAction()->trigger();
    EXPECT_EQ(field->lineEdit()->text(), QString());
    EXPECT_EQ(cleared->count(), 1);
    EXPECT_TRUE(field->isListVisible());
    EXPECT_EQ(field->headerText(), QStringLiteral("Articles disponibles (1)"));
}

TEST_F(StockSearchFieldTest, ToggleShowsWhatIsAvailable)
{
    openField({});
    // A click in the field opens the list even with no products. The toggles alternate from that
    // open state, so their order matters.
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(field->isListVisible());
    field->toggleList();
    EXPECT_FALSE(field->isListVisible());
    field->toggleList();
    EXPECT_TRUE(field->isListVisible());
    EXPECT_EQ(field->emptyText(), QStringLiteral("Aucun article en stock disponible"));
    field->toggleList();
    EXPECT_FALSE(field->isListVisible());

    QList<Product> many;
    // Stocks run from -50 to 49. The header still says 100, so it counts articles at or below zero
    // too, while the list is cut to 25.
    for (int i = 0; i < 100; ++i)
        many << article(100 + i, QStringLiteral("Clou %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("CL%1").arg(i), i - 50);
    field->setProducts(many);
    field->toggleList();
    EXPECT_EQ(field->headerText(), QStringLiteral("Articles disponibles (100)"));
    EXPECT_EQ(field->suggestions().size(), 25);
    EXPECT_LE(field->findChild<QWidget*>(QStringLiteral("productSearchPanel"))->height(), ProductSearchDropdownField::kPanelMaxHeight);
    picture(window.get(), QStringLiteral("stock_search_field_available"));
}

} // namespace
