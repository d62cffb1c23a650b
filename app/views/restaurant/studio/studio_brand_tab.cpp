/*
 * Stacks the brand sections in one scrolling page and hands the same state to each of them. The
 * sections follow the state on their own, so the tab passes no values between them. Its own work
 * is the service section, whose four text fields it builds once and then moves between two columns
 * and one as the width changes.
 */
#include "views/restaurant/studio/studio_brand_tab.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_brand_logo_section.h"
#include "views/restaurant/studio/studio_brand_look_sections.h"
#include "views/restaurant/studio/studio_brand_presets.h"
#include "views/restaurant/studio/studio_brand_texts.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"

StudioBrandTab::StudioBrandTab(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("StudioBrandTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("studioBrandScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal scrolling the content has to fit the width, which is why the service
    // fields are rearranged on resize.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);

    auto* page = new QWidget(_scroll);
    page->setObjectName(QStringLiteral("studioBrandPage"));
    // The selector names the page, so the background does not spread to the widgets inside it. The
    // colour is read once, while the page is built.
    page->setStyleSheet(QStringLiteral("QWidget#studioBrandPage { background: %1; }").arg(AppTheme::backgroundOf(parent).name()));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 18, 20, 24);
    column->setSpacing(16);

    QFrame* presets = StudioBrandSections::card(
        QStringLiteral("presets"), QStringLiteral("auto_awesome"), QStringLiteral("Thèmes Métier Préconfigurés"),
        QStringLiteral("Sélectionnez une direction artistique métier prête à l'emploi ou ajustez votre palette sur mesure"), page);
    _presets = new StudioPresetGrid(state, presets);
    // Relies on card() returning a frame that already has its layout; the service section does the
    // same.
    presets->layout()->addWidget(_presets);
    column->addWidget(presets);

    _logo = new StudioBrandLogoSection(state, page);
    column->addWidget(_logo);
    column->addWidget(new StudioBrandPaletteSection(state, page));
    _layout = new StudioBrandLayoutSection(state, page);
    column->addWidget(_layout);
    column->addWidget(buildServiceSection(page));
    // Takes the spare height, so the sections stay at the top when the view is taller than the
    // page.
    column->addStretch();
    _scroll->setWidget(page);
}

// Also fills _serviceGrid and _serviceFields, which the later calls from resizeEvent work on.
QWidget* StudioBrandTab::buildServiceSection(QWidget* parent)
{
    QFrame* section = StudioBrandSections::card(QStringLiteral("service"), QStringLiteral("takeout_dining"),
                                                QStringLiteral("Mode de Service « Sur Place » & « À Emporter »"),
                                                QStringLiteral("Intitulés affichés lors de la sélection du canal de commande client"), parent);
    auto* box = new QWidget(section);
    _serviceGrid = new QGridLayout(box);
    _serviceGrid->setContentsMargins(0, 0, 0, 0);
    _serviceGrid->setSpacing(12);
    // The order matters: the title and the subtitle of one mode are neighbours, so they share a
    // row when the fields are paired.
    const struct {
        StudioText text;
        QString label, hint, icon;
    } fields[] = {
        { StudioText::dineInTitle, QStringLiteral("Titre Sur Place"), QStringLiteral("SUR PLACE"), QStringLiteral("restaurant") },
        { StudioText::dineInSubtitle, QStringLiteral("Sous-titre Sur Place"), QStringLiteral("Service à table ou sur plateau"),
          QStringLiteral("table_restaurant") },
        { StudioText::takeawayTitle, QStringLiteral("Titre À Emporter"), QStringLiteral("À EMPORTER"), QStringLiteral("shopping_bag") },
        { StudioText::takeawaySubtitle, QStringLiteral("Sous-titre À Emporter"), QStringLiteral("Commande emballée prête à partir"),
          QStringLiteral("takeout_dining") },
    };
    for (const auto& f : fields) {
        StudioLook::TextField field = StudioLook::identityField(_state, f.text, f.label, f.hint, f.icon, box);
        field.edit->setObjectName(StudioBrandTexts::objectName(f.text));
        _serviceFields << field.row;
    }
    // _servicePaired starts at -1, which equals neither state, so this first call does place the
    // fields.
    placeServiceFields(true);
    section->layout()->addWidget(box);
    return section;
}

void StudioBrandTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The section's inner width: the page and card margins off the tab's width.
    placeServiceFields(event->size().width() - 40 - 36 >= 520);
}

void StudioBrandTab::placeServiceFields(bool paired)
{
    // Skips the relayout unless the width has crossed the limit.
    if (int(paired) == _servicePaired)
        return;
    _servicePaired = int(paired);
    for (QWidget* field : std::as_const(_serviceFields))
        _serviceGrid->removeWidget(field);
    // Paired, fields 0 to 3 go to cells (0,0), (0,1), (1,0) and (1,1); stacked, they take rows 0
    // to 3 of column 0.
    for (int i = 0; i < _serviceFields.size(); ++i)
        _serviceGrid->addWidget(_serviceFields[i], paired ? i / 2 : i, paired ? i % 2 : 0);
}
