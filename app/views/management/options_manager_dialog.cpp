/*
 * Builds the two-pane window that manages modifier groups and their options, and keeps it in step
 * with its data. The constructor creates the panes, models and delegates, then render pushes
 * _groups and _selectedId, the two fields that decide what is shown, into them. Delegate actions
 * and list activations arrive as rows, are turned into ids and go to the action methods. A
 * restaurant update from the database leads to reloadGroups. Layout is handled apart from the
 * data: resizeEvent and showEvent call applyWidth, which arranges the panes and shortens the
 * header buttons.
 */
#include "views/management/options_manager_dialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "views/management/management_list_tab.h"
#include "views/management/options_manager_group_delegate.h"
#include "views/management/options_manager_group_model.h"
#include "views/management/options_manager_option_delegate.h"
#include "views/management/options_manager_option_model.h"
#include "views/management/options_manager_rules.h"
#include "views/management/product_form_fields.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Below this width the two panes no longer fit side by side: the groups go above the options.
constexpr int kStackedBelow = 640;
// From this width on the header buttons carry their text; below, their icon alone.
constexpr int kLabelledButtonsFrom = 820;

// A free function because its result feeds the base class constructor, before the dialog exists;
// that is why the accent colour is taken from the parent.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Gestion des Options & Suppléments (Cuisine / Bar)");
    o.subtitle = QStringLiteral("Cuissons, sauces, suppléments payants et retraits synchronisés sur le réseau LAN.");
    o.iconName = QStringLiteral("tune");
    o.accent = ProductFormFields::violetOf(parent);
    o.preferredWidth = 1080;
    o.maximumHeight = 740;
    o.showCloseButton = true;
    return o;
}

// Builds the centred messages that fill a pane with nothing to list. The given parent owns the
// label.
QLabel* wrapped(const QString& name, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// The initialisers read the parameters rather than other members, so they do not depend on the
// order in which the fields are declared. With neither a wanted nor a current id, chooseSelection
// picks the starting group from the list alone. The body must build both panes before it calls
// render, which uses their models and stacks without testing them for null.
OptionsManagerDialog::OptionsManagerDialog(PosDatabase& database, const QList<ModifierGroup>& groups, const QList<Product>& products,
                                           const QStringList& categories, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _database(database)
    , _groups(groups)
    , _products(products)
    , _productsById(OptionsManagerRules::productsById(products))
    , _categories(categories)
    , _selectedId(OptionsManagerRules::chooseSelection(groups, std::nullopt, std::nullopt))
{
    setObjectName(QStringLiteral("optionsManagerDialog"));
    setModal(true);
    setMinimumSize(320, 320);
    const QColor violet = ProductFormFields::violetOf(this);
    // Buttons in this list lose their text when the window is narrow. Each is connected through
    // last(), so its connect must directly follow its insertion.
    _headerButtons << headerButton(QStringLiteral("optionsManagerPresets"), QStringLiteral("Préréglages Resto"), QStringLiteral("restaurant_menu"),
                                   AppTheme::accentOrangeOf(this), false);
    connect(_headerButtons.last(), &QPushButton::clicked, this, &OptionsManagerDialog::loadPresets);
    _headerButtons << headerButton(QStringLiteral("optionsManagerNewGroup"), QStringLiteral("Nouveau Groupe"), QStringLiteral("add"), violet, true);
    connect(_headerButtons.last(), &QPushButton::clicked, this, &OptionsManagerDialog::newGroup);
    for (QPushButton* button : _headerButtons)
        addHeaderAction(button);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("optionsManagerBody"));
    // The left pane is added first and the right one second; applyWidth addresses them by these
    // indexes, 0 and 1, when it sets the stretch.
    _panes = new QBoxLayout(QBoxLayout::LeftToRight, body);
    _panes->setContentsMargins(14, 12, 14, 14);
    _panes->setSpacing(14);
    _left = buildLeftPane();
    _panes->addWidget(_left);
    _panes->addWidget(buildRightPane(), 1);
    setBody(body);
    render();
    // Called without an id, so the reload keeps the current selection while that group exists.
    // Passing this as context ends the connection when the dialog is destroyed, although the
    // database lives on.
    connect(&_database, &PosDatabase::onRestaurantUpdated, this, [this] { reloadGroups(); });
}

OptionsManagerDialog::~OptionsManagerDialog() = default;

// Makes a button that can lose its text and get it back: applyWidth reads the fullText property to
// restore it, and the tooltip and accessible name still tell what the button does while the icon
// stands alone. The filled look is white on the full colour; the other is the colour on a 12 %
// tint of itself.
QPushButton* OptionsManagerDialog::headerButton(const QString& name, const QString& text, const QString& icon, const QColor& colour, bool filled)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setProperty("fullText", text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setMinimumSize(44, 44);
    // Push buttons in a dialog are auto-default, so Enter could press one of them; here Enter is
    // meant for the focused list.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(glyphIcon(icon, filled ? QColor(Qt::white) : colour, 20));
    button->setIconSize(QSize(20, 20));
    const QColor ground = filled ? colour : withAlpha(colour, 0.12);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                         " padding: 0 12px; font-weight: 700; font-size: 13px; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(ground), colourText(filled ? QColor(Qt::white) : colour),
                                   colourText(withAlpha(colour, filled ? 1.0 : 0.35)), colourText(withAlpha(colour, filled ? 0.8 : 0.24)),
                                   colourText(AppTheme::textOf(this))));
    return button;
}

