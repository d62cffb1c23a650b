/*
 * Builds the pane where the user either downloads a template or picks a CSV file. The constructor
 * lays out everything: an explanatory box, two cards made by one helper, and an error banner
 * beneath them. Clicks are not handled here but leave as templateAsked and fileAsked. The owner
 * steers the pane back through setBusy and setErrorMessage, which pass their value on to the
 * buttons, the progress ring and the banner.
 */
#include "views/management/bulk_csv_import_file_pane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/bulk_csv_import_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

BulkCsvImportFilePane::BulkCsvImportFilePane(QWidget* parent)
    : QWidget(parent)
{
    auto* scroll = new FormScroll(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);

    // Colours are looked up through the parent passed in and end up as plain text in the style
    // sheets, so they are fixed once the constructor has run.
    const QColor blue = AppTheme::accentBlueOf(parent);
    const QColor green = AppTheme::primaryGreenOf(parent);
    auto* info = new QFrame(content);
    info->setObjectName(QStringLiteral("csvImportInfo"));
    // The selector names this one frame. QLabel derives from QFrame, so a bare QFrame rule would
    // draw the same border around the labels inside the box too.
    info->setStyleSheet(QStringLiteral("QFrame#csvImportInfo { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(withAlpha(blue, 0.06)), colourText(withAlpha(blue, 0.3))));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 12, 14, 12);
    infoRow->setSpacing(12);
    infoRow->addWidget(iconLabel(QStringLiteral("info"), 24, blue, info), 0, Qt::AlignTop);
    auto* infoText = new QVBoxLayout();
    infoText->setSpacing(6);
    infoText->addWidget(BulkCsvImportLook::heading(QStringLiteral("Format supporté & Mise à jour intelligente"), info));
    auto* lines = new QLabel(QStringLiteral("• Détection automatique du séparateur : point-virgule (;), virgule (,) ou tabulation.\n"
                                            "• Les articles existants sont reconnus automatiquement par code-barres ou référence (aucun doublon créé).\n"
                                            "• Colonnes prises en charge : Réf, Désignation, Code-barres, Rayon, Prix TTC, TVA, Prix Achat HT, Stock, "
                                            "Seuil Min, Prix Gros et Colisage Pack."),
                             info);
    lines->setObjectName(QStringLiteral("csvImportInfoText"));
    lines->setWordWrap(true);
    lines->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; line-height: 140%;").arg(colourText(AppTheme::textMutedOf(parent))));
    infoText->addWidget(lines);
    infoRow->addLayout(infoText, 1);
    column->addWidget(info);

    // Both buttons are made before their cards, with the content widget as a temporary parent,
    // because actionCard takes the card's parent from the button it receives.
    _template = new QPushButton(glyphIcon(QStringLiteral("download"), blue, 20), QStringLiteral("Télécharger modèle CSV"), content);
    _template->setObjectName(QStringLiteral("csvImportTemplateButton"));
    styleButton(_template, AppTheme::cardOf(parent), blue, 48, blue, true);
    _file = new QPushButton(glyphIcon(QStringLiteral("folder"), Qt::white, 20), QStringLiteral("Choisir un fichier CSV"), content);
    _file->setObjectName(QStringLiteral("csvImportFileButton"));
    styleButton(_file, green, Qt::white, 48, std::nullopt, true);
    // The ring belongs to the file button alone; the template button has none and is just disabled
    // while busy.
    _ring = new ButtonProgressRing(_file, Qt::white);
    auto* cards = new QHBoxLayout();
    cards->setSpacing(16);
    cards->addWidget(actionCard(QStringLiteral("csvImportTemplateCard"), QStringLiteral("summarize"), QStringLiteral("Télécharger modèle CSV"),
                                QStringLiteral("Fichier Excel UTF-8 prêt à remplir avec toutes les colonnes Kavri."), _template, false),
                     1);
    cards->addWidget(actionCard(QStringLiteral("csvImportFileCard"), QStringLiteral("folder"), QStringLiteral("Choisir un fichier CSV"),
                                QStringLiteral("Importez votre catalogue fournisseur ou export Excel (.csv / .txt)."), _file, true),
                     1);
    column->addLayout(cards);
    // The banner hides itself on construction, so it takes no room in the column until a message
    // arrives.
    _banner = new BulkCsvImportLook::ErrorBanner(QStringLiteral("csvImportFileError"), content);
    column->addWidget(_banner);
    column->addStretch(1);
    scroll->setWidget(content);

    // Signal connected to signal: the pane's own signal fires directly, and the checked flag that
    // clicked carries is dropped because the pane's signals take no argument.
    connect(_template, &QPushButton::clicked, this, &BulkCsvImportFilePane::templateAsked);
    connect(_file, &QPushButton::clicked, this, &BulkCsvImportFilePane::fileAsked);
}

// Wraps an existing button in a framed card with icon, title and description, and returns the card
// for the caller to lay out. The button must already have a parent, which becomes the card's
// parent. The primary card is green with a 2px border at 0.6 opacity, the other blue with 1px at
// 0.35.
QWidget* BulkCsvImportFilePane::actionCard(const QString& name, const QString& icon, const QString& title, const QString& description,
                                           QPushButton* button, bool isPrimary)
{
    const QColor accent = isPrimary ? AppTheme::primaryGreenOf(this) : AppTheme::accentBlueOf(this);
    auto* card = new QFrame(button->parentWidget());
    card->setObjectName(name);
    // The name serves as object name and as selector, so both must stay the same string or the
    // frame loses its look.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 14px; }")
                            .arg(name, colourText(withAlpha(accent, 0.05)), isPrimary ? QStringLiteral("2") : QStringLiteral("1"),
                                 colourText(withAlpha(accent, isPrimary ? 0.6 : 0.35))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    column->addWidget(iconLabel(icon, 36, accent, card), 0, Qt::AlignLeft);
    auto* heading = BulkCsvImportLook::heading(title, card);
    column->addWidget(heading);
    auto* text = new QLabel(description, card);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(text);
    // The stretch pushes the button to the bottom edge, so the buttons of two cards side by side
    // line up even when one description wraps to more lines.
    column->addStretch(1);
    // From here the card owns the button. This has to come after the card was created from the
    // button's former parent.
    button->setParent(card);
    column->addWidget(button);
    return card;
}

// Disables both buttons together, so neither a second file nor a template can be asked for during
// a run; passing false restores both and stops the ring.
void BulkCsvImportFilePane::setBusy(bool busy)
{
    _template->setEnabled(!busy);
    _file->setEnabled(!busy);
    _ring->setRunning(busy);
}

// An empty message clears the banner and hides it.
void BulkCsvImportFilePane::setErrorMessage(const QString& message)
{
    _banner->setMessage(message);
}
