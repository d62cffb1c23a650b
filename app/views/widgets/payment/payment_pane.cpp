/*
 * Provides the card, the text fields and the tip numpad that the derived panes build on. An edit
 * in a field runs its `store` callback inside PaymentState::update(), so listeners hear of it once
 * the value is in place. A press on a field is caught by eventFilter(), which ends tip entry and
 * attaches the keyboard. refresh() shows or hides the numpad from numericTarget.
 */
#include "views/widgets/payment/payment_pane.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/keyboard_attach_hook.h"
#include "views/widgets/payment/payment_numpad.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

PaymentPane::PaymentPane(PaymentModel& model, const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , _model(model)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _card = new QFrame(this);
    _card->setObjectName(objectName + QStringLiteral("Card"));
    PaymentUi::styleBox(_card, AppTheme::borderOf(this));
    _content = new QVBoxLayout(_card);
    _content->setContentsMargins(14, 12, 14, 12);
    _content->setSpacing(8);
    column->addWidget(_card);
    // Home is fixed to the cash received, while the pad is shown for the tip: its banner with
    // "Terminer" is therefore present whenever the pad is, and pressing it makes the next
    // refresh() hide the pad.
    _tipNumpad = new PaymentNumpad(model, [] { return NumericInputTarget::cashReceived; }, false, this);
    column->addWidget(_tipNumpad);
    column->addStretch();
}

QLineEdit* PaymentPane::textField(const QString& objectName, const QString& hint, std::function<void(const QString&)> store,
                                  const QString& keyboardHint, bool numeric, bool showKeyboard)
{
    auto* field = new QLineEdit(_card);
    field->setProperty("keyboardHint", keyboardHint.isEmpty() ? hint : keyboardHint);
    field->setProperty("keyboardNumeric", numeric);
    field->setProperty("keyboardShow", showKeyboard);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(46);
    field->installEventFilter(this);
    // textEdited is not emitted by setText(), so writing a field from code does not come back here
    // as an edit.
    connect(field, &QLineEdit::textEdited, this, [this, store](const QString& text) {
        _model.state().update([&](PaymentState&) { store(text); });
    });
    return field;
}

bool PaymentPane::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The filter sees the press before the field does. Read-only fields get no keyboard and leave
    // the tip entry open.
    if (event->type() == QEvent::MouseButtonPress && field && !field->isReadOnly()) {
        if (_model.state().numericTarget == NumericInputTarget::tip)
            _model.state().update([](PaymentState& s) { s.numericTarget = NumericInputTarget::cashReceived; });
        KeyboardAttachHook::Request request;
        request.field = field;
        request.hint = field->property("keyboardHint").toString();
        request.isNumeric = field->property("keyboardNumeric").toBool();
        request.autoShow = field->property("keyboardShow").toBool();
        KeyboardAttachHook::attach(request);
    }
    // The press is passed on, so the field still takes the focus and places its cursor.
    return QWidget::eventFilter(watched, event);
}

// The base needs neither amount; they are there for the panes that override this.
void PaymentPane::refresh(double, double)
{
    _tipNumpad->setVisible(_model.state().numericTarget == NumericInputTarget::tip);
    _tipNumpad->refresh();
}
