/*
 * Lays out the editor's scrolling body from top to bottom and leaves its widgets in the members
 * that loading, picking and saving work with. It is built once, by the constructor, before any
 * order is filled in. Some parts are only prepared here and come alive later: the customer button
 * waits for the customer list, the lines' heading gets its text from renumber, and the lines'
 * column stays empty until cards are appended.
 */
#include "views/management/repair_order_editor_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_form.h"
#include "views/management/product_form_fields.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

// The editor's fields: the vehicle, the customer and workshop, and the lines' section.

using namespace CartViews;
using ManagementForm::labelled;
using GarageDialogFrame::lineField;

// Sets two captioned fields side by side, or one under the other when compact: the second goes to
// row 0, column 1 or to row 1, column 0. The grid makes both children of the returned holder,
// whatever parent they were created with. Top alignment keeps the captions level when one field is
// taller.
QWidget* RepairOrderEditorDialog::pair(QWidget* first, QWidget* second, bool compact, QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    grid->addWidget(first, 0, 0, Qt::AlignTop);
    grid->addWidget(second, compact ? 1 : 0, compact ? 0 : 1, Qt::AlignTop);
    if (!compact) {
        // Equal stretch gives both fields half the width, whatever their contents ask for.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    return holder;
}

QWidget* RepairOrderEditorDialog::buildBody(bool compact)
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    const int margin = compact ? 12 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(10);
    // First in the column, so that a refusal appears above the fields it is about.
    _error = GarageDialogFrame::errorBanner(body, QStringLiteral("or_error_banner"));
    column->addWidget(_error.box);

    column->addWidget(GarageDialogFrame::sectionTitle(QStringLiteral("directions_car"), QStringLiteral("1. Véhicule & Réception"), body));
    _plate = lineField(QStringLiteral("or_plate_field"), QStringLiteral("ex. 12345-A-6"), body);
    // Starts from the field's own font, so that only the weight changes and the size set by
    // lineField stays.
    QFont bold = _plate->font();
    bold.setBold(true);
    _plate->setFont(bold);
    _plate->setInputMethodHints(Qt::ImhUppercaseOnly);
    // Input method hints do not bind a physical keyboard, so the capitals are enforced here.
    // textEdited is not emitted by setText, so the correction does not call itself. setText moves
    // the cursor to the end, hence the restore: typing the "a" of "12345-a-6" leaves the cursor at
    // 7, not at 9.
    connect(_plate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = _plate->cursorPosition();
            _plate->setText(text.toUpper());
            _plate->setCursorPosition(cursor);
        }
    });
    _makeModel = lineField(QStringLiteral("or_make_model_field"), QStringLiteral("ex. Dacia Duster 1.5 dCi"), body);
    column->addWidget(pair(labelled(QStringLiteral("Immatriculation *"), _plate, body), labelled(QStringLiteral("Marque / Modèle *"), _makeModel, body),
                           compact, body));
    _vin = lineField(QStringLiteral("or_vin_field"), QStringLiteral("Optionnel"), body);
    // Caps what can be typed and also cuts longer text set by code. A shorter number is not
    // refused by the field.
    _vin->setMaxLength(17);
    _vin->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    // A fixed-width font gives each character the same room, which makes a long number easier to
    // compare with the one on the vehicle.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    _vin->setFont(mono);
    // Same correction as on the plate, with the cursor kept in place so that a character can be
    // changed in the middle of the number.
    connect(_vin, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = _vin->cursorPosition();
            _vin->setText(text.toUpper());
            _vin->setCursorPosition(cursor);
        }
    });
    _mileage = lineField(QStringLiteral("or_mileage_field"), QStringLiteral("ex. 84500"), body);
    // Only advises input methods: letters can still be typed, and save passes the text on as it
    // stands.
    _mileage->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(pair(labelled(QStringLiteral("VIN / Numéro de châssis (17 car.)"), _vin, body),
                           labelled(QStringLiteral("Kilométrage (km)"), _mileage, body), compact, body));

    auto* customerTitle = new QHBoxLayout();
    customerTitle->addWidget(GarageDialogFrame::sectionTitle(QStringLiteral("person"), QStringLiteral("2. Client & Affectation Atelier"), body), 1);
    _chooseCustomer = new QPushButton(QStringLiteral("Choisir client"), body);
    _chooseCustomer->setObjectName(QStringLiteral("or_pick_customer_btn"));
    // Push buttons in a QDialog are auto-default, so Enter in a text field could otherwise press
    // this one. The two buttons that add lines are set the same way.
    _chooseCustomer->setAutoDefault(false);
    styleButton(_chooseCustomer, Qt::transparent, AppTheme::accentBlueOf(this), 40, std::nullopt, true);
    // Shown by applyLookups once there is at least one customer to choose from.
    _chooseCustomer->hide();
    connect(_chooseCustomer, &QPushButton::clicked, this, &RepairOrderEditorDialog::pickCustomer);
    customerTitle->addWidget(_chooseCustomer);
    column->addLayout(customerTitle);
    _customerName = lineField(QStringLiteral("or_customer_name_field"), QStringLiteral("Client Passager"), body);
    _customerPhone = lineField(QStringLiteral("or_customer_phone_field"), QStringLiteral("ex. 06 12 34 56 78"), body);
    _customerPhone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(pair(labelled(QStringLiteral("Nom du client"), _customerName, body),
                           labelled(QStringLiteral("Téléphone client"), _customerPhone, body), compact, body));
    _mechanic = lineField(QStringLiteral("or_mechanic_field"), QStringLiteral("ex. Youssef"), body);
    _bay = lineField(QStringLiteral("or_bay_field"), QStringLiteral("ex. Pont 2"), body);
    column->addWidget(pair(labelled(QStringLiteral("Mécanicien assigné"), _mechanic, body), labelled(QStringLiteral("Pont / Baie"), _bay, body),
                           compact, body));
    _notes = GarageDialogFrame::notesField(QStringLiteral("or_notes_field"), QStringLiteral("Symptômes constatés, révision périodique..."), body);
    column->addWidget(labelled(QStringLiteral("Notes diagnostic / Travaux demandés"), _notes, body));

    auto* linesTitle = new QHBoxLayout();
    linesTitle->setSpacing(8);
    // The title is left empty and its label is handed out through the last argument, because
    // renumber writes the text with the count of lines.
    linesTitle->addWidget(GarageDialogFrame::sectionTitle(QStringLiteral("build_circle"), QString(), body, &_linesTitle), 1);
    _linesTitle->setObjectName(QStringLiteral("or_lines_title"));
    _linesTitle->setWordWrap(true);
    auto* addPart = new QPushButton(QStringLiteral("+ Pièce"), body);
    addPart->setObjectName(QStringLiteral("or_add_part_btn"));
    addPart->setAutoDefault(false);
    // Blue for parts here and violet for labour below are the colours of the type chips on the
    // line cards.
    styleButton(addPart, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    connect(addPart, &QPushButton::clicked, this, &RepairOrderEditorDialog::addPartLine);
    auto* addLabor = new QPushButton(QStringLiteral("+ Main d'œuvre"), body);
    addLabor->setObjectName(QStringLiteral("or_add_labor_btn"));
    addLabor->setAutoDefault(false);
    styleButton(addLabor, ProductFormFields::violetOf(this), Qt::white, 44, std::nullopt, true);
    connect(addLabor, &QPushButton::clicked, this, &RepairOrderEditorDialog::addLaborLine);
    linesTitle->addWidget(addPart);
    linesTitle->addWidget(addLabor);
    column->addLayout(linesTitle);

    // Stands in for the lines while there are none; renumber shows or hides it after each change.
    auto* noLines = new QLabel(
        QStringLiteral("Ajoutez des pièces détachées (depuis votre catalogue POS ou libres) et des heures de main d'œuvre pour calculer "
                       "automatiquement le total TTC."),
        body);
    noLines->setObjectName(QStringLiteral("or_no_lines"));
    noLines->setWordWrap(true);
    noLines->setAlignment(Qt::AlignCenter);
    noLines->setContentsMargins(16, 16, 16, 16);
    // The selector must match the object name set above, or neither the background nor the text
    // colour applies.
    noLines->setStyleSheet(QStringLiteral("#or_no_lines { background: %1; border-radius: 10px; color: %2; }")
                               .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::textMutedOf(this))));
    _noLines = noLines;
    column->addWidget(_noLines);
    _linesColumn = new QVBoxLayout();
    _linesColumn->setSpacing(8);
    // Adding the layout to the column ties it to the body; appendCard relies on this when it asks
    // the layout for its parent widget.
    column->addLayout(_linesColumn);
    // Takes up spare height at the bottom, so that a short form stays packed at the top.
    column->addStretch(1);
    return body;
}
