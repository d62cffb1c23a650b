#pragma once

#include <functional>

#include <QList>
#include <QString>

class QVBoxLayout;
class QWidget;
class SettingsChoiceCard;

// The pieces the sections of tab 11 are built from, over the shared rows of the window.
namespace SettingsRestaurantParts {

// A choice card named `key`, selected or not; a tap runs `onTap`.
SettingsChoiceCard* card(const QString& icon, const QString& title, const QString& subtitle, const QString& key, bool selected,
                         std::function<void()> onTap, QWidget* parent);
// The cards two per row, `spacing` apart, from `threshold` wide; one per row below it.
void addCardGrid(QVBoxLayout* column, QWidget* parent, const QList<SettingsChoiceCard*>& cards, int threshold, int spacing = 14);
// A switch row over `*value`; `after` runs once the value is set (a redraw, a side effect).
QWidget* boundSwitch(const QString& label, const QString& subtitle, bool* value, const QString& key, QWidget* parent,
                     std::function<void(bool)> after = {});
// A thin line between a switch and the rows it reveals.
QWidget* divider(QWidget* parent);
// Buttons side by side from `threshold` wide (above their texts' width), one under the other
// below it.
QWidget* buttonRow(int threshold, const QList<QWidget*>& buttons, QWidget* parent);
// A muted text under a section title.
QWidget* lead(const QString& text, QWidget* parent);

} // namespace SettingsRestaurantParts
