#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces the management window's tabs share, so that their figures, icon buttons and
// fields look and behave alike.
namespace ManagementBlocks {

struct MetricCell {
    QString title;
    QString value;
    QString subtitle;  // may be empty
    std::optional<QColor> valueColor;
};

// One bordered card holding the cells side by side, equal widths, thin dividers between them.
QWidget* buildMetricStrip(const QList<MetricCell>& cells, QWidget* parent = nullptr);

// A 44 x 44 rounded icon button tinted with `color`; `icon` is a glyph name of glyphIcon().
QPushButton* buildTouchCapsule(const QColor& color, const QString& icon, std::function<void()> action,
                               const QString& tooltip, QWidget* parent = nullptr);

// Gives the field the window's on-screen keyboard on a screen large enough for it (shortest
// side of 600 or more); on smaller screens the system keyboard serves and nothing happens.
void attachKeyboard(QLineEdit* field, const QString& hint, bool isNumeric = false);

}  // namespace ManagementBlocks
