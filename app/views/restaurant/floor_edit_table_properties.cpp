/*
 * Builds the panel for the selected table's properties once, then refills it each time showTable
 * brings a table. That table is kept in _table, and the click handlers read it when they run, so
 * they act on the table last shown. The shape, seat and size handlers set no displayed value
 * themselves: they send a set of changes to be stored, and the panel follows at the next
 * showTable. The name being typed is kept in the workspace, which lets it survive redraws.
 */
#include "views/restaurant/floor_edit_table_properties.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/management/management_blocks.h"
#include "views/restaurant/floor_edit_actions.h"
#include "views/restaurant/floor_edit_leisure_section.h"
#include "views/restaurant/floor_edit_style.h"
#include "views/restaurant/floor_edit_table_commands.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace FloorEditStyle;
using CartViews::colourText;
using CartViews::withAlpha;

namespace {

// The index of a shape here is also its index in _shapes and the number in its button's object
// name, so the array must stay in step with the loops that count to 4.
const TableShape kShapes[] = {TableShape::round, TableShape::square, TableShape::rectangle, TableShape::booth};
// The index is the preset number passed to sizeForPreset and compared with presetOf, so the labels
// must keep this order.
const char* const kPresets[] = {"Petite", "Standard", "Grande"};

QPushButton* touchButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// Only builds and connects: the table's values, the colours and the icons are missing until the
// first showTable. The build order is the order on screen, from top to bottom.
FloorEditTableProperties::FloorEditTableProperties(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorEditTableProperties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addSpacing(4);
    column->addWidget(title(QStringLiteral("Nom / Numéro")));
    column->addWidget(buildName());
    column->addWidget(title(QStringLiteral("Forme de la table")));
    column->addWidget(buildShapes());
    column->addWidget(title(QStringLiteral("Places assises")));
    column->addWidget(buildSeats());
    column->addWidget(title(QStringLiteral("Taille sur le plan")));
    column->addWidget(buildSizes());

    // The divider and the section share one parent, so hiding this block takes away both.
    _leisureBlock = new QWidget(this);
    auto* leisure = new QVBoxLayout(_leisureBlock);
    leisure->setContentsMargins(0, 0, 0, 0);
    leisure->setSpacing(10);
    leisure->addWidget(divider());
    _leisure = new FloorEditLeisureSection(_leisureBlock);
    _leisure->onChange = [this](const RestaurantTable::Changes& changes) { save(changes); };
    leisure->addWidget(_leisure);
    column->addWidget(_leisureBlock);

    column->addWidget(divider());
    column->addWidget(buildDuplication());
    column->addStretch(1);
}

QWidget* FloorEditTableProperties::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _caption = new QLabel(QStringLiteral("PROPRIÉTÉS DE LA TABLE"), header);
    _tableTitle = new QLabel(header);
    _tableTitle->setObjectName(QStringLiteral("floorEditTableTitle"));
    // An ignored width hint keeps a long table name from widening the panel; the name is then cut
    // off, and the tooltip set in showTable gives it in full.
    _tableTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(_caption);
    texts->addWidget(_tableTitle);
    row->addLayout(texts, 1);
    _headerDuplicate = touchButton(QString(), QStringLiteral("floor_inspector_header_duplicate_table_btn"), header);
    _headerDuplicate->setToolTip(QStringLiteral("Dupliquer la table"));
    _headerDuplicate->setAccessibleName(QStringLiteral("Dupliquer la table"));
    _close = touchButton(QString(), QStringLiteral("floorEditTableClose"), header);
    _close->setToolTip(QStringLiteral("Fermer"));
    _close->setAccessibleName(QStringLiteral("Fermer"));
    for (QPushButton* button : {_headerDuplicate, _close}) {
        // restyle passes 44 to outlined for these two, which sets their minimum height again, so
        // the two numbers must stay equal.
        button->setFixedSize(44, 44);
        row->addWidget(button);
    }
    connect(_headerDuplicate, &QPushButton::clicked, this, [this] { _workspace.duplicateTable(_table, 1); });
    connect(_close, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _workspace.restaurant().selectTable(std::nullopt);
        _workspace.setInspectorOpen(false);
    });
    return header;
}

