#include "views/management/customers_tab_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/customers_tab_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kGap = 4; // half of the 8 between cards
constexpr int kPad = 14;
constexpr int kButton = 44;
constexpr int kButtonGap = 8;
constexpr int kAmountWidth = 170;
constexpr int kTextHeight = 68;
constexpr int kNarrowTextHeight = 64;

struct ActionLook {
    CustomersTabDelegate::Action action;
    const char* icon;
};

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

void drawChip(QPainter& p, const QRect& rect, const QString& text, const QColor& colour, const QFont& font)
{
    p.setPen(Qt::NoPen);
    p.setBrush(CartViews::withAlpha(colour, 0.14));
    p.drawRoundedRect(rect, 8, 8);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

CustomersTabDelegate::CustomersTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

int CustomersTabDelegate::rowHeight() const
{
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
    return owes(credit) ? QStringLiteral("Dû : ") + AppTheme::formatCurrency(credit) : QStringLiteral("Crédit : ") + AppTheme::formatCurrency(0);
}

void CustomersTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = _themeContext ? _themeContext.data() : option.widget;
    const auto shown = [&](const QRect& r) { return QStyle::visualRect(option.direction, option.rect, r); };
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setLayoutDirection(option.direction);
    const QRect card = option.rect.adjusted(0, kGap, 0, -kGap);
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    p->setPen(QPen(current ? AppTheme::accentBlueOf(widget) : AppTheme::borderOf(widget), current ? 2 : 1));
    p->setBrush(AppTheme::cardOf(widget));
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const bool protectedRow = index.data(CustomersTabListModel::ProtectedRowRole).toBool();
    const QList<QRect> buttons = actionRects(option.rect, protectedRow);
    const int textLeft = card.left() + kPad;
    // Wide: the figures between the text and the actions. Narrow: the text takes the whole
    // width and the figures stand at the start of the actions' row.
    const QRect amounts = _narrow ? QRect(textLeft, buttons.first().top() - 2, std::max(60, buttons.first().left() - 12 - textLeft), kButton + 4)
                                  : QRect(buttons.first().left() - 14 - kAmountWidth + 1, card.top() + kPad, kAmountWidth, kTextHeight - 2 * kPad + 8);
    const int textRight = _narrow ? card.right() - kPad : amounts.left() - 12;
    const Qt::Alignment amountAlign = _narrow ? Qt::AlignLeading : Qt::AlignTrailing;

    // First line: the name, its number and its type.
    QFont base = option.font;
    QFont nameFont = base;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    QFont chipFont = base;
    chipFont.setPixelSize(11);
    chipFont.setBold(true);
    const QFontMetrics chipMetrics(chipFont);
    const QString idText = u'#' + QString::number(index.data(CustomersTabListModel::IdRole).toLongLong());
    const QString badge = index.data(CustomersTabListModel::TypeBadgeRole).toString();
    const int idWidth = chipMetrics.horizontalAdvance(idText) + 14;
    const int badgeWidth = chipMetrics.horizontalAdvance(badge) + 16;
    const QFontMetrics nameMetrics(nameFont);
    const int nameRoom = std::max(24, textRight - textLeft - idWidth - badgeWidth - 16);
    const QString name = nameMetrics.elidedText(index.data(CustomersTabListModel::NameRole).toString(), Qt::ElideRight, nameRoom);
    const QRect nameRect(textLeft, card.top() + kPad, nameMetrics.horizontalAdvance(name) + 2, 22);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(widget));
    p->drawText(shown(nameRect), Qt::AlignLeading | Qt::AlignVCenter, name);
    const QRect idChip(nameRect.right() + 8, nameRect.top() + 2, idWidth, 18);
    drawChip(*p, shown(idChip), idText, AppTheme::textMutedOf(widget), chipFont);
    const bool person = badge == QLatin1String("Particulier");
    const QRect badgeChip(idChip.right() + 6, idChip.top(), badgeWidth, 18);
    drawChip(*p, shown(badgeChip), badge, person ? AppTheme::accentBlueOf(widget) : AppTheme::accentOrangeOf(widget), chipFont);

    // Second line: how to reach the customer and how often it bought.
    QFont lineFont = base;
    lineFont.setPixelSize(13);
    p->setFont(lineFont);
    p->setPen(AppTheme::textMutedOf(widget));
    const QRect line(textLeft, nameRect.bottom() + 6, std::max(20, textRight - textLeft), 18);
    p->drawText(shown(line), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(lineFont).elidedText(index.data(CustomersTabListModel::DetailsRole).toString(), Qt::ElideRight, line.width()));

    // The figures, on the trailing side.
    const double revenue = index.data(CustomersTabListModel::RevenueRole).toDouble();
    const double credit = index.data(CustomersTabListModel::CreditRole).toDouble();
    QFont revenueFont = CartViews::figuresFont(base, 15, true);
    p->setFont(revenueFont);
    p->setPen(revenue > 0 ? AppTheme::primaryGreenOf(widget) : AppTheme::textMutedOf(widget));
    const QRect revenueRect(amounts.left(), amounts.top(), amounts.width(), 22);
    p->drawText(shown(revenueRect), amountAlign | Qt::AlignVCenter, AppTheme::formatCurrency(revenue));
    const bool owes = CustomersTabDelegate::owes(credit);
    QFont creditFont = CartViews::figuresFont(base, 13, owes);
    p->setFont(creditFont);
    p->setPen(owes ? AppTheme::accentRedOf(widget) : AppTheme::textSubtleOf(widget));
    const QRect creditRect(amounts.left(), revenueRect.bottom() + 6, amounts.width(), 18);
    p->drawText(shown(creditRect), amountAlign | Qt::AlignVCenter,
                creditLine(credit));

    // The actions.
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    for (int i = 0; i < buttons.size(); ++i) {
        const QColor colour = actionColour(kLooks[i].action, widget);
        const QRectF r = QRectF(shown(buttons.at(i))).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(QPen(CartViews::withAlpha(colour, 0.35), 1));
        p->setBrush(CartViews::withAlpha(colour, 0.12));
        p->drawRoundedRect(r, 10, 10);
        p->setFont(iconFont);
        p->setPen(colour);
        p->drawText(r, Qt::AlignCenter, MaterialIcons::named(QString::fromLatin1(kLooks[i].icon)).text());
    }
    p->restore();
}

CustomersTabDelegate::Action CustomersTabDelegate::actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const
{
    const QList<QRect> buttons = actionRects(option.rect, index.data(CustomersTabListModel::ProtectedRowRole).toBool());
    for (int i = 0; i < buttons.size(); ++i)
        if (QStyle::visualRect(option.direction, option.rect, buttons.at(i)).contains(pos))
            return kLooks[i].action;
    return Action::card;
}

bool CustomersTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.adjusted(0, kGap, 0, -kGap).contains(mouse->position().toPoint()))
            return false;
        emit actionTriggered(index.row(), actionAt(option, index, mouse->position().toPoint()));
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool CustomersTabDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Action action = actionAt(option, index, event->pos());
    if (action == Action::card) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tooltipOf(action, index.data(CustomersTabListModel::NameRole).toString()), view);
    return true;
}
