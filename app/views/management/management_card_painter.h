#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QEvent;
class QHelpEvent;
class QPainter;
class QStyleOptionViewItem;
class QWidget;

// How the back office's cards are drawn (customers, suppliers): the rounded card with its
// focus ring, the bold name and its "#" chip, the muted details line and the square touch
// buttons of the actions; which button a tap or a hover is on.
namespace ManagementCardPainter {

constexpr int kPad = 14;
constexpr int kButton = 44;
constexpr int kButtonGap = 8;

// `r`, laid out left to right, where the row shows it (mirrored in right-to-left).
QRect shown(const QStyleOptionViewItem& option, const QRect& r);
// The card in the row, `gap` in from its top and bottom, bordered in blue while it is the
// current one of a focused list. The painter turns antialiased and takes the row's direction.
QRect paintCard(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, int gap);

// `base` at `pixels`, bold or not.
QFont pixelFont(const QFont& base, int pixels, bool bold);
// The small bold font of the chips, and the width a chip of `text` takes with `extra` room.
QFont chipFont(const QFont& base);
int chipWidth(const QString& text, const QFont& base, int extra);
void drawChip(QPainter& p, const QRect& rect, const QString& text, const QColor& colour, const QFont& font);

// The name, elided to the room left in `width` once its "#id" chip and `trailing` more are
// placed, at (left, top), then the "#id" chip. Returns the name's and the chip's rectangles.
struct Title {
    QRect name;
    QRect idChip;
};
Title paintTitle(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, QPoint at, int width, const QString& name, qint64 id,
                 int trailing);
// The muted second line under `title`, elided to `width`.
void paintDetails(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const Title& title, int width, const QString& text);
// One square action button in `rect` (logical), tinted with `colour`, with its icon.
void paintButton(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QColor& colour, const QString& icon);
// The blue edit button in `buttons[0]` and the red delete one in `buttons[1]`.
void paintEditAndDelete(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, const QList<QRect>& buttons);

// The index of the button under `pos` among `buttons` (logical), or -1.
int buttonAt(const QStyleOptionViewItem& option, const QList<QRect>& buttons, QPoint pos);
// Where a release of the left button was (the event being a release), else none.
std::optional<QPoint> leftRelease(const QEvent* event);
// Shows `tip` under the pointer of a tooltip event, or hides any tooltip when it is empty.
void showTip(const QHelpEvent* event, QAbstractItemView* view, const QString& tip);

} // namespace ManagementCardPainter
