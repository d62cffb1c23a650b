/*
 * Builds a modal dialog with the list of warehouses and, beside or below it, a form to create one.
 * What the user sees is derived from a few members (the warehouses, the message and the loading,
 * creating and syncing flags): code changes those, then calls redraw, which brings the widgets
 * into line. Taps on a card come from the delegate as a row and an action and are passed on to the
 * matching method here. The constructor must build the keyboard, the header button, the list and
 * the form before the first redraw, since redraw and the fields use them without checking.
 */
#include "views/management/warehouse_management_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/management/management_list_tab.h"
#include "views/management/product_form_fields.h"
#include "views/management/warehouse_management_delegate.h"
#include "views/management/warehouse_management_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

// From this dialog width on, the list and the form stand side by side; below it they are stacked.
// See resizeEvent.
constexpr int kSideBySide = 640;

// A free function because its result feeds the base class constructor, before any member of the
// dialog exists. For the same reason the accent is looked up through the parent.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Gestion des Dépôts & Entrepôts");
    o.subtitle = QStringLiteral("Ajoutez de nouveaux dépôts/entrepôts, synchronisez avec Kavri ERP et sélectionnez l'entrepôt actif");
    o.iconName = QStringLiteral("store");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 960;
    o.maximumHeight = 680;
    return o;
}

// A tap anywhere on the activation row toggles its box.
class ToggleRow : public QWidget {
public:
    ToggleRow(QCheckBox* box, QWidget* parent)
        : QWidget(parent)
        , _box(box)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release that is still inside the row counts, so sliding off before letting
        // go cancels the tap. A tap on the box itself is handled by the box and does not reach
        // this handler, so it toggles once, not twice.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _box->toggle();
    }

private:
    // Not owned by this pointer; the box is created by the form and must live as long as the row.
    QCheckBox* _box;
};

QLabel* panelHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 800;"));
    label->setWordWrap(true);
    return label;
}

} // namespace

// Blocks until the dialog is closed. The dialog lives on the stack, so it and the callback it
// holds are gone when this returns.
void WarehouseManagementDialog::showOver(QWidget* parent, std::function<void()> onWarehousesChanged)
{
    WarehouseManagementDialog dialog(std::move(onWarehousesChanged), parent ? parent->window() : nullptr);
    dialog.exec();
}

WarehouseManagementDialog::WarehouseManagementDialog(std::function<void()> onWarehousesChanged, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _onWarehousesChanged(std::move(onWarehousesChanged))
{
    setObjectName(QStringLiteral("warehouseDialog"));
    setMinimumSize(320, 320);
    // Created before the form, because buildField attaches every field to it.
    _keyboard = new DialogKeyboard(this, {960, 960, 600, 0});

    _sync = new QPushButton(QStringLiteral("Sync ERP"), this);
    _sync->setObjectName(QStringLiteral("warehouseSync"));
    _sync->setIcon(glyphIcon(QStringLiteral("sync"), AppTheme::accentBlueOf(this), 20));
    _sync->setIconSize(QSize(20, 20));
    styleButton(_sync, withAlpha(AppTheme::accentBlueOf(this), 0.12), AppTheme::accentBlueOf(this), 44,
                withAlpha(AppTheme::accentBlueOf(this), 0.35), true);
    // Shown on the button while a synchronisation runs; redraw starts and stops it from
    // `_syncing`.
    _syncRing = new ButtonProgressRing(_sync, AppTheme::accentBlueOf(this));
    connect(_sync, &QPushButton::clicked, this, &WarehouseManagementDialog::syncFromDolibarr);
    addHeaderAction(_sync);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 10, 16, 14);
    column->setSpacing(10);
    _banner = new QLabel(body);
    _banner->setObjectName(QStringLiteral("warehouseStatus"));
    _banner->setWordWrap(true);
    useIconFallback(_banner);
    // Hidden until there is a message; redraw decides on its visibility from then on.
    _banner->hide();
    column->addWidget(_banner);
    _panels = new QBoxLayout(QBoxLayout::LeftToRight);
    _panels->setSpacing(14);
    // The stretch factors 11 and 10 give the list slightly more room than the form, in width when
    // side by side and in height when stacked.
    _panels->addWidget(buildList(body), 11);
    _panels->addWidget(buildForm(body), 10);
    column->addLayout(_panels, 1);
    setBody(body);

    // The active warehouse id is read from the settings on each redraw, so a change made there
    // moves the mark in the list without reloading it.
    if (SettingsProvider* s = settings(this))
        connect(s, &SettingsProvider::changed, this, &WarehouseManagementDialog::redraw);
    // Puts the widgets in a consistent first state before the load begins.
    redraw();
    loadWarehouses();
}