// Page 0 of the stack is the empty message and page 1 the list. render chooses between them by
// number, so the order of the addWidget calls matters.
QWidget* OptionsManagerDialog::buildLeftPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("optionsManagerGroupsPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    _leftStack = new QStackedWidget(pane);
    auto* empty = new QWidget(_leftStack);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(wrapped(QStringLiteral("optionsManagerNoGroups"), QStringLiteral("Aucun groupe d'options configuré."),
                                   QStringLiteral("font-weight: 700; font-size: 14px; color: %1;").arg(colourText(AppTheme::textOf(this))), empty));
    emptyColumn->addWidget(wrapped(QStringLiteral("optionsManagerNoGroupsHint"),
                                   QStringLiteral("Créez un groupe ou chargez les préréglages Restaurant."),
                                   QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))), empty));
    emptyColumn->addStretch(1);
    _leftStack->addWidget(empty);
    _groupModel = new OptionsManagerGroupModel(this);
    // Set once here and not again by render, since the products do not change while the dialog is
    // open.
    _groupModel->setProducts(_productsById);
    _groupDelegate = new OptionsManagerGroupDelegate(this);
    _groupDelegate->setThemeContext(this);
    _groupList = ManagementListTab::cardList(QStringLiteral("optionsManagerGroups"), _groupModel, _groupDelegate, _leftStack);
    _leftStack->addWidget(_groupList);
    column->addWidget(_leftStack);
    connect(_groupDelegate, &OptionsManagerGroupDelegate::actionTriggered, this, [this](int row, OptionsManagerGroupDelegate::Action action) {
        // The id is copied before any action runs: an action may have the lists read again, after
        // which the same row could be another group.
        const QString id = _groupModel->groupAt(row).id;
        switch (action) {
        case OptionsManagerGroupDelegate::Action::select:
            selectGroup(id);
            break;
        case OptionsManagerGroupDelegate::Action::edit:
            editGroup(id);
            break;
        case OptionsManagerGroupDelegate::Action::remove:
            deleteGroup(id);
            break;
        }
    });
    // Enter on the focused card selects its group, as a tap does.
    connect(_groupList, &QListView::activated, this, [this](const QModelIndex& index) { selectGroup(_groupModel->groupAt(index.row()).id); });
    return pane;
}

// Two stacks are nested here. The outer one shows a hint on page 0 or the group's page on page 1;
// inside that page, the inner one shows the "no options" text on page 0 or the option list on page
// 1. render selects both by index.
QWidget* OptionsManagerDialog::buildRightPane()
{
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("optionsManagerOptionsPane"));
    pane->setAttribute(Qt::WA_StyledBackground, true);
    pane->setStyleSheet(QStringLiteral("#optionsManagerOptionsPane { background: %1; border: 1px solid %2; border-radius: 14px; }")
                            .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    _rightStack = new QStackedWidget(pane);
    _rightStack->addWidget(wrapped(QStringLiteral("optionsManagerNoSelection"), QStringLiteral("Sélectionnez ou créez un groupe d'options à gauche."),
                                   QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))), _rightStack));

    auto* page = new QWidget(_rightStack);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(14, 12, 14, 12);
    pageColumn->setSpacing(10);
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    _groupName = new QLabel(page);
    _groupName->setObjectName(QStringLiteral("optionsManagerGroupName"));
    _groupName->setWordWrap(true);
    _groupName->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 17px; color: %1;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(_groupName);
    _groupDetail = new QLabel(page);
    _groupDetail->setObjectName(QStringLiteral("optionsManagerGroupDetail"));
    _groupDetail->setWordWrap(true);
    _groupDetail->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(_groupDetail);
    header->addLayout(titles, 1);
    _addOption = headerButton(QStringLiteral("optionsManagerAddOption"), QStringLiteral("Ajouter une Option"), QStringLiteral("add"),
                              AppTheme::primaryGreenOf(this), true);
    // headerButton makes it a child of the dialog; under the page it disappears with the page when
    // no group is selected. It is not in _headerButtons, so it keeps its text at every width.
    _addOption->setParent(page);
    connect(_addOption, &QPushButton::clicked, this, &OptionsManagerDialog::addOption);
    header->addWidget(_addOption, 0, Qt::AlignTop);
    pageColumn->addLayout(header);

    _optionStack = new QStackedWidget(page);
    // Starts blank because the message quotes the group's name, which render fills in.
    _noOptions = wrapped(QStringLiteral("optionsManagerNoOptions"), QString(),
                         QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))), _optionStack);
    _optionStack->addWidget(_noOptions);
    _optionModel = new OptionsManagerOptionModel(this);
    _optionDelegate = new OptionsManagerOptionDelegate(this);
    _optionDelegate->setThemeContext(this);
    _optionList = ManagementListTab::cardList(QStringLiteral("optionsManagerOptions"), _optionModel, _optionDelegate, _optionStack);
    _optionStack->addWidget(_optionList);
    pageColumn->addWidget(_optionStack, 1);
    // Every action other than edit ends in deleteOption, so a value added to that enum needs its
    // own branch here.
    connect(_optionDelegate, &OptionsManagerOptionDelegate::actionTriggered, this, [this](int row, OptionsManagerOptionDelegate::Action action) {
        const QString id = _optionModel->optionAt(row).id;
        if (action == OptionsManagerOptionDelegate::Action::edit)
            editOption(id);
        else
            deleteOption(id);
    });
    // Options have no selected state to set, so activating a row opens its editor directly.
    connect(_optionList, &QListView::activated, this, [this](const QModelIndex& index) { editOption(_optionModel->optionAt(index.row()).id); });
    _rightStack->addWidget(page);
    column->addWidget(_rightStack);
    return pane;
}

