/*
 * Builds a scrolling tab with two parts: the TV settings, which edit the draft, and a card for
 * each modifier group. The brand switch writes to the draft, and draftChanged sets the switch in
 * turn, with its signals blocked. The group cards are never updated in place: catalogChanged runs
 * redrawGroups(), which throws them away and builds new ones from the state's lists. Their buttons
 * call StudioModifierActions and pass a callback that puts a failure text into the error line,
 * where it stays until the next redraw or message.
 */
#include "views/restaurant/studio/studio_tv_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/restaurant/studio/studio_catalog_look.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_modifier_actions.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/widgets/modifier_group_editor_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

const QColor kBlue(0xFF2563EB);
const QColor kRed(0xFFDC2626);
const QColor kGreen(0xFF15803D);

// The tooltip doubles as accessible name, as the glyph alone says nothing to a screen reader. The
// glyph grows with the button: side 44 gives size 24, side 36 gives 20.
QPushButton* iconButton(const QString& icon, const QColor& colour, const QString& tooltip, int side, QWidget* parent)
{
    auto* button = new QPushButton(iconText(icon), parent);
    button->setFont(iconFont(side / 2 + 2));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setFixedSize(side, side);
    styleButton(button, withAlpha(colour, 0.12), colour, side, withAlpha(colour, 0.3));
    return button;
}

} // namespace

StudioTvTab::StudioTvTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioTvTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    scroll->setWidget(body);

    QFrame* tvCard = StudioLook::sectionCard(body);
    // The cast is unchecked: sectionCard() has to hand out a card whose layout is a QVBoxLayout,
    // here and in groupCard().
    auto* tvColumn = static_cast<QVBoxLayout*>(tvCard->layout());
    tvColumn->addWidget(StudioLook::sectionHeader(QStringLiteral("tv"),
                                                  QStringLiteral("Écran TV d'Appel Client (Suivi & Retrait Comptoir)"),
                                                  QStringLiteral("Diffuse votre identité de marque, l'horloge temps réel et les colonnes "
                                                                 "EN PRÉPARATION / PRÊT À RETIRER"),
                                                  tvCard));
    StudioCatalogLook::SwitchRow brand = StudioCatalogLook::switchRow(
        QStringLiteral("Appliquer le logo et les couleurs de l'enseigne sur l'Écran TV"), QString(), tvCard);
    _brandSwitch = brand.toggle;
    _brandSwitch->setObjectName(QStringLiteral("studioTvBrandSwitch"));
    // Set before the connection below, so that showing the draft's value does not write it back.
    _brandSwitch->setChecked(_state.draft().tvUseBrandIdentity);
    connect(_brandSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (_state.draft().tvUseBrandIdentity == on)
            return;
        // setDraft() takes a whole identity, so the change is made on a copy of the current draft.
        // The test above spares the readers a signal when nothing differs.
        RestaurantVisualIdentity next = _state.draft();
        next.tvUseBrandIdentity = on;
        _state.setDraft(next);
    });
    tvColumn->addWidget(brand.row);
    StudioLook::TextField ticker = StudioLook::identityField(
        _state, StudioText::tvTicker, QStringLiteral("Message du bandeau d'information bas d'écran TV"),
        QStringLiteral("Ex: Bienvenue • Présentez votre ticket au comptoir dès l'affichage de votre numéro."), QStringLiteral("campaign"),
        tvCard);
    ticker.edit->setObjectName(QStringLiteral("studioTvTicker"));
    tvColumn->addWidget(ticker.row);
    column->addWidget(tvCard);

    auto* headRow = new QHBoxLayout();
    auto* headTexts = new QVBoxLayout();
    _groupsHeader = StudioCatalogLook::boldText(QString(), 16, body);
    _groupsHeader->setObjectName(QStringLiteral("studioGroupsHeader"));
    _groupsHeader->setWordWrap(true);
    headTexts->addWidget(_groupsHeader);
    headTexts->addWidget(StudioCatalogLook::mutedText(QStringLiteral("Étapes de personnalisation affichées sur la Borne lors du choix d'un plat"), body));
    headRow->addLayout(headTexts, 1);
    _newGroup = new QPushButton(iconBeforeWords(QStringLiteral("add"), QStringLiteral("Nouveau Groupe"), QStringLiteral("  ")), body);
    _newGroup->setObjectName(QStringLiteral("studioNewGroup"));
    useIconFallback(_newGroup);
    styleButton(_newGroup, kBlue, Qt::white, 48, std::nullopt, true);
    // std::nullopt says that there is no group to edit yet; the edit button of a card passes its
    // group to the same editor. A failure text comes back through the callback into _error.
    connect(_newGroup, &QPushButton::clicked, this, [this] {
        StudioModifierActions::openGroupEditor(this, _state, std::nullopt, [this](const QString& t) { showError(t); });
    });
    headRow->addWidget(_newGroup, 0, Qt::AlignTop);
    column->addLayout(headRow);

    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("studioTvError"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kRed.name()));
    _error->hide();
    column->addWidget(_error);

    // The cards get a container of their own, so redrawGroups() can empty its layout without
    // touching the header, the button or the error line.
    _groups = new QWidget(body);
    _groupsColumn = new QVBoxLayout(_groups);
    _groupsColumn->setContentsMargins(0, 0, 0, 0);
    _groupsColumn->setSpacing(12);
    column->addWidget(_groups);
    column->addStretch(1);

    connect(&_state, &VisualIdentityStudioState::catalogChanged, this, &StudioTvTab::redrawGroups);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, [this] {
        // setChecked() emits toggled when the value changes, which would lead back into the
        // switch's own handler. With the signal blocked, a draft changed elsewhere only moves the
        // switch.
        const QSignalBlocker quiet(_brandSwitch);
        _brandSwitch->setChecked(_state.draft().tvUseBrandIdentity);
    });
    // The lists may have been loaded before this tab existed, and then no signal would bring them
    // in. With empty lists this still writes the header, with a count of 0.
    redrawGroups();
}

