/*
 * Checks that help bulbs in the settings window lead to the right help texts, taking the labels
 * from the live widgets. One test gathers labels from two sub-tabs and compares what the catalogue
 * resolves for them with its own entries. Another ties an e-mail tab label to an entry found by
 * its place in the list, and the last opens the help dialog in the light and dark themes to check
 * text, layout and contrast. Labels are read after the window has opened and settled, since they
 * exist only as properties of its widgets.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <QToolButton>

#include "../settings/settings_window_fixture.h"
#include "config/app_theme.h"
#include "views/settings/settings_help_catalog.h"
#include "views/settings/settings_help_dialog.h"
#include "views/settings/settings_users_editor.h"

namespace {

// The fallback sentence is spelled out here instead of being taken from the catalogue, so a change
// to its wording or to the way the title is inserted fails the test. For the title Rôle, the
// result quotes « Rôle » in the middle.
QString genericBody(const QString& title)
{
    return QStringLiteral("Permet de personnaliser le comportement de « ") + title + QStringLiteral(" » dans votre caisse Kavri POS.");
}

// The labels of every help bulb under `root`, in the order the tab builds them.
QStringList bulbLabels(QWidget* root)
{
    QStringList labels;
    // The search goes through all depths under `root`, and a bulb without the helpLabel property
    // would add an empty string.
    for (QToolButton* bulb : root->findChildren<QToolButton*>(QStringLiteral("settingsHelpBulb")))
        labels << bulb->property("helpLabel").toString();
    return labels;
}

} // namespace

class SettingsHelpInDialogTest : public SettingsWindowTest { };

// Every bulb of the operators and security sub-tabs opens its own entry; only the waiters'
// section and the two PIN fields, which have none, fall to the generic sentence.
TEST_F(SettingsHelpInDialogTest, OperatorAndSecurityRowsFindTheirOwnEntries)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_NO_FATAL_FAILURE(open(QuillonSettingsDialog::kUsersTab));
    // Opening the tab flushes posted events, but the selected operator may come later, so the test
    // waits up to five seconds before it collects labels.
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->usersEditor().selected().has_value(); }, 5000));
    settle();
    // The labels are copied as text before the click below, so the list stays usable whatever the
    // change of sub-tab does to the widgets.
    QStringList labels = bulbLabels(dialog->tabContent());
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSecuritySubTab")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->findChild<QWidget*>(QStringLiteral("settingsSecurityTab")) != nullptr; }, 5000));
    settle();
    labels << bulbLabels(dialog->findChild<QWidget*>(QStringLiteral("settingsSecurityTab")));

    // The set holds display titles, not raw labels. Giving one of these rows its own entry makes
    // the generic check below fail until its title is taken out of the set.
    const QSet<QString> withoutEntry = { QStringLiteral("Salle, Sections & Tables Serveurs"),
                                         QStringLiteral("Accéder à toutes les tables de la salle (Chef de Rang / Bypass restriction)"),
                                         QStringLiteral("Transférer une table ou commande à un autre serveur"),
                                         QStringLiteral("Encaisser les tables directement depuis Kavri Waiter (Espèces / TPE / Mixte)"),
                                         QStringLiteral("Code PIN (4 à 8 chiffres)"), QStringLiteral("Code PIN Superviseur (4 à 8 chiffres)"),
                                         // Not the station role's help, which a bare prefix would lend it.
                                         QStringLiteral("Rôle") };
    QSet<QString> reached;
    for (const QString& label : labels) {
        const QString title = SettingsHelpCatalog::displayTitle(label);
        const SettingsHelpEntry shown = SettingsHelpCatalog::resolve(label);
        // The title must be the row's display title in both cases, with or without an entry of its
        // own.
        EXPECT_EQ(shown.title, title);
        if (withoutEntry.contains(title)) {
            EXPECT_EQ(shown.body, genericBody(title));
            continue;
        }
        // Searches by equality after normalising both sides, separately from resolve(), so a
        // resolve() that lands on another entry shows up as a different body or tip. The pointer
        // is used after the loop, which needs entries() to hand out a lasting list.
        const SettingsHelpEntry* own = nullptr;
        for (const SettingsHelpEntry& e : SettingsHelpCatalog::entries())
            if (SettingsHelpCatalog::_normalize(e.title) == SettingsHelpCatalog::_normalize(label))
                own = &e;
        if (!own) {
            ADD_FAILURE() << "no entry of its own: " << label.toStdString();
            continue;
        }
        EXPECT_EQ(shown.body, own->body) << label.toStdString();
        EXPECT_EQ(shown.tip, own->tip) << label.toStdString();
        // Stores the entry's title, not the label's, so the closing check can compare exact
        // catalogue titles. It also fails if no bulbs were found at all.
        reached.insert(own->title);
    }
    // Every operator, permission and security entry has a row that shows it.
    for (const char* title : { "Nom & Prénom / Identifiant", "Email", "Compte actif (autorisé à se connecter au POS)", "Permissions Caisse & Ventes",
                               "Annuler une commande complète (Vider le panier)", "Effectuer les transferts inter-boutiques et inventaires",
                               "Appel Responsable & Validation Caisse (Supermarché / Grande Boutique)",
                               "Exiger la validation Responsable pour ouvrir manuellement le tiroir sans vente (No-Sale)",
                               "Verrouiller automatiquement le poste après chaque vente validée (Lock after sale)",
                               "Délai d'inactivité avant verrouillage automatique du poste", "Code PIN Maître Superviseur (Secours)" })
        EXPECT_TRUE(reached.contains(QString::fromUtf8(title))) << title;
}

// Finds the SMTP host entry by position, right after the e-mail receipt entry, and compares its
// title with the label on screen. Renaming either side, or inserting an entry between the two,
// fails the test.
TEST_F(SettingsHelpInDialogTest, SmtpHostEntryIsTitledAsTheEmailTabLabel)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_NO_FATAL_FAILURE(open(QuillonSettingsDialog::kEmailTab));
    QString hostLabel;
    for (const QString& label : bulbLabels(dialog->tabContent()))
        if (label.startsWith(QStringLiteral("Serveur SMTP Host")))
            hostLabel = label;
    ASSERT_FALSE(hostLabel.isEmpty());
    // Guarantees that chopped(2) below removes exactly the space and the colon, not two letters of
    // the label.
    ASSERT_TRUE(hostLabel.endsWith(QStringLiteral(" :")));

    const auto& list = SettingsHelpCatalog::entries();
    const auto offer = std::find_if(list.begin(), list.end(), [](const SettingsHelpEntry& e) {
        return e.title == QStringLiteral("Proposer l'envoi du ticket électronique par e-mail");
    });
    ASSERT_NE(offer, list.end());
    // The entry after `offer` is read next, so `offer` must not be the last one.
    ASSERT_NE(offer + 1, list.end());
    EXPECT_EQ((offer + 1)->title, hostLabel.chopped(2));
    EXPECT_EQ(SettingsHelpCatalog::resolve(hostLabel).body, (offer + 1)->body);
}

// The contrast ratio of a styled button's text against its fill, read from its style sheet.
static double buttonTextContrast(const QPushButton* button)
{
    const QRegularExpressionMatch fill = QRegularExpression(QStringLiteral("background: (#[0-9a-fA-F]{6,8})")).match(button->styleSheet());
    // The character before "color" must not be a hyphen, which keeps background-color or
    // border-color from being taken for the text colour.
    const QRegularExpressionMatch text = QRegularExpression(QStringLiteral("[^-]color: (#[0-9a-fA-F]{6,8})")).match(button->styleSheet());
    // Zero is below any real ratio, so a style sheet without both colours fails the caller's
    // check.
    if (!fill.hasMatch() || !text.hasMatch())
        return 0;
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(QColor(fill.captured(1)));
    const double b = luminance(QColor(text.captured(1)));
    // Putting the lighter colour on top makes the order of the arguments irrelevant. White on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The dialog for an entry without a tip and one with, light and dark, for a person to look at.
TEST_F(SettingsHelpInDialogTest, PicturesOfTheHelpDialog)
{
    struct Shown {
        const char* label;
        const char* name;
    };
    const Shown shown[] = { { "Adresse IP Imprimante (Port 9100) :", "plain" },
                            { "Verrouiller automatiquement le poste après chaque vente validée (Lock after sale)", "tip" } };
    window->show();
    for (bool isDark : { false, true }) {
        AppTheme::install(isDark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        window->setPalette(isDark ? AppTheme::darkTheme().palette : AppTheme::lightTheme().palette);
        for (const Shown& s : shown) {
            const SettingsHelpEntry entry = SettingsHelpCatalog::resolve(QString::fromUtf8(s.label));
            const QString name = QStringLiteral("settings_help_dialog_%1_%2").arg(QString::fromLatin1(s.name), isDark ? QStringLiteral("dark") : QStringLiteral("light"));
            bool seen = false;
            // Registered before showFor(), because the checks need the dialog while it is open.
            // The captured locals stay alive until `seen` is read below.
            whenModal<SettingsHelpDialog>([&](SettingsHelpDialog* help) {
                TestSupport::settleLayouts();
                auto* body = help->findChild<QLabel*>(QStringLiteral("settingsHelpBody"));
                EXPECT_EQ(body->text(), entry.body);
                // No wrapped text is cut: each label has at least the height its width needs.
                for (QLabel* label : help->findChildren<QLabel*>())
                    if (label->wordWrap() && label->isVisible()) {
                        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
                    }
                EXPECT_EQ(help->findChild<QLabel*>(QStringLiteral("settingsHelpTipText")) != nullptr, entry.tip.has_value());
                // 4.5 is the WCAG AA minimum for normal-sized text.
                EXPECT_GE(buttonTextContrast(help->findChild<QPushButton*>(QStringLiteral("settingsHelpUnderstood"))), 4.5) << name.toStdString();
                picture(help, name);
            }, &seen);
            SettingsHelpDialog::showFor(window.get(), QString::fromUtf8(s.label), std::nullopt);
            // The checks above sit in the callback, so without this line a dialog that did not
            // appear would pass.
            EXPECT_TRUE(seen) << s.label;
        }
    }
    // The loop ends on the dark theme, so the light one is put back for what runs next.
    AppTheme::install(AppTheme::lightTheme());
    window->setPalette(AppTheme::lightTheme().palette);
}
