/*
 * Shows a make, model and engine picker beside the parts panel. Clicks write to the shared state,
 * whose changed() signal leads back to redraw(), so the widgets hold no selection of their own.
 * redraw() rebuilds the three lists only when the tree or a selection differs from what was last
 * drawn. Choosing a make clears model and engine, and choosing a model clears the engine, so the
 * lower steps fit the upper ones. On low windows the whole left column scrolls around lists of
 * fixed height.
 */
#include "views/pos/widgets/auto_parts_make_model_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"
#include "views/pos/widgets/auto_parts_tree_entries.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

namespace {

QScrollArea* scrollingBox(const QString& name, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    // The viewport gets its own id so that the transparent background applies to it alone and is
    // not inherited by the rows inside.
    area->viewport()->setObjectName(name + QStringLiteral("Viewport"));
    area->viewport()->setStyleSheet(QStringLiteral("#%1Viewport { background: transparent; }").arg(name));
    return area;
}

QPushButton* pickRow(const QString& text, const QString& icon, bool selected, const QColor& fill, QWidget* parent)
{
    // The icon after the words, pointing on: in Arabic before them, pointing the other way (the
    // button's text is one left-to-right run, written in the order it is shown).
    const bool rightToLeft = parent->layoutDirection() == Qt::RightToLeft;
    const QString glyph = CartViews::iconText(CellMirror::along(icon, parent->layoutDirection()));
    const QString words = AutoPartsPanelLook::buttonText(text);
    auto* row = new QPushButton(rightToLeft ? glyph + QStringLiteral("  ") + words : words + QStringLiteral("  ") + glyph, parent);
    CartViews::useIconFallback(row);
    CartViews::styleButton(row, selected ? fill : AppTheme::cardOf(parent), selected ? QColor(Qt::white) : AppTheme::textOf(parent), 46,
                           selected ? fill : AppTheme::borderOf(parent), true);
    // The extra rules are appended to the sheet styleButton() left on the button. Setting them
    // alone would discard its colours, and coming last they win over equal selectors.
    row->setStyleSheet(row->styleSheet() + QStringLiteral("QPushButton { text-align: left; padding-left: 12px; }")
                       + (selected ? QStringLiteral("QPushButton { border-width: 1.5px; }") : QString()));
    row->setProperty("selected", selected);
    return row;
}

QWidget* listContent(QScrollArea* area)
{
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    // The layout must exist before setWidget(), or the content may not become visible in the
    // scroll area.
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(6);
    // setWidget() deletes the previous content with its rows, so each call starts from an empty
    // list and the old row pointers are dead.
    area->setWidget(content);
    // QScrollArea::setWidget() switches background filling on, so it can only be switched off
    // afterwards.
    content->setAutoFillBackground(false);
    return content;
}

QLabel* recessedNote(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setAlignment(Qt::AlignCenter);
    note->setMinimumHeight(60);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; }")
                            .arg(CartViews::colourText(AppTheme::textMutedOf(parent)), CartViews::colourText(AppTheme::panelRecessedOf(parent)),
                                 CartViews::colourText(AppTheme::borderOf(parent))));
    return note;
}

} // namespace

