#pragma once

#include <QColor>
#include <QListView>
#include <QString>

#include <optional>

class QStandardItemModel;

// A scrolling strip of chips (category and sub-category bars, the restaurant rail, the combos
// strip): a list view over a small model, one painted chip per entry. A press on a chip
// reports its key.
class ProductGridChipBar : public QListView {
    Q_OBJECT

public:
    enum class Look { chip, railTile, comboChip };
    enum Role { KeyRole = Qt::UserRole + 1, SelectedRole, ColourRole, CountRole, IconRole, SubtitleRole, StripeRole };

    struct Chip {
        QString key;
        QString label;
        bool selected = false;
        QColor colour;              // selection tint and stripe; invalid: the accent blue
        std::optional<int> count;   // a count pill
        QString icon;               // glyph text of the icon font
        QString subtitle;           // second line (combos)
        bool stripe = false;        // a stripe down the left edge in the colour
    };

    ProductGridChipBar(Look look, int height, QWidget* parent = nullptr);

    void setChips(const QList<Chip>& chips);
    QList<Chip> chips() const { return _chips; }
    Look look() const { return _look; }
    // The cell of a key, for tests that press a chip.
    QRect chipRect(const QString& key) const;

signals:
    void chipClicked(const QString& key);

private:
    Look _look;
    QStandardItemModel* _model = nullptr;
    QList<Chip> _chips;
};
