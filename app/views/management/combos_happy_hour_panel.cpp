/*
 * Builds the two tabs and keeps their lists in step with the database. Data takes one path:
 * loadData reads the combos and rules into members, and redraw turns these into cards for the two
 * models and refreshes the counts and empty views. The promotions signal starts a full reload,
 * while a change in the management context or the clock only redraws from what was already read.
 * The tab number, 0 for combos and 1 for rules, indexes the buttons, pages and bodies alike, so
 * these must be filled in the same order.
 */
#include "views/management/combos_happy_hour_panel.h"

#include <exception>

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "providers/settings_provider.h"
#include "views/management/combos_happy_hour_card_delegate.h"
#include "views/management/combos_happy_hour_card_model.h"
#include "views/management/combos_happy_hour_texts.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Compared with the viewport's width: at 719 pixels the actions move under the text, at 720 they
// stay beside it.
constexpr int kNarrowCards = 720;

struct PageLook {
    const char* tabName;
    const char* tabIcon;
    const char* title;
    const char* subtitle;
    const char* addName;
    const char* addText;
    const char* emptyIcon;
    const char* emptyTitle;
    const char* emptyText;
};

// Indexed by tab number. The accented texts are decoded as UTF-8 where they are used; the object
// and icon names are plain ASCII and go through fromLatin1.
const PageLook kPages[] = {
    {"tab_combos_menus", "lunch_dining", "Formules & Menus Composés",
     "Définissez vos menus (Entrée + Plat + Boisson) avec déduction automatique du stock.", "add_combo_menu_btn", "Nouvelle Formule",
     "restaurant_menu", "Aucune formule configurée", "Créez un menu (ex. Menu Burger + Frites + Boisson) pour accélérer la prise de commande."},
    {"tab_happy_hour_rules", "schedule", "Happy Hour & Tarifs Programmés",
     "Remises automatiques par créneau horaire et jour, synchronisées avec les serveurs et bornes.", "add_pricing_rule_btn", "Nouvelle Règle",
     "schedule", "Aucune règle tarifaire programmée", "Programmez un Happy Hour (ex. -20% sur les Boissons de 17:00 à 20:00)."},
};

QLabel* textLabel(const QString& text, int pixels, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The second placeholder is left empty for normal weight, so the sheet stays valid either way.
    label->setStyleSheet(QStringLiteral("font-size: %1px; %2 color: %3;")
                             .arg(pixels)
                             .arg(bold ? QStringLiteral("font-weight: bold;") : QString())
                             .arg(colourText(colour)));
    return label;
}

} // namespace

CombosAndHappyHourPanel::CombosAndHappyHourPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
    , _clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("combos_and_happy_hour_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(16, 10, 16, 0);
    bar->setSpacing(8);
    // The buttons get their tab number as id, so idClicked can feed showTab directly. The group is
    // exclusive, which unchecks the other tab.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(kPages[i].tabName));
        button->setCheckable(true);
        button->setIcon(glyphIcon(QString::fromLatin1(kPages[i].tabIcon), AppTheme::accentBlueOf(this), 20));
        button->setMinimumHeight(48);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 3px solid transparent; font-size: 14px; font-weight: bold;"
                                             " color: %1; padding: 0 10px; background: transparent; }"
                                             " QPushButton:checked { color: %2; border-bottom-color: %2; }"
                                             " QPushButton:focus { background: %3; }")
                                  .arg(colourText(AppTheme::textMutedOf(this)), colourText(AppTheme::accentBlueOf(this)),
                                       colourText(withAlpha(AppTheme::accentBlueOf(this), 0.08))));
        group->addButton(button, i);
        bar->addWidget(button);
        _tabButtons.append(button);
    }
    connect(group, &QButtonGroup::idClicked, this, &CombosAndHappyHourPanel::showTab);
    column->addLayout(bar);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(this))));
    column->addWidget(divider);

    _content = new QStackedWidget(this);
    auto* loading = new QLabel(QStringLiteral("Chargement..."), _content);
    loading->setObjectName(QStringLiteral("combos_loading"));
    loading->setAlignment(Qt::AlignCenter);
    _content->addWidget(loading);
    _pages = new QStackedWidget(_content);
    // The models and delegates have to exist before buildPage runs, since it hands them to the
    // lists and connects to them.
    _comboModel = new CombosHappyHourCardModel(this);
    _ruleModel = new CombosHappyHourCardModel(this);
    _comboDelegate = new CombosHappyHourCardDelegate(this);
    _ruleDelegate = new CombosHappyHourCardDelegate(this);
    _pages->addWidget(buildPage(0));
    _pages->addWidget(buildPage(1));
    _content->addWidget(_pages);
    column->addWidget(_content, 1);
    // Needs the buttons and both pages in place. Checking a button from code does not emit
    // idClicked, so this does not call itself again.
    showTab(0);

    connect(&_context, &ManagementContext::dataChanged, this, &CombosAndHappyHourPanel::redraw);
    // Without a database there is nothing to follow; the panel still opens, and loadData reports
    // the problem.
    if (PosDatabase* db = database())
        _promotions = connect(db, &PosDatabase::onPromotionsUpdated, this, &CombosAndHappyHourPanel::loadData);
    // Comes last because it ends in redraw, which touches the stacks, models and buttons made
    // above.
    loadData();
}