// Looks the group up by id at each call instead of keeping a pointer, because reloads replace
// _groups. Use the result before the list changes; it is null when no group matches.
const ModifierGroup* OptionsManagerDialog::selectedGroup() const
{
    return OptionsManagerRules::findGroup(_groups, _selectedId);
}

// Rebuilds the whole view from _groups and _selectedId, so it has to run after either of them
// changes. It reads nothing from the database.
void OptionsManagerDialog::render()
{
    _groupModel->setGroups(_groups);
    _groupModel->setSelectedId(_selectedId);
    _leftStack->setCurrentIndex(_groups.isEmpty() ? 0 : 1);
    const ModifierGroup* group = selectedGroup();
    _rightStack->setCurrentIndex(group ? 1 : 0);
    if (!group) {
        // Clears the rows of the group shown before; the name and detail labels keep their old
        // text, hidden behind the hint page.
        _optionModel->setOptions({});
        return;
    }
    _groupName->setText(group->name);
    _groupDetail->setText(OptionsManagerRules::detailLine(*group, _productsById));
    _optionModel->setOptions(group->modifiers);
    // Set even when the group has options: the text then sits on the hidden page, with the right
    // name.
    _noOptions->setText(QStringLiteral("Aucune option dans \"") + group->name + QStringLiteral("\". Cliquez sur \"Ajouter une Option\"."));
    _optionStack->setCurrentIndex(group->modifiers.isEmpty() ? 0 : 1);
}

// Fits the layout to the current width and touches the panes only when a threshold is crossed,
// which _stacked and _leftWidth remember. At 1080 the panes are side by side, the left one 320
// wide, and the header buttons have text; at 840 the left pane is 280 and the text stays; at 700
// it is still 280 with icons alone; at 600 the panes are stacked.
void OptionsManagerDialog::applyWidth()
{
    const int w = width();
    const bool stacked = w < kStackedBelow;
    if (stacked != _stacked) {
        _stacked = stacked;
        _panes->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Stacked, the free height is shared 2 to 3, so 500 pixels give about 200 to the groups
        // and 300 to the options. Side by side, the left pane has a fixed width and the right one
        // takes the rest.
        _panes->setStretch(0, stacked ? 2 : 0);
        _panes->setStretch(1, stacked ? 3 : 1);
    }
    // Zero stands for "no fixed width". It is also the field's starting value, so a window that
    // first appears stacked has nothing to release.
    const int leftWidth = stacked ? 0 : (w >= 860 ? 320 : 280);
    if (leftWidth != _leftWidth) {
        _leftWidth = leftWidth;
        if (stacked) {
            // setFixedWidth pins both the minimum and the maximum, so both must be freed before
            // the pane can fill the row again.
            _left->setMinimumWidth(0);
            _left->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            _left->setFixedWidth(leftWidth);
        }
    }
    const bool labelled = w >= kLabelledButtonsFrom;
    for (QPushButton* button : _headerButtons)
        button->setText(labelled ? button->property("fullText").toString() : QString());
}

// Dragging the window's edge passes here many times, which is why applyWidth compares before it
// changes the panes.
void OptionsManagerDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    applyWidth();
}

// applyWidth comes after the height has been fitted, so the panes and buttons match the width the
// window has once that is done.
void OptionsManagerDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this, true);
    applyWidth();
}
