#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

// The twelve colour discs of the category editor, wrapping to the width they have. The disc
// whose text equals the chosen colour (any case) carries a ring and a check mark; a colour
// outside the palette selects none.
class CategoryEditorSwatches : public QWidget {
    Q_OBJECT

public:
    explicit CategoryEditorSwatches(QWidget* parent = nullptr);

    static QStringList palette();
    void setSelected(const std::optional<QString>& colour);
    // The palette entry shown as selected, or none.
    std::optional<QString> selected() const;
    QAbstractButton* swatch(int index) const { return _swatches.value(index); }

signals:
    void chosen(const QString& colour);

private:
    QList<QAbstractButton*> _swatches;
};