QString StudioTvTab::errorText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the tab is not on screen, and a standing error would read as none.
    return _error->isHidden() ? QString() : _error->text();
}

QWidget* StudioTvTab::groupCard(const QString& groupId) const
{
    // Looks for the property that the other groupCard() sets. The card found lasts until the next
    // redrawGroups(), which replaces them all, so the pointer must not be kept.
    for (int i = 0; i < _groupsColumn->count(); ++i)
        if (QWidget* card = _groupsColumn->itemAt(i)->widget(); card && card->property("groupId").toString() == groupId)
            return card;
    return nullptr;
}

void StudioTvTab::showError(const QString& text)
{
    _error->setText(text);
    // An empty text clears the error and hides its line, which then takes no room in the column.
    _error->setVisible(!text.isEmpty());
}

void StudioTvTab::redrawGroups()
{
    // A reload follows every stored change: an earlier failure no longer stands.
    showError(QString());
    const QList<ModifierGroup>& groups = _state.modifierGroups();
    _groupsHeader->setText(QStringLiteral("Groupes d'Options, Sauces & Suppléments (") + QString::number(groups.size()) + QStringLiteral(")"));
    while (QLayoutItem* item = _groupsColumn->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hiding and unparenting take the old card out of _groups at once, so it cannot be
            // found or painted beside its successor. Hiding comes first, as a widget without a
            // parent is a window. Deletion waits for the event loop in case a handler of one of
            // the card's buttons is still running.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    for (const ModifierGroup& group : groups)
        _groupsColumn->addWidget(groupCard(group, _groups));
}

QWidget* StudioTvTab::groupCard(const ModifierGroup& group, QWidget* parent)
{
    QFrame* card = StudioLook::sectionCard(parent);
    card->setProperty("groupId", group.id);
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    auto* top = new QHBoxLayout();
    top->setSpacing(10);
    auto* texts = new QVBoxLayout();
    auto* nameRow = new QHBoxLayout();
    auto* name = new ElidingLabel(group.name, card);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 700;").arg(AppTheme::textOf(card).name()));
    name->setMinimumWidth(40);
    nameRow->addWidget(name, 0);
    // With max_selections 3, an optional group reads "OPTIONNEL • MAX 3" in the blue accent and a
    // required one "REQUIS • MAX 3" in the orange.
    const QColor chipColour = group.is_required ? AppTheme::accentOrangeOf(card) : AppTheme::accentBlueOf(card);
    auto* chip = new QLabel((group.is_required ? QStringLiteral("REQUIS • MAX ") : QStringLiteral("OPTIONNEL • MAX "))
                                + QString::number(group.max_selections),
                            card);
    chip->setObjectName(QStringLiteral("studioGroupRule"));
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 3px 8px; font-size: 12px; font-weight: 700;")
                            .arg(chipColour.name(), colourText(withAlpha(chipColour, 0.14))));
    nameRow->addWidget(chip, 0);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    // describeScope() takes the products keyed by id. The table is built anew for each card from
    // the state's current list; of two products with the same id the later one stays.
    QHash<qint64, Product> byId;
    for (const Product& p : _state.products())
        byId.insert(p.id, p);
    auto* scope = new ElidingLabel(ModifierGroupEditorRules::describeScope(group, byId), card);
    scope->setObjectName(QStringLiteral("studioGroupScope"));
    scope->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(AppTheme::textMutedOf(card).name()));
    texts->addWidget(scope);
    top->addLayout(texts, 1);

    auto* addOption = new QPushButton(iconBeforeWords(QStringLiteral("add"), QStringLiteral("Option")), card);
    addOption->setObjectName(QStringLiteral("studioGroupAddOption"));
    useIconFallback(addOption);
    styleButton(addOption, Qt::transparent, kBlue, 44, kBlue, true);
    const auto fail = [this](const QString& t) { showError(t); };
    // The handlers copy the group: the reference passed in points into the state's list, which is
    // replaced at the next load, while the button may still be clicked. std::nullopt stands for no
    // existing option.
    connect(addOption, &QPushButton::clicked, this, [this, group, fail] { StudioModifierActions::openOptionEditor(this, _state, group, std::nullopt, fail); });
    top->addWidget(addOption, 0, Qt::AlignTop);
    QPushButton* edit = iconButton(QStringLiteral("edit"), AppTheme::accentBlueOf(card), QStringLiteral("Modifier le groupe et sa portée (catégories / articles)"), 44, card);
    edit->setObjectName(QStringLiteral("studioGroupEdit"));
    connect(edit, &QPushButton::clicked, this, [this, group, fail] { StudioModifierActions::openGroupEditor(this, _state, group, fail); });
    top->addWidget(edit, 0, Qt::AlignTop);
    QPushButton* remove = iconButton(QStringLiteral("delete"), kRed, QStringLiteral("Supprimer ce groupe"), 44, card);
    remove->setObjectName(QStringLiteral("studioGroupDelete"));
    connect(remove, &QPushButton::clicked, this, [this, group, fail] { StudioModifierActions::confirmDeleteGroup(this, _state, group, fail); });
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    // A group without options ends here, with a line of text in place of the chips.
    if (group.modifiers.isEmpty()) {
        QLabel* none = StudioCatalogLook::mutedText(QStringLiteral("Aucune option dans ce groupe."), card);
        none->setObjectName(QStringLiteral("studioGroupNoOption"));
        column->addWidget(none);
        return card;
    }
    auto* chips = new QWidget(card);
    chips->setObjectName(QStringLiteral("studioGroupOptions"));
    auto* flow = new ComboBuilderFlowLayout(chips, 8);
    // optionChip() gets the index along with the group, as its handlers need both; the index must
    // lie within modifiers, which at() demands.
    for (int i = 0; i < group.modifiers.size(); ++i)
        flow->addWidget(optionChip(group, i, chips));
    column->addWidget(chips);
    return card;
}