QWidget* FloorEditTableProperties::buildName()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _name = new QLineEdit(box);
    _name->setObjectName(QStringLiteral("floorEditNameField"));
    _name->setFixedHeight(48);
    _name->installEventFilter(this);
    _apply = touchButton(QString(), QStringLiteral("floorEditNameApply"), box);
    _apply->setToolTip(QStringLiteral("Appliquer le nom"));
    _apply->setAccessibleName(QStringLiteral("Appliquer le nom"));
    _apply->setFixedSize(48, 48);
    row->addWidget(_name, 1);
    row->addWidget(_apply);
    // textEdited fires for typing but not for setText, so filling the field from code does not
    // write back to the workspace.
    connect(_name, &QLineEdit::textEdited, this, [this](const QString& text) { _workspace.setTableNameText(text); });
    connect(_name, &QLineEdit::returnPressed, this, &FloorEditTableProperties::commitName);
    connect(_apply, &QPushButton::clicked, this, &FloorEditTableProperties::commitName);
    return box;
}

QWidget* FloorEditTableProperties::buildShapes()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        const TableShape shape = kShapes[i];
        QPushButton* button = touchButton(shapeLabel(shape), QStringLiteral("floorEditShape_%1").arg(i), box);
        button->setIconSize(QSize(22, 22));
        grid->addWidget(button, i / 2, i % 2);
        _shapes << button;
        connect(button, &QPushButton::clicked, this, [this, shape] {
            SoundService::instance().playClick();
            // The new shape keeps the size step of the old one: a table at preset 2 gets the
            // preset 2 measures of the shape clicked. Shape, width and height go in one save, so
            // the new shape is not stored with the old measures.
            const QSizeF size = FloorEditActions::sizeForPreset(shape, FloorEditActions::presetOf(_table));
            RestaurantTable::Changes changes;
            changes.shape = shape;
            changes.width = size.width();
            changes.height = size.height();
            save(changes);
        });
    }
    return box;
}

QWidget* FloorEditTableProperties::buildSeats()
{
    _seatsBox = new QFrame(this);
    _seatsBox->setObjectName(QStringLiteral("floorEditSeats"));
    _seatsBox->setFixedHeight(48);
    auto* row = new QHBoxLayout(_seatsBox);
    row->setContentsMargins(2, 2, 2, 2);
    _seatsMinus = touchButton(QString(), QStringLiteral("floorEditSeatsMinus"), _seatsBox);
    _seatsMinus->setAccessibleName(QStringLiteral("Une place de moins"));
    _seats = new QLabel(_seatsBox);
    _seats->setObjectName(QStringLiteral("floorEditSeatsValue"));
    _seats->setAlignment(Qt::AlignCenter);
    _seatsPlus = touchButton(QString(), QStringLiteral("floorEditSeatsPlus"), _seatsBox);
    _seatsPlus->setAccessibleName(QStringLiteral("Une place de plus"));
    for (QPushButton* button : {_seatsMinus, _seatsPlus})
        button->setFixedSize(44, 44);
    row->addWidget(_seatsMinus);
    row->addWidget(_seats, 1);
    row->addWidget(_seatsPlus);
    const auto step = [this](int delta) {
        SoundService::instance().playClick();
        RestaurantTable::Changes changes;
        // Clamped to 1 to 16: from 16, one more stays 16, and a table stored with 20 goes to 16 on
        // minus, since 19 is still above the limit. The explicit qint64 gives the three arguments
        // the one type std::clamp needs.
        changes.seats = std::clamp<qint64>(_table.seats + delta, 1, 16);
        save(changes);
    };
    connect(_seatsMinus, &QPushButton::clicked, this, [step] { step(-1); });
    connect(_seatsPlus, &QPushButton::clicked, this, [step] { step(1); });
    return _seatsBox;
}

QWidget* FloorEditTableProperties::buildSizes()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (int preset = 0; preset < 3; ++preset) {
        QPushButton* button = touchButton(QString::fromUtf8(kPresets[preset]), QStringLiteral("floorEditSize_%1").arg(preset), box);
        row->addWidget(button, 1);
        _sizes << button;
        connect(button, &QPushButton::clicked, this, [this, preset] {
            SoundService::instance().playClick();
            // The shape is read at the click, so after a change of shape the same button gives the
            // measures of the new one.
            const QSizeF size = FloorEditActions::sizeForPreset(_table.shape, preset);
            RestaurantTable::Changes changes;
            changes.width = size.width();
            changes.height = size.height();
            save(changes);
        });
    }
    return box;
}

