/*
 * Runs a modal dialog that lists icons in a grid and hands back the key of the one tapped. pick()
 * creates it, waits in exec() and reads result(). Every change of search text or group ends in
 * _rebuildGrid(), which filters by both, drops the old cells and makes new ones through _choice().
 * A click on a choice goes to _choose(), which stores the key and accepts; the closing buttons
 * reject and leave the result empty. The column count is worked out once, in the constructor, from
 * the window width.
 */
#include "views/restaurant/studio/studio_slide_icon_picker.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using CartViews::colourText;

namespace {

// Names in the order of the pills. filteredIcons() compares them letter for letter with an
// option's group, so a name changed on one side alone leaves its pill with an empty grid.
const QStringList& groups()
{
    static const QStringList names = {QStringLiteral("Promos"), QStringLiteral("Plats"), QStringLiteral("Boissons"),
                                      QStringLiteral("Service"), QStringLiteral("Qualité")};
    return names;
}

// The size the dialog is fitted to: the parent's window first, else the free area of the primary
// screen, else 1280 x 800 when there is no screen to ask.
QSize windowSizeOf(const QWidget* parent)
{
    if (parent && parent->window())
        return parent->window()->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return QSize(1280, 800);
}

} // namespace

StudioSlideIconPicker::StudioSlideIconPicker(const QString& title, const QString& currentKey, bool allowAuto, QWidget* parent)
    : QDialog(parent)
    , _currentKey(currentKey)
{
    setObjectName(QStringLiteral("StudioSlideIconPicker"));
    setWindowTitle(title);
    const QSize window = windowSizeOf(parent);
    // A window 500 wide gives 436 of content and 436 / 92 = 4 columns. _columns has to be set
    // before the first _rebuildGrid(), which divides by it.
    const int width = contentWidthFor(window.width());
    _columns = columnsFor(width);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("icon_picker_title"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 800;"));
    heading->addWidget(titleLabel, 1);
    auto* close = new QPushButton(CartViews::iconText(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("icon_picker_close"));
    close->setFont(CartViews::iconFont(22));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFixedSize(44, 44);
    // Enter in a line edit of a QDialog clicks an auto-default button. The closing, clearing and
    // choice buttons opt out, so that Enter in the search field triggers none of them.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    heading->addWidget(close);
    column->addLayout(heading);

    auto* searchRow = new QHBoxLayout;
    auto* searchIcon = CartViews::iconLabel(QStringLiteral("search"), 18, AppTheme::textMutedOf(this), this);
    searchRow->addWidget(searchIcon);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("icon_picker_search_field"));
    _search->setPlaceholderText(QStringLiteral("Ex: burger, café, étoile, parfait, livraison, prix..."));
    _search->setToolTip(QStringLiteral("Rechercher une icône"));
    _search->setAccessibleName(QStringLiteral("Rechercher une icône"));
    _search->setMinimumHeight(44);
    searchRow->addWidget(_search, 1);
    _clear = new QPushButton(CartViews::iconText(QStringLiteral("close")), this);
    _clear->setObjectName(QStringLiteral("icon_picker_clear"));
    _clear->setFont(CartViews::iconFont(20));
    _clear->setToolTip(QStringLiteral("Effacer"));
    _clear->setFixedSize(44, 44);
    _clear->setAutoDefault(false);
    _clear->hide();
    searchRow->addWidget(_clear);
    column->addWidget(new QLabel(QStringLiteral("Rechercher une icône"), this));
    column->addLayout(searchRow);
    // Runs for typing and for _clear alike, as clear() also emits textChanged. _rebuildGrid() uses
    // _gridLayout and _empty, made further down, so the field must get no text before they exist.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _clear->setVisible(!text.isEmpty());
        _rebuildGrid();
    });
    connect(_clear, &QPushButton::clicked, this, [this] { _search->clear(); });

    auto* specials = new QWidget(this);
    auto* specialFlow = new ComboBuilderFlowLayout(specials, 8);
    specialFlow->setContentsMargins(0, 0, 0, 0);
    // These sit outside the grid, so neither the search nor the pills hide them. Their keys "auto"
    // and "none" come back as real results, unlike the empty optional of a dialog closed without a
    // choice.
    if (allowAuto)
        specialFlow->addWidget(_choice(QStringLiteral("auto"), QStringLiteral("Automatique (selon le texte)"), QStringLiteral("auto_awesome"), true, specials));
    specialFlow->addWidget(_choice(QStringLiteral("none"), QStringLiteral("Sans icône"), QStringLiteral("block"), true, specials));
    column->addWidget(specials);

    auto* pillScroll = new QScrollArea(this);
    pillScroll->setFrameShape(QFrame::NoFrame);
    pillScroll->setWidgetResizable(true);
    pillScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillScroll->setFixedHeight(56);
    auto* pills = new QWidget(pillScroll);
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    QStringList pillGroups = {QStringLiteral("Toutes")};
    pillGroups += groups();
    for (const QString& group : pillGroups) {
        auto* pill = FormLook::choiceChip(group == QStringLiteral("Toutes") ? QStringLiteral("Toutes (52)") : group, QColor(0xFF2563EB), pills);
        pill->setObjectName(QStringLiteral("icon_picker_cat_") + group);
        // Keeps the bare group name for _selectGroup(), because the first pill's text carries more
        // than the name.
        pill->setProperty("group", group);
        pill->setChecked(group == _group);
        connect(pill, &QPushButton::clicked, this, [this, group] { _selectGroup(group); });
        pillRow->addWidget(pill);
        _groupPills.append(pill);
    }
    pillRow->addStretch(1);
    pillScroll->setWidget(pills);
    column->addWidget(pillScroll);

    auto* gridScroll = new QScrollArea(this);
    gridScroll->setObjectName(QStringLiteral("icon_picker_grid_area"));
    gridScroll->setFrameShape(QFrame::NoFrame);
    gridScroll->setWidgetResizable(true);
    gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 44 % of the window height, within 220 to 380: 600 gives 264, 400 gives 220 instead of 176,
    // 1000 gives 380 instead of 440.
    gridScroll->setFixedHeight(std::clamp(int(0.44 * window.height()), 220, 380));
    auto* gridHost = new QWidget(gridScroll);
    auto* hostColumn = new QVBoxLayout(gridHost);
    hostColumn->setContentsMargins(0, 0, 0, 0);
    _grid = new QWidget(gridHost);
    _gridLayout = new QGridLayout(_grid);
    _gridLayout->setContentsMargins(0, 0, 0, 0);
    _gridLayout->setSpacing(8);
    hostColumn->addWidget(_grid);
    _empty = new QLabel(gridHost);
    _empty->setObjectName(QStringLiteral("icon_picker_empty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textMutedOf(this))));
    hostColumn->addWidget(_empty, 1);
    hostColumn->addStretch(0);
    gridScroll->setWidget(gridHost);
    column->addWidget(gridScroll);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Fermer"), this);
    done->setObjectName(QStringLiteral("icon_picker_done"));
    done->setMinimumSize(120, 44);
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(done);
    column->addLayout(footer);

    // The extra 40 is the left and right margin of 20 each, which leaves the content exactly
    // `width`.
    setFixedWidth(width + 40);
    _rebuildGrid();
    _search->setFocus();
}

int StudioSlideIconPicker::contentWidthFor(int windowWidth)
{
    return std::clamp(windowWidth - 64, 320, 620);
}

int StudioSlideIconPicker::columnsFor(int availableWidth)
{
    // The divisor equals the cell width in _choice(): 620 / 92 gives 6, 320 / 92 gives 3. The
    // lower bound also keeps _rebuildGrid() from dividing by 0.
    return std::clamp(availableWidth / 92, 3, 6);
}

// Both filters must hold. The search is trimmed, ignores case and may match anywhere in label, key
// or group, so "bois" lists each option of the group "Boissons"; blank text matches everything.
// The pointers lead into the list from all() and are good as long as that list is.
std::vector<const KioskBadgeIconOption*> StudioSlideIconPicker::filteredIcons(const QString& group, const QString& search)
{
    const QString q = search.trimmed().toLower();
    std::vector<const KioskBadgeIconOption*> listed;
    for (const KioskBadgeIconOption& option : KioskBadgeIconOption::all()) {
        if (group != QStringLiteral("Toutes") && option.group != group)
            continue;
        if (q.isEmpty() || option.label.toLower().contains(q) || option.key.toLower().contains(q) || option.group.toLower().contains(q))
            listed.push_back(&option);
    }
    return listed;
}

std::optional<QString> StudioSlideIconPicker::pick(QWidget* parent, const QString& title, const QString& currentKey, bool allowAuto)
{
    // The parent may go while the picker waits: the guard tells.
    QPointer<StudioSlideIconPicker> picker = new StudioSlideIconPicker(title, currentKey, allowAuto, parent);
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->exec();
    if (!picker)
        return std::nullopt;
    // This result() is the class's own and hides the int one of QDialog. The key is copied out
    // while the dialog still exists, which is why closing must not delete it.
    std::optional<QString> chosen = picker->result();
    picker->deleteLater();
    return chosen;
}

// Makes one button for the special row or the grid. It is marked as chosen if its key equals
// _currentKey; a current key that matches no button leaves them all plain.
QPushButton* StudioSlideIconPicker::_choice(const QString& key, const QString& label, const QString& icon, bool special, QWidget* parent)
{
    const QColor accent = AppTheme::accentBlueOf(this);
    const bool selected = key == _currentKey;
    const QColor ink = selected ? accent : AppTheme::textOf(this);
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("icon_picker_option_") + key);
    button->setProperty("selectedChoice", selected);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(label);
    QColor tint = accent;
    tint.setAlphaF(0.16);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: 10px; }"
                                         "QPushButton:focus { border: 2px solid %4; }")
                              .arg(selected ? QStringLiteral("rgba(%1,%2,%3,0.16)").arg(tint.red()).arg(tint.green()).arg(tint.blue())
                                            : colourText(AppTheme::surfaceOf(this)),
                                   selected ? QStringLiteral("2") : QStringLiteral("1"),
                                   colourText(selected ? accent : AppTheme::borderOf(this)), colourText(accent)));
    if (special) {
        button->setText(CartViews::iconBeforeWords(icon, label, QStringLiteral("  ")));
        CartViews::useIconFallback(button);
        button->setMinimumHeight(44);
        // Appended, because setStyleSheet() replaces the whole sheet and the background and border
        // set above would be lost.
        button->setStyleSheet(button->styleSheet()
                              + QStringLiteral("QPushButton { color: %1; font-size: 13px; font-weight: %2; padding: 0 14px; }")
                                    .arg(colourText(ink), selected ? QStringLiteral("800") : QStringLiteral("600")));
    } else {
        // Icon and words are labels lying on the button; transparent for the mouse, they leave
        // press, hover and tooltip to it.
        auto* glyph = CartViews::iconLabel(icon, 24, ink, button);
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* text = new QLabel(button);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        text->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: %2; background: transparent; border: none;")
                                .arg(colourText(ink), selected ? QStringLiteral("800") : QStringLiteral("500")));
        const int cellWidth = 92;
        text->setText(text->fontMetrics().elidedText(label, Qt::ElideRight, cellWidth - 12));
        text->setAlignment(Qt::AlignCenter);
        glyph->setAlignment(Qt::AlignCenter);
        auto* col = new QVBoxLayout(button);
        col->setContentsMargins(4, 8, 4, 6);
        col->setSpacing(4);
        col->addWidget(glyph, 0, Qt::AlignHCenter);
        col->addWidget(text);
        // QPushButton takes its size hint from its own text and icon, not from a layout placed on
        // it, so a minimum has to be given: int(92 / 1.08) = 85 high.
        button->setMinimumHeight(int(cellWidth / 1.08));
        button->setMinimumWidth(72);
    }
    connect(button, &QPushButton::clicked, this, [this, key] { _choose(key); });
    return button;
}

