#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QString>

// The kinds of label paper the shelf-label screen knows, in the order of its menus.
enum class PaperCategory { continuousRoll, dieCutRoll, sheetA4 };

// "PaperCategory.sheetA4" and so on.
QString enumName(PaperCategory category);

// One label paper of the fixed catalogue. Sizes in millimetres; for a continuous roll the
// width is the roll's.
struct LabelPaperFormat {
    QString id;
    QString label;
    QString shortLabel;
    QString groupLabel;
    PaperCategory category = PaperCategory::dieCutRoll;
    double widthMm = 0;
    double heightMm = 0;
    int columns = 1;
    QList<int> columnChoices{1};
    std::optional<int> rows;

    // The integer parts of the sizes, as the screen writes them.
    int wholeWidth() const { return int(widthMm); }
    int wholeHeight() const { return int(heightMm); }
};

namespace LabelPaper {

// The 37 formats in menu order.
const std::vector<LabelPaperFormat>& formats();
// The 40 × 25 mm sticker roll, or the 80 mm two-column roll should it be missing.
const LabelPaperFormat& defaultFormat();
std::optional<LabelPaperFormat> formatById(const QString& id);

// The footer's one-line description; `columns` is the chosen column count of a continuous roll.
QString formatDescription(const LabelPaperFormat& format, int columns);
// The text under "Type de support :" (empty for a continuous roll, which shows its chips).
QString supportText(const LabelPaperFormat& format);
// "52×29 mm".
QString sizeBadge(const LabelPaperFormat& format);
// The icon-font name of the category.
QString categoryIcon(PaperCategory category);

} // namespace LabelPaper
