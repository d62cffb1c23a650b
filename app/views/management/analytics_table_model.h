#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

// A column of a report table: its header, its width (0: the room left), its alignment, and how
// a row of the figures map shows in it.
struct AnalyticsColumn {
    using Text = std::function<QString(const QVariantMap&)>;
    using Colour = std::function<QColor(const QVariantMap&, const QWidget*)>;

    AnalyticsColumn(QString header, int width, Qt::Alignment align, Text text, Colour colour = {}, bool bold = false, Text detail = {})
        : header(std::move(header)), width(width), align(align), text(std::move(text)), colour(std::move(colour)), bold(bold),
          detail(std::move(detail))
    {
    }

    QString header;
    int width = 0;
    Qt::Alignment align = Qt::AlignRight;
    Text text;
    // The row's colour in this column, in the theme of the given widget; none: the text colour.
    Colour colour;
    bool bold = false;
    // A smaller subtle line under the text (the article's reference and shelf).
    Text detail;
};

// The rows of a report table (entries of the figures map), then its closing total line when it
// has one. A row holding "__empty" is the table's empty sentence, shown across the row. A new set of rows changes the rows that differ, so the table keeps its place.
class AnalyticsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { detailRole = Qt::UserRole + 1, totalRole, boldRole };

    AnalyticsTableModel(std::vector<AnalyticsColumn> columns, const QWidget* theme, QObject* parent = nullptr);

    void setRows(const QList<QVariantMap>& rows, const std::optional<QVariantMap>& total = std::nullopt);
    QVariantMap rowAt(int row) const { return row >= 0 && row < _rows.size() ? _rows.at(row) : QVariantMap(); }
    int entryCount() const { return int(_rows.size()) - (_hasTotal ? 1 : 0); }
    const std::vector<AnalyticsColumn>& columns() const { return _columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<AnalyticsColumn> _columns;
    QPointer<const QWidget> _theme;
    QList<QVariantMap> _rows;
    bool _hasTotal = false;
};
