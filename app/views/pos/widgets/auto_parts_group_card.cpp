/*
 * Builds the card of one part group from the group and its stock match, in four steps from top to
 * bottom: header, articles, candidates, references. The card keeps its own copies of both, because
 * its buttons and the late-built candidates read them long after construction. It does not follow
 * the state's changes: AutoPartsGroupCardList makes new cards when what they show has changed.
 * Folding the candidates is local to the card, while unfolding the references is stored in the
 * lookup state and so outlives it.
 */
#include "views/pos/widgets/auto_parts_group_card.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "providers/settings_provider.h"
#include "views/pos/widgets/auto_parts_group_card_row.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/literal_ampersands.h"

using AutoPartsPanelLook::Fill;

AutoPartsGroupCard::AutoPartsGroupCard(AutoPartsLookupState& state, const CompatiblePartGroup& group, const PartStockMatchResult& match,
                                       QWidget* parent)
    : QFrame(parent)
    , _state(state)
    , _group(group)
    , _match(match)
{
    setObjectName(QStringLiteral("autoPartsGroupCard"));
    setProperty("groupId", group.id);
    // An article in stock gives the card a green border of 2 px; otherwise it gets the plain
    // border of 1 px.
    const bool inStock = !match.inStock.isEmpty();
    AutoPartsPanelLook::styleCard(this, inStock ? AppTheme::primaryGreenOf(this) : AppTheme::borderOf(this), inStock ? 2 : 1,
                                  AppTheme::cardOf(this));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    // Each step appends to the same column, so the order of these calls is the order on screen.
    addHeader(column);
    addArticles(column);
    addCandidates(column);
    addReferences(column);
}

// Zero and negative amounts both fall back: 80 stays 80, while 0 gives 150. Whether a group has a
// charge at all is not decided here; addHeader() checks hasConsigne before it asks for the amount.
double AutoPartsGroupCard::consigneAmountOf(const CompatiblePartGroup& group)
{
    return group.consigneAmount > 0 ? group.consigneAmount : 150.0;
}

void AutoPartsGroupCard::addHeader(QVBoxLayout* column)
{
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new ElidingLabel(_group.partName, this);
    title->setObjectName(QStringLiteral("groupTitle"));
    title->setMinimumWidth(60);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;").arg(CartViews::colourText(AppTheme::textOf(this))));
    texts->addWidget(title);

    auto* sub = new QHBoxLayout;
    sub->setSpacing(8);
    // The bullet appears only when there is a mounting system to follow it: category "A" with
    // system "B" reads "A • B", and without one just "A".
    const QString categoryText = _group.montageSystem.isEmpty() ? _group.category : _group.category + QStringLiteral(" • ") + _group.montageSystem;
    auto* category = new ElidingLabel(categoryText, this);
    category->setObjectName(QStringLiteral("groupCategory"));
    category->setMinimumWidth(60);
    category->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    sub->addWidget(category, 1);
    if (_group.hasConsigne) {
        const QColor orange = AppTheme::accentOrangeOf(this);
        // The amount is rounded to whole units, so 149.6 shows as 150. Both values go in with a
        // single arg() call, so a "%" in the currency symbol is not taken for a placeholder.
        auto* consigne = AutoPartsPanelLook::chip(QStringLiteral("Consigne +%1 %2")
                                                      .arg(QString::number(consigneAmountOf(_group), 'f', 0), _state.settings().currencySymbol()),
                                                  orange, CartViews::withAlpha(orange, 0.15), this);
        consigne->setObjectName(QStringLiteral("groupConsigne"));
        sub->addWidget(consigne);
    }
    texts->addLayout(sub);
    top->addLayout(texts, 1);

    QString badgeText;
    QString badgeIcon = QStringLiteral("inventory_2");
    QColor tone;
    // The badge has three cases, tested in this order: something in stock, matches that are all
    // out of stock, and otherwise no matching article, which reads as to be ordered. The last two
    // share the default icon. The cast drops any fraction of the quantity, so 7.5 would show as 7.
    if (_match.hasInStock()) {
        badgeText = QStringLiteral("EN STOCK (%1 disp.)").arg(qint64(_match.totalStockQty()));
        badgeIcon = QStringLiteral("check_circle");
        tone = AppTheme::primaryGreenOf(this);
    } else if (_match.hasOnlyOutOfStock()) {
        badgeText = QStringLiteral("RUPTURE STOCK (0)");
        tone = AppTheme::accentOrangeOf(this);
    } else {
        badgeText = QStringLiteral("SUR COMMANDE");
        tone = AppTheme::textMutedOf(this);
    }
    auto* badge = AutoPartsPanelLook::chip(CartViews::iconBeforeWords(badgeIcon, badgeText), tone, CartViews::withAlpha(tone, 0.15), this);
    badge->setObjectName(QStringLiteral("groupStockBadge"));
    // Keeps the words alone, since the chip's own text also carries the icon.
    badge->setProperty("badgeText", badgeText);
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
}

