/*
 * Keeps the VIN and plate fields in step with the shared lookup state, in both directions. Typing
 * writes into the state, whose changed signal schedules a redraw; the redraw copies the state back
 * into the fields, the counter, the identify button and the error box. Enter in either field, the
 * identify button and a paste that yields a VIN lead to the same identification run, which reads
 * its input from the state and not from the fields. Text must therefore reach the state before the
 * run starts.
 */
#include "views/pos/widgets/auto_parts_vin_form.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_look.h"
#include "views/pos/widgets/auto_parts_vin_identify.h"
#include "views/widgets/cart_panel_support.h"

using AutoPartsPanelLook::Fill;

// The redraw callback is bound before the body runs, while the widget pointers it uses are still
// null. The direct call to redraw therefore stands last, once the fields, counter, button and
// error box exist.
AutoPartsVinForm::AutoPartsVinForm(AutoPartsLookupState& state, QWidget* parent)
    : QFrame(parent)
    , _state(state)
    , _redraw(this, [this] { redraw(); })
{
    setObjectName(QStringLiteral("autoPartsVinForm"));
    AutoPartsPanelLook::styleCard(this, AppTheme::borderOf(this), 1, AppTheme::cardOf(this));
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* title = new QHBoxLayout;
    title->addWidget(CartViews::iconLabel(QStringLiteral("badge"), 20, blue, this));
    auto* heading = new QLabel(QStringLiteral("N° DE CHÂSSIS (VIN)"), this);
    heading->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(CartViews::colourText(AppTheme::textOf(this))));
    title->addWidget(heading, 1);
    _counter = new QLabel(this);
    _counter->setObjectName(QStringLiteral("autoPartsVinCounter"));
    title->addWidget(_counter);
    column->addLayout(title);

    _vin = AutoPartsPanelLook::field(QStringLiteral("autoPartsVinField"), QStringLiteral("VF1RJA00062345678"), this, true);
    // The limit is above 17, so the field can hold more than a bare VIN. QLineEdit also cuts text
    // set from code to this length.
    _vin->setMaxLength(22);
    _vin->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    _vin->setMinimumHeight(50);
    // textChanged fires for setText as well as for typing. The comparison ends the round trip:
    // when redraw copies the state into the field, both texts are equal and nothing is written
    // back.
    connect(_vin, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != _state.vinText())
            _state.setVinText(text);
    });
    connect(_vin, &QLineEdit::returnPressed, this, [this] { AutoPartsVinIdentify::run(_state); });
    // The field's clear button also takes the error away with the text.
    connect(_vin, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Unlike textChanged, textEdited is not emitted by setText, so a redraw that empties the
        // field from the state leaves the error message standing.
        if (text.isEmpty())
            _state.setErrorMessage(std::nullopt);
    });
    column->addWidget(_vin);

    auto* pasteRow = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("17 caractères (Carte Grise)"), this);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(CartViews::colourText(muted)));
    pasteRow->addWidget(hint, 1);
    auto* paste = AutoPartsPanelLook::button(QStringLiteral("Coller VIN"), QStringLiteral("content_paste"), blue, Fill::Outline, 40, this);
    paste->setObjectName(QStringLiteral("autoPartsPasteVin"));
    // The narrow form squeezes the row: the button keeps its whole text (its glyph is drawn in
    // the icon font, wider than the text font measures it), the hint wraps.
    paste->ensurePolished();
    // The polish just before applies the style sheet, so that sizeHint measures the final font and
    // padding. A hint of 130 pixels gives a minimum of 154.
    paste->setMinimumWidth(paste->sizeHint().width() + 24);
    hint->setWordWrap(true);
    connect(paste, &QPushButton::clicked, this, &AutoPartsVinForm::pasteVin);
    pasteRow->addWidget(paste);
    column->addLayout(pasteRow);

    _plate = AutoPartsPanelLook::field(QStringLiteral("autoPartsPlateField"), QStringLiteral("Matricule client (ex: 12345-A-6)"), this);
    _plate->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    // The same comparison as for the VIN keeps redraw's setText from writing the plate back into
    // the state.
    connect(_plate, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != _state.plateText())
            _state.setPlateText(text);
    });
    connect(_plate, &QLineEdit::returnPressed, this, [this] { AutoPartsVinIdentify::run(_state); });
    column->addWidget(_plate);

    _identify = AutoPartsPanelLook::button(QStringLiteral("IDENTIFIER LE VÉHICULE"), QStringLiteral("search"), blue, Fill::Solid, 50, this);
    _identify->setObjectName(QStringLiteral("autoPartsIdentify"));
    connect(_identify, &QPushButton::clicked, this, [this] { AutoPartsVinIdentify::run(_state); });
    column->addWidget(_identify);

    const QColor red = AppTheme::accentRedOf(this);
    _errorBox = new QFrame(this);
    _errorBox->setObjectName(QStringLiteral("autoPartsVinErrorBox"));
    AutoPartsPanelLook::styleCard(_errorBox, red, 1, CartViews::withAlpha(red, 0.12));
    auto* errorLine = new QHBoxLayout(_errorBox);
    errorLine->setContentsMargins(10, 8, 10, 8);
    errorLine->addWidget(CartViews::iconLabel(QStringLiteral("warning"), 18, red, _errorBox), 0, Qt::AlignTop);
    _errorText = new QLabel(_errorBox);
    _errorText->setObjectName(QStringLiteral("autoPartsVinError"));
    _errorText->setWordWrap(true);
    _errorText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(CartViews::colourText(red)));
    errorLine->addWidget(_errorText, 1);
    column->addWidget(_errorBox);

    // Later changes only schedule a redraw. The first is run directly, so that the counter has its
    // text and an unused error box is hidden from the start.
    connect(&state, &AutoPartsLookupState::changed, this, [this] { _redraw.schedule(); });
    redraw();
}

