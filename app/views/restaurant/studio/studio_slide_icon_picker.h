#pragma once

#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "models/kiosk_promo_banner.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The glyph picker of a slide's badge or price: the 52 banner icons in five groups, a search,
// "Sans icône" and, when allowed, the automatic choice. A tap closes it with the chosen key;
// closing otherwise gives no result.
class StudioSlideIconPicker : public QDialog {
    Q_OBJECT

public:
    StudioSlideIconPicker(const QString& title, const QString& currentKey, bool allowAuto, QWidget* parent = nullptr);

    const std::optional<QString>& result() const { return _result; }
    const QString& selectedGroup() const { return _group; }

    // The entries of `group` ("Toutes" for all) that the search text matches, in list order.
    static std::vector<const KioskBadgeIconOption*> filteredIcons(const QString& group, const QString& search);
    static int contentWidthFor(int windowWidth);
    static int columnsFor(int availableWidth);

    // Shows the picker over `parent` and waits; the chosen key, none when closed without one.
    static std::optional<QString> pick(QWidget* parent, const QString& title, const QString& currentKey, bool allowAuto);

private:
    QPushButton* _choice(const QString& key, const QString& label, const QString& icon, bool special, QWidget* parent);
    void _selectGroup(const QString& group);
    void _rebuildGrid();
    void _choose(const QString& key);

    QString _currentKey;
    QString _group = QStringLiteral("Toutes");
    std::optional<QString> _result;
    QLineEdit* _search = nullptr;
    QPushButton* _clear = nullptr;
    QWidget* _grid = nullptr;
    QGridLayout* _gridLayout = nullptr;
    QLabel* _empty = nullptr;
    QList<QPushButton*> _groupPills;
    int _columns = 6;
};
