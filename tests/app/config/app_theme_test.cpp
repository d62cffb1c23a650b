#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/platform/preference_store.h"
#include "test_support.h"

namespace {

class AppThemeTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::setCurrencySymbolSource([] { return QStringLiteral("DH"); }); }
    void TearDown() override
    {
        AppTheme::setCurrencySymbolSource({});
        QApplication::setPalette(QPalette());
        qApp->setStyleSheet(QString());
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

} // namespace

TEST_F(AppThemeTest, MoneyTextTable)
{
    const struct {
        double amount;
        const char* symbol; // null: the default symbol
        const char* expected;
    } cases[] = {
        {0, nullptr, "0,00 DH"},
        {1234.5, nullptr, "1 234,50 DH"},
        {-1234.5, nullptr, "-1 234,50 DH"},
        {1234567.891, nullptr, "1 234 567,89 DH"},
        {1000000, nullptr, "1 000 000,00 DH"},
        {999, nullptr, "999,00 DH"},
        {-999.999, nullptr, "-1 000,00 DH"},
        {10.125, nullptr, "10,13 DH"},
        {-10.125, nullptr, "-10,13 DH"},
        {0.125, nullptr, "0,13 DH"},
        {2.675, nullptr, "2,67 DH"},
        {1.005, nullptr, "1,00 DH"},
        {-0.004, nullptr, "-0,00 DH"},
        {12, "€", "12,00 €"},
        {1234.5, "$", "1 234,50 $"},
        {20000, "DH", "20 000,00 DH"},
    };
    for (const auto& c : cases) {
        const auto symbol = c.symbol ? std::optional<QString>(QString::fromUtf8(c.symbol)) : std::nullopt;
        const QString text = AppTheme::formatCurrency(c.amount, symbol);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.amount;
        // Only plain spaces: no narrow or non-breaking space slips in from a locale.
        EXPECT_FALSE(text.contains(QChar(0x202F)) || text.contains(QChar(0x00A0))) << c.amount;
    }
}

