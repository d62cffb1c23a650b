/*
 * Builds the screen that takes the opening float and starts a shift. The numpad and the quick
 * amount buttons both write the float into the state held by the dialog, then call refresh(),
 * which copies that state back into the widgets; the field on screen is output only. The open
 * button hands over to the dialog's openShiftFromView(). The constructor leaves the operator,
 * currency and quick amount texts empty, so refresh() has to run before the view is readable.
 */
#include "views/shifts/shift_open_view.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_numpad.h"

ShiftOpenView::ShiftOpenView(ShiftDialog& dialog, QWidget* parent)
    : ShiftTabBody(dialog, parent)
{
    setObjectName(QStringLiteral("shiftOpenView"));
    // Kept as a member because resizeEvent() turns this box between a row and a column.
    _main = scrollingBox(QMargins(8, 8, 14, 8), 24);

    auto* form = new QVBoxLayout();
    form->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Aucune session de caisse active"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setWordWrap(true);
    form->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Saisissez le fond de caisse initial avec le pavé numérique pour démarrer."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    form->addWidget(hint);
    _operator = new QLabel(this);
    _operator->setObjectName(QStringLiteral("operatorLabel"));
    QFont operatorFont = _operator->font();
    operatorFont.setBold(true);
    _operator->setFont(operatorFont);
    form->addWidget(_operator);

    _fieldLabel = new QLabel(this);
    form->addWidget(_fieldLabel);
    auto* fieldRow = new QHBoxLayout();
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("startCashField"));
    // Read-only, so a keyboard cannot make the field differ from startCash in the dialog's state.
    _field->setReadOnly(true);
    _field->setAlignment(Qt::AlignCenter);
    _field->setMinimumHeight(64);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPixelSize(30);
    digits.setBold(true);
    _field->setFont(digits);
    _fieldLabel->setBuddy(_field);
    fieldRow->addWidget(_field, 1);
    _suffix = new QLabel(this);
    _suffix->setFont(digits);
    fieldRow->addWidget(_suffix);
    form->addLayout(fieldRow);

    auto* quickRow = new QGridLayout();
    quickRow->setSpacing(8);
    const int amounts[] = {0, 200, 500, 1000, 2000};
    int column = 0;
    for (int amount : amounts) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("quickAmount_%1").arg(amount));
        button->setMinimumHeight(44);
        button->setMinimumWidth(56);
        // The caption's width is ignored, so a long currency symbol cannot widen the row. The five
        // buttons need at least 5 x 56 plus 4 gaps of 8, or 312 pixels.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // A tap on an amount leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, amount] {
            SoundService::instance().playClick();
            // The same flag goes to ShiftNumpad::applyKey(), so a numpad key pressed after a quick
            // amount sees the float as already touched.
            _dialog.state().startCashUntouched = false;
            // Stored as text with a dot and two decimals, whatever the locale: 200 becomes
            // "200.00".
            _dialog.state().startCash = QString::number(amount) + QStringLiteral(".00");
            refresh();
        });
        // Kept on the button so that refresh() can write the caption again with the current
        // currency symbol.
        button->setProperty("amount", amount);
        quickRow->addWidget(button, 0, column++);
        _quick << button;
    }
    form->addLayout(quickRow);
    form->addStretch(1);

    _open = new QPushButton(QStringLiteral("OUVRIR LA CAISSE"), this);
    _open->setObjectName(QStringLiteral("openShiftButton"));
    _open->setMinimumHeight(58);
    // Inside a dialog, Enter presses the default button.
    _open->setDefault(true);
    _open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 17px; "
                                        "border-radius: 10px; } QPushButton:focus { border: 3px solid %2; }")
                             .arg(AppTheme::primaryGreenOf(this).name(), AppTheme::accentBlueOf(this).name()));
    connect(_open, &QPushButton::clicked, this, [this] { _dialog.openShiftFromView(); });
    form->addWidget(_open);
    // Stretch 11 here against 9 for the numpad: side by side, the form gets about 55% of the
    // width.
    _main->addLayout(form, 11);

    auto* numpad = new ShiftNumpad(62, this);
    connect(numpad, &ShiftNumpad::keyPressed, this, [this](const QString& key) {
        ShiftDialogState& state = _dialog.state();
        // The key edits startCash in the dialog's state directly; refresh() then shows the result.
        ShiftNumpad::applyKey(state.startCash, key, &state.startCashUntouched);
        refresh();
    });
    _main->addWidget(numpad, 9, Qt::AlignTop);
    // Giving focus to the view gives it to the open button.
    setFocusProxy(_open);
}

void ShiftOpenView::refresh()
{
    const QString symbol = _dialog.currencySymbol();
    _operator->setText(QStringLiteral("Opérateur : ") + _dialog.state().cashierName);
    _fieldLabel->setText(QStringLiteral("Fond de caisse initial (") + symbol + QStringLiteral(")"));
    _suffix->setText(symbol);
    // Setting the same text again would still move the cursor and drop the selection, so an
    // unchanged float is left alone.
    if (_field->text() != _dialog.state().startCash)
        _field->setText(_dialog.state().startCash);
    for (QPushButton* button : std::as_const(_quick))
        button->setText(QString::number(button->property("amount").toInt()) + QLatin1Char(' ') + symbol);
    // Shown while a Z close ends (its report, drawer and ticket): no shift opens before then.
    _open->setEnabled(!_dialog.state().isClosing);
}

void ShiftOpenView::resizeEvent(QResizeEvent* event)
{
    // Both sides must be large enough: 660 x 420 puts the numpad beside the form, while 900 x 400
    // stacks it below.
    const bool wide = event->size().width() >= 660 && event->size().height() >= 420;
    _main->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    ShiftTabBody::resizeEvent(event);
}
