/*
 * Shows a modal help window that lists the keyboard shortcuts in three titled groups. sections()
 * holds the whole content as data, and the constructor turns it into rows of key caps and
 * descriptions between a fixed header and footer. The code here binds no shortcut: the table is
 * text only, so a key changed elsewhere must be changed here by hand. show() builds the dialog
 * over the caller's window, and sizeFor() fits it to that window.
 */
#include "views/widgets/keyboard_shortcuts_hud_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/material_icons.h"

namespace {

// Keeps the alpha channel, which QColor's default name drops: red at alpha 128 gives "#80ff0000",
// a form Qt style sheets read with the alpha first.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The label is created without a parent; it gets one when its layout belongs to a widget, so the
// result must always be put into a layout or it would leak.
QLabel* iconLabel(const QString& name, const QColor& colour, int size)
{
    auto* label = new QLabel(MaterialIcons::named(name).text());
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(css(colour)));
    return label;
}

// Colours go by position in sections(), not by title: the first group is green, the second takes
// the info colour and whatever follows is orange. Moving a group therefore changes its colour, and
// a fourth one would share the third's.
QColor accentOf(int section, const QWidget* context)
{
    if (section == 0)
        return AppTheme::primaryGreenOf(context);
    if (section == 1)
        return AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    return AppTheme::accentOrangeOf(context);
}

} // namespace

// Each row gives its keys, then its description, then an optional emphasis that only the payment
// row sets. "ou" inside a key list is a separator, not a key, and the constructor recognises it by
// that exact spelling. "Ctrl + F11" is a single entry, so it is drawn as one cap.
QList<KeyboardShortcutsHUDDialog::Section> KeyboardShortcutsHUDDialog::sections()
{
    return {
        {QStringLiteral("Vente & Encaissement"), QStringLiteral("point_of_sale"),
         {{{QStringLiteral("F12"), QStringLiteral("ou"), QStringLiteral("F10")},
           QStringLiteral("Encaisser le panier actif (Ouvre l'écran de règlement)"), true},
          {{QStringLiteral("F2")}, QStringLiteral("Mettre la commande en attente (ou Recherche produit si panier vide)")},
          {{QStringLiteral("F3")}, QStringLiteral("Consulter et reprendre les commandes en attente")},
          {{QStringLiteral("F4")}, QStringLiteral("Détails article sélectionné (IMEI / Prix / Note) ou Caisse & Clôture")},
          {{QStringLiteral("F5")}, QStringLiteral("Réimprimer le dernier ticket encaissé")},
          {{QStringLiteral("F8")}, QStringLiteral("Gestion des retours de produits et avoirs clients")}}},
        {QStringLiteral("Panier, Articles & Navigation"), QStringLiteral("shopping_cart"),
         {{{QStringLiteral("+")}, QStringLiteral("Incrémenter la quantité de l'article sélectionné (+1)")},
          {{QStringLiteral("-")}, QStringLiteral("Décrémenter la quantité de l'article sélectionné (-1)")},
          {{QStringLiteral("Suppr"), QStringLiteral("ou"), QStringLiteral("Retour")}, QStringLiteral("Retirer l'article sélectionné du panier")},
          {{QStringLiteral("F6")}, QStringLiteral("Plan de salle / Cuisine KDS (Restaurant) ou Catalogue Pièces Auto (VIN)")},
          {{QStringLiteral("F11")}, QStringLiteral("Basculer Vue Visuelle (Grille) ↔ Mode Standard (Liste)")}}},
        {QStringLiteral("Matériel & Caisse"), QStringLiteral("settings_input_component"),
         {{{QStringLiteral("F9")}, QStringLiteral("Ouvrir le tiroir-caisse sans vente")},
          {{QStringLiteral("Ctrl + F11")}, QStringLiteral("Activer / Quitter le mode Plein écran")},
          {{QStringLiteral("F1")}, QStringLiteral("Afficher ce guide des raccourcis clavier")},
          {{QStringLiteral("Échap")}, QStringLiteral("Fermer la boîte de dialogue ou annuler l'action en cours")}}},
    };
}

// Leaves 32 pixels of the window free, within fixed limits. A window of 1366 by 768 gives 760 by
// 700, both capped; 600 by 400 gives 568 by 368. Below 352 pixels the lower limit of 320 wins, so
// the dialog can come out larger than the space left for it.
QSize KeyboardShortcutsHUDDialog::sizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 320, 760), std::clamp(window.height() - 32, 320, 700)};
}