QWidget* FloorEditTableProperties::buildDuplication()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _duplicate = touchButton(QStringLiteral("Dupliquer la table"), QStringLiteral("floor_inspector_duplicate_table_btn"), box);
    column->addWidget(_duplicate);
    auto* quick = new QHBoxLayout;
    quick->setSpacing(8);
    // title() makes the label a child of the panel; addLayout below moves it into box with the
    // rest of the row.
    quick->addWidget(title(QStringLiteral("Duplication rapide")), 1);
    _twice = touchButton(QStringLiteral("×2"), QStringLiteral("floor_inspector_duplicate_x2_btn"), box);
    _twice->setToolTip(QStringLiteral("Dupliquer 2 fois"));
    _fourTimes = touchButton(QStringLiteral("×4"), QStringLiteral("floor_inspector_duplicate_x4_btn"), box);
    _fourTimes->setToolTip(QStringLiteral("Dupliquer 4 fois"));
    for (QPushButton* button : {_twice, _fourTimes}) {
        button->setFixedSize(56, 44);
        quick->addWidget(button);
    }
    column->addLayout(quick);
    _delete = touchButton(QStringLiteral("Supprimer la table"), QStringLiteral("floorEditDeleteTable"), box);
    column->addWidget(_delete);
    connect(_duplicate, &QPushButton::clicked, this, [this] { _workspace.duplicateTable(_table, 1); });
    connect(_twice, &QPushButton::clicked, this, [this] { _workspace.duplicateTable(_table, 2); });
    connect(_fourTimes, &QPushButton::clicked, this, [this] { _workspace.duplicateTable(_table, 4); });
    connect(_delete, &QPushButton::clicked, this, [this] {
        // The copy keeps the table fixed while remove runs: a redraw during its dialog would
        // overwrite _table, which remove would otherwise see through its reference.
        const RestaurantTable table = _table;
        FloorEditTableCommands::remove(_workspace, table, this);
    });
    return box;
}

// Lines must be made here to get their colour: restyle goes through _dividers.
QFrame* FloorEditTableProperties::divider()
{
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    _dividers << line;
    return line;
}

// Labels made here are restyled through _titles; the header's caption is not among them and gets
// its own font in restyle.
QLabel* FloorEditTableProperties::title(const QString& text)
{
    auto* label = new QLabel(text, this);
    _titles << label;
    return label;
}

void FloorEditTableProperties::save(const RestaurantTable::Changes& changes)
{
    FloorEditTableCommands::save(_workspace, _table, changes);
}

// Runs for Enter in the field and for the apply button. When the name is empty, unchanged or not
// stored, the field keeps what was typed.
void FloorEditTableProperties::commitName()
{
    const QString name = _name->text().trimmed();
    // Saving may redraw the plan and delete this panel, so the pointer is tested after the command
    // and before the field is touched again.
    QPointer<FloorEditTableProperties> self(this);
    if (!FloorEditTableCommands::commitName(_workspace, _table, _name->text()) || !self)
        return;
    // The field and the workspace's text are both set to the trimmed name, so " T5 " becomes "T5"
    // in each; setText alone would leave the workspace with the spaces.
    _name->setText(name);
    _workspace.setTableNameText(name);
}

bool FloorEditTableProperties::eventFilter(QObject* watched, QEvent* event)
{
    // A press in the name field attaches the keyboard, and the event then goes on to the base
    // class, so the field still receives it and places its cursor; returning true would swallow
    // it.
    if (watched == _name && event->type() == QEvent::MouseButtonPress)
        ManagementBlocks::attachKeyboard(_name, QStringLiteral("Nom / Numéro"));
    return QWidget::eventFilter(watched, event);
}

void FloorEditTableProperties::showTable(const RestaurantTable& table)
{
    _table = table;
    // Comes before the name check, which reads the workspace's nameFieldTableId and tableNameText
    // and so needs them brought in line with this table.
    _workspace.syncSelectedTable(table);
    // The operator's typing stays while the plan redraws; another table loads its own name.
    if (_nameLoadedFor != _workspace.nameFieldTableId()) {
        // The id is remembered so that the next showTable for the same table leaves the field
        // alone.
        _nameLoadedFor = _workspace.nameFieldTableId();
        _name->setText(_workspace.tableNameText());
    }
    _tableTitle->setText(QStringLiteral("Table ") + table.name);
    _tableTitle->setToolTip(_tableTitle->text());

    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < 4; ++i) {
        const bool chosen = table.shape == kShapes[i];
        choice(_shapes[i], chosen, kBlue, 52);
        // The icon is a pixmap with its colour already drawn in, so it is made again on each call
        // to follow the choice and the theme.
        _shapes[i]->setIcon(shapeIcon(kShapes[i], chosen ? kBlue : muted));
    }
    _seats->setText(QString::number(table.seats) + QStringLiteral(" pl."));
    // Both limits match the clamp in buildSeats: at 1 the minus is off, at 16 the plus. The state
    // must be set before restyle, which picks the icon colours from isEnabled().
    _seatsMinus->setEnabled(table.seats >= 2);
    _seatsPlus->setEnabled(table.seats <= 15);
    const int preset = FloorEditActions::presetOf(table);
    for (int i = 0; i < 3; ++i)
        choice(_sizes[i], i == preset, kBlue, 46);

    // Read on each call, so switching the add-on on or off shows at the next redraw. The section
    // is filled even while hidden.
    _leisureBlock->setVisible(_workspace.settings().billiardAddonEnabled());
    _leisure->showTable(table);
    restyle();
}