TEST_F(AppThemeTest, NonFiniteAmountsGiveADash)
{
    EXPECT_EQ(AppTheme::formatCurrency(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("— DH"));
    EXPECT_EQ(AppTheme::formatCurrency(-std::numeric_limits<double>::infinity()), QStringLiteral("— DH"));
}

TEST_F(AppThemeTest, DefaultSymbolFollowsTheCurrencyPreference)
{
    AppTheme::setCurrencySymbolSource({});
    EXPECT_EQ(AppTheme::formatCurrency(5), QStringLiteral("5,00 DH"));
    ASSERT_TRUE(PreferenceStore::instance().setString(QStringLiteral("pos_currency"), QStringLiteral(" eur ")));
    EXPECT_EQ(AppTheme::formatCurrency(5), QStringLiteral("5,00 €"));
    ASSERT_TRUE(PreferenceStore::instance().setString(QStringLiteral("pos_currency"), QStringLiteral("USD")));
    EXPECT_EQ(AppTheme::formatCurrency(-5), QStringLiteral("-5,00 $"));
    ASSERT_TRUE(PreferenceStore::instance().setString(QStringLiteral("pos_currency"), QStringLiteral("mad")));
    EXPECT_EQ(AppTheme::formatCurrency(5), QStringLiteral("5,00 mad"));

    AppTheme::setCurrencySymbolSource([] { return QStringLiteral("€"); });
    EXPECT_EQ(AppTheme::formatCurrency(1234.5), QStringLiteral("1 234,50 €"));
}

TEST_F(AppThemeTest, AccessorsFollowTheThemeOfTheContext)
{
    QLabel dark;
    dark.setPalette(AppTheme::darkTheme().palette);
    QLabel light;
    light.setPalette(AppTheme::lightTheme().palette);

    EXPECT_TRUE(AppTheme::isDarkContext(&dark));
    EXPECT_FALSE(AppTheme::isDarkContext(&light));
    EXPECT_EQ(AppTheme::borderOf(&dark).rgba(), 0xFF263345u);
    EXPECT_EQ(AppTheme::borderOf(&light).rgba(), 0xFFE2E8F0u);
    EXPECT_EQ(AppTheme::borderSubtleOf(&dark).alpha(), 26);
    EXPECT_EQ(AppTheme::surfaceOf(&light).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(AppTheme::accentBlueOf(&dark).rgba(), 0xFF7AA7FFu);
    EXPECT_EQ(AppTheme::accentBlueOf(&light).rgba(), 0xFF1D4ED8u);

    // The application-wide flag does not steer the accessors.
    AppTheme::setDarkModeFlag(false);
    EXPECT_EQ(AppTheme::textOf(&dark).rgba(), 0xFFF8FAFCu);
    AppTheme::setDarkModeFlag(true);
    EXPECT_EQ(AppTheme::textOf(&light).rgba(), 0xFF0F172Au);

    // Without a context the installed theme decides.
    AppTheme::install(AppTheme::lightTheme());
    EXPECT_EQ(AppTheme::backgroundOf(nullptr).rgba(), 0xFFF1F5F9u);
    AppTheme::install(AppTheme::darkTheme());
    EXPECT_EQ(AppTheme::backgroundOf(nullptr).rgba(), 0xFF0B0F17u);
}

TEST_F(AppThemeTest, TabularFiguresSwitchTnumOn)
{
    const KavriTextStyle style = AppTheme::tabularFigures(0xFF112233, 18.0, 700);
    EXPECT_EQ(style.color, 0xFF112233u);
    EXPECT_EQ(style.fontSize, 18.0);
    EXPECT_EQ(style.fontWeight, 700);
    ASSERT_EQ(style.fontFeatures.size(), 1);
    EXPECT_EQ(style.fontFeatures.first(), qMakePair(QStringLiteral("tnum"), 1));
    EXPECT_FALSE(AppTheme::tabularFigures().fontWeight.has_value());
}

// Under the installed theme every button is a finger's size, and a screen's larger button (a
// PIN key, a pay button) keeps the size the screen gave it; the icons inside a field stay small.
TEST_F(AppThemeTest, ButtonsAreAtLeastAFingersSizeAndKeepALargerSizeTheScreenGave)
{
    AppTheme::install(AppTheme::darkTheme());
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("OK"));
    auto* key = new QPushButton(QStringLiteral("7"));
    key->setMinimumHeight(66);
    auto* pay = new QPushButton(QStringLiteral("ENCAISSER"));
    pay->setFixedSize(200, 58);
    auto* tiny = new QToolButton;
    tiny->setFixedSize(28, 28); // a size fixed on purpose stays
    auto* field = new QLineEdit;
    field->setClearButtonEnabled(true);
    field->setText(QStringLiteral("x"));
    for (QWidget* w : std::initializer_list<QWidget*> { plain, key, pay, tiny, field })
        column->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();

    EXPECT_GE(plain->height(), 44);
    EXPECT_GE(plain->width(), 44);
    EXPECT_EQ(key->height(), 66);
    EXPECT_EQ(pay->size(), QSize(200, 58));
    EXPECT_EQ(tiny->size(), QSize(28, 28));
    const QList<QToolButton*> icons = field->findChildren<QToolButton*>();
    ASSERT_FALSE(icons.isEmpty());
    for (const QToolButton* icon : icons)
        EXPECT_LT(icon->minimumHeight(), 44);
}

// Under Arabic (set for the whole application, as the language switch does) a button with an
// icon keeps its text and icon together in the middle, whether it takes the theme's look or a
// style sheet of its own.
TEST_F(AppThemeTest, AButtonWithAnIconKeepsItsTextBesideTheIconUnderArabic)
{
    AppTheme::install(AppTheme::lightTheme());
    const TestSupport::ApplicationDirection rightToLeft(Qt::RightToLeft);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QPixmap red(20, 20);
    red.fill(Qt::red);
    auto* themed = new QPushButton(QStringLiteral("Studio Visuel Borne"));
    auto* styled = new QPushButton(QStringLiteral("Studio Visuel Borne"));
    styled->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: 1px solid black; padding: 4px 10px; }"));
    for (QPushButton* b : {themed, styled}) {
        b->setIcon(QIcon(red));
        b->setFixedSize(360, 48);
        column->addWidget(b);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    for (QPushButton* b : {themed, styled}) {
        const QImage image = b->grab().toImage();
        int inkLeft = image.width();
        int inkRight = -1;
        // Text and icon together: the dark or red ink of the middle rows, borders left out.
        for (int y = 12; y < image.height() - 12; ++y)
            for (int x = 4; x < image.width() - 4; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < 110 || (c.red() > 200 && c.green() < 60)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        ASSERT_GE(inkRight, inkLeft);
        EXPECT_LT(std::abs(inkLeft - (image.width() - 1 - inkRight)), 24) << "ink from " << inkLeft << " to " << inkRight;
    }
}

// A themed combo box keeps its rounded field whole: its arrow is drawn on the field, without the
// square button of the style over the field's end, in both themes.
TEST_F(AppThemeTest, AComboBoxDrawsItsArrowOnTheFieldWithoutASquareButton)
{
    for (const AppThemeData& theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        AppTheme::install(theme);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("Administrateur"), QStringLiteral("Caissier")});
        box->setFixedSize(280, 48);
        column->addWidget(box);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage image = box->grab().toImage();
        // The field's two ends mirror each other (the same rounded border and fill), and the
        // arrow's ink lies between the end and the text.
        int unlike = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor left = image.pixelColor(x, y);
                const QColor right = image.pixelColor(image.width() - 1 - x, y);
                unlike += std::abs(left.red() - right.red()) + std::abs(left.green() - right.green()) + std::abs(left.blue() - right.blue()) > 40;
            }
        EXPECT_EQ(unlike, 0) << theme.dark;
        const QColor fill = image.pixelColor(image.width() / 2, 6);
        int arrow = 0;
        for (int x = image.width() - 32; x < image.width() - 8; ++x)
            for (int y = image.height() / 2 - 8; y < image.height() / 2 + 8; ++y) {
                const QColor c = image.pixelColor(x, y);
                arrow += std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 60;
            }
        EXPECT_GT(arrow, 6) << theme.dark;
        if (!theme.dark)
            image.save(TestSupport::outputDir() + QStringLiteral("/theme_combo_box_light.png"));
    }
}

