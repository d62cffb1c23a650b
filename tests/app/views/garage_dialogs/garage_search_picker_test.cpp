#include "garage_dialogs_fixture.h"

#include <QLabel>
#include <QListView>

#include "views/management/garage_search_picker.h"
#include "views/management/repair_order_rules.h"

namespace {

class GarageSearchPickerTest : public GarageDialogTest {
protected:
    QList<Customer> people;

    void SetUp() override
    {
        GarageDialogTest::SetUp();
        people = { customer(1, QStringLiteral("Nadia Berrada"), QStringLiteral("0612345678"), QStringLiteral("Rabat")),
                   customer(2, QStringLiteral("garage ouazzani"), std::nullopt),
                   customer(3, QStringLiteral("Omar Tazi"), QStringLiteral("0522001122")) };
        for (int i = 0; i < 200; ++i)
            people << customer(100 + i, QStringLiteral("Client %1").arg(i), QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0')));
    }

    std::unique_ptr<GarageSearchPicker> picker()
    {
        QList<GarageSearchPickerEntry> entries;
        for (const Customer& c : people)
            entries.append({ c.name, RepairOrderRules::customerSubtitle(c), [c](const QString& q) { return RepairOrderRules::customerMatches(c, q); } });
        auto p = std::make_unique<GarageSearchPicker>(window.get(), QStringLiteral("Sélectionner un client"),
                                                      QStringLiteral("Rechercher par nom ou téléphone..."), entries);
        showOnWindow(p.get());
        return p;
    }
};

TEST_F(GarageSearchPickerTest, FiltersOnEveryKeystrokeInTheCallersOrder)
{
    auto p = picker();
    QList<int> all;
    for (int i = 0; i < people.size(); ++i)
        all << i;
    EXPECT_EQ(p->shownIndexes(), all);
    auto* search = edit(p.get(), QStringLiteral("garage_picker_search"));
    EXPECT_FALSE(search->hasFocus());
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Rechercher par nom ou téléphone..."));

    struct Case {
        QString query;
        QList<int> shown;
    };
    const QList<Case> cases = {
        { QStringLiteral("   "), all },
        { QStringLiteral("OUAZ"), { 1 } },           // capitals find small letters
        { QStringLiteral("  tazi "), { 2 } },        // trimmed
        { QStringLiteral("0612"), { 0 } },           // by phone
        { QStringLiteral("a"), { 0, 1, 2 } },        // the caller's order, no relevance
    };
    for (const Case& c : cases) {
        search->setText(c.query);
        EXPECT_EQ(p->shownIndexes(), c.shown) << c.query.toStdString();
    }
    EXPECT_FALSE(shown(p.get(), QStringLiteral("garage_picker_empty")));
    QTest::keyClicks(search, QStringLiteral("zzz"));
    EXPECT_TRUE(p->shownIndexes().isEmpty());
    EXPECT_TRUE(shown(p.get(), QStringLiteral("garage_picker_empty")));
    EXPECT_EQ(labelText(p.get(), QStringLiteral("garage_picker_empty")), QStringLiteral("Aucun résultat"));
    picture(p.get(), QStringLiteral("garage_picker_no_result"));
    search->clear();
    EXPECT_EQ(p->shownIndexes(), all);
    EXPECT_FALSE(shown(p.get(), QStringLiteral("garage_picker_empty")));
}

TEST_F(GarageSearchPickerTest, ATappedRowIsTheAnswerAndClosingGivesNothing)
{
    auto p = picker();
    edit(p.get(), QStringLiteral("garage_picker_search"))->setText(QStringLiteral("omar"));
    auto* list = p->findChild<QListView*>(QStringLiteral("garage_picker_list"));
    const QRect row = list->visualRect(list->model()->index(0, 0));
    EXPECT_GE(row.height(), 48);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(p->chosenIndex(), 2);
    EXPECT_EQ(p->result(), QDialog::Accepted);

    bool seen = false;
    whenModal<GarageSearchPicker>([this](GarageSearchPicker* d) { click(d, QStringLiteral("posDialogShellClose")); }, &seen);
    const std::optional<Customer> none = GarageSearchPicker::pick<Customer>(
        window.get(), QStringLiteral("t"), QStringLiteral("h"), people, [](const Customer& c) { return c.name; },
        [](const Customer&) { return QString(); }, &RepairOrderRules::customerMatches);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(none.has_value());

    whenModal<GarageSearchPicker>([](GarageSearchPicker* d) {
        d->findChild<QLineEdit*>(QStringLiteral("garage_picker_search"))->setText(QStringLiteral("nadia"));
        d->choose(0);
    });
    const std::optional<Customer> nadia = GarageSearchPicker::pick<Customer>(
        window.get(), QStringLiteral("t"), QStringLiteral("h"), people, [](const Customer& c) { return c.name; },
        &RepairOrderRules::customerSubtitle, &RepairOrderRules::customerMatches);
    ASSERT_TRUE(nadia.has_value());
    EXPECT_EQ(nadia->id, 1);
}

TEST_F(GarageSearchPickerTest, PicturesOfLongListWideNarrowAndArabic)
{
    auto p = picker();
    picture(p.get(), QStringLiteral("garage_picker_wide"));
    p.reset();
    window->resize(360, 640);
    auto narrow = picker();
    EXPECT_LE(narrow->width(), 360);
    picture(narrow.get(), QStringLiteral("garage_picker_narrow"));
    narrow.reset();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    auto rtl = picker();
    picture(rtl.get(), QStringLiteral("garage_picker_arabic"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
