#pragma once

#include <QDialog>
#include <QList>

#include <optional>

#include "models/kitchen_order.h"

// "Rappeler un bon terminé": the recently served tickets, each with a "Rappeler" button that
// closes the dialog with that ticket chosen.
class KitchenRecallDialog : public QDialog {
    Q_OBJECT

public:
    KitchenRecallDialog(const QList<KitchenOrder>& served, const QDateTime& now, QWidget* parent = nullptr);

    std::optional<KitchenOrder> chosen() const { return _chosen; }

    // Width and list height over a window of `window` (safe-area insets are none on this desktop).
    static int widthFor(int windowWidth);
    static int listHeightFor(int windowHeight, int keyboardHeight = 0);
    // "2× Burger, 1× Frites", or "3 articles" when that is empty.
    static QString linesSummary(const KitchenOrder& ticket);

private:
    QWidget* _row(const KitchenOrder& ticket, const QDateTime& now, bool narrow, QWidget* parent);

    std::optional<KitchenOrder> _chosen;
};