KeyboardShortcutsHUDDialog::KeyboardShortcutsHUDDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("keyboardShortcutsHud"));
    setWindowTitle(QStringLiteral("Raccourcis Clavier & Touches Rapides"));
    const QColor text = AppTheme::textOf(this);
    const QColor subtle = AppTheme::textSubtleOf(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("shortcutsHeader"));
    // Has the widget paint the background and border of its style sheet. The rule is tied to the
    // object name, so renaming the widget without the rule loses the look, and the labels inside
    // do not inherit the border.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#shortcutsHeader { background: %1; border-bottom: 1px solid %2; }")
                              .arg(css(AppTheme::panelRecessedOf(this)), css(AppTheme::borderOf(this))));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 12, 12);
    headerRow->addWidget(iconLabel(QStringLiteral("keyboard"), AppTheme::accentBlueOf(this), 26));
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Raccourcis Clavier & Touches Rapides"), header);
    title->setObjectName(QStringLiteral("shortcutsTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    title->setFont(bold);
    titles->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Optimisez la cadence de caisse au clavier physique (F1 à F12)"), header);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(css(subtle)));
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("shortcutsClose"));
    close->setToolTip(QStringLiteral("Fermer (Échap)"));
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(22);
    close->setFont(iconFont);
    close->setText(MaterialIcons::named(QStringLiteral("close")).text());
    close->setMinimumSize(44, 44);
    // This button and the footer's both reject, as QDialog does by itself on Escape, so all three
    // ways out behave alike.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    outer->addWidget(header);

    auto* scroll = new QScrollArea(this);
    // Lets the body follow the width of the view, so that long descriptions wrap again when the
    // dialog is narrow instead of running off to the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    const QList<Section> all = sections();
    // Counted by index because the accent colour and the gap above a group both depend on its
    // position: the first group has no extra gap, the later ones have 8 pixels.
    for (int s = 0; s < all.size(); ++s) {
        const QColor accent = accentOf(s, this);
        auto* sectionRow = new QHBoxLayout;
        sectionRow->addWidget(iconLabel(all[s].iconName, accent, 20));
        auto* sectionTitle = new QLabel(all[s].title);
        QFont sectionFont = sectionTitle->font();
        sectionFont.setBold(true);
        sectionTitle->setFont(sectionFont);
        sectionTitle->setStyleSheet(QStringLiteral("color: %1;").arg(css(accent)));
        sectionRow->addWidget(sectionTitle, 1);
        column->addSpacing(s == 0 ? 0 : 8);
        column->addLayout(sectionRow);
        for (const Row& row : all[s].rows) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            // Emphasis colours both the caps and the description of a row, and further down it
            // also makes the description bold.
            const QColor colour = row.emphasised ? AppTheme::primaryGreenOf(this) : text;
            for (const QString& key : row.keys) {
                auto* cap = new QLabel(key);
                // The keys "F12", "ou", "F10" come out as a cap, a plain muted word and a second
                // cap.
                if (key == u"ou") {
                    cap->setStyleSheet(QStringLiteral("color: %1;").arg(css(subtle)));
                } else {
                    cap->setObjectName(QStringLiteral("shortcutKeyCap"));
                    cap->setAlignment(Qt::AlignCenter);
                    // A minimum and not a fixed width: "+" and "F2" get caps of at least this
                    // width, while "Ctrl + F11" may grow to fit its text.
                    cap->setMinimumWidth(44);
                    cap->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-bottom-width: 3px;"
                                                      " border-radius: 6px; padding: 4px 8px; font-weight: bold; }")
                                           .arg(css(colour), css(AppTheme::chipBgOf(this)), css(AppTheme::borderStrongOf(this))));
                }
                line->addWidget(cap);
            }
            auto* description = new QLabel(row.description);
            description->setObjectName(QStringLiteral("shortcutDescription"));
            description->setWordWrap(true);
            description->setStyleSheet(QStringLiteral("color: %1;%2").arg(css(colour), row.emphasised ? QStringLiteral(" font-weight: bold;") : QString()));
            // The description takes the width the caps leave, which keeps the caps together at the
            // left and gives the wrapped text its room.
            line->addWidget(description, 1);
            column->addLayout(line);
        }
    }
    // Spare height goes below the last row; without it the rows would be spread apart in a tall
    // window.
    column->addStretch();
    scroll->setWidget(body);
    // Only the scrolling list stretches, so the header and the footer with its close button stay
    // in view while the rows scroll.
    outer->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("shortcutsFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#shortcutsFooter { background: %1; border-top: 1px solid %2; }")
                              .arg(css(AppTheme::panelRecessedOf(this)), css(AppTheme::borderOf(this))));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 10, 16, 10);
    footerRow->addWidget(iconLabel(QStringLiteral("info"), subtle, 18));
    auto* note = new QLabel(QStringLiteral("Les scanners code-barres et tiroirs-caisses USB/Série sont supportés en natif."));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(css(subtle)));
    footerRow->addWidget(note, 1);
    auto* done = new QPushButton(QStringLiteral("Fermer (Échap)"));
    done->setObjectName(QStringLiteral("shortcutsDone"));
    done->setMinimumHeight(44);
    // Measured from the text, with 40 pixels for the button's padding, so the words stay whole
    // when the wrapped note beside it competes for the width.
    done->setMinimumWidth(done->fontMetrics().horizontalAdvance(done->text()) + 40);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(done);
    outer->addWidget(footer);

    const QSize window = parent ? parent->window()->size() : QSize(1366, 768);
    resize(sizeFor(window));
}

// Blocks until the user closes the guide. The context may be any widget of a window, since its
// top-level window is what becomes the parent and sets the size; a null context gives a dialog
// without a parent. The result is ignored because closing is the only outcome.
void KeyboardShortcutsHUDDialog::show(QWidget* context)
{
    KeyboardShortcutsHUDDialog dialog(context ? context->window() : nullptr);
    dialog.exec();
}
