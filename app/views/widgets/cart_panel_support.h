#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

#include "models/cart_item.h"
#include "providers/cart_provider.h"

class CartProvider;
class QLabel;
class QPushButton;
class QWidget;
class RootHolders;
class SettingsProvider;

// What the ticket views and their dialogs share: the holders of the screen, the floating
// notice, the permission gate, the sounds and the small texts of discounts and amounts.
namespace CartViews {

// Kinds of floating notices, by meaning; the colour comes from the theme.
enum class NoticeTone {
    success, // green
    error,   // red
    warning, // orange: refused by the settings, or nothing found
    neutral, // the card colour: a plain confirmation
    info,    // blue with white bold text
};

RootHolders* holders(const QWidget* context);
CartProvider* cart(const QWidget* context);
SettingsProvider* settings(const QWidget* context);

// A notice at the bottom of `context`'s window for `milliseconds`; it replaces the one shown.
// The label carries the text in its "noticeText" property and the tone in "noticeTone".
// `tint`, when given, is the ground instead of the tone's colour (the tone's name is kept).
void showNotice(QWidget* context, const QString& text, NoticeTone tone, int milliseconds = 2000,
                const std::optional<QColor>& tint = std::nullopt);
void hideNotice(QWidget* context);
// The text of the notice shown on `window`, or empty (for tests and for the host's checks).
QString currentNoticeText(const QWidget* window);
QString noticeToneName(NoticeTone tone);

// The permission gate with the order of this code base (title, then message); true when granted.
bool ask(QWidget* context, const QString& title, const QString& message, const QString& permission);
// The logged-in operator's name, else the cart's cashier name, else "Admin".
QString operatorName(const QWidget* context);
std::optional<QString> loggedInName(const QWidget* context);

void playClick(const QWidget* context);
void playDelete(const QWidget* context);
void playError(const QWidget* context);
void playBeep(const QWidget* context);
void playSuccess(const QWidget* context);

// Said when the line a dialog was about has changed or gone meanwhile (another station, a
// tablet): nothing is done to the ticket.
QString lineChangedMeanwhileText();
// Where the line chosen before a dialog is once it is over; -1, said on `context`, when it
// changed or went meanwhile.
int lineAfterDialog(QWidget* context, const CartProvider& cart, const CartProvider::LineRef& chosen);
// Whether the ticket active before a dialog still is; said on `context` when not.
bool sameTicketAfterDialog(QWidget* context, const CartProvider& cart, const QString& tabId);

// An amount inside a label or a notice: a point, two decimals when it has a fraction, else none.
QString plainAmount(double value);
// "10%" (whole percent) or "2.50 DH" / "5 DH".
QString discountValueText(DiscountType type, double value, const QString& currencySymbol);
// A decimal comma or point typed by the cashier; none when it is not a number.
std::optional<double> parseTypedAmount(const QString& text);

// Icon font and icon labels of the icon table.
QFont iconFont(int pixelSize);
// The font of amounts, quantities and counts: the interface font, whose digits are of equal
// width, so that columns of figures line up.
QFont figuresFont(const QFont& base, int pixelSize, bool bold = false);
QString iconText(const QString& name);
// A button's icon and then its words, `gap` between them: the icon stands before the words on
// the side a text begins, at their left in French and at their right under Arabic (the mirror
// of the layout), whatever the direction when the text was made. The words read as written.
QString iconBeforeWords(const QString& name, const QString& words, const QString& gap = QStringLiteral(" "));
// The same with the icon's glyph given (a text of the icon font).
QString glyphBeforeWords(const QString& glyph, const QString& words, const QString& gap = QStringLiteral(" "));
// The words and then an icon that follows them (a button's "change" mark), on the side a text
// ends: at their right in French, at their left under Arabic.
QString iconAfterWords(const QString& words, const QString& name, const QString& gap = QStringLiteral(" "));
QLabel* iconLabel(const QString& name, int pixelSize, const QColor& colour, QWidget* parent);
QString colourText(const QColor& colour);
// Lets a widget whose text mixes words and icon glyphs draw the glyphs from the icon font.
void useIconFallback(QWidget* widget);
QColor withAlpha(QColor colour, double alpha);

// A touch button of the ticket views: at least `height` high, rounded, theme colours.
void styleButton(QPushButton* button, const QColor& background, const QColor& foreground, int height,
                 const std::optional<QColor>& border = std::nullopt, bool bold = false);

} // namespace CartViews
