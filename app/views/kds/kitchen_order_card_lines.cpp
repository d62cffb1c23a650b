/*
 * Turns a ticket's items into the column of rows shown on a kitchen card. `build` sorts a copy of
 * the items by course and walks them in that order, so a change of course between neighbours is
 * enough to know where a heading belongs. Each item becomes a `KitchenLineRow`, which picks its
 * look from the void flag and the item's status, then hands its item back through `tapped` from
 * mouse or keyboard. `build` connects that signal to the caller's callback. The headings, rules
 * and chips come from small local helpers.
 */
#include "views/kds/kitchen_order_card_lines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "models/course_type.h"
#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_display_widgets.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/layout_aligned_label.h"

using namespace KitchenColors;

namespace {

struct CourseLook {
    CourseType course;
    QString name;
    QRgb colour;
    const char* icon;
};

// Linear search of a static table, so the returned reference stays valid for the life of the
// program.
const CourseLook& courseLook(CourseType course)
{
    static const CourseLook looks[] = {
        {CourseType::drinks, QStringLiteral("Boissons"), 0xFF0284C7, "local_drink"},
        {CourseType::starter, QStringLiteral("Entrée"), 0xFF059669, "soup_kitchen"},
        {CourseType::main, QStringLiteral("Plat Principal"), 0xFFD97706, "dinner_dining"},
        {CourseType::dessert, QStringLiteral("Dessert"), 0xFF9333EA, "icecream"},
        {CourseType::side, QStringLiteral("Accompagnement"), 0xFF475569, "rice_bowl"},
    };
    for (const CourseLook& look : looks)
        if (look.course == course)
            return look;
    // Index 2 is the main course: a course not in the table borrows its look. The position
    // matters, so an entry inserted above it would change the fallback.
    return looks[2];
}

// Sort key for the order on the card. It is separate from the table in `courseLook`, where dessert
// stands before side.
int courseRank(CourseType course)
{
    switch (course) {
    case CourseType::drinks: return 0;
    case CourseType::starter: return 1;
    case CourseType::main: return 2;
    case CourseType::side: return 3;
    case CourseType::dessert: return 4;
    }
    // Same rank as main, in step with the fallback of `courseLook`.
    return 2;
}

// Coloured course chip followed by a line that takes the rest of the width. `first` only shrinks
// the gap above, from 12 to 2, since the card's top margin already separates the first heading.
QWidget* courseDivider(CourseType course, bool first, QWidget* parent)
{
    const CourseLook& look = courseLook(course);
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, first ? 2 : 12, 0, 6);
    row->setSpacing(8);
    row->addWidget(KitchenWidgets::chip(look.name.toUpper(), QString::fromLatin1(look.icon), look.colour, css(look.colour, 0.18), css(look.colour, 0.5), box, 1.0, 12));
    auto* rule = new QFrame(box);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(css(look.colour, 0.3)));
    row->addWidget(rule, 1);
    return box;
}

QWidget* thinRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(css(KitchenColors::rule)));
    return rule;
}

// The exclusion and allergy test comes first, so that such a modifier gets the loud form: upper
// case, white on solid red with a warning icon. Other modifiers keep their own case on a pale
// amber ground.
QWidget* modifierChip(const QString& modifier, QWidget* parent)
{
    if (KitchenDisplayFormat::isExclusionOrAllergyModifier(modifier))
        return KitchenWidgets::chip(modifier.toUpper(), QStringLiteral("warning"), 0xFFFFFFFF, css(red), css(0xFFFCA5A5), parent, 1.5, 12);
    return KitchenWidgets::chip(modifier, QStringLiteral("subdirectory_arrow_right"), 0xFFFDE68A, css(amber, 0.22), css(amber, 0.7), parent, 1.2, 12, false);
}

} // namespace

