/*
 * Draws a four by four touch keypad and turns its keys into edits of the payment state. A key
 * plays its sound, takes a fresh PaymentContext from the model and calls the matching PaymentState
 * method inside update(), which edits whichever field numericTarget names. The keypad keeps no
 * amount of its own. refresh() compares the current target with the one returned by _home() and
 * shows the banner when they differ; the owner has to call it after the state changes.
 */
#include "views/widgets/payment/payment_numpad.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/payment/payment_ui.h"

// With `fill` the keys grow with the space given to the widget, from a minimum height of 54;
// without it they stay 56 high. `home` is stored and called again on each refresh and each press
// of "Terminer", so it may return a different target over time, but it must not be empty.
PaymentNumpad::PaymentNumpad(PaymentModel& model, std::function<NumericInputTarget()> home, bool fill, QWidget* parent)
    : QWidget(parent)
    , _model(model)
    , _home(std::move(home))
{
    setObjectName(QStringLiteral("paymentNumpad"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);

    _banner = new QFrame(this);
    _banner->setObjectName(QStringLiteral("numpadBanner"));
    PaymentUi::styleBox(_banner, PaymentPalette::teal());
    auto* bannerRow = new QHBoxLayout(_banner);
    bannerRow->setContentsMargins(10, 4, 6, 4);
    auto* dial = new QLabel(PaymentUi::icon(QStringLiteral("dialpad")), _banner);
    dial->setFont(PaymentUi::iconFont(18));
    bannerRow->addWidget(dial);
    _bannerText = PaymentUi::label(QString(), _banner, 13, true);
    _bannerText->setObjectName(QStringLiteral("numpadBannerText"));
    bannerRow->addWidget(_bannerText, 1);
    auto* done = new QPushButton(QStringLiteral("Terminer"), _banner);
    done->setObjectName(QStringLiteral("numpadDone"));
    done->setFlat(true);
    done->setMinimumHeight(36);
    connect(done, &QPushButton::clicked, this, [this] {
        _model.playClick();
        const NumericInputTarget home = _home();
        // focusNumericTarget() also arms the replacement of the text, so the first digit typed
        // after the return starts a new amount.
        _model.state().update([&](PaymentState& s) { s.focusNumericTarget(home); });
    });
    bannerRow->addWidget(done);
    outer->addWidget(_banner);

    _frame = new QFrame(this);
    _frame->setObjectName(QStringLiteral("numpadFrame"));
    // 7 8 9 from the left in every language, as the drawer's and the PIN's keypads: mirrored
    // under Arabic the keys would send a cashier typing the amount received to the wrong digits.
    _frame->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(_frame);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(6);
    const QColor blue = PaymentPalette::cardBlue();
    // `name` is more than a label: it forms the object name, "back" selects the icon font, and a
    // name starting with "add" gets the left to right treatment. An invalid `tint` means a plain
    // key in the card and text colours.
    struct Key {
        QString text;
        QString name;
        std::function<void()> action;
        QColor tint;
        int size = 23;
    };
    const auto digit = [this](int d) {
        return [this, d] {
            _model.playClick();
            // The context is read at the press and not when the key is built, because the amount
            // due, the customer and the tip setting it carries feed the totals worked out in the
            // update. Capturing it by reference is fine, as update() runs the change before it
            // returns.
            const PaymentContext c = _model.context();
            _model.state().update([&](PaymentState& s) { s.numpadDigit(d, c); });
        };
    };
    // The amount is added to the current target, which may be the tip or a split leg as well as
    // the cash received.
    const auto add = [this](double amount) {
        return [this, amount] {
            _model.playClick();
            const PaymentContext c = _model.context();
            _model.state().update([&](PaymentState& s) { s.addCash(amount, c); });
        };
    };
    const std::function<void()> backspace = [this] {
        _model.playDelete();
        const PaymentContext c = _model.context();
        _model.state().update([&](PaymentState& s) { s.numpadBackspace(c); });
    };
    const std::function<void()> clear = [this] {
        _model.playDelete();
        const PaymentContext c = _model.context();
        _model.state().update([&](PaymentState& s) { s.numpadClear(c); });
    };
    const std::function<void()> dot = [this] {
        _model.playClick();
        const PaymentContext c = _model.context();
        _model.state().update([&](PaymentState& s) { s.numpadDot(c); });
    };
    const QList<QList<Key>> rows {
        { { "7", "7", digit(7), {} }, { "8", "8", digit(8), {} }, { "9", "9", digit(9), {} },
          { PaymentUi::icon(QStringLiteral("backspace")), "back", backspace, PaymentPalette::failure(), 25 } },
        { { "4", "4", digit(4), {} }, { "5", "5", digit(5), {} }, { "6", "6", digit(6), {} }, { "+10", "add10", add(10), blue, 19 } },
        { { "1", "1", digit(1), {} }, { "2", "2", digit(2), {} }, { "3", "3", digit(3), {} }, { "+20", "add20", add(20), blue, 19 } },
        { { "C", "clear", clear, PaymentPalette::amber(), 21 }, { "0", "0", digit(0), {} }, { ".", "dot", dot, {}, 26 },
          { "+50", "add50", add(50), blue, 19 } },
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const Key& key = rows.at(r).at(c);
            // "+10" has no letter to set its direction: under Arabic it would read "10+".
            auto* button = new QPushButton(key.name.startsWith(u"add") ? leftToRightText(key.text) : key.text, _frame);
            button->setObjectName(QStringLiteral("numpadKey_") + key.name);
            if (key.name == u"back")
                button->setFont(PaymentUi::iconFont(key.size));
            button->setMinimumHeight(fill ? 54 : 56);
            if (!fill)
                button->setMaximumHeight(56);
            button->setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Fixed);
            // Without this a tap would take the keyboard focus away from the widget that holds it.
            button->setFocusPolicy(Qt::NoFocus);
            QColor tint = key.tint.isValid() ? key.tint : AppTheme::cardOf(this);
            QColor bg = key.tint.isValid() ? key.tint : AppTheme::cardOf(this);
            // A tinted key has its own colour at 12% opacity behind text in the full colour.
            if (key.tint.isValid())
                bg.setAlphaF(0.12);
            // The first arg() call fills %1 to %3 together; the next two then fill the lowest
            // markers left, %4 and %5, so their order matters.
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                                 "font-size: %4px; font-weight: 700; } QPushButton:pressed { background: %5; }")
                                      .arg(PaymentUi::css(bg), PaymentUi::css(key.tint.isValid() ? tint : AppTheme::textOf(this)),
                                           PaymentUi::css(AppTheme::borderStrongOf(this)))
                                      .arg(key.name == u"back" ? 25 : key.size)
                                      .arg(PaymentUi::css(AppTheme::chipBgOf(this))));
            connect(button, &QPushButton::clicked, this, key.action);
            grid->addWidget(button, r, c);
        }
    }
    // The stretch gives the keypad the spare height when it fills, and the banner keeps its
    // natural size.
    outer->addWidget(_frame, fill ? 1 : 0);
    refresh();
}

void PaymentNumpad::refresh()
{
    const NumericInputTarget target = _model.state().numericTarget;
    // The pad is away when keys would land in a field other than the pane's own, for example the
    // tip while home is the cash received. The banner text is set even while hidden, so it is
    // already right when it appears.
    const bool away = target != _home();
    _banner->setVisible(away);
    _bannerText->setText(QStringLiteral("Saisie active : ") + numericTargetLabel(target));
    _frame->setStyleSheet(away ? QStringLiteral("QFrame#numpadFrame { border: 2px solid %1; border-radius: 12px; }").arg(PaymentUi::css(PaymentPalette::teal()))
                               : QString());
}
