/*
 * Keeps one reusable message label per top-level window, found by object name instead of through a
 * stored pointer. Showing a message looks that label up or creates it, restyles it for the tone,
 * sizes and places it, then restarts a single-shot timer that hides it. The label is hidden, not
 * deleted, so the next message in the same window reuses it.
 */
#include "views/widgets/product_grid_notice.h"

#include <QTimer>

#include "config/app_theme.h"
#include "views/widgets/notice_placement.h"

namespace {

constexpr char kNoticeName[] = "floatingNotice";

QColor fillFor(FloatingNotice::Tone tone, const QWidget* context)
{
    switch (tone) {
    case FloatingNotice::Tone::success:
        return AppTheme::primaryGreenOf(context);
    case FloatingNotice::Tone::error:
        return AppTheme::accentRedOf(context);
    case FloatingNotice::Tone::warning:
        return AppTheme::accentOrangeOf(context);
    case FloatingNotice::Tone::info:
        return AppTheme::accentBlueOf(context);
    case FloatingNotice::Tone::neutral:
        break;
    }
    return AppTheme::cardOf(context);
}

} // namespace

FloatingNotice::FloatingNotice(QWidget* window)
    : QLabel(window)
{
    setObjectName(QString::fromLatin1(kNoticeName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &QWidget::hide);
    // A hidden notice is skipped here, since show() places it again before it reappears.
    NoticePlacement::follow(this, [this] {
        if (isVisible())
            place();
    });
}

FloatingNotice* FloatingNotice::current(const QWidget* context)
{
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    return window ? window->findChild<FloatingNotice*>(QString::fromLatin1(kNoticeName), Qt::FindDirectChildrenOnly) : nullptr;
}

FloatingNotice* FloatingNotice::show(QWidget* context, const QString& text, Tone tone, int ms)
{
    if (!context || !context->window())
        return nullptr;
    FloatingNotice* notice = current(context);
    if (!notice)
        notice = new FloatingNotice(context->window());
    notice->_tone = tone;
    const QColor fill = fillFor(tone, context);
    const QColor ink = tone == Tone::neutral ? AppTheme::textOf(context) : QColor(Qt::white);
    notice->setStyleSheet(QStringLiteral("QLabel#%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 10px;"
                                         " padding: 10px 18px; font-weight: 700; }")
                              .arg(QString::fromLatin1(kNoticeName), fill.name(), ink.name(), AppTheme::borderOf(context).name()));
    notice->setText(text);
    notice->place();
    // The static show() hides the inherited one, so the base version has to be named.
    notice->QWidget::show();
    notice->raise();
    // Starting a running timer restarts it: a message replacing another after 1500 ms still gets
    // its full time.
    notice->_timer->start(ms);
    return notice;
}

void FloatingNotice::hideCurrent(QWidget* context)
{
    if (FloatingNotice* notice = current(context)) {
        notice->_timer->stop();
        notice->hide();
    }
}

void FloatingNotice::place()
{
    QWidget* window = parentWidget();
    // A 1000 px window gives 560, a 500 px one 468 and a 260 px one 240.
    const int width = std::min(560, std::max(240, window->width() - 32));
    setFixedWidth(width);
    // The wrapped height depends on the fixed width, and the placement on the final size, hence
    // this order.
    adjustSize();
    move(NoticePlacement::bottomCentre(window, this, 24));
}
