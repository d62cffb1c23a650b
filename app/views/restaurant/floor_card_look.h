#pragma once

#include <functional>

#include <QColor>
#include <QFrame>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

// What the table inspector cards share: their frame, their buttons and the few colours of the
// table statuses. Buttons are at least 44 high, show a ring when focused and take Enter.
namespace FloorCardLook {

inline const QColor kGreen{0x05, 0x96, 0x69};
inline const QColor kAmber{0xD9, 0x77, 0x06};
inline const QColor kBlue{0x25, 0x63, 0xEB};
inline const QColor kViolet{0x7C, 0x3A, 0xED};
inline const QColor kSlate{0x64, 0x74, 0x8B};
inline const QColor kTeal{0x0D, 0x94, 0x88};
inline const QColor kRed{0xDC, 0x26, 0x26};

// Plays the click sound, then runs `action`; Enter on the focused button does the same.
void onTap(QAbstractButton* button, std::function<void()> action);

// A button filled with `fill`, white text and `icon` (a glyph name, may be empty), `height` high.
QPushButton* filledButton(const QString& name, const QString& text, const QString& icon, const QColor& fill, int height, QWidget* parent);
// A square key of the covers steppers and the close button: `icon` in the text colour.
QPushButton* squareKey(const QString& name, const QString& icon, QWidget* parent);
// The key's look and its glyph (greyed when disabled) in the theme of `context`.
void styleKey(QPushButton* key, const QWidget* context);
// A rounded chip: `text` in `colour` on a tint of it.
QLabel* chip(const QString& name, QWidget* parent);
void setChip(QLabel* chip, const QString& text, const QColor& colour);
// A thin line across the card.
QFrame* divider(QWidget* parent);

// Stylesheet setters that leave a widget alone when nothing changed, so a redraw repolishes
// nothing and keeps the focus where it was.
void setSheet(QWidget* widget, const QString& sheet);
void setText(QLabel* label, const QString& text);
void setText(QAbstractButton* button, const QString& text);

// The looks of the outlined button (the free button), the filled buttons and the keys.
QString outlinedSheet(const QWidget* context);
QString filledSheet(const QColor& fill);
QString keySheet(const QWidget* context);
QString tintedKeySheet(const QColor& fill, bool filled, const QWidget* context);

// The frame the cards are drawn in: a rounded card of the theme with its border.
class Frame : public QFrame {
public:
    explicit Frame(QWidget* parent = nullptr);
    void setBorder(const QColor& colour, qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _border;
    qreal _width = 1;
};

} // namespace FloorCardLook
