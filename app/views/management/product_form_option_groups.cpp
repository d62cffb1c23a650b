/*
 * Draws the option groups that concern one article and writes its membership in them to the
 * database. The widget keeps no group data: setGroups redraws everything below the fixed header
 * from what the form passes in, and clicks go back as signals carrying an id, an index or a group.
 * The form is expected to update its own state and call setGroups again. Groups made for the
 * article stay with the form until it is saved. persistForProduct is static and runs after the
 * save, since it needs the article's id; it works on the stored groups and not on the widget.
 */
#include "views/management/product_form_option_groups.h"

#include <algorithm>

#include <QHash>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "views/management/product_form_fields.h"
#include "views/management/quick_article_modifier_group_dialog.h"
#include "views/management/quick_article_modifier_group_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// Builds the parts that stay for the widget's life: title, explanation and create button. What
// depends on the article goes into _content, which is last in the column and is emptied on each
// redraw.
ProductFormOptionGroups::ProductFormOptionGroups(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productFormOptionGroups"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = ProductFormFields::card(QStringLiteral("productFormOptionGroupsCard"), this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->addWidget(iconLabel(QStringLiteral("restaurant_menu"), 18, AppTheme::accentOrangeOf(this), card));
    auto* title = new QLabel(QStringLiteral("Options & Suppléments de cet article"), card);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-weight: 800; color: %1;").arg(colourText(AppTheme::textOf(this))));
    header->addWidget(title, 1);
    column->addLayout(header);
    auto* lead = new QLabel(QStringLiteral("Ajoutez des choix propres à cet article (taille, cuisson, suppléments...) en plus des options de catégorie."), card);
    lead->setObjectName(QStringLiteral("productFormOptionGroupsLead"));
    lead->setWordWrap(true);
    lead->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(lead);
    QPushButton* create = ProductFormFields::touchPill(AppTheme::accentOrangeOf(this), QStringLiteral("add"), QStringLiteral("Créer pour cet article"),
                                                       [this] {
                                                           // A cancelled dialog gives no value and nothing is
                                                           // emitted. The new group is not added here either;
                                                           // it appears once the form passes it back in
                                                           // articleGroups.
                                                           if (const std::optional<ModifierGroup> group = QuickArticleModifierGroupDialog::ask(this))
                                                               emit articleGroupCreated(*group);
                                                       },
                                                       card);
    create->setObjectName(QStringLiteral("productFormOptionGroupsCreate"));
    column->addWidget(create, 0, Qt::AlignLeft);
    _content = new QVBoxLayout();
    _content->setSpacing(6);
    column->addLayout(_content);
}