void AutoPartsGroupCard::addArticles(QVBoxLayout* column)
{
    // Rows come with the articles in stock first, then those out of stock. The box with the two
    // buttons appears only when both lists are empty; category candidates do not count as linked
    // articles here. The first flag given to a row tells whether it is in stock, and the second is
    // true only for the candidates of addCandidates().
    if (!_match.inStock.isEmpty() || !_match.outOfStock.isEmpty()) {
        for (const Product& product : _match.inStock)
            column->addWidget(new AutoPartsGroupCardRow(_state, product, _group, true, false, this));
        for (const Product& product : _match.outOfStock)
            column->addWidget(new AutoPartsGroupCardRow(_state, product, _group, false, false, this));
        return;
    }
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("groupNoArticle"));
    AutoPartsPanelLook::styleCard(box, AppTheme::borderOf(this), 1, AppTheme::panelRecessedOf(this));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(10, 8, 10, 8);
    auto* row = new QHBoxLayout;
    row->addWidget(CartViews::iconLabel(QStringLiteral("info"), 18, AppTheme::accentBlueOf(this), box));
    auto* text = new QLabel(QStringLiteral("Aucun article de votre stock n'est encore lié à cette pièce."), box);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    row->addWidget(text, 1);
    boxColumn->addLayout(row);
    auto* buttons = new QWidget(box);
    auto* flow = new ComboBuilderFlowLayout(buttons, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    boxColumn->addWidget(buttons);
    auto* link = AutoPartsPanelLook::button(QStringLiteral("Associer un article du stock"), QStringLiteral("link"), AppTheme::accentBlueOf(this),
                                            Fill::Outline, 44, buttons);
    link->setObjectName(QStringLiteral("groupLinkArticle"));
    // Both buttons pass the card's own copy of the group, so they act on the group as it was
    // drawn, and they give the card as the parent.
    connect(link, &QPushButton::clicked, this, [this] { AutoPartsPartActions::showLinkLocalProductModal(_state, _group, this); });
    auto* order = AutoPartsPanelLook::button(QStringLiteral("Commander (Acompte)"), QStringLiteral("local_shipping"),
                                             AppTheme::accentOrangeOf(this), Fill::Outline, 44, buttons);
    order->setObjectName(QStringLiteral("groupSpecialOrder"));
    connect(order, &QPushButton::clicked, this, [this] { AutoPartsPartActions::showSpecialOrderDepositDialog(_state, _group, this); });
    flow->addWidget(link);
    flow->addWidget(order);
    column->addWidget(box);
}

void AutoPartsGroupCard::addCandidates(QVBoxLayout* column)
{
    // Candidates are an alternative for when nothing linked is in stock, so they can appear under
    // out-of-stock rows as well as under the box without articles.
    if (_match.hasInStock() || _match.categoryCandidates.isEmpty())
        return;
    // The number is the count of all candidates, while unfolding builds at most shownCandidates
    // rows: with 20 candidates the title says 20 and 6 rows appear.
    const QString title = QStringLiteral("Voir les autres articles \"%1\" en stock (%2)").arg(_group.category).arg(_match.categoryCandidates.size());
    // A category such as "Électricité & Batterie" keeps its "&" (a single one marks a shortcut).
    auto* toggle = new QPushButton(CartViews::iconText(QStringLiteral("expand_more")) + QStringLiteral(" ") + literalAmpersands(title), this);
    toggle->setObjectName(QStringLiteral("groupCandidatesToggle"));
    toggle->setCheckable(true);
    CartViews::useIconFallback(toggle);
    CartViews::styleButton(toggle, AppTheme::panelRecessedOf(this), AppTheme::accentBlueOf(this), 40, AppTheme::borderOf(this));
    // setStyleSheet() replaces the whole sheet, so the alignment is appended to what styleButton()
    // has set.
    toggle->setStyleSheet(toggle->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
    column->addWidget(toggle);
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("groupCandidates"));
    auto* rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    // Candidates are built when first unfolded: most cards are never opened.
    connect(toggle, &QPushButton::toggled, this, [this, section, rows](bool open) {
        // The empty layout marks the first opening. Later toggles only show or hide the rows
        // already built, so these are not added twice. Unlike linked articles, each candidate has
        // its stock flag worked out from its own quantity.
        if (open && rows->count() == 0)
            for (const Product& product : _match.categoryCandidates.mid(0, shownCandidates))
                rows->addWidget(new AutoPartsGroupCardRow(_state, product, _group, product.stockReel > 0, true, section));
        section->setVisible(open);
    });
    // Starts hidden to match the unchecked toggle; a hidden widget takes no room in the column.
    section->hide();
    column->addWidget(section);
}