WarehouseManagementDialog::~WarehouseManagementDialog() = default;

// Builds the heading and a stack of three pages: the cards, the waiting bar and the "none" label.
// redraw picks the page, so nothing is shown or hidden here.
QWidget* WarehouseManagementDialog::buildList(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Left empty because its text carries the number of warehouses, which redraw fills in.
    _heading = panelHeading(QString(), panel);
    _heading->setObjectName(QStringLiteral("warehouseListHeading"));
    column->addWidget(_heading);
    _listBody = new QStackedWidget(panel);
    _model = new WarehouseManagementModel(this);
    _delegate = new WarehouseManagementDelegate(this);
    _delegate->setThemeContext(this);
    _list = ManagementListTab::cardList(QStringLiteral("warehouseList"), _model, _delegate, _listBody);
    _list->setSpacing(0);
    _listBody->addWidget(_list);
    connect(_delegate, &WarehouseManagementDelegate::actionTriggered, this, [this](int row, WarehouseManagementDelegate::Action action) {
        // Taken as a copy: an action may lead to a redraw, which hands the model a new list while
        // the chosen warehouse is still in use.
        const DolibarrWarehouse w = _model->warehouseAt(row);
        if (action == WarehouseManagementDelegate::Action::edit)
            editWarehouse(w);
        else if (action == WarehouseManagementDelegate::Action::activate)
            selectActiveWarehouse(w);
        else if (action == WarehouseManagementDelegate::Action::remove)
            deleteWarehouse(w);
    });
    _spinner = new QWidget(_listBody);
    auto* wait = new QVBoxLayout(_spinner);
    wait->addStretch(1);
    auto* bar = new QProgressBar(_spinner);
    // Equal minimum and maximum turn the bar into a busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(180, 6);
    wait->addWidget(bar, 0, Qt::AlignHCenter);
    wait->addStretch(1);
    _listBody->addWidget(_spinner);
    _empty = new QLabel(QStringLiteral("Aucun dépôt enregistré."), _listBody);
    _empty->setObjectName(QStringLiteral("warehouseEmpty"));
    static_cast<QLabel*>(_empty)->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _listBody->addWidget(_empty);
    column->addWidget(_listBody, 1);
    return panel;
}

// Creates one captioned input and stores it in `_fields` under its index. It returns the box with
// caption and input, ready for a layout. `_fields` must already have a slot for the index.
QWidget* WarehouseManagementDialog::buildField(Field index, const QString& label, const QString& hint, const QString& icon, bool numeric,
                                               QWidget* parent)
{
    // The index picks the object name, so this list must keep the order of the Field values. Name,
    // for instance, becomes "warehouseFieldName".
    static const QStringList names {QStringLiteral("Name"),  QStringLiteral("Place"),   QStringLiteral("Town"),
                                    QStringLiteral("Phone"), QStringLiteral("Address"), QStringLiteral("Description")};
    QLineEdit* field = ProductFormFields::lineEdit(QStringLiteral("warehouseField") + names.at(index), hint, false, parent);
    field->setMinimumHeight(46);
    field->addAction(glyphIcon(icon, AppTheme::textMutedOf(this), 18), QLineEdit::LeadingPosition);
    // Asks an input method for a phone-style layout; it is a hint for the keyboard and does not
    // validate the text.
    if (numeric)
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    ProductFormFields::attachOnTap(_keyboard, field, hint, numeric);
    _fields[index] = field;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 700;"));
    // Ties the caption to its input, which also lets assistive tools announce the caption as the
    // field's label.
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    return box;
}