// Redraws from scratch in a fixed order: applied groups, chips, then the article's own groups. A
// section with nothing in it gets no caption.
void ProductFormOptionGroups::setGroups(const QList<ModifierGroup>& groups, const QString& category, const QSet<QString>& enabled,
                                        bool loading, const QList<ModifierGroup>& articleGroups, std::optional<qint64> productId)
{
    // takeAt hands the layout item over, so it must be deleted here. Its widget goes through
    // deleteLater because this redraw may be running inside the clicked signal of one of those
    // very chips, and deleting the sender at once would crash.
    while (QLayoutItem* item = _content->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Adds one muted, wrapping text line to _content; it serves the captions as well as the final
    // hint.
    const auto line = [this](const QString& text, const QString& name) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
        _content->addWidget(label);
    };
    if (loading) {
        auto* busy = new QProgressBar(this);
        busy->setObjectName(QStringLiteral("productFormOptionGroupsLoading"));
        // A range of 0 to 0 makes QProgressBar show a moving busy bar without a percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(120, 6);
        _content->addWidget(busy, 0, Qt::AlignLeft);
        // Leaving here keeps the hint about having no groups from showing while they are still
        // being read.
        return;
    }
    // An enabled group stays among the chips even when its category matches: that is where the
    // manager takes it off again.
    QList<const ModifierGroup*> automatic;
    // Both lists point into `groups`, so they must not outlive this call; the chips below keep a
    // copy of the id instead.
    QList<const ModifierGroup*> offered;
    for (const ModifierGroup& g : groups) {
        // Each group lands in exactly one list. Enabled and matching: a checked chip. Matching but
        // not enabled: an automatic line. Neither: an unchecked chip.
        if (!enabled.contains(g.id) && g.matchesCategory(category))
            automatic << &g;
        else
            offered << &g;
    }
    if (!automatic.isEmpty()) {
        line(QStringLiteral("Appliquées automatiquement (Catégorie « ") + category + QStringLiteral(" » / Global) :"),
             QStringLiteral("productFormOptionGroupsAuto"));
        auto* labels = new QWidget(this);
        auto* flow = new QGridLayout(labels);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setHorizontalSpacing(8);
        flow->setVerticalSpacing(4);
        for (int i = 0; i < automatic.size(); ++i) {
            const ModifierGroup& g = *automatic.at(i);
            const bool global = g.isGlobal();
            const QColor colour = global ? AppTheme::primaryGreenOf(this) : AppTheme::accentBlueOf(this);
            flow->addWidget(iconLabel(global ? QStringLiteral("public") : QStringLiteral("category"), 16, colour, labels), i, 0);
            // arg() applies to the last literal only, so a group name that itself contains %1 is
            // left as it is.
            auto* text = new QLabel(g.name + QStringLiteral(" (") + (global ? QStringLiteral("Global") : QStringLiteral("Catégorie"))
                                        + QStringLiteral(" · %1)").arg(g.modifiers.size()),
                                    labels);
            text->setObjectName(QStringLiteral("productFormOptionGroupAuto_") + g.id);
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textOf(this))));
            flow->addWidget(text, i, 1);
        }
        // The text column takes all spare width, which keeps the icons narrow and lets long names
        // wrap beside them.
        flow->setColumnStretch(1, 1);
        _content->addWidget(labels);
    }
    if (!offered.isEmpty()) {
        line(QStringLiteral("Groupes existants à activer sur cet article :"), QStringLiteral("productFormOptionGroupsOfferedCaption"));
        auto* chips = new QWidget(this);
        auto* flow = new QGridLayout(chips);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->setSpacing(6);
        const QColor accent = ProductFormFields::violetOf(this);
        for (int i = 0; i < offered.size(); ++i) {
            const ModifierGroup& g = *offered.at(i);
            QString label = g.name + QStringLiteral(" (%1)").arg(g.modifiers.size());
            // Marks a group whose one and only article is this one. For product 7, the ids {7} get
            // the suffix and {7, 9} do not. An article still being created has no id, so the
            // suffix never shows for it.
            if (productId && g.isProductOnly() && g.product_ids == QList<qint64>{*productId})
                label += QStringLiteral(" · Article seul");
            auto* chip = new QPushButton(label, chips);
            chip->setObjectName(QStringLiteral("productFormOptionGroup_") + g.id);
            chip->setCheckable(true);
            // A checkable button flips itself on click, before the form has agreed; the next
            // setGroups sets it again from `enabled`.
            chip->setChecked(enabled.contains(g.id));
            chip->setAutoDefault(false);
            chip->setMinimumHeight(40);
            // A long name must not widen the form past a small screen.
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            // The ignored width may cut the label, so the tooltip gives it in full.
            chip->setToolTip(label);
            chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; padding: 0 10px; color: %2; background: %3; }"
                                               "QPushButton:checked { background: %4; color: white; border-color: %4; font-weight: 700; }")
                                    .arg(colourText(AppTheme::borderOf(this)), colourText(AppTheme::textOf(this)),
                                         colourText(AppTheme::cardOf(this)), colourText(accent)));
            // Copied for the handler, because `g` refers to the caller's list, which may be gone
            // by the time of the click.
            const QString id = g.id;
            connect(chip, &QPushButton::clicked, this, [this, id] { emit toggled(id); });
            flow->addWidget(chip, i, 0);
        }
        _content->addWidget(chips);
    }
    if (!articleGroups.isEmpty()) {
        line(QStringLiteral("Nouveaux groupes créés pour cet article (enregistrés à la sauvegarde) :"), QStringLiteral("productFormArticleGroupsCaption"));
        // The position in the list is what identifies a card in the signals, as these groups are
        // not stored yet. After a removal the later positions shift, so the form has to redraw
        // before the next click.
        for (int i = 0; i < articleGroups.size(); ++i)
            _content->addWidget(articleGroupCard(i, articleGroups.at(i)));
    }
    if (automatic.isEmpty() && offered.isEmpty() && articleGroups.isEmpty())
        line(QStringLiteral("Aucun groupe d'options configuré. Cliquez sur « Créer pour cet article » pour ajouter des suppléments ou choix dédiés."),
             QStringLiteral("productFormOptionGroupsHint"));
}