QWidget* StudioTvTab::optionChip(const ModifierGroup& group, int index, QWidget* parent)
{
    // A copy, since the click handlers below outlive this call and hold the option by value.
    const ProductModifier option = group.modifiers.at(index);
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("studioOptionChip_") + option.id);
    // The rule names this one frame by its object name. QLabel is a QFrame as well, so a plain
    // QFrame rule would draw border and background around the labels in the chip too. The option
    // id becomes part of the selector and has to suit one.
    chip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                            .arg(chip->objectName(), AppTheme::tableHeaderOf(parent).name(), AppTheme::borderOf(parent).name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(6);
    row->addWidget(iconLabel(RestaurantVisualIdentity::iconForModifier(option.name, group.name).name, 18, AppTheme::textMutedOf(parent), chip));
    auto* name = new QLabel(option.name, chip);
    name->setObjectName(QStringLiteral("studioOptionName"));
    name->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::textOf(parent).name()));
    row->addWidget(name);
    // A zero or negative delta gets no price label; a positive one shows with a plus sign.
    if (option.price_delta > 0) {
        auto* price = new QLabel(QStringLiteral("+") + AppTheme::formatCurrency(option.price_delta), chip);
        price->setObjectName(QStringLiteral("studioOptionPrice"));
        price->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(kGreen.name()));
        row->addWidget(price);
    }
    const auto fail = [this](const QString& t) { showError(t); };
    QPushButton* edit = iconButton(QStringLiteral("edit"), AppTheme::accentBlueOf(parent), QStringLiteral("Modifier l'option"), 36, chip);
    edit->setObjectName(QStringLiteral("studioOptionEdit"));
    connect(edit, &QPushButton::clicked, this, [this, group, option, fail] { StudioModifierActions::openOptionEditor(this, _state, group, option, fail); });
    row->addWidget(edit);
    QPushButton* remove = iconButton(QStringLiteral("close"), kRed, QStringLiteral("Retirer l'option"), 36, chip);
    remove->setObjectName(QStringLiteral("studioOptionRemove"));
    // Two ids are all that removeOption() gets, in contrast to the card's delete button, which
    // hands the whole group to confirmDeleteGroup().
    connect(remove, &QPushButton::clicked, this, [this, group, option, fail] {
        StudioModifierActions::removeOption(this, _state, group.id, option.id, fail);
    });
    row->addWidget(remove);
    return chip;
}
