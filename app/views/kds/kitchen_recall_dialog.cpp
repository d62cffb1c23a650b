/*
 * Builds a modal list of served tickets from which one can be recalled. The constructor sizes the
 * dialog from the parent's window, then adds either an empty message or a scrolling list with one
 * `_row` per ticket. A row's button stores its ticket in `_chosen` and accepts the dialog, while
 * the close button rejects it and leaves `_chosen` empty. The caller therefore reads `chosen()`
 * once the dialog has finished. The contents are a snapshot: neither the list nor the ages change
 * while it is open.
 */
#include "views/kds/kitchen_recall_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_display_widgets.h"
#include "views/sales_screen/glyph_icon.h"

using namespace KitchenColors;

KitchenRecallDialog::KitchenRecallDialog(const QList<KitchenOrder>& served, const QDateTime& now, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kdsRecallDialog"));
    setModal(true);
    // Sizes follow the top-level window, not the parent itself, which may be a small widget inside
    // it. Without a parent, 800 by 600 is assumed.
    const QWidget* window = parent ? parent->window() : nullptr;
    const int width = widthFor(window ? window->width() : 800);
    // With the 80 taken off by `widthFor`, this holds for windows under 520 wide; each row then
    // puts its button below the text.
    const bool narrow = width < 440;
    setFixedWidth(width);
    setStyleSheet(QStringLiteral("#kdsRecallDialog{background:%1;border:1px solid %2;}QLabel{color:%3;}").arg(css(card), css(dimBorder), css(text)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(KitchenWidgets::icon(QStringLiteral("history"), recallBlue, 24, this));
    auto* title = new QLabel(QStringLiteral("Rappeler un bon terminé (%1)").arg(served.size()), this);
    title->setObjectName(QStringLiteral("kdsRecallTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:800;"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    if (served.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("Aucune commande récemment servie."), this);
        empty->setObjectName(QStringLiteral("kdsRecallEmpty"));
        empty->setStyleSheet(QStringLiteral("color:%1;font-size:15px;padding:18px 0;").arg(css(muted)));
        column->addWidget(empty);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}") + KitchenWidgets::verticalScrollBarCss());
        // Created without a parent because `setWidget` below takes ownership. Its layout and rows
        // are in place before that call, so the size hint read afterwards covers them all.
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("kdsRecallList"));
        list->setStyleSheet(QStringLiteral("#kdsRecallList{background:transparent;}"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < served.size(); ++i) {
            if (i > 0) {
                auto* divider = new QFrame(list);
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(css(dimBorder)));
                rows->addWidget(divider);
            }
            rows->addWidget(_row(served[i], now, narrow, list));
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        const int wanted = list->sizeHint().height() + 4;
        // `setFixedHeight` sets both limits, then the next line lowers the minimum, so the list
        // can still shrink when room is short. In a 600 high window, a list wanting 700 may be 160
        // to 420 high; one wanting 100 stays at 100. In the other order the minimum would be
        // overwritten.
        scroll->setFixedHeight(std::min(wanted, listHeightFor(window ? window->height() : 600)));
        scroll->setMinimumHeight(std::min(wanted, 160));
        column->addWidget(scroll);
    }
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("kdsRecallClose"));
    KitchenWidgets::styleTouchButton(close, muted, true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(close);
    column->addLayout(actions);
}

// Leaves 80 for margins around the dialog, within 260 to 620: a window of 800 gives 620, 400 gives
// 320, and 300 gives 260 rather than 220.
int KitchenRecallDialog::widthFor(int windowWidth)
{
    return std::clamp(windowWidth - 80, 260, 620);
}

// Keeps 180 for the title, the button and the surroundings. A height of 600 gives 420, 1000 gives
// 480 and 300 gives 160; a keyboard height comes off before the limits apply.
int KitchenRecallDialog::listHeightFor(int windowHeight, int keyboardHeight)
{
    return std::clamp(windowHeight - keyboardHeight - 180, 160, 480);
}

QString KitchenRecallDialog::linesSummary(const KitchenOrder& ticket)
{
    QStringList parts;
    for (const KitchenOrderItem& line : ticket.items)
        parts << KitchenDisplayFormat::formatQuantity(line.quantity) + u' ' + line.productLabel;
    const QString summary = parts.join(QStringLiteral(", "));
    // A ticket without items joins to an empty string and falls through to the count, "0 article",
    // zero being singular in French.
    if (!summary.trimmed().isEmpty())
        return summary;
    const int n = int(ticket.items.size());
    return QString::number(n) + QStringLiteral(" article") + (n >= 2 ? QStringLiteral("s") : QString());
}

QWidget* KitchenRecallDialog::_row(const KitchenOrder& ticket, const QDateTime& now, bool narrow, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("kdsRecallRow"));
    // One branch is cast because the two layout classes share only a base, and the conditional
    // needs a single pointer type.
    QBoxLayout* layout = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(row)) : new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(KitchenDisplayFormat::formatTicketNumber(ticket.orderNumber) + QStringLiteral(" • ") + KitchenDisplayFormat::channelSummary(ticket), row);
    heading->setObjectName(QStringLiteral("kdsRecallHeading"));
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:800;"));
    top->addWidget(heading);
    top->addWidget(KitchenWidgets::chip(QStringLiteral("Il y a %1 min").arg(ticket.elapsedMinutes(now)), QString(), muted, css(dim), css(dimBorder), row, 1.0, 12));
    top->addStretch(1);
    texts->addLayout(top);
    auto* lines = new QLabel(linesSummary(ticket), row);
    lines->setObjectName(QStringLiteral("kdsRecallLines"));
    lines->setWordWrap(true);
    // About three lines of text; a longer order is cut there instead of stretching its row.
    lines->setMaximumHeight(lines->fontMetrics().lineSpacing() * 3 + 4);
    lines->setStyleSheet(QStringLiteral("color:%1;font-size:13px;").arg(css(muted)));
    texts->addWidget(lines);
    layout->addLayout(texts, 1);
    auto* recall = new QPushButton(QStringLiteral("Rappeler"), row);
    recall->setObjectName(QStringLiteral("kdsRecallButton"));
    recall->setIcon(glyphIcon(QStringLiteral("undo"), Qt::white, 20));
    recall->setMinimumHeight(48);
    recall->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:10px;color:white;font-weight:800;font-size:14px;padding:0 16px;}"
                                         "QPushButton:focus{border:2px solid white;}")
                              .arg(css(blue)));
    // `ticket` is captured by value, since the list it refers to belongs to the caller and may be
    // gone by the time of the click. `_chosen` is set before `accept()`, so code reacting to the
    // dialog's closing already finds it.
    connect(recall, &QPushButton::clicked, this, [this, ticket] {
        _chosen = ticket;
        accept();
    });
    // No alignment lets the button fill the width in the stacked form; side by side it is centred
    // against the text.
    layout->addWidget(recall, 0, narrow ? Qt::Alignment() : Qt::AlignVCenter);
    return row;
}