void AutoPartsGroupCard::addReferences(QVBoxLayout* column)
{
    if (_group.oemRefs.isEmpty() && _group.aftermarketRefs.isEmpty())
        return;
    // The unfolded groups are kept in the state by id, so a card rebuilt for the same group comes
    // back as it was left.
    const bool expanded = _state.expandedGroupIds().contains(_group.id);
    const QStringList oem = expanded ? _group.oemRefs : _group.oemRefs.mid(0, shownReferences);
    const QList<AftermarketRef> after = expanded ? _group.aftermarketRefs : _group.aftermarketRefs.mid(0, shownReferences);
    // Counts what both lists leave out. Folded, 5 OEM and 4 aftermarket references show 3 of each,
    // so 5 - 3 + 4 - 3 = 3 are hidden and the link reads "+3 réf."; unfolded, the result is 0.
    const int hidden = int(_group.oemRefs.size() - oem.size() + _group.aftermarketRefs.size() - after.size());
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    if (!oem.isEmpty()) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("groupOemLine"));
        auto* flow = new ComboBuilderFlowLayout(line, 6);
        auto* label = new QLabel(QStringLiteral("Réf. OEM :"), line);
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(CartViews::colourText(muted)));
        flow->addWidget(label);
        for (const QString& reference : oem) {
            auto* chip = new QPushButton(reference, line);
            chip->setObjectName(QStringLiteral("groupOemChip"));
            CartViews::styleButton(chip, AppTheme::chipBgOf(this), AppTheme::textOf(this), 30, AppTheme::borderOf(this));
            chip->setStyleSheet(chip->styleSheet() + QStringLiteral("QPushButton { font-family: '%1'; }").arg(AutoPartsPanelLook::monospaceFamily()));
            // The chip is the connection's context and the reference is copied, so each chip
            // copies its own text to the clipboard. The note below it stays for one second.
            connect(chip, &QPushButton::clicked, chip, [chip, reference] {
                QApplication::clipboard()->setText(reference);
                QToolTip::showText(chip->mapToGlobal(QPoint(0, chip->height())), QStringLiteral("Référence %1 copiée").arg(reference), chip,
                                   QRect(), 1000);
            });
            flow->addWidget(chip);
        }
        // Nothing is hidden once the card is unfolded, so the second condition is what keeps the
        // link there to fold it again.
        if (hidden > 0 || expanded) {
            // Under Arabic the plus sign would move to the end ("réf 5+.").
            auto* more = new QPushButton(expanded ? QStringLiteral("Réduire") : leftToRightText(QStringLiteral("+%1 réf.").arg(hidden)), line);
            more->setObjectName(QStringLiteral("groupExpandLink"));
            more->setFlat(true);
            more->setCursor(Qt::PointingHandCursor);
            more->setMinimumHeight(30);
            more->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; border: none; padding: 0 8px; }"
                                               "QPushButton:focus { text-decoration: underline; }")
                                    .arg(CartViews::colourText(blue)));
            const QString id = _group.id;
            // The lambda holds the state and a copy of the id, not the card. Changing the unfolded
            // set changes the list's drawn key, which leads to new cards, so nothing here may rely
            // on this card once the call is made.
            AutoPartsLookupState* state = &_state;
            connect(more, &QPushButton::clicked, state, [state, id, expanded] { state->setGroupExpanded(id, !expanded); });
            flow->addWidget(more);
        }
        column->addWidget(line);
    }
    if (!after.isEmpty()) {
        QStringList parts;
        // Each reference reads as brand then number, such as "A 12  •  B 34", in one wrapping
        // label that, unlike the OEM chips, is not clickable.
        for (const AftermarketRef& ref : after)
            parts.append(ref.brand + QStringLiteral(" ") + ref.ref);
        auto* line = new QLabel(QStringLiteral("Équiv. : ") + parts.join(QStringLiteral("  •  ")), this);
        line->setObjectName(QStringLiteral("groupAftermarketLine"));
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: %1; font-family: '%2';").arg(CartViews::colourText(muted), AutoPartsPanelLook::monospaceFamily()));
        column->addWidget(line);
    }
}