// Makes one card with name, badge, options summary and two buttons. `index` is the group's
// position when the card was drawn and is sent back unchanged.
QWidget* ProductFormOptionGroups::articleGroupCard(int index, const ModifierGroup& group)
{
    QFrame* card = ProductFormFields::card(QStringLiteral("productFormArticleGroup_%1").arg(index), this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    auto* name = new QLabel(group.name, card);
    name->setObjectName(QStringLiteral("productFormArticleGroupName"));
    // A long name gives way here so that the badge and the buttons keep their full width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(AppTheme::textOf(this))));
    top->addWidget(name, 1);
    const QColor badgeColour = group.is_required ? AppTheme::accentOrangeOf(this) : AppTheme::accentBlueOf(this);
    auto* badge = new QLabel(group.is_required ? QStringLiteral("Obligatoire") : QStringLiteral("Optionnel"), card);
    badge->setObjectName(QStringLiteral("productFormArticleGroupBadge"));
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 8px; font-size: 11px; font-weight: 700;")
                             .arg(colourText(withAlpha(badgeColour, 0.14)), colourText(badgeColour)));
    top->addWidget(badge);
    texts->addLayout(top);
    // A group without options gets no summary line, rather than an empty one.
    if (!group.modifiers.isEmpty()) {
        auto* summary = new QLabel(QuickArticleModifierGroupRules::optionsSummary(group), card);
        summary->setObjectName(QStringLiteral("productFormArticleGroupSummary"));
        summary->setWordWrap(true);
        // Two lines at most: a long list is cut rather than pushing the form down.
        summary->setMaximumHeight(summary->fontMetrics().lineSpacing() * 2 + 2);
        summary->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
        texts->addWidget(summary);
    }
    row->addLayout(texts, 1);
    const auto button = [card](const QString& icon, const QString& tip, const QColor& colour, const QString& objectName) {
        auto* b = new QPushButton(iconText(icon), card);
        b->setObjectName(objectName);
        b->setToolTip(tip);
        b->setFont(iconFont(18));
        b->setFixedSize(44, 44);
        b->setAutoDefault(false);
        styleButton(b, withAlpha(colour, 0.10), colour, 44, withAlpha(colour, 0.35));
        return b;
    };
    QPushButton* edit = button(QStringLiteral("edit"), QStringLiteral("Modifier"), AppTheme::accentBlueOf(this), QStringLiteral("productFormArticleGroupEdit"));
    // The handler needs its own copy: the reference ends with the caller's list, while the click
    // comes later. The dialog opens on the values this card shows.
    const ModifierGroup copy = group;
    connect(edit, &QPushButton::clicked, this, [this, index, copy] {
        if (const std::optional<ModifierGroup> edited = QuickArticleModifierGroupDialog::ask(this, copy))
            emit articleGroupEdited(index, *edited);
    });
    row->addWidget(edit);
    QPushButton* remove = button(QStringLiteral("delete"), QStringLiteral("Retirer"), AppTheme::accentRedOf(this),
                                 QStringLiteral("productFormArticleGroupRemove"));
    // No question is asked here; the receiver of the signal decides what removal means.
    connect(remove, &QPushButton::clicked, this, [this, index] { emit articleGroupRemoved(index); });
    row->addWidget(remove);
    return card;
}

// Existing groups are handled first, new ones last. No transaction is opened here, so if a call
// fails half way, the groups written before it stay written unless the caller has wrapped the
// whole in one.
void ProductFormOptionGroups::persistForProduct(PosDatabase& database, const QSet<QString>& enabledIds, const QSet<QString>& toDelete,
                                                const QList<ModifierGroup>& groups, const QList<ModifierGroup>& newGroups, qint64 productId)
{
    HospitalityStore& store = database.hospitality();
    // The groups as stored now, not as the form read them: another station may have added
    // articles to a group, changed its options or deleted it meanwhile, and a group is
    // written whole. Only this article's membership changes.
    QHash<QString, ModifierGroup> stored;
    for (const ModifierGroup& g : store.getModifierGroups())
        stored.insert(g.id, g);
    // True when nobody else depends on the group. all_of is true for an empty list, so with
    // product 7 both {7} and {} pass, while {7, 9} or any category filter fails.
    const auto onlyThisArticle = [productId](const ModifierGroup& g) {
        return !g.hasCategoryFilter() && std::all_of(g.product_ids.begin(), g.product_ids.end(), [productId](qint64 id) { return id == productId; });
    };
    // Walks the groups the form had opened, so a group added meanwhile at another station is left
    // alone.
    for (const ModifierGroup& opened : groups) {
        const auto found = stored.constFind(opened.id);
        // Deleted since the form was opened: saving it would bring it back.
        if (found == stored.constEnd())
            continue;
        // A working copy of the stored group; its options and other articles are written back as
        // they were read just now.
        ModifierGroup g = *found;
        const bool member = g.product_ids.contains(productId);
        // Checked before enabledIds, so an id present in both sets is treated as a deletion.
        if (toDelete.contains(g.id)) {
            // Confirmed as this article's own group: still so, it goes; shared since, it stays
            // for the others.
            if (onlyThisArticle(g)) {
                store.deleteModifierGroup(g.id);
                continue;
            }
            // If the product is no longer listed there is nothing to take out, and the shared
            // group is not rewritten.
            if (member) {
                g.product_ids.removeAll(productId);
                store.saveModifierGroup(g);
            }
            continue;
        }
        const bool wanted = enabledIds.contains(g.id);
        // Unchanged membership causes no write, which also spares groups with neither article nor
        // filter that the user did not touch.
        if (member == wanted)
            continue;
        if (wanted) {
            g.product_ids << productId;
            // Appending breaks the order the list is kept in: {3, 9} with 7 added becomes {3, 9,
            // 7}, then {3, 7, 9}.
            std::sort(g.product_ids.begin(), g.product_ids.end());
        } else {
            g.product_ids.removeAll(productId);
            // Reached only after this product was taken out. {7} without 7 is empty: with no
            // category filter the group is deleted, with one it is saved and goes on serving its
            // category.
            if (g.product_ids.isEmpty() && !g.hasCategoryFilter()) {
                store.deleteModifierGroup(g.id);
                continue;
            }
        }
        store.saveModifierGroup(g);
    }
    // Taken by value because the id list is overwritten; whatever ids the group carried are
    // replaced by this product alone.
    for (ModifierGroup g : newGroups) {
        g.product_ids = {productId};
        store.saveModifierGroup(g);
    }
}
