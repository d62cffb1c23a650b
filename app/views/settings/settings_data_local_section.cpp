/*
 * Builds two sections of the settings tab, one for the local catalogue and one for the factory
 * reset. Both follow the same path: sectionColumn sets up the section and its header, the
 * SettingsDataLook pieces fill a framed block, and the buttons call into SettingsDataLocal.
 * Nothing is asked or changed here, as the confirmation belongs to the called actions.
 */
#include "views/settings/settings_data_local_section.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_data_local_actions.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace SettingsDataLook;

namespace {

// Names the section, installs a vertical layout on it and puts the header on top; the caller adds
// its block to the returned column. The margins are zero because the framed block brings its own
// padding.
QVBoxLayout* sectionColumn(QWidget* section, const QString& name, const QString& header)
{
    section->setObjectName(name);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(SettingsRows::sectionHeader(header, section));
    return column;
}

} // namespace

// The returned widget belongs to the given parent, and the parts inside belong to the section or
// its frame, so deleting the section removes them all.
QWidget* buildLocalCatalogueSection(QuillonSettingsDialog& dialog, QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, QStringLiteral("settingsLocalCatalogueSection"), QStringLiteral("Gestion Locale du Catalogue & Données"));
    QFrame* frame = block(QStringLiteral("settingsLocalCatalogueBlock"), section);
    QVBoxLayout* inner = blockColumn(frame);
    inner->addWidget(title(QStringLiteral("Catalogue Local Autonome (SQLite)"), frame));
    inner->addWidget(note(QStringLiteral("En mode autonome, les articles, catégories et codes-barres sont stockés localement sur cet appareil. Vous pouvez "
                                         "importer un catalogue complet de démonstration pour vos tests, ou réinitialiser le catalogue d'articles pour "
                                         "démarrer avec une caisse vierge."),
                          frame));
    auto* row = SettingsRows::responsiveRow(520, frame);
    // The import is filled and the emptying only outlined, so the destructive choice is the less
    // prominent of the two.
    auto* demo = button(QStringLiteral("Importer catalogue démo"), QStringLiteral("settingsImportDemoCatalogue"), AppTheme::accentBlueOf(section), true, row);
    auto* clear = button(QStringLiteral("Vider le catalogue d'articles"), QStringLiteral("settingsClearCatalogue"), AppTheme::accentRedOf(section), false, row);
    // The handlers keep this plain pointer, so the dialog has to outlive the section. With the
    // section as context object, the connections end when the section is destroyed.
    QuillonSettingsDialog* owner = &dialog;
    QObject::connect(demo, &QPushButton::clicked, section, [owner] { SettingsDataLocal::importDemoCatalogue(*owner); });
    QObject::connect(clear, &QPushButton::clicked, section, [owner] { SettingsDataLocal::clearCatalogue(*owner); });
    // QWidget::layout() gives a QLayout, which has no addWidget with a stretch, hence the cast. It
    // is unchecked and relies on responsiveRow installing a QBoxLayout. Equal stretches of 1 share
    // the row evenly between both buttons.
    static_cast<QBoxLayout*>(row->layout())->addWidget(demo, 1);
    static_cast<QBoxLayout*>(row->layout())->addWidget(clear, 1);
    inner->addWidget(row);
    column->addWidget(frame);
    return section;
}

// Same structure as the catalogue section, but one red is passed to the frame, the icon, the texts
// and the button, replacing the theme colours they would otherwise take.
QWidget* buildFactoryResetSection(QuillonSettingsDialog& dialog, QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = sectionColumn(section, QStringLiteral("settingsFactoryResetSection"), QStringLiteral("Zone Critique : Réinitialisation d'Usine"));
    const QColor red = AppTheme::accentRedOf(section);
    QFrame* frame = block(QStringLiteral("settingsFactoryResetBlock"), section, red);
    QVBoxLayout* inner = blockColumn(frame);
    // Made without a parent; addLayout below hands it to the inner column. The title's stretch of
    // 1 gives it the width left beside the icon, where it can wrap.
    auto* head = new QHBoxLayout;
    head->addWidget(CartViews::iconLabel(QStringLiteral("warning"), 24, red, frame));
    head->addWidget(title(QStringLiteral("Remise à zéro complète du système"), frame, red), 1);
    inner->addLayout(head);
    inner->addWidget(note(QStringLiteral("Cette opération irréversible efface l'intégralité des données locales de la caisse :\n"
                                         "• Suppression totale de la base de données (articles, catégories, clients, ventes, clôtures, tickets, mouvements "
                                         "de stock et de caisse)\n"
                                         "• Réinitialisation des utilisateurs et codes PIN aux valeurs d'usine par défaut\n"
                                         "• Suppression du cache des photos d'articles téléchargées\n"
                                         "• Remise à zéro de tous les paramètres et configurations de caisse\n"
                                         "• Redémarrage direct sur l'assistant de configuration initiale"),
                          frame, red));
    auto* reset = button(QStringLiteral("Réinitialiser Tout"), QStringLiteral("settingsFactoryReset"), red, true, frame);
    QuillonSettingsDialog* owner = &dialog;
    QObject::connect(reset, &QPushButton::clicked, section, [owner] { SettingsDataLocal::confirmAndResetEverything(*owner); });
    // The alignment keeps the button at its own width instead of stretching it across the frame,
    // on the side where reading starts.
    inner->addWidget(reset, 0, Qt::AlignLeading);
    column->addWidget(frame);
    return section;
}