// Identifies straight from the clipboard, with no further tap. If nothing is left after cleaning,
// the field, the state and any error shown stay as they were.
void AutoPartsVinForm::pasteVin()
{
    const QString vin = AutoPartsVinIdentify::pastedVin(QApplication::clipboard()->text());
    if (vin.isEmpty())
        return;
    // run takes the VIN from the state, so it is stored there first; the field itself catches up
    // at the next redraw.
    _state.setVinText(vin);
    AutoPartsVinIdentify::run(_state);
}

void AutoPartsVinForm::redraw()
{
    // setText moves the cursor to the end and drops the selection and undo history, so the field
    // is written only when the state really differs. Otherwise each redraw would disturb someone
    // correcting a letter in the middle.
    if (_vin->text() != _state.vinText())
        _vin->setText(_state.vinText());
    if (_plate->text() != _state.plateText())
        _plate->setText(_state.plateText());
    // Counts what normalizeCode leaves of the text, so the number can differ from the length seen
    // in the field. With 16 left the badge reads "16 / 17" in the muted colour; at exactly 17 it
    // turns green. Green speaks for the length alone, not for a valid VIN.
    const int letters = int(AutoPartsService::normalizeCode(_state.vinText()).size());
    const bool complete = letters == 17;
    const QColor green = AppTheme::primaryGreenOf(this);
    _counter->setText(QStringLiteral("%1 / 17").arg(letters));
    _counter->setProperty("complete", complete);
    _counter->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 2px 8px; font-family: '%3'; font-weight: 700; }")
                                .arg(CartViews::colourText(complete ? green : AppTheme::textMutedOf(this)),
                                     complete ? CartViews::colourText(CartViews::withAlpha(green, 0.15)) : QStringLiteral("transparent"),
                                     AutoPartsPanelLook::monospaceFamily()));
    const bool loading = _state.isLoading();
    _identify->setEnabled(!loading);
    // The icon is a glyph inside the button's text, so changing it means setting the whole caption
    // again.
    _identify->setText(CartViews::iconText(loading ? QStringLiteral("hourglass_top") : QStringLiteral("search")) + QStringLiteral("  ")
                       + QStringLiteral("IDENTIFIER LE VÉHICULE"));
    _errorBox->setVisible(_state.errorMessage().has_value());
    _errorText->setText(_state.errorMessage().value_or(QString()));
}
