/*
 * Shows one short message at a time over the sales screen, then hides it after a set time.
 * showMessage and showCard both begin with hideNow, so the new message starts from a clean timer
 * and label, then set colours, icon and text and end in present, which places, shows and raises
 * the bar. place works out the size from the host's current width, through the two responsive
 * functions, and runs again when the placement helper calls back while the bar is visible.
 */
#include "views/sales_screen/sales_message_bar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "utils/material_icons.h"
#include "views/widgets/notice_placement.h"

namespace {

QString css(const QColor& colour)
{
    // The #AARRGGBB form carries the alpha channel into the style sheet; the default name() would
    // drop it.
    return colour.name(QColor::HexArgb);
}

} // namespace

SalesMessageBar::SalesMessageBar(QWidget* host)
    : QFrame(host)
    , _host(host)
{
    setObjectName(QStringLiteral("salesMessageBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    _icon = new QLabel(this);
    _icon->setObjectName(QStringLiteral("salesMessageBarIcon"));
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    _icon->setFont(iconFont);
    row->addWidget(_icon, 0, Qt::AlignVCenter);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("salesMessageBarText"));
    _label->setWordWrap(true);
    row->addWidget(_label, 1);
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &SalesMessageBar::hideNow);
    NoticePlacement::follow(this, [this] {
        // A hidden bar needs no move: present places it afresh before the next show.
        if (isVisible())
            place();
    });
    hide();
}

// Exactly 500 still counts as narrow, here and in responsiveMargin, so for a given width just one
// of the two returns a value.
std::optional<int> SalesMessageBar::responsiveWidth(int hostWidth, int wantedWidth)
{
    if (hostWidth > 500)
        return wantedWidth;
    return std::nullopt;
}

std::optional<int> SalesMessageBar::responsiveMargin(int hostWidth)
{
    if (hostWidth > 500)
        return std::nullopt;
    return 12;
}

void SalesMessageBar::showMessage(const QString& text, AppTheme::Outcome outcome, int wantedWidth, int durationMs,
                                  const QString& iconName)
{
    hideNow();
    _outcome = outcome;
    _wantedWidth = wantedWidth;
    const QColor background = AppTheme::outcomeColor(outcome);
    setStyleSheet(QStringLiteral("#salesMessageBar { background: %1; border-radius: 10px; }"
                                 "#salesMessageBarText, #salesMessageBarIcon { color: white; font-weight: bold; font-size: 14px; }")
                      .arg(css(background)));
    _icon->setText(iconName.isEmpty() ? QString() : MaterialIcons::named(iconName).text());
    _icon->setVisible(!iconName.isEmpty());
    _label->setText(text);
    present(durationMs);
}

void SalesMessageBar::showCard(const QString& text, const QString& iconName, const QColor& iconColor, int wantedWidth,
                               int durationMs)
{
    hideNow();
    // A card has no outcome, so outcome() gives none even while the card is visible.
    _outcome.reset();
    _wantedWidth = wantedWidth;
    setStyleSheet(QStringLiteral("#salesMessageBar { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                 "#salesMessageBarText { color: %3; font-size: 14px; }"
                                 "#salesMessageBarIcon { color: %4; }")
                      .arg(css(AppTheme::cardOf(_host)), css(AppTheme::borderOf(_host)), css(AppTheme::textOf(_host)),
                           css(iconColor)));
    _icon->setText(MaterialIcons::named(iconName).text());
    _icon->setVisible(true);
    _label->setText(text);
    // Caps the label at two lines plus 4 of slack: a line spacing of 18 gives 40. hideNow lifts
    // the cap, or the next message would inherit it.
    _label->setMaximumHeight(_label->fontMetrics().lineSpacing() * 2 + 4);
    present(durationMs);
}

void SalesMessageBar::present(int durationMs)
{
    // The window's floating notices sit where this bar does (the greeting of a login, a panel's
    // notice): an older one would cover the message the cashier has to read now.
    if (QWidget* window = _host->window())
        for (QLabel* notice : window->findChildren<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly))
            notice->hide();
    place();
    show();
    raise();
    _timer.start(durationMs);
}

void SalesMessageBar::hideNow()
{
    // Without the stop, the previous message's timeout could hide the next one early.
    _timer.stop();
    _label->setMaximumHeight(QWIDGETSIZE_MAX);
    hide();
}

QString SalesMessageBar::text() const
{
    return isVisible() ? _label->text() : QString();
}

// A host of 1024 with 380 wanted gives 380; one of 480 gives 480 - 24 = 456. The width is fixed
// before adjustSize because the wrapped text's height depends on it, and the move comes last
// because the position depends on the final size.
void SalesMessageBar::place()
{
    const int hostWidth = _host->width();
    const std::optional<int> width = responsiveWidth(hostWidth, _wantedWidth);
    const int margin = responsiveMargin(hostWidth).value_or(0);
    const int w = width ? std::min(*width, hostWidth) : hostWidth - 2 * margin;
    setFixedWidth(std::max(0, w));
    adjustSize();
    move(NoticePlacement::bottomCentre(_host, this, width ? 16 : margin));
}
