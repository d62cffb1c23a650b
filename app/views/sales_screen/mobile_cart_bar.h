#pragma once

#include <QWidget>

#include "views/widgets/deferred_redraw.h"

class SalesScreen;

// The cart bar of the narrow visual layout: the active ticket, its article count and total,
// and "Encaisser". Tapping the ticket opens the ticket panel in a sheet.
class MobileCartBar : public QWidget {
    Q_OBJECT

public:
    MobileCartBar(SalesScreen* screen, QWidget* parent = nullptr);

    void openCartSheet();
    // The chip text of a tab in the hospitality layout (table name, "#" + call number or
    // "Comptoir") or in retail ("Ticket " shortened to "#").
    static QString chipText(const QString& title, bool hospitality, bool isTable, const QString& tableName, const QString& callNumber);

private:
    void rebuild();
    void scheduleRebuild();

    SalesScreen* _screen;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
};
