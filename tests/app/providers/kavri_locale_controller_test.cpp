/*
 * Checks how the locale controller turns a stored preference into one of two locales, fr_FR or
 * ar_MA, and what a switch brings with it: the change signal, the value written back, the text
 * table, the layout direction and the fonts. The preference store and Qt's application state are
 * shared by the whole process, so the fixture clears the key before a test and leaves the Arabic
 * state after it. A test drives a controller through load(), setLocaleCode() or toggleLanguage(),
 * then reads the result from the controller, a signal spy, the store or the widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>

#include "core/platform/preference_store.h"
#include "reading_order.h"
#include "core/services/kavri_locale_controller.h"

namespace {

const QString kKey = QStringLiteral("pos_app_locale");

class KavriLocaleControllerTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::instance().remove(kKey); }
    // Direction and font belong to the application and outlive the controller, so a test that ends
    // or fails in Arabic would otherwise pass them on to the next one.
    void TearDown() override { KavriLocaleController::applyToApplication(false); }
};

} // namespace

TEST_F(KavriLocaleControllerTest, LoadReadsBothStoredForms)
{
    // "AR " needs trimming and case folding, "ar-DZ" shows that the region is ignored, and
    // "arabic" that beginning with "ar" is not enough. Other languages, an empty value and a
    // missing one give French.
    const struct {
        const char* stored; // null: no value
        const char* expected;
    } cases[] = {
        {"ar", "ar_MA"}, {"AR ", "ar_MA"}, {"ar_MA", "ar_MA"}, {"ar-DZ", "ar_MA"},
        {"fr", "fr_FR"}, {"en_US", "fr_FR"}, {"", "fr_FR"},     {nullptr, "fr_FR"},
        {"arabic", "fr_FR"},
    };
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(PreferenceStore::instance().setString(kKey, QString::fromUtf8(c.stored)));
        } else {
            // Without the removal, the missing-value row would read what the row before it stored.
            PreferenceStore::instance().remove(kKey);
        }
        KavriLocaleController controller(PreferenceStore::instance());
        EXPECT_FALSE(controller.isLoaded());
        QSignalSpy spy(&controller, &KavriLocaleController::changed);
        controller.load();
        EXPECT_TRUE(controller.isLoaded());
        // A new controller is already French, so the French rows show that the first load()
        // notifies even when the locale stays the same.
        EXPECT_EQ(controller.localeCode(), QString::fromLatin1(c.expected)) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(spy.count(), 1) << "the first load always notifies";
    }
}

TEST_F(KavriLocaleControllerTest, LoadAgainNotifiesOnlyOnAChange)
{
    PreferenceStore::instance().setString(kKey, QStringLiteral("fr"));
    KavriLocaleController controller(PreferenceStore::instance());
    controller.load();
    // Created after the first load(), whose notification comes in any case and would spoil the
    // count.
    QSignalSpy spy(&controller, &KavriLocaleController::changed);
    controller.load();
    EXPECT_EQ(spy.count(), 0);
    PreferenceStore::instance().setString(kKey, QStringLiteral("ar"));
    controller.load();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(controller.isArabic());
}

TEST_F(KavriLocaleControllerTest, SettingTheSameLanguageStoresWithoutNotifying)
{
    KavriLocaleController controller(PreferenceStore::instance());
    QSignalSpy spy(&controller, &KavriLocaleController::changed);
    // No load() comes first: setting a language is enough to mark the controller as loaded, and
    // the short "fr" is stored as "fr_FR".
    controller.setLocaleCode(QStringLiteral("fr"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(controller.isLoaded());
    EXPECT_EQ(PreferenceStore::instance().getString(kKey), QStringLiteral("fr_FR"));

    controller.toggleLanguage();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(controller.locale().language(), QLocale::Arabic);
    EXPECT_EQ(PreferenceStore::instance().getString(kKey), QStringLiteral("ar_MA"));
    controller.toggleLanguage();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(controller.localeCode(), QStringLiteral("fr_FR"));
}

TEST_F(KavriLocaleControllerTest, TextTableInBothLanguages)
{
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("total"), false), QStringLiteral("Total TTC"));
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("total"), true), QStringLiteral("المجموع"));
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("cancel"), true), QStringLiteral("إلغاء"));
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("abandon"), true), QStringLiteral("إلغاء الطلب"));
    // The two keys are compared with each other, so their Arabic wording may change as long as it
    // stays common to both.
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("net_to_pay"), true),
              KavriLocaleController::t(QStringLiteral("net_to_pay_no_vat"), true));
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("voucher"), false), QStringLiteral("Bon d'Avoir"));
    // An unknown key comes back as its own text in both languages, never as an empty label.
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("no_such_label"), false), QStringLiteral("no_such_label"));
    EXPECT_EQ(KavriLocaleController::t(QStringLiteral("no_such_label"), true), QStringLiteral("no_such_label"));
}

// Arabic words in Noto Sans Arabic, the screens' French words at their usual height: the first
// face of a font sets every line's height, and the Arabic face's is far taller.
TEST_F(KavriLocaleControllerTest, ArabicFlipsTheLayoutAndUsesNotoSansArabic)
{
    KavriLocaleController controller(PreferenceStore::instance());
    // This label exists before the switch and the one named later is made after it; both have to
    // follow the language.
    QLabel label(QStringLiteral("مرحباً بكم"));
    const QString latinFamily = QFontInfo(label.font()).family();
    const int frenchLine = QFontMetrics(label.font()).height();

    controller.setLocaleCode(QStringLiteral("ar_MA"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label.layoutDirection(), Qt::RightToLeft);
    // The whole list is compared, so no second face may draw even one of the letters.
    EXPECT_TRUE(ReadingOrder::facesDrawing(QStringLiteral("مرحباً"), label.font()) == QStringList { QStringLiteral("Noto Sans Arabic") });
    EXPECT_EQ(QFontMetrics(label.font()).height(), frenchLine);
    QLabel later(QStringLiteral("فاتورة"));
    EXPECT_TRUE(ReadingOrder::facesDrawing(later.text(), later.font()).contains(QStringLiteral("Noto Sans Arabic")));
    EXPECT_EQ(later.layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(ReadingOrder::facesDrawing(QStringLiteral("Encaisser"), later.font()).contains(QStringLiteral("Noto Sans Arabic")));

    controller.setLocaleCode(QStringLiteral("fr_FR"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(label.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QFontInfo(label.font()).family(), latinFamily);
    // Keeps the family check above from passing merely because the test began with the Arabic
    // face.
    EXPECT_NE(latinFamily, QStringLiteral("Noto Sans Arabic"));
}
