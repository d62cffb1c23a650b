/*
 * Opens the settings dialog on its restaurant tab and gives the tests short ways to drive it and
 * read it back. Call openRestaurant first: the widget helpers look things up by object name in the
 * open dialog, and rest reaches into its draft. Unsaved edits show through rest, while
 * storedStation reads the settings store, so a test can tell an edit from a save.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "settings_printing_fixture.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_restaurant_tab.h"

// Tab 11 over a real store, the real printer service and spooler lister of the printing
// fixture, and printers on 127.0.0.1.
class SettingsRestaurantTabTest : public SettingsPrintingTabTest {
protected:
    void openRestaurant(QSize size = QSize(1280, 800))
    {
        showOn(QuillonSettingsDialog::kRestaurantTab, size);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        // Waits for running system refreshes to end, so a late result cannot land in the middle of
        // a test.
        KAVRI_WAIT_TRUE(dialog->draft().printing.transient.systemRefreshes == 0, 5000);
        settle();
        ASSERT_NE(dialog->findChild<SettingsRestaurantTab*>(), nullptr);
    }

    SettingsRestaurantDraft& rest() { return dialog->draft().restaurant; }
    bool selected(const QString& card) { return in<SettingsChoiceCard>(card)->isSelected(); }
    ToggleSwitch* toggleOf(const QString& row) { return in(row)->findChild<ToggleSwitch*>(); }
    QPushButton* stepper(const QString& row, bool plus)
    {
        return in(row)->findChild<QPushButton*>(plus ? QStringLiteral("settingsStepperPlus") : QStringLiteral("settingsStepperMinus"));
    }
    QString stepperValue(const QString& row) { return in(row)->findChild<QLabel*>(QStringLiteral("settingsStepperValue"))->text(); }
    void step(const QString& row, bool plus, int times = 1)
    {
        // The button is looked up again for each click, in case a click redraws the row.
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(stepper(row, plus), Qt::LeftButton);
        settle();
    }
    QString summary(const QString& station) { return in<QLabel>(QStringLiteral("settingsStationSummary_") + station)->text(); }
    void openCard(const QString& station) { tap(QStringLiteral("settingsStationHeader_") + station); }
    QStringList boxTexts(const QString& box)
    {
        QStringList texts;
        QComboBox* combo = in<QComboBox>(box);
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    std::optional<StationPrinterConfig> storedStation(const QString& code)
    {
        // A linear search that returns a copy; nullopt means the store has no entry for that code.
        for (const auto& [key, config] : settings->stationPrinters()) {
            if (key == code)
                return config;
        }
        return std::nullopt;
    }
};
