#include "settings_restaurant_fixture.h"

#include "core/platform/platform_channels.h"
#include "core/platform/preference_channel_handler.h"

namespace {

// The preference file that refuses only the station printers' key, as a locked file would
// refuse the write that comes after the others.
class RefusingStationPrinters : public PlatformChannelHandler {
public:
    RefusingStationPrinters() { PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::preferences), this); }
    ~RefusingStationPrinters() override { PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::preferences), nullptr); }

    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        if (method.startsWith(QLatin1String("set")) && arguments.value(QStringLiteral("key")).toString() == u"pos_station_printers_json")
            return PlatformReply::error(QStringLiteral("WRITE_FAILED"), QStringLiteral("disque plein"));
        return _file.handle(method, arguments);
    }

private:
    PreferenceChannelHandler _file;
};

} // namespace

TEST_F(SettingsRestaurantTabTest, ARefusedStationPrinterWriteIsNotReportedAsSaved)
{
    openRestaurant();
    const RefusingStationPrinters refusing;
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Enregistrement interrompu : les imprimantes des postes de cuisine n'ont pas été enregistrées."));
    EXPECT_TRUE(dialog->isVisible());
}