QWidget* WarehouseManagementDialog::buildForm(QWidget* parent)
{
    // Six empty slots, one for each Field value, because buildField assigns by index and does not
    // append.
    for (int i = 0; i < 6; ++i)
        _fields << nullptr;
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("warehouseForm"));
    // The selector names this one frame. QLabel is also a QFrame, so a plain QFrame rule would
    // draw the border and background around the labels inside as well.
    panel->setStyleSheet(QStringLiteral("QFrame#warehouseForm { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(panelHeading(QStringLiteral("Ajouter un nouveau Dépôt / Entrepôt"), panel));
    auto* line = new QLabel(QStringLiteral("Créez un dépôt secondaire, réserve, camionnette ou point de vente."), panel);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(line);

    // Only the fields scroll. The heading above and the activation row and button below are
    // outside it, so they keep their place when the height is short.
    auto* scroll = new FormScroll(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The viewport paints its own background by default, which would cover the card colour.
    scroll->viewport()->setAutoFillBackground(false);
    auto* fields = new QWidget(scroll);
    fields->setObjectName(QStringLiteral("warehouseFormFields"));
    auto* grid = new QVBoxLayout(fields);
    grid->setContentsMargins(0, 0, 4, 0);
    grid->setSpacing(8);
    grid->addWidget(buildField(Name, QStringLiteral("Nom / Référence du Dépôt *"), QStringLiteral("Ex: Dépôt Central, Réserve Magasin 2..."),
                               QStringLiteral("storefront"), false, fields));
    // Place and town share a line, as do phone and address below, which keeps the form shorter.
    auto* placeTown = new QHBoxLayout;
    placeTown->setSpacing(8);
    placeTown->addWidget(buildField(Place, QStringLiteral("Lieu / Emplacement"), QStringLiteral("Ex: Zone Industrielle"), QStringLiteral("layers"),
                                    false, fields));
    placeTown->addWidget(buildField(Town, QStringLiteral("Ville"), QStringLiteral("Ex: Casablanca"), QStringLiteral("business"), false, fields));
    grid->addLayout(placeTown);
    auto* phoneAddress = new QHBoxLayout;
    phoneAddress->setSpacing(8);
    phoneAddress->addWidget(
        buildField(Phone, QStringLiteral("Téléphone"), QStringLiteral("Ex: 0522000000"), QStringLiteral("phone_iphone"), true, fields));
    phoneAddress->addWidget(
        buildField(Address, QStringLiteral("Adresse"), QStringLiteral("Rue, N°, Quartier..."), QStringLiteral("info"), false, fields));
    grid->addLayout(phoneAddress);
    grid->addWidget(buildField(Description, QStringLiteral("Description / Notes"),
                               QStringLiteral("Ex: Entrepôt pièces détachées & stock secondaire"), QStringLiteral("sticky_note_2"), false, fields));
    grid->addStretch(1);
    scroll->setWidget(fields);
    // setWidget() turns the fill on: the fields sit on the card, not on a grey block.
    fields->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Connected after the last buildField call, when no slot is null any more. Enter in any field
    // then submits the form like the button does.
    for (QLineEdit* f : std::as_const(_fields))
        connect(f, &QLineEdit::returnPressed, this, &WarehouseManagementDialog::createWarehouse);

    // The box has no text of its own because a check box does not wrap its label. The sentence
    // stands in a QLabel beside it, and ToggleRow makes the sentence react to taps too.
    _activate = new QCheckBox(panel);
    _activate->setObjectName(QStringLiteral("warehouseActivate"));
    auto* row = new ToggleRow(_activate, panel);
    row->setObjectName(QStringLiteral("warehouseActivateRow"));
    row->setMinimumHeight(44);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(_activate);
    auto* rowText = new QLabel(QStringLiteral("Définir comme dépôt actif de cette caisse dès sa création"), row);
    rowText->setWordWrap(true);
    rowLayout->addWidget(rowText, 1);
    column->addWidget(row);

    // The caption is repeated in redraw, which swaps it for the progress text while `_creating` is
    // set; change both places together.
    _create = new QPushButton(QStringLiteral("Créer le Dépôt / Entrepôt"), panel);
    _create->setObjectName(QStringLiteral("warehouseCreate"));
    _create->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 20));
    _create->setIconSize(QSize(20, 20));
    styleButton(_create, AppTheme::primaryGreenOf(this), Qt::white, 50, std::nullopt, true);
    _createRing = new ButtonProgressRing(_create, Qt::white);
    connect(_create, &QPushButton::clicked, this, &WarehouseManagementDialog::createWarehouse);
    column->addWidget(_create);
    return panel;
}

