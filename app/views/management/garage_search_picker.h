#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class GarageSearchPickerFilter;
class GarageSearchPickerModel;

// One line of the workshop's pickers: the texts shown and the test a query is held to.
struct GarageSearchPickerEntry {
    QString title;
    QString subtitle; // empty: no second line
    std::function<bool(const QString& query)> matches;
};

// Picks one item of a list by typing a few letters (a catalogue part, a customer). It knows
// nothing of the items: the caller says how one is shown and when it matches the query, which
// the picker hands over trimmed and lower-cased.
class GarageSearchPicker : public PosDialogShell {
    Q_OBJECT

public:
    GarageSearchPicker(QWidget* parent, const QString& title, const QString& hintText, QList<GarageSearchPickerEntry> entries);
    ~GarageSearchPicker() override;

    // Modal; the position in `entries` of the chosen line, or nothing when closed.
    static std::optional<int> askIndex(QWidget* parent, const QString& title, const QString& hintText,
                                       QList<GarageSearchPickerEntry> entries);

    template <typename T>
    static std::optional<T> pick(QWidget* parent, const QString& title, const QString& hintText, const QList<T>& items,
                                 const std::function<QString(const T&)>& itemTitle,
                                 const std::function<QString(const T&)>& itemSubtitle,
                                 const std::function<bool(const T&, const QString&)>& matches)
    {
        QList<GarageSearchPickerEntry> entries;
        entries.reserve(items.size());
        for (const T& item : items)
            entries.append({ itemTitle(item), itemSubtitle(item), [item, matches](const QString& q) { return matches(item, q); } });
        const std::optional<int> chosen = askIndex(parent, title, hintText, std::move(entries));
        if (!chosen || *chosen < 0 || *chosen >= items.size())
            return std::nullopt;
        return items.at(*chosen);
    }

    std::optional<int> chosenIndex() const { return _chosen; }
    // The positions in `entries` of the lines shown, in their order.
    QList<int> shownIndexes() const;
    void choose(int shownRow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyQuery(const QString& text);

    std::optional<int> _chosen;
    GarageSearchPickerModel* _model = nullptr;
    GarageSearchPickerFilter* _filter = nullptr;
    QLineEdit* _search = nullptr;
    QListView* _list = nullptr;
    QStackedWidget* _pages = nullptr;
};
