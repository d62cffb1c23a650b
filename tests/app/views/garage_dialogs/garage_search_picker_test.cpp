/*
 * Drives the search picker over 203 customers: filtering by text, choosing by tap or by call,
 * closing without an answer, and drawing at two widths and in Arabic. The fixture turns its
 * customer list into picker entries in the same order, so an index given back by the picker is a
 * position in that list. The last test reads the pixels of a row to prove on which side the Arabic
 * layout draws its text.
 */
#include "garage_dialogs_fixture.h"
#include "picture_ink.h"

#include <QLabel>
#include <QListView>

#include "views/management/garage_search_picker.h"
#include "views/management/repair_order_rules.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// The whole application in Arabic, as the language switch leaves it, for one test.
struct InArabic {
    InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
    // Goes back to French whatever the locale was before, so the tests that follow must expect
    // French.
    ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    // A copy would switch the application back to French when it dies, while the first object is
    // still in use.
    InArabic(const InArabic&) = delete;
    InArabic& operator=(const InArabic&) = delete;
};

class GarageSearchPickerTest : public GarageDialogTest {
protected:
    // Tests name the first three by position (0, 1 and 2), so a new customer belongs after them.
    QList<Customer> people;

    void SetUp() override
    {
        GarageDialogTest::SetUp();
        people = { customer(1, QStringLiteral("Nadia Berrada"), QStringLiteral("0612345678"), QStringLiteral("Rabat")),
                   customer(2, QStringLiteral("garage ouazzani"), std::nullopt),
                   customer(3, QStringLiteral("Omar Tazi"), QStringLiteral("0522001122")) };
        // The fillers make the list long without disturbing the searches: "Client 5" has the phone
        // 0700000005, and no filler holds an "a" in its name or 0612 in its number.
        for (int i = 0; i < 200; ++i)
            people << customer(100 + i, QStringLiteral("Client %1").arg(i), QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0')));
    }

    // Each entry's filter captures its own copy of the customer, so it does not depend on the
    // loop's reference.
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
    // One field takes the queries in turn, so each case also proves that the previous filter is
    // gone. Blanks alone filter nothing.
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
    // The keys go after the "a" left by the last case: "azz" still finds garage ouazzani, and
    // "azzz" finds nobody.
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
    // With "omar" typed, row 0 is the third customer. The answer must therefore be 2, the place in
    // the caller's list, and not the row that was tapped.
    const QRect row = list->visualRect(list->model()->index(0, 0));
    EXPECT_GE(row.height(), 48);
    // The row's rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(p->chosenIndex(), 2);
    EXPECT_EQ(p->result(), QDialog::Accepted);

    bool seen = false;
    // Armed before pick(), which returns only once its dialog has been closed.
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
    // Stops here on an empty answer, which must not be dereferenced below.
    ASSERT_TRUE(nadia.has_value());
    EXPECT_EQ(nadia->id, 1);
}

TEST_F(GarageSearchPickerTest, PicturesOfLongListWideNarrowAndArabic)
{
    auto p = picker();
    picture(p.get(), QStringLiteral("garage_picker_wide"));
    p.reset();
    // The picker is built after the resize, so its width is settled against a window of 360.
    window->resize(360, 640);
    auto narrow = picker();
    EXPECT_LE(narrow->width(), 360);
    picture(narrow.get(), QStringLiteral("garage_picker_narrow"));
    narrow.reset();
    // Declared before the picker, so it is destroyed after it and French returns only once the
    // dialog is gone.
    const InArabic arabic;
    auto rtl = picker();
    picture(rtl.get(), QStringLiteral("garage_picker_arabic"));

    // Nadia's line, as a cashier reads it: name and "0612345678 · Rabat" against the right side,
    // the phone still before the town.
    auto* list = rtl->findChild<QListView*>(QStringLiteral("garage_picker_list"));
    ASSERT_NE(list, nullptr);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QImage shot = list->viewport()->grab().toImage();
    // The background is sampled 6 pixels inside the left edge, where a row aligned to the right
    // has no text.
    const QColor ground = shot.pixelColor(row.left() + 6, row.center().y());
    // The two boxes split the row at its middle and stay 4 pixels off its sides. In a row 48 high
    // starting at 0, the name box covers 4 to 23 and the subtitle box 24 to 42.
    const QRect nameBox(row.left() + 4, row.top() + 4, row.width() - 8, row.height() / 2 - 4);
    const QRect subtitleBox(row.left() + 4, row.center().y() + 1, row.width() - 8, row.height() / 2 - 5);
    for (const QRect& box : {nameBox, subtitleBox}) {
        const auto [first, last] = TestSupport::inkColumns(shot, ground, box, 120);
        // A negative column means that no ink was found, and the checks below would then compare
        // nothing real.
        ASSERT_GE(first, 0);
        // The text must start in the right half and end at most 22 pixels from the row's right
        // edge.
        EXPECT_GT(first, row.center().x()) << "drawn from " << first << " to " << last << " in a row of " << row.width();
        EXPECT_GE(last, row.right() - 16 - 6);
    }
    // The widest blank run within the subtitle lies around its dot, after the longer phone.
    const auto [first, last] = TestSupport::inkColumns(shot, ground, subtitleBox, 120);
    int gapAt = -1;
    int widest = 0;
    // Goes through the subtitle one column at a time. Ink sets the run back to 0, and only a
    // longer run replaces the widest, so gapAt is the last column of the first widest gap.
    for (int x = first, run = 0; x <= last; ++x) {
        const auto [inkFrom, inkTo] = TestSupport::inkColumns(shot, ground, QRect(x, subtitleBox.top(), 1, subtitleBox.height()), 120);
        run = inkFrom < 0 ? run + 1 : 0;
        if (run > widest) {
            widest = run;
            gapAt = x;
        }
    }
    // With ink from 100 to 300, the gap must end beyond column 200. That puts the longer phone on
    // the left and the town on the right.
    EXPECT_GT(2 * gapAt, first + last) << "the town comes before the phone";
}

} // namespace