// Writes the current theme's colours into sheets and icons, which do not follow a theme change by
// themselves. The shape and size buttons are not handled here because their look depends on the
// table: after a theme change they need showTable, not this alone.
void FloorEditTableProperties::restyle()
{
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor ink = AppTheme::textOf(this);
    const QColor blue = AppTheme::accentBlueOf(this);
    for (QLabel* label : _titles)
        sectionTitle(label, 11.5);
    for (QFrame* line : _dividers)
        line->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; }").arg(colourText(AppTheme::borderOf(this))));
    QFont caption = _caption->font();
    caption.setPointSizeF(11);
    caption.setWeight(QFont::ExtraBold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    _caption->setFont(caption);
    _caption->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(muted)));
    QFont heading = _tableTitle->font();
    heading.setPointSizeF(18);
    heading.setWeight(QFont::ExtraBold);
    _tableTitle->setFont(heading);
    _tableTitle->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(ink)));

    outlined(_headerDuplicate, 44);
    _headerDuplicate->setIcon(glyphIcon(QStringLiteral("content_copy"), blue, 20));
    outlined(_close, 44);
    _close->setIcon(glyphIcon(QStringLiteral("close"), muted, 20));

    QFont nameFont = _name->font();
    nameFont.setPointSizeF(15);
    nameFont.setWeight(QFont::ExtraBold);
    _name->setFont(nameFont);
    _name->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 12px; }"
                                        "QLineEdit:focus { border: 2px solid %4; }")
                             .arg(colourText(AppTheme::cardOf(this)), colourText(ink), colourText(AppTheme::borderOf(this)), colourText(kBlue)));
    filled(_apply, kBlue, 48);
    _apply->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 22));

    // The rule names the box by its object name: a QFrame rule would also reach the label inside,
    // as QLabel is a QFrame, and draw a second border. Renaming the box in buildSeats needs the
    // same change here.
    _seatsBox->setStyleSheet(QStringLiteral("#floorEditSeats { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                 .arg(colourText(AppTheme::tableHeaderOf(this)), colourText(AppTheme::borderOf(this))));
    QFont seatsFont = _seats->font();
    seatsFont.setPointSizeF(14.5);
    seatsFont.setWeight(QFont::ExtraBold);
    _seats->setFont(seatsFont);
    _seats->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colourText(ink)));
    for (QPushButton* button : {_seatsMinus, _seatsPlus}) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 10px; }"
                                             "QPushButton:focus { border: 2px solid %1; }").arg(colourText(blue)));
        button->setCursor(Qt::PointingHandCursor);
    }
    const QColor dimmed = withAlpha(muted, 0.35);
    // The icon shows the enabled state through its colour: the text colour when the button is on,
    // the muted one at 0.35 when it is off.
    _seatsMinus->setIcon(glyphIcon(QStringLiteral("remove"), _seatsMinus->isEnabled() ? ink : dimmed, 22));
    _seatsPlus->setIcon(glyphIcon(QStringLiteral("add"), _seatsPlus->isEnabled() ? ink : dimmed, 22));

    _duplicate->setMinimumHeight(48);
    _duplicate->setIcon(glyphIcon(QStringLiteral("content_copy"), blue, 20));
    // %2 serves for both the text and the focus border, so on focus the faint outline turns into
    // the full blue.
    _duplicate->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; font-weight: 700; padding: 4px 12px; }"
                                             "QPushButton:focus { border: 2px solid %2; }")
                                  .arg(colourText(withAlpha(blue, 0.08)), colourText(blue), colourText(withAlpha(blue, 0.45))));
    for (QPushButton* button : {_twice, _fourTimes})
        outlined(button, 44);
    _delete->setMinimumHeight(48);
    _delete->setIcon(glyphIcon(QStringLiteral("delete"), kRed, 20));
    _delete->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; font-weight: 700; padding: 4px 12px; }"
                                          "QPushButton:focus { border: 2px solid %2; }")
                               .arg(colourText(withAlpha(kRed, 0.06)), colourText(kRed), colourText(withAlpha(kRed, 0.4))));
}
