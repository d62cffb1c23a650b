#pragma once

#include <optional>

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
// the groups made for this article alone (not stored before the article is saved), and the
// write of the chosen membership once the article has its id.
class ProductFormOptionGroups : public QWidget {
    Q_OBJECT

public:
    explicit ProductFormOptionGroups(QWidget* parent = nullptr);

    // Draws the groups for the article's category; `loading` shows a small progress bar instead.
    // `productId` is the article being edited, absent while one is created.
    void setGroups(const QList<ModifierGroup>& groups, const QString& category, const QSet<QString>& enabled, bool loading,
                   const QList<ModifierGroup>& articleGroups = {}, std::optional<qint64> productId = std::nullopt);

    // Deletes `toDelete`; adds the product to each other group it must now belong to (ids kept
    // sorted) or removes it, a group left with no product and no category filter being deleted;
    // saves each new group bound to this product alone. Database failures reach the caller.
    static void persistForProduct(PosDatabase& database, const QSet<QString>& enabledIds, const QSet<QString>& toDelete,
                                  const QList<ModifierGroup>& groups, const QList<ModifierGroup>& newGroups, qint64 productId);

signals:
    void toggled(const QString& groupId);
    void message(const QString& text);
    // A group came back from the quick dialog, new or edited at `index` of the article's own.
    void articleGroupCreated(const ModifierGroup& group);
    void articleGroupEdited(int index, const ModifierGroup& group);
    void articleGroupRemoved(int index);

private:
    QWidget* articleGroupCard(int index, const ModifierGroup& group);

    QVBoxLayout* _content = nullptr;
};
