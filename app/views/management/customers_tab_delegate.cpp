/*
 * Draws a customer as a card with a title, contact details, two amounts and a row of buttons, and
 * turns clicks on it into actions. Painting, clicks and tooltips all take the button places from
 * actionRects, so what is drawn and what reacts stay together. The place of a button in that list
 * is also its index in kLooks, which gives its action and icon. The narrow flag changes the row
 * height, the buttons and the amounts together, so the view needs a new layout after it changes.
 */
#include "views/management/customers_tab_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

#include "config/app_theme.h"
#include "views/management/customers_tab_model.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4; // half of the 8 between cards
constexpr int kAmountWidth = 170;
constexpr int kTextHeight = 68;
constexpr int kNarrowTextHeight = 64;

struct ActionLook {
    CustomersTabDelegate::Action action;
    const char* icon;
};

// The order is a rule: button i of actionRects is entry i here. A protected row gets the first two
// buttons only, so edit and remove must stay behind statement and preview.
const ActionLook kLooks[] = {{CustomersTabDelegate::Action::statement, "receipt_long"},
                             {CustomersTabDelegate::Action::preview, "print"},
                             {CustomersTabDelegate::Action::edit, "edit"},
                             {CustomersTabDelegate::Action::remove, "delete"}};

QColor actionColour(CustomersTabDelegate::Action action, const QWidget* widget)
{
    switch (action) {
    case CustomersTabDelegate::Action::statement:
        return AppTheme::accentBlueOf(widget);
    case CustomersTabDelegate::Action::preview:
        return AppTheme::primaryGreenOf(widget);
    case CustomersTabDelegate::Action::edit:
        return AppTheme::accentOrangeOf(widget);
    default:
        return AppTheme::accentRedOf(widget);
    }
}

} // namespace

CustomersTabDelegate::CustomersTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

int CustomersTabDelegate::rowHeight() const
{
    // The wide row comes to 8 + 68 + 8 = 84, of which the card takes 76. The narrow one adds a
    // button and its padding below the text instead.
    return 2 * kGap + (_narrow ? kNarrowTextHeight + kButton + kPad : kTextHeight + 8);
}

QSize CustomersTabDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(240, option.rect.width()), rowHeight()};
}

QList<QRect> CustomersTabDelegate::actionRects(const QRect& rowRect, bool protectedRow) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    const int count = protectedRow ? 2 : 4;
    const int top = _narrow ? card.bottom() - kPad + 1 - kButton : card.center().y() - kButton / 2 + 1;
    // QRect::right() is the last pixel inside the card, hence the + 1. The group is measured first
    // and set against the right edge, so the two buttons of a protected row stand where edit and
    // remove stand on the others.
    int left = card.right() - kPad + 1 - (count * kButton + (count - 1) * kButtonGap);
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        rects.append(QRect(left, top, kButton, kButton));
        left += kButton + kButtonGap;
    }
    return rects;
}

QString CustomersTabDelegate::tooltipOf(Action action, const QString& name)
{
    switch (action) {
    case Action::statement:
        return QStringLiteral("Ouvrir le Relevé Client");
    case Action::preview:
        return QStringLiteral("Aperçu & Imprimer le Relevé (") + name + u')';
    case Action::edit:
        return QStringLiteral("Modifier le client");
    case Action::remove:
        return QStringLiteral("Supprimer le client");
    default:
        return QString();
    }
}

QString CustomersTabDelegate::creditLine(double credit)
{
    // An amount that does not count as owed is written as zero, not with its own value, so a tiny
    // residue never shows.
    return owes(credit) ? QStringLiteral("Dû : ") + AppTheme::formatCurrency(credit) : QStringLiteral("Crédit : ") + AppTheme::formatCurrency(0);
}

void CustomersTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = _themeContext ? _themeContext.data() : option.widget;
    p->save();
    const QRect card = paintCard(p, option, widget, kGap);

    const bool protectedRow = index.data(CustomersTabListModel::ProtectedRowRole).toBool();
    const QList<QRect> buttons = actionRects(option.rect, protectedRow);
    const int textLeft = card.left() + kPad;
    // Wide: the figures between the text and the actions. Narrow: the text takes the whole
    // width and the figures stand at the start of the actions' row.
    const QRect amounts = _narrow ? QRect(textLeft, buttons.first().top() - 2, std::max(60, buttons.first().left() - 12 - textLeft), kButton + 4)
                                  : QRect(buttons.first().left() - 14 - kAmountWidth + 1, card.top() + kPad, kAmountWidth, kTextHeight - 2 * kPad + 8);
    // In a wide card with the first button at 600, the amounts run from 417 to 586 and the text
    // stops at 405. In a narrow card the amounts get at least 60: with textLeft at 12 and a button
    // at 60, the 36 left over is raised to 60.
    const int textRight = _narrow ? card.right() - kPad : amounts.left() - 12;
    const Qt::Alignment amountAlign = _narrow ? Qt::AlignLeading : Qt::AlignTrailing;

    // First line: the name, its number and its type.
    const QFont base = option.font;
    const QString badge = index.data(CustomersTabListModel::TypeBadgeRole).toString();
    // Measured before the title is painted, because paintTitle is given this width along with the
    // text; the badge is then placed 6 after the number chip it returns.
    const int badgeWidth = chipWidth(badge, base, 16);
    const Title title = paintTitle(p, option, widget, {textLeft, card.top() + kPad}, textRight - textLeft,
                                   index.data(CustomersTabListModel::NameRole).toString(), index.data(CustomersTabListModel::IdRole).toLongLong(),
                                   badgeWidth);
    // The colour depends on the exact wording from the model: if that text changes there, this
    // test must follow or private persons turn orange.
    const bool person = badge == QLatin1String("Particulier");
    const QRect badgeChip(title.idChip.right() + 6, title.idChip.top(), badgeWidth, 18);
    drawChip(*p, shown(option, badgeChip), badge, person ? AppTheme::accentBlueOf(widget) : AppTheme::accentOrangeOf(widget), chipFont(base));

    // Second line: how to reach the customer and how often it bought.
    paintDetails(p, option, widget, title, textRight - textLeft, index.data(CustomersTabListModel::DetailsRole).toString());

    // The figures, on the trailing side.
    const double revenue = index.data(CustomersTabListModel::RevenueRole).toDouble();
    const double credit = index.data(CustomersTabListModel::CreditRole).toDouble();
    QFont revenueFont = CartViews::figuresFont(base, 15, true);
    p->setFont(revenueFont);
    p->setPen(revenue > 0 ? AppTheme::primaryGreenOf(widget) : AppTheme::textMutedOf(widget));
    const QRect revenueRect(amounts.left(), amounts.top(), amounts.width(), 22);
    p->drawText(shown(option, revenueRect), amountAlign | Qt::AlignVCenter, AppTheme::formatCurrency(revenue));
    // The local variable hides the method of the same name, so the call has to be qualified.
    const bool owes = CustomersTabDelegate::owes(credit);
    QFont creditFont = CartViews::figuresFont(base, 13, owes);
    p->setFont(creditFont);
    p->setPen(owes ? AppTheme::accentRedOf(widget) : AppTheme::textSubtleOf(widget));
    const QRect creditRect(amounts.left(), revenueRect.bottom() + 6, amounts.width(), 18);
    p->drawText(shown(option, creditRect), amountAlign | Qt::AlignVCenter,
                creditLine(credit));

    // The actions.
    for (int i = 0; i < buttons.size(); ++i)
        paintButton(p, option, buttons.at(i), actionColour(kLooks[i].action, widget), QString::fromLatin1(kLooks[i].icon));
    p->restore();
}

CustomersTabDelegate::Action CustomersTabDelegate::actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const
{
    const int hit = buttonAt(option, actionRects(option.rect, index.data(CustomersTabListModel::ProtectedRowRole).toBool()), pos);
    // A point outside the buttons counts as the card itself, so callers have no "nothing hit" case
    // to handle.
    return hit < 0 ? Action::card : kLooks[hit].action;
}

bool CustomersTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = leftRelease(event);
    // The 4 pixels above and below the card belong to the row but not to the card, so a release
    // there triggers nothing.
    if (!pos || !option.rect.adjusted(0, kGap, 0, -kGap).contains(*pos))
        return false;
    // A directly connected receiver may run a whole dialog and reload the list before emit
    // returns, so index and model must not be used after this line.
    emit actionTriggered(index.row(), actionAt(option, index, *pos));
    return true;
}

bool CustomersTabDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Action action = actionAt(option, index, event->pos());
    // Away from the buttons an empty text is passed, and the event still counts as handled.
    showTip(event, view, action == Action::card ? QString() : tooltipOf(action, index.data(CustomersTabListModel::NameRole).toString()));
    return true;
}
