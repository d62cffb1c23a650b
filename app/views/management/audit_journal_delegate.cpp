/*
 * Draws the rows of the audit journal as cards and tells the list view how tall each one is.
 * sizeHint and paint both fetch the entry from the model by row and hand it to layoutCard, which
 * measures the texts and places them in plain left-to-right coordinates. paint then draws each
 * part into its rectangle and mirrors it only at that moment. Fonts, paddings and text builders
 * have to match between measuring and drawing, or texts get cut and heights drift.
 */
#include "views/management/audit_journal_delegate.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include "config/app_theme.h"
#include "core/services/audit_service.h"
#include "utils/material_icons.h"
#include "views/management/audit_journal_model.h"
#include "views/management/audit_journal_style.h"
#include "views/management/audit_journal_viewer.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/wrapped_text.h"

namespace {

// Half of this lies above the card and half below: sizeHint adds the full 8 to the height and
// paint takes 4 off each end of the row.
constexpr int kCardGap = 8;
constexpr int kPadding = 12;
constexpr int kLine = 26;    // one line of the first part
constexpr int kPieceGap = 10;
constexpr int kChipHeight = 22;
constexpr int kMaxDetailLines = 2;

QFont sized(const QFont& base, int pixels, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The families are tried in order, and the Monospace hint steers Qt to a fixed-width font when
// none of them is installed.
QFont monospace(const QFont& base, int pixels)
{
    QFont f = sized(base, pixels);
    f.setFamilies({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace") });
    f.setStyleHint(QFont::Monospace);
    return f;
}

bool blank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

enum class PieceKind { time, badge, person, supervisor };

struct Piece {
    PieceKind kind;
    QString text;
    int width = 0;
    QRect rect = {}; // left to right, before mirroring
};

// Where everything of a card stands for a given width (left to right, before mirroring), so
// that the height asked for is the height painted.
struct CardLayout {
    QList<Piece> pieces;
    QString amount;
    QRect amountRect;
    QRect details;
    int detailLines = 1;
    QRect reference;
    QRect station;
    int height = 0;
};

// Lays the text out at the given width and stops at the cap; createLine gives an invalid line once
// the text is used up. The result is 1 or 2, as even an empty text keeps one line.
int detailLineCount(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    while (lines < kMaxDetailLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// Flows the pieces from the left, with the amount fixed at the right of the first line, then
// stacks details and chips below. Only the left, right and top of `card` are read, never its
// height, so sizeHint can pass an arbitrary one. An absent amount leaves its text empty and an
// absent reference or station leaves its rectangle invalid; paint tests exactly that.
CardLayout layoutCard(const AuditLogEntry& e, const QRect& card, const QFont& base)
{
    CardLayout l;
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont timeFont = CartViews::figuresFont(base, 13);
    const QFont badgeFont = sized(base, 12, true);
    const QFont personFont = sized(base, 13, true);
    l.pieces << Piece{ PieceKind::time, AuditJournalDelegate::timeText(e.created_at), QFontMetrics(timeFont).horizontalAdvance(AuditJournalDelegate::timeText(e.created_at)) + 2 };
    const QString label = AuditService::labelForAction(e.action);
    // The extra 36 pixels match what paint uses up: 28 before the label (8 of padding, 18 for the
    // icon, 2 of gap) and 6 after it, leaving 2 spare. Changing one side alone makes labels elide.
    l.pieces << Piece{ PieceKind::badge, label, QFontMetrics(badgeFont).horizontalAdvance(label) + 16 + 20 };
    const QString person = AuditJournalDelegate::operatorText(e.user_name, e.user_role);
    l.pieces << Piece{ PieceKind::person, person, QFontMetrics(personFont).horizontalAdvance(person) + 2 };
    if (!blank(e.authorized_by)) {
        const QString supervisor = QStringLiteral("Autorisé : ") + e.authorized_by->trimmed();
        l.pieces << Piece{ PieceKind::supervisor, supervisor, QFontMetrics(badgeFont).horizontalAdvance(supervisor) + 16 };
    }
    int firstLineRight = inner.right();
    if (e.amount) {
        l.amount = AppTheme::formatCurrency(*e.amount);
        const int w = QFontMetrics(CartViews::figuresFont(base, 15, true)).horizontalAdvance(l.amount) + 2;
        // QRect's right edge is inclusive, hence the + 1: with a right edge of 387 and a width of
        // 80 the amount spans 308 to 387, and the pieces of the first line must end by 298.
        l.amountRect = QRect(inner.right() - w + 1, inner.top(), w, kLine);
        firstLineRight = l.amountRect.left() - kPieceGap;
    }
    int x = inner.left();
    int y = inner.top();
    bool lineEmpty = true;
    // With those edges and a left of 12, a time 140 wide ends at 151 and the next piece starts at
    // 162. A badge 150 wide would end at 311, past 298, so it drops to the second line, where it
    // may run to 387 because the amount takes room on the first line only.
    for (Piece& piece : l.pieces) {
        const int right = y == inner.top() ? firstLineRight : inner.right();
        if (!lineEmpty && x + piece.width - 1 > right) {
            y += kLine;
            x = inner.left();
        }
        const int lineRight = y == inner.top() ? firstLineRight : inner.right();
        // A piece wider than its line is cut to what remains, never below zero, and paint elides
        // the badge and name texts to that width.
        piece.rect = QRect(x, y, std::max(0, std::min(piece.width, lineRight - x + 1)), kLine);
        x += piece.rect.width() + kPieceGap;
        lineEmpty = false;
    }
    y += kLine + 4;
    const QFont detailsFont = sized(base, 13);
    const QString details = AuditJournalDelegate::detailsText(e.details);
    l.detailLines = detailLineCount(details, detailsFont, inner.width());
    l.details = QRect(inner.left(), y, inner.width(), int(QFontMetrics(detailsFont).height()) * l.detailLines);
    y = l.details.bottom() + 1;
    const bool hasRef = !blank(e.entity_id);
    const bool hasStation = !blank(e.station_name);
    if (hasRef || hasStation) {
        y += 6;
        x = inner.left();
        if (hasRef) {
            const QString ref = QStringLiteral("Réf: ") + e.entity_id->trimmed();
            const int w = std::min(inner.width(), QFontMetrics(monospace(base, 12)).horizontalAdvance(ref) + 14);
            l.reference = QRect(x, y, w, kChipHeight);
            x += w + kPieceGap;
        }
        if (hasStation) {
            const int wanted = QFontMetrics(sized(base, 12)).horizontalAdvance(e.station_name->trimmed()) + 24;
            // The station stays beside the reference while it fits whole or has at least 120
            // pixels. Wanting 200 with 150 left, it stays and is cut to 150; with 100 left, it
            // moves below and the card grows by 26.
            if (hasRef && x + std::min(wanted, 120) - 1 > inner.right()) {
                y += kChipHeight + 4;
                x = inner.left();
            }
            l.station = QRect(x, y, std::min(wanted, inner.right() - x + 1), kChipHeight);
        }
        y += kChipHeight;
    }
    // Measured from the card's top, so the card at zero in sizeHint and the one at its scrolled
    // position in paint give the same height.
    l.height = y - card.top() + kPadding;
    return l;
}

// The viewport's width is preferred to the option's rectangle, which need not hold the row's final
// geometry while sizes are being asked for. Without a view the rectangle is used, and 600 when
// that has no width.
int viewWidth(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : (option.rect.width() > 0 ? option.rect.width() : 600);
}

// The half-pixel inset puts the one-pixel border on the pixel grid, and a radius of half the
// height gives round ends. Pen and brush stay changed, so callers set their own pen before drawing
// text.
void drawTinted(QPainter* p, const QRect& rect, const QColor& colour)
{
    QColor fill = colour;
    fill.setAlphaF(0.12);
    QColor border = colour;
    border.setAlphaF(0.4);
    p->setPen(QPen(border, 1));
    p->setBrush(fill);
    p->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2.0, rect.height() / 2.0);
}

} // namespace

AuditJournalDelegate::AuditJournalDelegate(const AuditJournalModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
}

QString AuditJournalDelegate::timeText(const QDateTime& createdAt)
{
    return createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString AuditJournalDelegate::operatorText(const QString& userName, const QString& userRole)
{
    return userName + QStringLiteral(" (") + AuditJournalViewer::roleLabelFr(userRole) + QLatin1Char(')');
}

// The line count and the drawing both go through here, so the height fits the fallback sentence as
// well as a real text.
QString AuditJournalDelegate::detailsText(const QString& details)
{
    const QString trimmed = details.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Événement enregistré sans détail supplémentaire.") : trimmed;
}

QSize AuditJournalDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = viewWidth(option);
    // entry() needs a row within the list, so an index past the end is stopped here and gets a
    // plain default height.
    if (!index.isValid() || index.row() >= _model.rowCount())
        return { width, 80 };
    // Two pixels narrower than the row, as paint insets the card by one on each side; another
    // width could wrap differently and give a wrong height.
    const QRect card(0, 0, width - 2, 1000);
    return { width, layoutCard(_model.entry(index.row()), card, option.font).height + kCardGap };
}

void AuditJournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= _model.rowCount())
        return;
    const AuditLogEntry& e = _model.entry(index.row());
    const QWidget* view = option.widget;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // AlignLeading and AlignTrailing are resolved from the painter's direction, so it has to
    // follow the row's.
    painter->setLayoutDirection(option.direction);
    // Mirrors within the row: in one spanning 0 to 599, a rectangle from 13 to 112 lands at 487 to
    // 586 under right-to-left and is unchanged under left-to-right.
    auto vis = [&option](const QRect& rect) { return QStyle::visualRect(option.direction, option.rect, rect); };
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;

    const QRect card = option.rect.adjusted(1, kCardGap / 2, -1, -kCardGap / 2);
    const bool focused = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);
    painter->setPen(QPen(focused ? AppTheme::accentBlueOf(view) : AppTheme::borderOf(view), focused ? 2 : 1));
    painter->setBrush(AppTheme::cardOf(view));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const CardLayout l = layoutCard(e, card, option.font);
    const AuditJournalStyle::ActionStyle style = AuditJournalStyle::forAction(e.action);
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    QFont glyph(MaterialIcons::fontFamily());
    glyph.setPixelSize(15);
    for (const Piece& piece : l.pieces) {
        switch (piece.kind) {
        case PieceKind::time:
            painter->setFont(CartViews::figuresFont(option.font, 13));
            painter->setPen(AppTheme::textMutedOf(view));
            painter->drawText(vis(piece.rect), leading | Qt::TextForceLeftToRight, piece.text);
            break;
        case PieceKind::badge: {
            // The parts of the badge are worked out before mirroring and each goes through vis on
            // its own, so under right-to-left the icon lands on the right of its label.
            const QRect badge = piece.rect.adjusted(0, 2, 0, -2);
            drawTinted(painter, vis(badge), style.colour);
            painter->setPen(style.colour);
            painter->setFont(glyph);
            painter->drawText(vis(QRect(badge.left() + 8, badge.top(), 18, badge.height())), Qt::AlignCenter,
                              MaterialIcons::named(style.icon).text());
            const QFont f = sized(option.font, 12, true);
            painter->setFont(f);
            const QRect text(badge.left() + 28, badge.top(), std::max(0, badge.width() - 34), badge.height());
            painter->drawText(vis(text), leading, QFontMetrics(f).elidedText(piece.text, Qt::ElideRight, text.width()));
            break;
        }
        case PieceKind::person: {
            const QFont f = sized(option.font, 13, true);
            painter->setFont(f);
            painter->setPen(AppTheme::textOf(view));
            painter->drawText(vis(piece.rect), leading, QFontMetrics(f).elidedText(piece.text, Qt::ElideRight, piece.rect.width()));
            break;
        }
        case PieceKind::supervisor: {
            const QRect badge = piece.rect.adjusted(0, 2, 0, -2);
            drawTinted(painter, vis(badge), green);
            const QFont f = sized(option.font, 12, true);
            painter->setFont(f);
            painter->setPen(green);
            painter->drawText(vis(badge), Qt::AlignCenter, QFontMetrics(f).elidedText(piece.text, Qt::ElideRight, badge.width() - 12));
            break;
        }
        }
    }
    if (!l.amount.isEmpty()) {
        painter->setFont(CartViews::figuresFont(option.font, 15, true));
        painter->setPen(AppTheme::textOf(view));
        painter->drawText(vis(l.amountRect), Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextForceLeftToRight, l.amount);
    }
    {
        // The details wrap and elide toward the reading direction's end.
        const CellMirror mirror(*painter, vis(l.details), option.direction == Qt::RightToLeft);
        WrappedText::paint(*painter, vis(l.details), detailsText(e.details), sized(option.font, 13), AppTheme::textMutedOf(view), kMaxDetailLines);
    }
    // Valid only when layoutCard found a non-blank entity_id, which is what allows the optional to
    // be dereferenced below; the station works the same way.
    if (l.reference.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::chipBgOf(view));
        painter->drawRoundedRect(vis(l.reference), 6, 6);
        const QFont f = monospace(option.font, 12);
        painter->setFont(f);
        painter->setPen(AppTheme::textOf(view));
        const QString ref = QStringLiteral("Réf: ") + e.entity_id->trimmed();
        painter->drawText(vis(l.reference), Qt::AlignCenter, QFontMetrics(f).elidedText(ref, Qt::ElideRight, l.reference.width() - 10));
    }
    if (l.station.isValid()) {
        QFont g = glyph;
        g.setPixelSize(14);
        painter->setFont(g);
        painter->setPen(AppTheme::textSubtleOf(view));
        painter->drawText(vis(QRect(l.station.left(), l.station.top(), 18, l.station.height())), Qt::AlignCenter,
                          MaterialIcons::named(QStringLiteral("point_of_sale")).text());
        const QFont f = sized(option.font, 12);
        painter->setFont(f);
        const QRect text(l.station.left() + 22, l.station.top(), std::max(0, l.station.width() - 22), l.station.height());
        painter->drawText(vis(text), leading, QFontMetrics(f).elidedText(e.station_name->trimmed(), Qt::ElideRight, text.width()));
    }
    painter->restore();
}