qint64 WarehouseManagementDialog::activeWarehouseId() const
{
    SettingsProvider* s = settings(this);
    // Without a settings provider, warehouse 1 is taken as the active one.
    return s ? s->warehouseId() : 1;
}

// Joins the parts that are filled in: phone "0522000000" with description "Réserve" and no town
// gives "Tél : 0522000000 · Réserve". It is static because the delegate calls it while painting,
// without a dialog at hand.
QString WarehouseManagementDialog::detailsOf(const DolibarrWarehouse& warehouse)
{
    // An unset value and an empty string are treated alike, so neither leaves a bare caption or a
    // stray separator.
    const auto filled = [](const std::optional<QString>& v) { return v && !v->isEmpty(); };
    QStringList parts;
    if (filled(warehouse.town) && *warehouse.town != warehouse.label)
        parts << QStringLiteral("Lieu : ") + *warehouse.town;
    if (filled(warehouse.town))
        parts << QStringLiteral("Ville : ") + *warehouse.town;
    if (filled(warehouse.phone))
        parts << QStringLiteral("Tél : ") + *warehouse.phone;
    if (filled(warehouse.description))
        parts << *warehouse.description;
    // With nothing filled in, a general sentence keeps the card's second line from being blank.
    return parts.isEmpty() ? QStringLiteral("Entrepôt de stockage Kavri POS") : parts.join(QStringLiteral(" · "));
}

// Passing no text hides the banner. The message stays until the next call, since the redraws in
// between read it again.
void WarehouseManagementDialog::setMessage(const std::optional<QString>& text, bool error)
{
    _message = text;
    _messageIsError = error;
    redraw();
}

// Derives the widgets from the members and changes none of those members, so it can be called at
// any time after construction and as often as needed. Code that changes the list or a flag has to
// call it for the change to show.
void WarehouseManagementDialog::redraw()
{
    // Text and colours are set only when there is a message; without one the old text stays in the
    // label, but the label is hidden below.
    if (_message) {
        const QColor colour = _messageIsError ? AppTheme::accentRedOf(this) : AppTheme::primaryGreenOf(this);
        _banner->setText(iconText(_messageIsError ? QStringLiteral("error") : QStringLiteral("check_circle")) + QStringLiteral("  ") + *_message);
        _banner->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px 12px; "
                                              "font-weight: 600; }")
                                   .arg(colourText(colour), colourText(withAlpha(colour, 0.08)), colourText(withAlpha(colour, 0.35))));
    }
    _banner->setVisible(bool(_message));
    _heading->setText(QStringLiteral("Dépôts & Entrepôts disponibles (") + QString::number(_warehouses.size()) + QLatin1Char(')'));
    // Hands over the list together with the active id, so that cards, buttons and the active mark
    // are refreshed in one go.
    _model->setWarehouses(_warehouses, activeWarehouseId());
    // Loading takes precedence over emptiness, so "Aucun dépôt enregistré." does not flash up
    // while the first read is still under way.
    _listBody->setCurrentWidget(_loading ? _spinner : (_warehouses.isEmpty() ? _empty : static_cast<QWidget*>(_list)));
    // The button is disabled for as long as a creation runs, so a second click cannot start
    // another one. The sync button follows the same pattern.
    _create->setEnabled(!_creating);
    _create->setText(_creating ? QStringLiteral("Création en cours...") : QStringLiteral("Créer le Dépôt / Entrepôt"));
    _createRing->setRunning(_creating);
    _sync->setEnabled(!_syncing);
    _sync->setText(_syncing ? QStringLiteral("Sync...") : QStringLiteral("Sync ERP"));
    _syncRing->setRunning(_syncing);
}

void WarehouseManagementDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    // At a width of 640 the panels stand side by side, at 639 they are stacked. Only the direction
    // changes; the widgets, and the text typed into them, stay.
    _panels->setDirection(width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void WarehouseManagementDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this, true);
}

void WarehouseManagementDialog::done(int result)
{
    // Set before the base class ends the dialog, so that anything run by that call already sees it
    // as closed.
    _closed = true;
    // The keyboard lets go of the fields while they still exist, before the dialog finishes.
    _keyboard->releaseLater(_fields);
    PosDialogShell::done(result);
}