AutoPartsMakeModelTab::AutoPartsMakeModelTab(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("AutoPartsMakeModelTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _column = scrollingBox(QStringLiteral("autoPartsTreeColumn"), this);
    _column->setStyleSheet(QStringLiteral("#autoPartsTreeColumn { border-right: 1px solid %1; }").arg(CartViews::colourText(AppTheme::borderOf(this))));
    auto* content = new QWidget(_column);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    column->addWidget(stepTitle(QStringLiteral("1. CHOISIR LA MARQUE"), content));
    _makeBox = scrollingBox(QStringLiteral("autoPartsMakeBox"), content);
    // The makes get a bounded height and scroll inside it, leaving the rest of the column to
    // models and engines, which share it equally.
    _makeBox->setMaximumHeight(112);
    _makeBox->setStyleSheet(QStringLiteral("#autoPartsMakeBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg(CartViews::colourText(AppTheme::panelRecessedOf(this)), CartViews::colourText(AppTheme::borderOf(this))));
    column->addWidget(_makeBox);
    column->addWidget(stepTitle(QStringLiteral("2. CHOISIR LE MODÈLE"), content));
    _modelList = scrollingBox(QStringLiteral("autoPartsModelList"), content);
    column->addWidget(_modelList, 1);
    column->addWidget(stepTitle(QStringLiteral("3. CHOISIR LA MOTORISATION"), content));
    _engineList = scrollingBox(QStringLiteral("autoPartsEngineList"), content);
    column->addWidget(_engineList, 1);
    _column->setWidget(content);
    content->setAutoFillBackground(false);
    row->addWidget(_column);

    // The panel works on the same state and takes the width left by the column, whose own width is
    // fixed in fitHeights().
    _panel = new AutoPartsPartsPanel(state, this);
    row->addWidget(_panel, 1);

    // The redraw goes through _redraw instead of a direct call: one click can emit changed() three
    // times, and redraw() deletes the very button whose click handler may still be running.
    connect(&state, &AutoPartsLookupState::changed, this, [this] { _redraw.schedule(); });
    // The strip asks with the vehicle's own spelling of the make: select the tree's one.
    connect(&state, &AutoPartsLookupState::modelSelectorRequested, this, [this](const QString& make) {
        // The state already holds the requested spelling at this point. If closestMake() answers
        // "Renault" for "RENAULT", the tree's form replaces it so that its chip and models are
        // found. No match, or an identical one, changes nothing.
        if (const auto chosen = AutoPartsTreeEntries::closestMake(_state.vehicleTree(), make); chosen && chosen != _state.selectedMake()) {
            _state.setSelectedMake(chosen);
            _state.setSelectedModel(std::nullopt);
            _state.setSelectedEngine(std::nullopt);
        }
    });
    // The first drawing is direct, since the state may have been filled before this tab connected
    // to it.
    redraw();
    fitHeights();
}

int AutoPartsMakeModelTab::columnWidthFor(int width)
{
    // The column takes 36 % of the width within limits: 800 gives 288, raised to 310; 1000 gives
    // 360; 1400 gives 504, cut to 440.
    return qBound(310, int(width * 0.36), 440);
}

QLabel* AutoPartsMakeModelTab::stepTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 13px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    return title;
}

void AutoPartsMakeModelTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeights();
}

void AutoPartsMakeModelTab::fitHeights()
{
    _column->setFixedWidth(columnWidthFor(width()));
    const bool full = height() >= fullHeight;
    for (QScrollArea* list : { _modelList, _engineList }) {
        // The maximum has to be released explicitly, because setFixedHeight() in the other branch
        // pins both minimum and maximum to 160. Without it, a window that grew again would keep
        // short lists.
        if (full) {
            list->setMinimumHeight(60);
            list->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            list->setFixedHeight(160);
        }
    }
}

void AutoPartsMakeModelTab::redraw()
{
    const auto text = [](const std::optional<QVariantMap>& entry, const char* key) {
        // The control character marks "nothing chosen" and so differs from an entry whose text is
        // empty.
        return entry ? entry->value(QLatin1String(key)).toString() : QStringLiteral("\x01");
    };
    // The separator keeps neighbouring parts apart: "AB" with "C" and "A" with "BC" give different
    // keys.
    const QString key = _state.selectedMake().value_or(QStringLiteral("\x01")) + QLatin1Char('\x02') + text(_state.selectedModel(), "model")
                      + QLatin1Char('\x02') + text(_state.selectedEngine(), "name");
    // changed() also fires for filters, loading flags and typed text. Skipping those avoids
    // rebuilding the lists and losing their scroll positions. The tree is compared separately, as
    // a new one can arrive while the selections stay the same.
    if (_drawnOnce && key == _drawnKey && _drawnTree == _state.vehicleTree())
        return;
    _drawnOnce = true;
    _drawnKey = key;
    _drawnTree = _state.vehicleTree();
    fillMakes();
    fillModels();
    fillEngines();
}

void AutoPartsMakeModelTab::fillMakes()
{
    // The content is replaced below, so the scroll position is saved here and put back once the
    // new chips are in place.
    const int keepScroll = _makeBox->verticalScrollBar() ? _makeBox->verticalScrollBar()->value() : 0;
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* flow = new ComboBuilderFlowLayout(content, 8);
    flow->setContentsMargins(8, 8, 8, 8);
    for (const auto& entry : _state.vehicleTree()) {
        // The name is copied because the click handler may run after the tree it came from has
        // been replaced.
        const QString make = entry.first;
        const bool selected = _state.selectedMake() == make;
        auto* chip = new QPushButton(AutoPartsPanelLook::buttonText(make), content);
        chip->setObjectName(QStringLiteral("autoPartsMake"));
        chip->setProperty("selected", selected);
        CartViews::styleButton(chip, selected ? AppTheme::accentBlueOf(this) : AppTheme::cardOf(this),
                               selected ? QColor(Qt::white) : AppTheme::textOf(this), 40, selected ? AppTheme::accentBlueOf(this) : AppTheme::borderOf(this),
                               selected);
        // The lower choices are cleared on every click, even on the make already selected, which
        // makes it a way to start the steps over.
        connect(chip, &QPushButton::clicked, this, [this, make] {
            _state.setSelectedMake(make);
            _state.setSelectedModel(std::nullopt);
            _state.setSelectedEngine(std::nullopt);
        });
        flow->addWidget(chip);
    }
    _makeBox->setWidget(content);
    content->setAutoFillBackground(false);
    _makeBox->verticalScrollBar()->setValue(keepScroll);
}

void AutoPartsMakeModelTab::fillModels()
{
    QWidget* content = listContent(_modelList);
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    const QString selected = _state.selectedModel() ? _state.selectedModel()->value(QStringLiteral("model")).toString() : QString();
    for (const QVariantMap& entry : AutoPartsTreeEntries::modelsForMake(_state.vehicleTree(), _state.selectedMake())) {
        const QString model = entry.value(QStringLiteral("model")).toString();
        // The check for a selected model is needed because the compared text is empty when none is
        // chosen and would match an entry without a name.
        auto* row = pickRow(model, QStringLiteral("chevron_right"), _state.selectedModel() && model == selected, AppTheme::accentBlueOf(this), content);
        row->setObjectName(QStringLiteral("autoPartsModel"));
        // The whole entry is stored, not just its name: fillEngines() reads the "engines" list
        // from the selected model.
        connect(row, &QPushButton::clicked, this, [this, entry] {
            _state.setSelectedModel(entry);
            _state.setSelectedEngine(std::nullopt);
        });
        column->addWidget(row);
    }
    // The stretch takes the spare height, so a few rows stay at the top instead of spreading out.
    column->addStretch(1);
}

void AutoPartsMakeModelTab::fillEngines()
{
    QWidget* content = listContent(_engineList);
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    // Without a model there is no engine list to read, so a prompt takes its place.
    if (!_state.selectedModel()) {
        auto* note = recessedNote(QStringLiteral("Touchez un modèle ci-dessus"), content);
        note->setObjectName(QStringLiteral("autoPartsEnginePrompt"));
        column->addWidget(note);
        column->addStretch(1);
        return;
    }
    const QString selected = _state.selectedEngine() ? _state.selectedEngine()->value(QStringLiteral("name")).toString() : QString();
    // The engines come from the stored model entry, not from the tree. A missing or unsuitable
    // value converts to an empty list and leaves the box without rows.
    for (const QVariant& element : _state.selectedModel()->value(QStringLiteral("engines")).toList()) {
        const QVariantMap engine = element.toMap();
        const QString name = engine.value(QStringLiteral("name")).toString();
        const bool isSelected = _state.selectedEngine() && name == selected;
        auto* row = pickRow(name, isSelected ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"), isSelected,
                            AppTheme::primaryGreenOf(this), content);
        row->setObjectName(QStringLiteral("autoPartsEngine"));
        // The engine map is captured by value, since the list it comes from is a temporary. The
        // choice is handed over with the state instead of being set here.
        connect(row, &QPushButton::clicked, this, [this, engine] { AutoPartsTreeEntries::chooseEngine(_state, engine); });
        column->addWidget(row);
    }
    column->addStretch(1);
}
