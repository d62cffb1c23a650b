#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include "models/restaurant/modifier_group.h"

class PosDatabase;
class QLabel;
class QVBoxLayout;

// The option groups ("Options & Suppléments") of the product forms in a hospitality trade:
// the groups applied to the article's category, the other groups as chips to enable for it,
// and the write of the chosen membership once the article has its id. New groups need the
// group editor, which this station does not have: its button says so.
class ProductFormOptionGroups : public QWidget {
    Q_OBJECT

public:
    explicit ProductFormOptionGroups(QWidget* parent = nullptr);

    // Draws the groups for the article's category; `loading` shows a waiting line instead.
    void setGroups(const QList<ModifierGroup>& groups, const QString& category, const QSet<QString>& enabled, bool loading);

    // Deletes `toDelete`; adds the product to each other group it must now belong to (ids kept
    // sorted) or removes it, a group left with no product and no category filter being deleted;
    // saves each new group bound to this product alone. Database failures reach the caller.
    static void persistForProduct(PosDatabase& database, const QSet<QString>& enabledIds, const QSet<QString>& toDelete,
                                  const QList<ModifierGroup>& groups, const QList<ModifierGroup>& newGroups, qint64 productId);

signals:
    void toggled(const QString& groupId);
    void message(const QString& text);

private:
    QVBoxLayout* _content = nullptr;
};
