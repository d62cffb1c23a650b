/*
 * Shows one message per window, placed at its bottom centre. show() retires the notice already
 * there, builds a new child of the host's window and, when there is no action, starts the timer
 * that deletes it. A notice with an action lives until trigger() or the close button, and both end
 * in deleteLater().
 */
#include "views/widgets/payment/payment_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/notice_placement.h"

PaymentNotice::PaymentNotice(QWidget* window)
    : QFrame(window)
{
    setObjectName(QStringLiteral("paymentNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    _icon = new QLabel(this);
    _icon->setFont(PaymentUi::iconFont(20));
    row->addWidget(_icon);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("paymentNoticeText"));
    _text->setWordWrap(true);
    QFont bold = _text->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    _text->setFont(bold);
    row->addWidget(_text, 1);
    _action = new QPushButton(this);
    _action->setObjectName(QStringLiteral("paymentNoticeAction"));
    _action->setMinimumHeight(40);
    connect(_action, &QPushButton::clicked, this, &PaymentNotice::trigger);
    row->addWidget(_action);
    _dismiss = new QPushButton(PaymentUi::icon(QStringLiteral("close")), this);
    _dismiss->setFont(PaymentUi::iconFont(18));
    _dismiss->setFlat(true);
    _dismiss->setMinimumSize(40, 40);
    // Closing drops the notice without running the action.
    connect(_dismiss, &QPushButton::clicked, this, &QObject::deleteLater);
    row->addWidget(_dismiss);
}

PaymentNotice* PaymentNotice::current(const QWidget* host)
{
    if (!host)
        return nullptr;
    return host->window()->findChild<PaymentNotice*>(QStringLiteral("paymentNotice"), Qt::FindDirectChildrenOnly);
}

PaymentNotice* PaymentNotice::show(QWidget* host, const QString& text, const QColor& colour, const QString& iconName, int durationMs,
                                   const QString& actionText, std::function<void()> action)
{
    if (!host)
        return nullptr;
    QWidget* window = host->window();
    if (PaymentNotice* old = current(window)) {
        // deleteLater() leaves the old notice in the window until the event loop runs. Without its
        // object name, current() can no longer find it and return it instead of the new one.
        old->setObjectName(QString());
        old->hide();
        old->deleteLater();
    }
    auto* notice = new PaymentNotice(window);
    notice->_colour = colour;
    notice->_icon->setText(iconName.isEmpty() ? QString() : PaymentUi::icon(iconName));
    notice->_text->setText(text);
    notice->_action->setVisible(!actionText.isEmpty());
    notice->_action->setText(actionText);
    notice->_onAction = std::move(action);
    notice->setStyleSheet(QStringLiteral("QFrame#paymentNotice { background: %1; border-radius: 12px; } QLabel { color: white; } "
                                         "QPushButton { color: white; font-weight: 800; background: transparent; border: 1px solid white; border-radius: 8px; padding: 4px 10px; }")
                              .arg(PaymentUi::css(colour)));
    NoticePlacement::follow(notice, [notice] { notice->place(); });
    // The static show() hides the one inherited from QWidget, so the base class has to be named.
    notice->QFrame::show();
    notice->raise();
    // With the notice as receiver, the timer does nothing if the notice has been deleted before
    // the delay ends.
    if (actionText.isEmpty())
        QTimer::singleShot(durationMs, notice, &QObject::deleteLater);
    return notice;
}

QString PaymentNotice::text() const
{
    return _text->text();
}

QString PaymentNotice::actionText() const
{
    // isVisible() also depends on the parents, so a notice that is itself hidden reports no action
    // text.
    return _action->isVisible() ? _action->text() : QString();
}

void PaymentNotice::trigger()
{
    if (_onAction)
        _onAction();
    deleteLater();
}

void PaymentNotice::place()
{
    QWidget* window = parentWidget();
    // A window 800 wide gives 560, one 400 wide gives 376, and one 210 wide gives 186, raised to
    // 200 below. The width is fixed before adjustSize() so that the height fits the wrapped text.
    const int width = std::min(560, window->width() - 24);
    setFixedWidth(std::max(200, width));
    adjustSize();
    move(NoticePlacement::bottomCentre(window, this, 16));
}