void StudioSlideIconPicker::_selectGroup(const QString& group)
{
    _group = group;
    // Sets the clicked pill too: a click on the current one may have switched it off, and this
    // switches it on again.
    for (QPushButton* pill : std::as_const(_groupPills))
        pill->setChecked(pill->property("group").toString() == group);
    _rebuildGrid();
}

void StudioSlideIconPicker::_rebuildGrid()
{
    // takeAt() hands over the layout item only; the cell belongs to _grid, so both have to be
    // freed.
    while (QLayoutItem* item = _gridLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const auto listed = filteredIcons(_group, _search->text());
    int index = 0;
    for (const KioskBadgeIconOption* option : listed) {
        QPushButton* cell = _choice(option->key, option->label, option->icon.name, false, _grid);
        // Fills row by row: with 6 columns, index 7 lands in row 1, column 1.
        _gridLayout->addWidget(cell, index / _columns, index % _columns);
        ++index;
    }
    // Columns without a cell get their share too, so two hits in a grid of 6 columns stay narrow
    // and do not spread over the width.
    for (int c = 0; c < _columns; ++c)
        _gridLayout->setColumnStretch(c, 1);
    _grid->setVisible(!listed.empty());
    _empty->setVisible(listed.empty());
    _empty->setText(QStringLiteral("Aucune icône trouvée pour « ") + _search->text().trimmed() + QStringLiteral(" »"));
}

void StudioSlideIconPicker::_choose(const QString& key)
{
    // Set before accept(), so that slots on accepted or finished already find the key.
    _result = key;
    accept();
}