CombosAndHappyHourPanel::~CombosAndHappyHourPanel()
{
    // Cut before the members go, so a promotions update cannot start a reload on a panel being
    // destroyed. If no database was found the connection is empty and this does nothing.
    disconnect(_promotions);
}

QWidget* CombosAndHappyHourPanel::buildPage(int index)
{
    const PageLook& look = kPages[index];
    auto* page = new QWidget(_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(textLabel(QString::fromUtf8(look.title), 18, true, AppTheme::textOf(this), page));
    QLabel* subtitle = textLabel(QString::fromUtf8(look.subtitle), 13, false, AppTheme::textMutedOf(this), page);
    // Room for two lines of text; a longer subtitle must not push the list down.
    subtitle->setMaximumHeight(2 * subtitle->fontMetrics().lineSpacing() + 6);
    texts->addWidget(subtitle);
    header->addLayout(texts, 1);
    QPushButton* add = ManagementListTab::addButton(QString::fromLatin1(look.addName), QString::fromUtf8(look.addText),
                                                    index == 0 ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this), page);
    // Called without an argument, the editors receive nullopt, which stands for a new record
    // rather than an existing one.
    connect(add, &QPushButton::clicked, this, [this, index] {
        if (index == 0)
            openComboEditor();
        else
            openPricingRuleEditor();
    });
    header->addWidget(add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The empty view is added first and the list second; redraw chooses between them by these
    // numbers, 0 and 1.
    auto* body = new QStackedWidget(page);
    auto* empty = new QWidget(body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    QLabel* icon = iconLabel(QString::fromLatin1(look.emptyIcon), 56, AppTheme::textSubtleOf(this), empty);
    icon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(icon);
    QLabel* emptyTitle = textLabel(QString::fromUtf8(look.emptyTitle), 16, true, AppTheme::textOf(this), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    QLabel* emptyText = textLabel(QString::fromUtf8(look.emptyText), 13, false, AppTheme::textMutedOf(this), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(2);
    empty->setObjectName(index == 0 ? QStringLiteral("combos_empty") : QStringLiteral("pricing_rules_empty"));
    body->addWidget(empty);

    CombosHappyHourCardModel* model = index == 0 ? _comboModel : _ruleModel;
    CombosHappyHourCardDelegate* delegate = index == 0 ? _comboDelegate : _ruleDelegate;
    QListView* list = ManagementListTab::cardList(index == 0 ? QStringLiteral("combos_list") : QStringLiteral("pricing_rules_list"), model,
                                                  delegate, body);
    delegate->setThemeContext(this);
    // The viewport is watched rather than the list because its width is what the cards really get,
    // without the frame or a scroll bar.
    list->viewport()->installEventFilter(this);
    // The action travels as an int because the panel's header only forward-declares the delegate,
    // so its nested enum cannot be named there.
    connect(delegate, &CombosHappyHourCardDelegate::actionTriggered, this,
            [this, index](int row, CombosHappyHourCardDelegate::Action action) { runCardAction(index, row, int(action)); });
    // Enter on the current card opens it, as its edit button does.
    connect(list, &QListView::activated, this, [this, index](const QModelIndex& at) {
        if (at.isValid())
            runCardAction(index, at.row(), int(CombosHappyHourCardDelegate::Action::edit));
    });
    body->addWidget(list);
    (index == 0 ? _comboList : _ruleList) = list;
    // Lands at the tab's own number only because the constructor builds page 0 before page 1.
    _bodies.append(body);
    column->addWidget(body, 1);
    return page;
}

bool CombosAndHappyHourPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Cards too narrow for the text beside the actions take the actions on a row of their own.
    if (event->type() == QEvent::Resize) {
        for (auto [list, delegate] : {std::pair{_comboList, _comboDelegate}, std::pair{_ruleList, _ruleDelegate}}) {
            // The list pointer is still null while its page is being built, as the filter is
            // installed before the pointer is stored. A resize arriving then is passed over.
            if (!list || watched != list->viewport())
                continue;
            const bool narrow = list->viewport()->width() < kNarrowCards;
            // Acts only when the width crosses the limit. Going from 900 to 800 changes nothing;
            // going from 800 to 700 switches the delegate to narrow.
            if (narrow != delegate->isNarrow()) {
                delegate->setNarrow(narrow);
                // Row heights come from the delegate's sizeHint, which has just changed. Without a
                // new layout the rows would keep their old height and the actions would be drawn
                // in the wrong room.
                list->doItemsLayout();
            }
        }
    }
    // The resize is observed, not consumed, so the viewport still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void CombosAndHappyHourPanel::setClock(std::function<QDateTime()> clock)
{
    // The clock must be callable, since redraw calls it at once to work out the live badges for
    // the new time.
    _clock = std::move(clock);
    redraw();
}

void CombosAndHappyHourPanel::showTab(int index)
{
    // The index must be 0 or 1, as the button is taken with at. Checking it here keeps the bar
    // right when the tab is changed from code and not by a click.
    _tabButtons.at(index)->setChecked(true);
    _pages->setCurrentIndex(index);
}

int CombosAndHappyHourPanel::currentTab() const
{
    return _pages->currentIndex();
}

PosDatabase* CombosAndHappyHourPanel::database() const
{
    RootHolders* h = holders(this);
    // Null when no holders are found for this widget; callers have to test for it.
    return h ? &h->database() : nullptr;
}

QStringList CombosAndHappyHourPanel::categoryNames() const
{
    return CombosHappyHourTexts::categoryNames(_context.data().categories, _context.data().products);
}

void CombosAndHappyHourPanel::loadData()
{
    PosDatabase* db = database();
    try {
        // A missing database is thrown into the same catch as a failed read, so both end in one
        // notice.
        if (!db)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        // Both reads finish before either member is replaced. If the rules fail after the combos
        // were read, the two old lists stay, rather than new combos beside old rules.
        QList<ComboMenu> combos = db->hospitality().getComboMenus();
        QList<PricingRule> rules = db->hospitality().getPricingRules();
        _combos = std::move(combos);
        _rules = std::move(rules);
    } catch (const std::exception& error) {
        // The lists shown stay as they were.
        showNotice(this, QStringLiteral("Chargement des menus impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
    }
    // Cleared after a failure too, so the panel leaves the loading view. If the very first read
    // fails, the lists are still empty and the empty views appear.
    _loading = false;
    redraw();
}

void CombosAndHappyHourPanel::redraw()
{
    // Page 0 is the loading label and page 1 the tabs, in the order the constructor added them.
    _content->setCurrentIndex(_loading ? 0 : 1);
    const SettingsProvider* s = settings(this);
    // Falls back to "DH" when no settings are found, so prices still carry a currency.
    const QString currency = s ? s->currencySymbol() : QStringLiteral("DH");
    const QList<Product>& products = _context.data().products;

    QList<CombosHappyHourCard> combos;
    for (const ComboMenu& combo : _combos) {
        CombosHappyHourCard card;
        card.kind = CombosHappyHourCard::Kind::combo;
        card.id = combo.id;
        card.name = combo.name;
        card.badge = AppTheme::formatCurrency(combo.priceTtc, currency);
        card.secondBadge = CombosHappyHourTexts::vatLabel(combo.vatRate);
        card.details = CombosHappyHourTexts::stepSummary(combo);
        card.active = combo.isActive;
        combos.append(card);
    }
    // Read once for the whole pass, so the rules are judged at the same moment even if a window
    // opens or closes meanwhile.
    const QDateTime now = _clock();
    QList<CombosHappyHourCard> rules;
    for (const PricingRule& rule : _rules) {
        CombosHappyHourCard card;
        card.kind = CombosHappyHourCard::Kind::rule;
        card.id = rule.id;
        card.name = rule.name;
        card.badge = CombosHappyHourTexts::discountBadge(rule, currency);
        // Live and active differ: active is the stored switch, live is the rule's own answer for
        // this moment. When not live, the second badge is empty and the delegate leaves it out.
        card.live = rule.isActiveAt(now);
        card.secondBadge = card.live ? QStringLiteral("ACTIF MAINTENANT") : QString();
        // The scope, days and window are joined with dots; a rule from 17:00 to 20:00 ends in
        // "17:00 → 20:00".
        card.details = CombosHappyHourTexts::scopeLabel(rule, products) + QStringLiteral(" · ") + CombosHappyHourTexts::daysLabel(rule.weekdays)
                       + QStringLiteral(" · ") + rule.startTime + QStringLiteral(" → ") + rule.endTime;
        card.active = rule.isActive;
        rules.append(card);
    }
    _comboModel->setCards(combos);
    _ruleModel->setCards(rules);
    // "&&": a single one would make the next letter a shortcut.
    _tabButtons.at(0)->setText(QStringLiteral("Menus && Formules (") + QString::number(_combos.size()) + u')');
    _tabButtons.at(1)->setText(QStringLiteral("Happy Hour && Tarifs (") + QString::number(_rules.size()) + u')');
    // An accessible name is not searched for shortcuts, so it takes a single "&"; it also leaves
    // out the count.
    _tabButtons.at(0)->setAccessibleName(QStringLiteral("Menus & Formules"));
    _tabButtons.at(1)->setAccessibleName(QStringLiteral("Happy Hour & Tarifs"));
    // Decided from the records just drawn, so deleting the last one brings the empty view back at
    // the next redraw.
    _bodies.at(0)->setCurrentIndex(_combos.isEmpty() ? 0 : 1);
    _bodies.at(1)->setCurrentIndex(_rules.isEmpty() ? 0 : 1);
}