// The item is copied into `_line`, so the row doesn't depend on the vector it was built from;
// `build` passes elements of a local one. The look is fixed here: a later change of status needs a
// new row.
KitchenLineRow::KitchenLineRow(const KitchenOrderItem& line, QRgb headerColour, bool voidNotice, QWidget* parent)
    : QFrame(parent)
    , _line(line)
    , _tappable(!voidNotice)
{
    setObjectName(QStringLiteral("kdsLineRow"));
    setMinimumHeight(48);
    // A void notice row gets neither focus nor the hand cursor, so it doesn't look or act like
    // something to tick.
    if (_tappable) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // The resting border is transparent but still 1px wide, so gaining focus only recolours it and
    // the content doesn't shift. The id selector keeps the border off the child labels.
    setStyleSheet(QStringLiteral("#kdsLineRow{background:transparent;border:1px solid transparent;border-radius:8px;}"
                                 "#kdsLineRow:focus{border:1px solid %1;}")
                      .arg(css(lightBlue)));
    const bool done = line.status == KitchenStatus::ready || line.status == KitchenStatus::served;
    QString iconName = QStringLiteral("radio_button_unchecked");
    QRgb iconColour = muted;
    QString boxCss = QStringLiteral("background:%1;border:1px solid %2;color:white;").arg(css(headerColour, 0.22), css(headerColour, 0.55));
    QString labelCss = QStringLiteral("color:%1;").arg(css(text));
    // Void is tested before done: a cancelled line that was already ready shows the red cross, not
    // the green check. A line that is neither keeps the header-tinted box set above.
    if (voidNotice) {
        iconName = QStringLiteral("cancel");
        iconColour = exitRed;
        boxCss = QStringLiteral("background:%1;border:1px solid %2;color:%3;").arg(css(red, 0.22), css(red, 0.55), css(0xFFFCA5A5));
        labelCss = QStringLiteral("color:%1;text-decoration:line-through;").arg(css(0xFFFECACA));
    } else if (done) {
        iconName = QStringLiteral("check_circle");
        iconColour = green;
        boxCss = QStringLiteral("background:%1;border:1px solid %2;color:%3;").arg(css(0xFF1E293B), css(0xFF334155), css(grey));
        labelCss = QStringLiteral("color:%1;text-decoration:line-through;").arg(css(grey));
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(8);
    auto* status = KitchenWidgets::icon(iconName, iconColour, 22, this);
    status->setObjectName(QStringLiteral("kdsLineStatus"));
    row->addWidget(status, 0, Qt::AlignTop);
    auto* quantity = new QLabel(KitchenDisplayFormat::formatQuantity(line.quantity), this);
    quantity->setObjectName(QStringLiteral("kdsLineQuantity"));
    quantity->setMinimumSize(42, 32);
    quantity->setAlignment(Qt::AlignCenter);
    // `boxCss` holds only the colours of the chosen state; the shape and font shared by the three
    // states are appended here. `labelCss` works the same way below.
    quantity->setStyleSheet(boxCss + QStringLiteral("border-radius:6px;font-size:16px;font-weight:800;padding:0 4px;"));
    row->addWidget(quantity, 0, Qt::AlignTop);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    auto* label = new QLabel(line.productLabel, this);
    label->setObjectName(QStringLiteral("kdsLineLabel"));
    label->setWordWrap(true);
    // Beside its quantity in Arabic too: the French name alone would keep to the left, across
    // the row from the quantity and under-the-name chips that stand at the right.
    alignAlongLayout(label, Qt::AlignLeading | Qt::AlignVCenter);
    label->setStyleSheet(labelCss + QStringLiteral("font-size:17px;font-weight:700;background:transparent;border:none;"));
    stack->addWidget(label);
    if (!line.modifiers.isEmpty()) {
        auto* chips = new QWidget(this);
        auto* flow = new ComboBuilderFlowLayout(chips, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& modifier : line.modifiers)
            flow->addWidget(modifierChip(modifier, chips));
        stack->addWidget(chips);
    }
    // `notes` may be absent, so it is tested before it is dereferenced. A note of blanks only,
    // such as "  ", trims to nothing and gets no box.
    if (line.notes && !line.notes->trimmed().isEmpty()) {
        auto* note = new QFrame(this);
        note->setObjectName(QStringLiteral("kdsLineNote"));
        note->setStyleSheet(QStringLiteral("#kdsLineNote{background:%1;border:1px solid %2;border-radius:6px;}").arg(css(dim), css(0xFF3B82F6, 0.5)));
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(6, 4, 6, 4);
        noteRow->addWidget(KitchenWidgets::icon(QStringLiteral("sticky_note_2"), 0xFFDBEAFE, 14, note), 0, Qt::AlignTop);
        auto* noteText = new QLabel(line.notes->trimmed(), note);
        noteText->setWordWrap(true);
        noteText->setObjectName(QStringLiteral("kdsLineNoteText"));
        alignAlongLayout(noteText, Qt::AlignLeading | Qt::AlignVCenter);
        noteText->setStyleSheet(QStringLiteral("color:%1;font-style:italic;font-size:13px;background:transparent;border:none;").arg(css(0xFFDBEAFE)));
        noteRow->addWidget(noteText, 1);
        stack->addWidget(note);
    }
    row->addLayout(stack, 1);
}

void KitchenLineRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release has to fall inside the row: pressing, sliding off and letting go outside cancels
    // the tap.
    if (_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped(_line);
    QFrame::mouseReleaseEvent(event);
}

void KitchenLineRow::keyPressEvent(QKeyEvent* event)
{
    // A handled key returns without reaching the base class, which would ignore the event and let
    // it travel on to the parent widgets.
    if (_tappable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit tapped(_line);
        return;
    }
    QFrame::keyPressEvent(event);
}

namespace KitchenCardLines {

std::vector<KitchenOrderItem> sortedByCourse(const std::vector<KitchenOrderItem>& lines)
{
    std::vector<KitchenOrderItem> sorted = lines;
    // The stable sort keeps the ticket's order among equal ranks. Dessert A, main B, main C,
    // drinks D have ranks 4, 2, 2, 0 and come out as D, B, C, A.
    std::stable_sort(sorted.begin(), sorted.end(), [](const KitchenOrderItem& a, const KitchenOrderItem& b) { return courseRank(a.course) < courseRank(b.course); });
    return sorted;
}

// The returned widget belongs to `parent`, and the rows belong to that widget. `onTap` must hold a
// callable by the time a row is tapped.
QWidget* build(const KitchenOrder& ticket, QRgb headerColour, const std::function<void(const KitchenOrderItem&)>& onTap, QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("kdsLines"));
    area->setStyleSheet(QStringLiteral("#kdsLines{background:transparent;}"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    const std::vector<KitchenOrderItem> lines = sortedByCourse(ticket.items);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Testing `i == 0` first also keeps `lines[i - 1]` in range. Two drinks and a main give
        // heading, drink, rule, drink, heading, main.
        if (i == 0 || lines[i].course != lines[i - 1].course)
            column->addWidget(courseDivider(lines[i].course, i == 0, area));
        else
            column->addWidget(thinRule(area));
        auto* row = new KitchenLineRow(lines[i], headerColour, ticket.isVoidNotice, area);
        // `area` is the context object, so the connection ends with it and the callback can't run
        // for a card body that is gone.
        QObject::connect(row, &KitchenLineRow::tapped, area, onTap);
        column->addWidget(row);
    }
    // Takes the spare height, so a short ticket keeps its rows at the top instead of spreading
    // them out. Without items the area holds nothing else.
    column->addStretch(1);
    return area;
}

} // namespace KitchenCardLines
