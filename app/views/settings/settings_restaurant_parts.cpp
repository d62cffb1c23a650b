/*
 * Builds the small widgets the restaurant tab is assembled from, mostly by wrapping the shared row
 * helpers and giving them names and callbacks. Widgets are created under the parent passed in, and
 * state is reached through callbacks or a bound pointer, so nothing is kept here between calls.
 */
#include "views/settings/settings_restaurant_parts.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "config/app_theme.h"

#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_rows.h"

namespace SettingsRestaurantParts {

SettingsChoiceCard* card(const QString& icon, const QString& title, const QString& subtitle, const QString& key, bool selected,
                         std::function<void()> onTap, QWidget* parent)
{
    auto* c = new SettingsChoiceCard(icon, title, subtitle, parent);
    c->setObjectName(key);
    c->setSelected(selected);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The card is also the connection's context object, so the callback, held by copy, goes away
    // with the card. `onTap` must not be empty, since it is called unchecked.
    QObject::connect(c, &SettingsChoiceCard::clicked, c, [onTap] { onTap(); });
    return c;
}

void addCardGrid(QVBoxLayout* column, QWidget* parent, const QList<SettingsChoiceCard*>& cards, int threshold, int spacing)
{
    QWidget* pair = nullptr;
    for (int i = 0; i < cards.size(); ++i) {
        // An even index opens a new row and the odd one after it joins it: five cards give rows of
        // 2, 2 and 1.
        if (i % 2 == 0) {
            pair = SettingsRows::responsiveRow(threshold, parent, spacing);
            column->addWidget(pair);
        }
        // The stretch of 1 on each card shares the width equally. The cast relies on responsiveRow
        // giving its widget a QBoxLayout.
        static_cast<QBoxLayout*>(pair->layout())->addWidget(cards.at(i), 1);
    }
    // A last card alone keeps half the row.
    if (cards.size() % 2 == 1)
        static_cast<QBoxLayout*>(pair->layout())->addStretch(1);
}

// `value` is read once for the first state and written on each toggle, so the bool must outlive
// the row.
QWidget* boundSwitch(const QString& label, const QString& subtitle, bool* value, const QString& key, QWidget* parent,
                     std::function<void(bool)> after)
{
    return SettingsRows::switchRow(
               label, *value,
               [value, after](bool on) {
                   *value = on;
                   // Calling an empty std::function throws, hence the test for the default
                   // argument.
                   if (after)
                       after(on);
               },
               parent, subtitle, key)
        .row;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::borderOf(parent).name()));
    return line;
}

QWidget* buttonRow(int threshold, const QList<QWidget*>& buttons, QWidget* parent)
{
    QWidget* row = SettingsRows::responsiveRow(threshold, parent);
    for (QWidget* b : buttons) {
        // The row must be free to shrink below the threshold to stack them.
        b->setMinimumWidth(1);
        b->setParent(row);
        row->layout()->addWidget(b);
    }
    return row;
}

QWidget* lead(const QString& text, QWidget* parent)
{
    return SettingsDataLook::note(text, parent);
}

} // namespace SettingsRestaurantParts
