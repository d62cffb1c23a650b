/*
 * Checks the settings screen's help lookup, its text and number rules, and the row widgets built
 * on them. The plain tests call the static helpers with tables of input and expected output. The
 * fixture tests put real rows in a visible host widget, drive them with simulated clicks and keys,
 * and then read back what the handlers or bound strings received. The two halves meet in the help
 * bulb test, where a row's label leads through the catalog to the text a dialog shows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "../widgets/cart_panel_fixture.h"
#include "views/settings/settings_general_rules.h"
#include "views/settings/settings_help_catalog.h"
#include "views/settings/settings_help_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/toggle_switch.h"

namespace {

// Finds an entry by exact title, without the catalog's own matching, so that the expected bodies
// do not depend on the lookup under test.
QString entryBody(const char* title)
{
    for (const SettingsHelpEntry& e : SettingsHelpCatalog::entries())
        if (e.title == QString::fromUtf8(title))
            return e.body;
    // A title missing from the catalog gives a text that names it, so the comparison fails with a
    // readable message instead of matching an empty body.
    return QStringLiteral("<no entry %1>").arg(QString::fromUtf8(title));
}

} // namespace

TEST(SettingsHelpCatalog, ResolvesLabelsByKeyThenPrefixThenSubtitleThenGenericSentence)
{
    // The expected title is the label's own wording, tidied at the ends, even where the body comes
    // from an entry titled differently. An absent subtitle is nullopt.
    struct Case {
        const char* label;
        std::optional<QString> subtitle;
        const char* title;
        QString body;
    };
    // Matching ignores case and runs of spaces, but the title keeps them: "  taux de tva  par
    // défaut  : " loses its outer spaces and colon while its inner double and triple spaces stay.
    // A curly apostrophe finds an entry written with a straight one. The trailing star of "Réglage
    // inconnu *" is dropped, and its subtitle is trimmed before it serves as the body.
    const Case cases[] = {
        { "Taux de TVA par défaut :", std::nullopt, "Taux de TVA par défaut", entryBody("Taux de TVA par défaut") },
        { "  taux de tva  par   défaut  : ", std::nullopt, "taux de tva  par   défaut", entryBody("Taux de TVA par défaut") },
        { "Adresse de livraison", std::nullopt, "Adresse de livraison", entryBody("Adresse") },
        // A shorter label borrows a longer title's help only across a parenthesised qualifier.
        { "Mises à Jour Automatiques", std::nullopt, "Mises à Jour Automatiques", entryBody("Mises à Jour Automatiques (macOS & Windows)") },
        { "Port", std::nullopt, "Port", QStringLiteral("Permet de personnaliser le comportement de « Port » dans votre caisse Kavri POS.") },
        { "Rôle :", std::nullopt, "Rôle", QStringLiteral("Permet de personnaliser le comportement de « Rôle » dans votre caisse Kavri POS.") },
        // The scale tab words two rows differently from their entries.
        { "Codes-barres Balance Poids & Prix Intégré (EAN-13)", std::nullopt, "Codes-barres Balance Poids & Prix Intégré (EAN-13)",
          entryBody("Codes-barres Balance à Poids Intégré (EAN-13)") },
        { "Préfixe EAN-13 Balance poids (défaut : 20) :", std::nullopt, "Préfixe EAN-13 Balance poids (défaut : 20)",
          entryBody("Préfixe EAN-13 Balance (défaut : 20)") },
        { "Comptage à l’aveugle lors de la clôture", std::nullopt, "Comptage à l’aveugle lors de la clôture",
          entryBody("Comptage à l'aveugle lors de la clôture") },
        { "Réglage inconnu *", QStringLiteral("  Explique le réglage.  "), "Réglage inconnu", QStringLiteral("Explique le réglage.") },
        { "Réglage inconnu", std::nullopt, "Réglage inconnu",
          QStringLiteral("Permet de personnaliser le comportement de « Réglage inconnu » dans votre caisse Kavri POS.") },
    };
    for (const Case& c : cases) {
        const SettingsHelpEntry e = SettingsHelpCatalog::resolve(QString::fromUtf8(c.label), c.subtitle);
        EXPECT_EQ(e.title, QString::fromUtf8(c.title)) << c.label;
        EXPECT_EQ(e.body, c.body) << c.label;
    }
    // An empty label is a prefix of every key: the first entry, under its own title.
    const SettingsHelpEntry first = SettingsHelpCatalog::resolve(QString());
    EXPECT_EQ(first.title, SettingsHelpCatalog::entries().front().title);
    ASSERT_TRUE(first.tip.has_value());
}

TEST(SettingsHelpCatalog, NoTwoTitlesShareAKeyAndTextsKeepTheirLengths)
{
    // Keys are compared rather than titles, so two titles that are spelled differently but
    // normalise to the same key fail here.
    QSet<QString> keys;
    for (const SettingsHelpEntry& e : SettingsHelpCatalog::entries()) {
        EXPECT_FALSE(keys.contains(SettingsHelpCatalog::_normalize(e.title))) << e.title.toStdString();
        keys.insert(SettingsHelpCatalog::_normalize(e.title));
        // The bounds are inclusive and count UTF-16 units, not bytes, so an é stored as one
        // character counts once. A new entry with a body of 252 units fails.
        EXPECT_GE(e.body.size(), 64) << e.title.toStdString();
        EXPECT_LE(e.body.size(), 251) << e.title.toStdString();
        // A tip is optional; its length matters only when there is one.
        if (e.tip) {
            EXPECT_GE(e.tip->size(), 54) << e.title.toStdString();
            EXPECT_LE(e.tip->size(), 166) << e.title.toStdString();
        }
    }
}

TEST(SettingsRows, TextRules)
{
    // The hint loses the colon, the star and parenthesised parts, even two in a row. When that
    // leaves nothing, as with "(seulement) :", a general prompt takes its place.
    EXPECT_EQ(SettingsRows::keyboardHint(QStringLiteral("Adresse IP du Poste Maître (Optionnel) :")), QStringLiteral("Adresse IP du Poste Maître"));
    EXPECT_EQ(SettingsRows::keyboardHint(QStringLiteral("Code (a) (b) *")), QStringLiteral("Code"));
    EXPECT_EQ(SettingsRows::keyboardHint(QStringLiteral("(seulement) :")), QStringLiteral("Saisie..."));
    EXPECT_EQ(SettingsRows::formatRatePercent(20), QStringLiteral("20%"));
    EXPECT_EQ(SettingsRows::formatRatePercent(5.5), QStringLiteral("5.5%"));
    const QList<double> vat { 0, 5.5, 7, 10, 14, 20 };
    // A current rate missing from the list is inserted in numeric order, here 8.5 between 7 and
    // 10, so the dropdown can show it.
    EXPECT_EQ(SettingsRows::rateDropdownOptions(vat, 8.5),
              QStringList({ "0%", "5.5%", "7%", "8.5%", "10%", "14%", "20%" }));
    // 10.0004 counts as the listed 10: a difference of 0.0004 adds no second "10%" option.
    EXPECT_EQ(SettingsRows::rateDropdownOptions(vat, 10.0004), QStringList({ "0%", "5.5%", "7%", "10%", "14%", "20%" }));
}

TEST(SettingsGeneralRules, IceHintsAndRoleCodes)
{
    using Tone = SettingsGeneralRules::IceHint::Tone;
    struct Case {
        const char* typed;
        Tone tone;
        const char* text;
    };
    // Spaces are left out of the count: "00123 4567 89012" has 5 + 4 + 5 = 14 digits. The count
    // takes in letters too, so 14 digits and an A read 15/15 and are still refused.
    // 001234567890123 has the right length but leaves 86 when divided by 97, so it fails on the
    // key alone.
    const Case cases[] = {
        { "   ", Tone::info, "Format légal Maroc : 15 chiffres numériques (clé Modulo-97)." },
        { "00123 4567 89012", Tone::warning, "ICE invalide : doit contenir exactement 15 chiffres (14/15)." },
        { "00123456789012A", Tone::warning, "ICE invalide : doit contenir exactement 15 chiffres (15/15)." },
        // 000000000000097 is 97 itself.
        { "000 000 000 000 097", Tone::valid, "ICE marocain valide (15 chiffres · clé Modulo-97 OK)." },
        { "001234567890123", Tone::warning, "Clé Modulo-97 non conforme (vérifiez les 2 derniers chiffres)." },
        // Past 32 bits: 999999999999955 = 97 x 10309278350515.
        { "999999999999955", Tone::valid, "ICE marocain valide (15 chiffres · clé Modulo-97 OK)." },
    };
    for (const Case& c : cases) {
        const auto hint = SettingsGeneralRules::iceHint(QString::fromUtf8(c.typed));
        EXPECT_EQ(hint.tone, c.tone) << c.typed;
        EXPECT_EQ(hint.text, QString::fromUtf8(c.text)) << c.typed;
    }
    using SettingsGeneralRules::stationCodeForRole;
    // A secondary till may not keep C01, whatever its case, and moves to C02; another code such as
    // C05 stays. A blank code on the master becomes C01.
    EXPECT_EQ(stationCodeForRole(DeviceRole::secondaryPos, QStringLiteral("c01")), QStringLiteral("C02"));
    EXPECT_EQ(stationCodeForRole(DeviceRole::secondaryPos, QStringLiteral("C05")), QStringLiteral("C05"));
    EXPECT_EQ(stationCodeForRole(DeviceRole::masterPos, QStringLiteral("  ")), QStringLiteral("C01"));
    // The badge drops the hyphen and uses capitals: "c-0a9" becomes C0A9, followed by the year and
    // a six-digit number.
    EXPECT_EQ(SettingsGeneralRules::ticketBadge(QStringLiteral("c-0a9"), 2030), QStringLiteral("TK-C0A9-2030-000001"));
}

// Gives each test a visible host with a vertical layout to which rows can be added.
class SettingsRowsView : public CartViewTest {
protected:
    // Owned by the window through Qt's parent link, so tests must not delete it.
    QWidget* host = nullptr;
    void SetUp() override
    {
        // The base set-up has to come first, because the host takes its window as parent.
        CartViewTest::SetUp();
        host = new QWidget(window.get());
        new QVBoxLayout(host);
        host->resize(640, 400);
        window->show();
        host->show();
    }
};

TEST_F(SettingsRowsView, DropdownStepperAndSwitchRowsCallTheirHandlersOnlyWhenTheyShould)
{
    QStringList picked;
    // The current value "€" is not among the options, so the box falls back to the first one, and
    // building the row must not report that as a choice.
    const auto dropdown = SettingsRows::dropdownRow({ "DH", "EUR", "USD" }, QStringLiteral("Devise principale"), QStringLiteral("€"),
                                                    [&](const QString& v) { picked << v; }, host);
    EXPECT_EQ(dropdown.box->currentText(), QStringLiteral("DH"));
    EXPECT_TRUE(picked.isEmpty());
    // Emitting the signal by hand stands for a user's pick. It does not move the box's current
    // index, so "EUR" has to come from the index passed, 1.
    emit dropdown.box->activated(1);
    EXPECT_EQ(picked, QStringList({ "EUR" }));

    // Starts at -1, which one step up from 0 cannot give, so a handler that was not called shows.
    qint64 asked = -1;
    // The handler returns a value as well as receiving one. At 0 the minus button is off; one
    // press of plus asks for 1, shows 1 and turns minus on.
    QWidget* stepper = SettingsRows::stepperRow(QStringLiteral("Durée minimale facturée"), 0, QStringLiteral("min"),
                                                [&](qint64 v) { return asked = v; }, host);
    host->layout()->addWidget(stepper);
    auto* minus = stepper->findChild<QPushButton*>(QStringLiteral("settingsStepperMinus"));
    EXPECT_FALSE(minus->isEnabled());
    QTest::mouseClick(stepper->findChild<QPushButton*>(QStringLiteral("settingsStepperPlus")), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(minus->isEnabled());
    EXPECT_EQ(stepper->findChild<QLabel*>(QStringLiteral("settingsStepperValue"))->text(), QStringLiteral("1"));

    // With an empty handler the switch is disabled, and a click on its row leaves it on.
    const auto inert = SettingsRows::switchRow(QStringLiteral("Mode opérateur unique"), true, {}, host);
    host->layout()->addWidget(inert.row);
    QTest::mouseClick(inert.row, Qt::LeftButton);
    EXPECT_TRUE(inert.toggle->isChecked());
    EXPECT_FALSE(inert.toggle->isEnabled());

    std::vector<bool> seen;
    const auto live = SettingsRows::switchRow(QStringLiteral("Effets sonores"), false, [&](bool on) { seen.push_back(on); }, host);
    host->layout()->addWidget(live.row);
    // A widget added to a visible parent's layout is shown and sized through queued events; the
    // click below reads the row's height, so these must run first.
    TestSupport::settleLayouts();
    // The click goes to the row itself, near its left edge, not to the toggle. It must flip the
    // switch and report once, not twice.
    QTest::mouseClick(live.row, Qt::LeftButton, {}, QPoint(5, live.row->height() / 2));
    EXPECT_EQ(seen, std::vector<bool>({ true }));
    EXPECT_TRUE(live.toggle->isChecked());
}

TEST_F(SettingsRowsView, HelpBulbOpensTheExplanationOfItsRow)
{
    const auto field = SettingsRows::textField(QStringLiteral("Raison sociale :"), QString(), {}, host);
    host->layout()->addWidget(field.row);
    TestSupport::settleLayouts();
    auto* bulb = field.row->findChild<QToolButton*>(QStringLiteral("settingsHelpBulb"));
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(bulb->toolTip(), QStringLiteral("Expliquer : Raison sociale"));
    bool seen = false;
    // Registered before the click on the bulb, because the dialog opens during that click. The
    // flag proves that the callback ran; without it, the expectations inside could be skipped
    // unnoticed.
    whenModal<SettingsHelpDialog>([&](SettingsHelpDialog* d) {
        EXPECT_EQ(named<QLabel>(d, QStringLiteral("settingsHelpTitle"))->text(), QStringLiteral("Raison sociale"));
        EXPECT_EQ(named<QLabel>(d, QStringLiteral("settingsHelpBody"))->text(), entryBody("Raison sociale"));
        EXPECT_EQ(named<QWidget>(d, QStringLiteral("settingsHelpTip")), nullptr);
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("settingsHelpUnderstood")), Qt::LeftButton);
    }, &seen);
    QTest::mouseClick(bulb, Qt::LeftButton);
    EXPECT_TRUE(seen);

    // An entry with a tip shows it in its box.
    SettingsHelpDialog tipped(SettingsHelpCatalog::resolve(QStringLiteral("Identité Société & Mentions Légales")), window.get());
    // Shown with show(), which returns at once, so the checks can follow in line.
    tipped.show();
    ASSERT_NE(named<QLabel>(&tipped, QStringLiteral("settingsHelpTipText")), nullptr);
    picture(&tipped, QStringLiteral("settings_help_dialog_with_tip"));
}

TEST_F(SettingsRowsView, ABoundFieldShowsItsValueAndWritesEveryEditBack)
{
    QString smtpHost = QStringLiteral("smtp.example.ma");
    QString pin;
    // The row keeps a pointer to the string and writes through it, so the string must outlive any
    // edit of the field.
    const auto text = SettingsRows::boundTextField(QStringLiteral("Serveur SMTP :"), &smtpHost, QStringLiteral("boundText"), host);
    const auto secret = SettingsRows::boundTextField(QStringLiteral("Mot de passe :"), &pin, QStringLiteral("boundSecret"), host, SettingsRows::Entry::secret);
    EXPECT_EQ(text.field->objectName(), QStringLiteral("boundText"));
    EXPECT_EQ(text.field->text(), QStringLiteral("smtp.example.ma"));
    EXPECT_EQ(text.field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(secret.field->echoMode(), QLineEdit::Password);

    QTest::keyClicks(text.field, QStringLiteral("x"));
    EXPECT_EQ(smtpHost, QStringLiteral("smtp.example.max"));
    text.field->clear();
    EXPECT_TRUE(smtpHost.isEmpty());
    // setText does not emit textEdited, so this passes only if the binding also follows changes
    // made by code. The password echo hides the display, while the bound string receives the plain
    // text.
    secret.field->setText(QStringLiteral("1234"));
    EXPECT_EQ(pin, QStringLiteral("1234"));
    // Checked again after the second field's edit, to show that the two bindings stay apart.
    EXPECT_TRUE(smtpHost.isEmpty());
}
