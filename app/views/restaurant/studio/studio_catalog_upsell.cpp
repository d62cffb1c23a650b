/*
 * Edits the draft's upsell settings: on or off, banner title and suggested category. An edit of
 * the switch or the category copies the draft, changes one field and hands the copy back to the
 * state; the state's signals then bring redraw, which sets the controls from the draft. The title
 * field is bound to the state by its own helper, so redraw leaves it alone. The layout of the two
 * fields depends on the card's width alone.
 */
#include "views/restaurant/studio/studio_catalog_upsell.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_catalog_look.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/widgets/toggle_switch.h"

StudioCatalogUpsellCard::StudioCatalogUpsellCard(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    _card = StudioCatalogLook::fillWithCard(this);
    auto* column = static_cast<QVBoxLayout*>(_card->layout());
    StudioCatalogLook::SwitchRow row = StudioCatalogLook::switchRow(
        QStringLiteral("Suggestion complémentaire au panier (Upsell Borne)"),
        QStringLiteral("Propose boissons, accompagnements ou desserts en 1 touche avant le règlement"), this);
    _switch = row.toggle;
    _switch->setObjectName(QStringLiteral("studioUpsellSwitch"));
    column->addWidget(row.row);
    connect(_switch, &QCheckBox::toggled, this, [this](bool on) {
        // Nothing is written when the draft already holds this value, which avoids a needless
        // change signal.
        if (_state.draft().upsellEnabled == on)
            return;
        RestaurantVisualIdentity next = _state.draft();
        next.upsellEnabled = on;
        _state.setDraft(next);
    });

    _fields = new QWidget(this);
    _grid = new QGridLayout(_fields);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(12);
    StudioLook::TextField title = StudioLook::identityField(_state, StudioText::upsellTitle, QStringLiteral("Titre du bandeau de suggestion"),
                                                            QStringLiteral("Complétez votre commande en un geste"),
                                                            QStringLiteral("arrow_upward"), _fields);
    _titleRow = title.row;
    _title = title.edit;
    _title->setObjectName(QStringLiteral("studioUpsellTitle"));
    _categoryRow = new QWidget(_fields);
    auto* categoryColumn = new QVBoxLayout(_categoryRow);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->addWidget(new QLabel(QStringLiteral("Catégorie suggérée"), _categoryRow));
    _category = new QComboBox(_categoryRow);
    _category->setObjectName(QStringLiteral("studioUpsellCategory"));
    _category->setMinimumHeight(44);
    // The box is sized for 12 characters instead of its longest entry, so a long category name
    // cannot widen the card.
    _category->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _category->setMinimumContentsLength(12);
    categoryColumn->addWidget(_category);
    // activated comes from a user's choice only, not from setCurrentIndex, so filling the list
    // does not write to the draft.
    connect(_category, &QComboBox::activated, this, [this](int index) {
        RestaurantVisualIdentity next = _state.draft();
        // Entry 0 is the automatic choice and is stored as no category at all.
        if (index <= 0)
            next.upsellCategory = std::nullopt;
        else
            next.upsellCategory = _category->itemText(index);
        _state.setDraft(next);
    });
    column->addWidget(_fields);
    placeFields();

    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioCatalogUpsellCard::redraw);
    connect(&_state, &VisualIdentityStudioState::catalogChanged, this, &StudioCatalogUpsellCard::redraw);
    redraw();
}

void StudioCatalogUpsellCard::redraw()
{
    const RestaurantVisualIdentity& draft = _state.draft();
    {
        // Blocked so that showing the draft is not taken for a user's edit.
        const QSignalBlocker quiet(_switch);
        _switch->setChecked(draft.upsellEnabled);
    }
    _fields->setVisible(draft.upsellEnabled);
    const QSignalBlocker quiet(_category);
    _category->clear();
    _category->addItem(QStringLiteral("Automatique (Boissons / Desserts)"));
    for (const QString& name : _state.categories())
        if (name != QStringLiteral("Tous"))
            _category->addItem(name);
    // A match counts from index 1. With the entries Automatique, Boissons and Desserts, a draft of
    // "Desserts" selects 2; a category no longer in the list gives -1 and shows entry 0, while the
    // draft keeps its value.
    const int at = draft.upsellCategory ? _category->findText(*draft.upsellCategory, Qt::MatchExactly) : -1;
    _category->setCurrentIndex(at > 0 ? at : 0);
}

void StudioCatalogUpsellCard::placeFields()
{
    // Both rows leave the grid before being placed again, so neither keeps its former cell. On the
    // first call they are not in it yet and the removal does nothing.
    _grid->removeWidget(_titleRow);
    _grid->removeWidget(_categoryRow);
    if (_wide) {
        _grid->addWidget(_titleRow, 0, 0);
        _grid->addWidget(_categoryRow, 0, 1);
        // The title gets two shares and the category one: 600 free pixels split into about 400 and
        // 200, minimum sizes permitting.
        _grid->setColumnStretch(0, 2);
        _grid->setColumnStretch(1, 1);
    } else {
        _grid->addWidget(_titleRow, 0, 0);
        _grid->addWidget(_categoryRow, 1, 0);
        _grid->setColumnStretch(0, 1);
        // A grid keeps its stretch factors, so the emptied second column must be set back to 0 or
        // it would still claim width.
        _grid->setColumnStretch(1, 0);
    }
}

void StudioCatalogUpsellCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= 520;
    // The rows move only when the width crosses the limit: 519 stacks them, 520 puts them side by
    // side. _wide starts true, matching the constructor's first placement.
    if (wide != _wide) {
        _wide = wide;
        placeFields();
    }
}