// The theme draws its buttons see-through: a button's own colours come from the ground it stands
// on, not from its transparent window colour (read as black, hence dark, in the light theme).
TEST_F(AppThemeTest, AButtonTakesTheThemeOfTheGroundItStandsOn)
{
    for (const AppThemeData& theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        AppTheme::install(theme);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Récents / Top"));
        column->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        button->ensurePolished();
        EXPECT_EQ(AppTheme::isDarkContext(button), theme.dark);
        EXPECT_EQ(AppTheme::accentOrangeOf(button), AppTheme::accentOrangeOf(&window)) << theme.dark;
    }
}

// A button is sized with the font it is drawn with, whatever state picks its look: a default
// button, one that a dialog makes default when it takes the focus, and a filled one, with or
// without a style sheet of its own, show their whole text at the size they ask for.
TEST_F(AppThemeTest, AButtonsTextFitsTheSizeItAsksForInEveryState)
{
    AppTheme::install(AppTheme::lightTheme());
    const QString text = QStringLiteral("Enregistrer la Commande");
    const QString ownSheet = QStringLiteral(
        "QPushButton { background: #15803D; color: white; border: 1px solid #15803D; border-radius: 10px; padding: 4px 10px; font-weight: 700; }");
    struct Case {
        const char* name;
        bool isDefault;
        bool filled;
        bool focusedInDialog;
        bool ownSheet;
    };
    for (const Case& c : {Case{"default", true, false, false, false}, Case{"default with its own sheet", true, false, false, true},
                          Case{"filled", false, true, false, false}, Case{"made default by the focus", false, false, true, false}}) {
        QDialog window;
        auto* column = new QHBoxLayout(&window);
        auto* button = new QPushButton(text);
        auto* other = new QPushButton(QStringLiteral("Annuler"));
        other->setAutoDefault(false);
        if (c.ownSheet)
            button->setStyleSheet(ownSheet);
        if (c.filled)
            button->setProperty("filled", true);
        button->setDefault(c.isDefault);
        column->addWidget(other);
        column->addWidget(button);
        column->addStretch();
        window.resize(900, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (c.focusedInDialog) {
            button->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(button->isDefault()) << c.name;
        }
        QApplication::processEvents();
        // The white ink of the text on the green ground, at a given width of the button.
        int inkStart = -1;
        const auto inkWidth = [button, &inkStart](int width) {
            button->setFixedWidth(width);
            QApplication::processEvents();
            const QImage image = button->grab().toImage();
            int left = image.width();
            int right = -1;
            for (int y = 4; y < image.height() - 4; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).lightness() > 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            inkStart = left;
            return right - left;
        };
        const int asked = button->sizeHint().width();
        const int whole = inkWidth(asked + 300);
        ASSERT_GT(whole, 50) << c.name;
        EXPECT_LE(std::abs(inkWidth(asked) - whole), 1) << c.name << ": the text is " << whole << " px wide, the button asks for " << asked;
        // A filled button keeps room around its words.
        if (c.filled)
            EXPECT_GE(inkStart, 12) << c.name;
    }
}
