/*
 * Holds a demonstration catalogue and keeps it apart from the store's own products. One method
 * writes the articles and then fills in missing barcodes and subcategories across the products
 * table. The other adds no product; it renames categories and takes demonstration subcategories,
 * category rows and picture paths out again. Both know a demonstration row by its id, reference
 * and barcode together, so changing one of these in the catalogue makes rows stored earlier count
 * as the store's. The first method lets errors reach the caller, the second logs them and returns.
 */
#include "core/database/pos_database.h"
#include "core/database/schema_upkeep.h"

#include <QSet>
#include <QStringList>

#include <utility>

#include "utils/ean_barcode_helper.h"
#include "utils/log.h"

namespace {

// The fields stand in the order in which they are bound to the products INSERT. Prices are
// literals, not computed: priceHt is priceTtc divided by 1 + vatRate / 100 and rounded to two
// decimals, so 9890.0 at 20.0 gives 8241.67. Whoever changes one of the three has to adapt the
// others by hand.
struct ShowcaseArticle {
    // Fixed ids, running from 1 to 81, so an article finds its own row again on a later run. They
    // stay under the limit of 100 up to which missing barcodes are generated.
    qint64 id;
    const char* ref;
    const char* label;
    // Kept as text, because a number would drop the leading zero of a code such as 0195949038280.
    const char* barcode;
    double priceTtc;
    double priceHt;
    double vatRate;
    double costPriceHt;
    double stockReel;
    // Bound as the integer 1 or 0. The articles with 1 all carry 999.0 in stockReel, while the
    // goods have figures of their own.
    int isService;
    const char* category;
    const char* subcategory;
    // Starts with assets/images/products/, the prefix by which the cleanup recognises a
    // demonstration picture. An article given a path outside that folder would keep it after the
    // cleanup.
    const char* imagePath;
};

// The demonstration range of a phone and electronics shop, in catalogue order.
const ShowcaseArticle kShowcase[] = {
    { 1, "IPHONE15-128", "Apple iPhone 15 128Go Noir", "0195949038280", 9890.0, 8241.67, 20.0, 7200.0, 14.0, 0, "Smartphones", "Apple iPhone", "assets/images/products/iphone15.jpg" },
    { 2, "IPHONE15PRO-256", "Apple iPhone 15 Pro 256Go Titane Naturel", "0195949000744", 14490.0, 12075.00, 20.0, 11200.0, 6.0, 0, "Smartphones", "Apple iPhone", "assets/images/products/iphone15_pro.jpg" },
    { 3, "IPHONE14-128", "Apple iPhone 14 128Go Bleu Minuit", "0195949001116", 7990.0, 6658.33, 20.0, 6600.0, 9.0, 0, "Smartphones", "Apple iPhone", "assets/images/products/iphone14.jpg" },
    { 4, "SAM-S24ULTRA-512", "Samsung Galaxy S24 Ultra 512Go Titanium Gray", "8806095002125", 13990.0, 11658.33, 20.0, 10600.0, 5.0, 0, "Smartphones", "Samsung Galaxy", "assets/images/products/galaxy_s24_ultra.jpg" },
    { 5, "SAM-A55-256", "Samsung Galaxy A55 5G 256Go Awesome Navy", "8806095002651", 4690.0, 3908.33, 20.0, 3800.0, 18.0, 0, "Smartphones", "Samsung Galaxy", "assets/images/products/galaxy_a55.jpg" },
    { 6, "SAM-A35-128", "Samsung Galaxy A35 5G 128Go Awesome Lilac", "8806095003184", 3490.0, 2908.33, 20.0, 2800.0, 20.0, 0, "Smartphones", "Samsung Galaxy", "assets/images/products/galaxy_a35.jpg" },
    { 7, "SAM-A15-128", "Samsung Galaxy A15 4G 128Go Blue Black", "8806095003719", 1790.0, 1491.67, 20.0, 1350.0, 30.0, 0, "Smartphones", "Samsung Galaxy", "assets/images/products/galaxy_a15.jpg" },
    { 8, "XIA-RN13PRO-256", "Xiaomi Redmi Note 13 Pro 4G 256Go Midnight Black", "6921234005682", 3290.0, 2741.67, 20.0, 2650.0, 16.0, 0, "Smartphones", "Xiaomi Redmi", "assets/images/products/redmi_note13_pro.jpg" },
    { 9, "XIA-RN13PROPLUS-512", "Xiaomi Redmi Note 13 Pro+ 5G 512Go Aurora Purple", "6931234006398", 4490.0, 3741.67, 20.0, 3650.0, 10.0, 0, "Smartphones", "Xiaomi Redmi", "assets/images/products/redmi_note13_pro_plus.jpg" },
    { 10, "XIA-POCOX6PRO-512", "Xiaomi Poco X6 Pro 5G 512Go Yellow", "6941234007103", 3990.0, 3325.00, 20.0, 3200.0, 8.0, 0, "Smartphones", "Xiaomi Redmi", "assets/images/products/poco_x6_pro.jpg" },
    { 11, "IPAD-AIR11-M2-128", "Apple iPad Air 11\" M2 Wi-Fi 128Go Gris Sidéral", "0195949004070", 7490.0, 6241.67, 20.0, 5700.0, 7.0, 0, "Tablettes & PC", "iPad & Tablettes", "assets/images/products/ipad_air_m2.jpg" },
    { 12, "IPAD10-64", "Apple iPad 10ème Gen 10.9\" Wi-Fi 64Go Argent", "0195949004445", 4290.0, 3575.00, 20.0, 3500.0, 9.0, 0, "Tablettes & PC", "iPad & Tablettes", "assets/images/products/ipad_10.jpg" },
    { 13, "SAM-TABS9FE-128", "Samsung Galaxy Tab S9 FE 10.9\" S-Pen 128Go Gray", "8806095006895", 5290.0, 4408.33, 20.0, 4300.0, 6.0, 0, "Tablettes & PC", "iPad & Tablettes", "assets/images/products/galaxy_tab_s9fe.jpg" },
    { 14, "MACBOOK-AIR13-M3", "Apple MacBook Air 13\" M3 8Go/256Go Minuit", "0195949005183", 13490.0, 11241.67, 20.0, 10300.0, 5.0, 0, "Tablettes & PC", "Ordinateurs Portables", "assets/images/products/macbook_air_m3.jpg" },
    { 15, "CHG-SAM-25W-TYPEC", "Chargeur Rapide Samsung 25W USB-C Original", "8806095007953", 199.0, 165.83, 20.0, 110.0, 60.0, 0, "Accessoires", "Chargeurs & Câbles", "assets/images/products/samsung_25w_charger.jpg" },
    { 16, "CHG-APPLE-20W-USBC", "Adaptateur Secteur Apple 20W USB-C Blanc", "0195949005923", 249.0, 207.50, 20.0, 150.0, 55.0, 0, "Accessoires", "Chargeurs & Câbles", "assets/images/products/apple_20w_adapter.jpg" },
    { 17, "CABLE-USBC-LIGHTNING-1M", "Câble Apple USB-C vers Lightning 1m Tressé", "0195949006296", 229.0, 190.83, 20.0, 120.0, 70.0, 0, "Accessoires", "Chargeurs & Câbles", "assets/images/products/usbc_lightning_cable.jpg" },
    { 18, "CABLE-USBC-100W-15M", "Câble USB-C vers USB-C 100W PD 1.5m Charge Rapide", "6110018425420", 149.0, 124.17, 20.0, 60.0, 80.0, 0, "Accessoires", "Chargeurs & Câbles", "assets/images/products/usbc_100w_cable.jpg" },
    { 19, "ACC-HYDROGEL-SCR", "Protection Écran Film Hydrogel Découpe Sur-Mesure", "6112000000059", 80.0, 66.67, 20.0, 15.0, 100.0, 0, "Accessoires", "Protections Écran", "assets/images/products/hydrogel_film.jpg" },
    { 20, "VERRE-9D-IP15", "Verre Trempé 9D Intégral Antichoc iPhone 15", "6110020583804", 99.0, 82.50, 20.0, 25.0, 90.0, 0, "Accessoires", "Protections Écran", "assets/images/products/glass_9d_iphone15.jpg" },
    { 21, "VERRE-9D-A55", "Verre Trempé 9D HD Premium Samsung Galaxy A55", "6110021662997", 89.0, 74.17, 20.0, 22.0, 85.0, 0, "Accessoires", "Protections Écran", "assets/images/products/glass_9d_galaxy_a55.jpg" },
    { 22, "COQUE-MAGSAFE-IP15", "Coque Transparente Magnétique MagSafe iPhone 15", "6110022742186", 179.0, 149.17, 20.0, 60.0, 40.0, 0, "Accessoires", "Coques & Étuis", "assets/images/products/magsafe_case_iphone15.jpg" },
    { 23, "COQUE-ARMOR-A55", "Coque Renforcée Antichoc Armor Kickstand Galaxy A55", "6110023821378", 149.0, 124.17, 20.0, 50.0, 35.0, 0, "Accessoires", "Coques & Étuis", "assets/images/products/armor_case_a55.jpg" },
    { 24, "PWR-XIA-20000", "Power Bank Xiaomi 20000mAh 22.5W Fast Charge", "6971234017048", 349.0, 290.83, 20.0, 230.0, 30.0, 0, "Accessoires", "Batteries & Énergie", "assets/images/products/xiaomi_powerbank_20000.jpg" },
    { 25, "PWR-MAGSAFE-10000", "Batterie Externe Sans Fil MagSafe 10000mAh Ultra-Slim", "6110025979756", 399.0, 332.50, 20.0, 260.0, 25.0, 0, "Accessoires", "Batteries & Énergie", "assets/images/products/magsafe_battery_10000.jpg" },
    { 26, "TWS-BT53-ANC", "Écouteurs Sans Fil TWS Bluetooth 5.3 Pro ANC", "6110026058948", 299.0, 249.17, 20.0, 150.0, 40.0, 0, "Audio", "Écouteurs TWS", "assets/images/products/tws_anc_earbuds.jpg" },
    { 27, "AIRPODS-PRO2-USBC", "Apple AirPods Pro 2ème Génération Boîtier USB-C", "0195949009990", 2690.0, 2241.67, 20.0, 2150.0, 12.0, 0, "Audio", "Écouteurs TWS", "assets/images/products/airpods_pro2.jpg" },
    { 28, "SAM-BUDS2PRO", "Samsung Galaxy Buds 2 Pro Graphite Réduction Bruit", "8806095014845", 1490.0, 1241.67, 20.0, 1100.0, 14.0, 0, "Audio", "Écouteurs TWS", "assets/images/products/galaxy_buds2_pro.jpg" },
    { 29, "JBL-TUNE510BT", "Casque Sans Fil JBL Tune 510BT Bass Pur Bluetooth", "6110029296514", 449.0, 374.17, 20.0, 320.0, 22.0, 0, "Audio", "Casques & Audio", "assets/images/products/jbl_tune_510bt.jpg" },
    { 30, "JBL-FLIP6", "Enceinte Portable JBL Flip 6 Étanche IP67 Puissante", "6110030375703", 1290.0, 1075.00, 20.0, 980.0, 15.0, 0, "Audio", "Enceintes Bluetooth", "assets/images/products/jbl_flip6.jpg" },
    { 31, "APPLE-WATCH-S9-45", "Apple Watch Series 9 GPS 45mm Boîtier Minuit Sport", "0195949011474", 4990.0, 4158.33, 20.0, 4100.0, 8.0, 0, "Montres & Objets", "Montres Connectées", "assets/images/products/apple_watch_s9.jpg" },
    { 32, "SAM-WATCH6-CLASSIC-47", "Samsung Galaxy Watch 6 Classic 47mm Bluetooth Noir", "8806095016962", 3690.0, 3075.00, 20.0, 2950.0, 9.0, 0, "Montres & Objets", "Montres Connectées", "assets/images/products/galaxy_watch6_classic.jpg" },
    { 33, "XIA-BAND8", "Xiaomi Smart Band 8 Bracelet Connecté AMOLED", "6921234023433", 399.0, 332.50, 20.0, 260.0, 35.0, 0, "Montres & Objets", "Bracelets Connectés", "assets/images/products/xiaomi_band8.jpg" },
    { 34, "SRV-REP-ECRAN", "Forfait Remplacement Écran OLED Tactile Express", "2000000000084", 650.0, 541.67, 20.0, 280.0, 999.0, 1, "Services & SAV", "Réparations", "assets/images/products/screen_repair.jpg" },
    { 35, "SRV-REP-BATTERIE", "Remplacement Batterie Haute Capacité Garantie 1 An", "2000000000190", 350.0, 291.67, 20.0, 150.0, 999.0, 1, "Services & SAV", "Réparations", "assets/images/products/battery_replacement.jpg" },
    { 36, "SRV-REP-CONNECTEUR", "Réparation Connecteur de Charge USB-C Micro-Soudure", "2000000000220", 250.0, 208.33, 20.0, 80.0, 999.0, 1, "Services & SAV", "Réparations", "assets/images/products/charging_port_repair.jpg" },
    { 37, "SRV-FLASH-RESTORE", "Diagnostic & Restauration Système Déblocage Logiciel", "2000000000305", 150.0, 125.00, 20.0, 0.0, 999.0, 1, "Services & SAV", "Assistance & Système", "assets/images/products/system_restore.jpg" },
    { 38, "PS5-SLIM-1TO", "Sony PlayStation 5 Slim 1To Standard Blanc", "6110038009228", 6490.0, 5408.33, 20.0, 4900.0, 6.0, 0, "Gaming & Consoles", "Consoles de Jeux", "assets/images/products/ps5_slim.jpg" },
    { 39, "SWITCH-OLED-64", "Nintendo Switch Modèle OLED 64Go Blanc", "6110039088413", 3990.0, 3325.00, 20.0, 3300.0, 8.0, 0, "Gaming & Consoles", "Consoles de Jeux", "assets/images/products/switch_oled.jpg" },
    { 40, "XBOX-SERIESX-1TO", "Microsoft Xbox Series X 1To 4K UHD Noir", "6110040167602", 6290.0, 5241.67, 20.0, 4800.0, 5.0, 0, "Gaming & Consoles", "Consoles de Jeux", "assets/images/products/xbox_series_x.jpg" },
    { 41, "MANETTE-DUALSENSE", "Manette Sans Fil Sony DualSense PS5 Midnight Black", "6110041246795", 799.0, 665.83, 20.0, 600.0, 18.0, 0, "Gaming & Consoles", "Manettes & Accessoires", "assets/images/products/dualsense_midnight.jpg" },
    { 42, "MANETTE-XBOX-WHITE", "Manette Sans Fil Xbox Robot White Bluetooth", "6110042325987", 699.0, 582.50, 20.0, 520.0, 15.0, 0, "Gaming & Consoles", "Manettes & Accessoires", "assets/images/products/xbox_controller_white.jpg" },
    { 43, "CASQUE-GAMER-71", "Casque Gamer Pro 7.1 Surround avec Micro Réducteur Bruit", "6110043405176", 449.0, 374.17, 20.0, 280.0, 20.0, 0, "Gaming & Consoles", "Manettes & Accessoires", "assets/images/products/gaming_headset_71.jpg" },
    { 44, "GOPRO-HERO12", "Caméra d Action GoPro HERO 12 Black 5.3K HDR", "6110044484361", 4590.0, 3825.00, 20.0, 3800.0, 6.0, 0, "Photo & Vidéo", "Caméras d'Action", "assets/images/products/gopro_hero12.jpg" },
    { 45, "DJI-MINI4PRO", "Drone DJI Mini 4 Pro avec Télécommande RC 2 4K/60fps", "6110045563553", 10990.0, 9158.33, 20.0, 8400.0, 5.0, 0, "Photo & Vidéo", "Drones & Stabilisateurs", "assets/images/products/dji_mini4_pro.jpg" },
    { 46, "DJI-OSMO-MOBILE6", "Stabilisateur Smartphone DJI Osmo Mobile 6 Gris", "6110046642745", 1690.0, 1408.33, 20.0, 1350.0, 10.0, 0, "Photo & Vidéo", "Drones & Stabilisateurs", "assets/images/products/dji_osmo_mobile6.jpg" },
    { 47, "RINGLIGHT-12-TREPIED", "Kit Ring Light LED 12\" avec Trépied 2.1m & Télécommande", "6110047721937", 349.0, 290.83, 20.0, 180.0, 25.0, 0, "Photo & Vidéo", "Créateurs & Streaming", "assets/images/products/ring_light_12.jpg" },
    { 48, "MICRO-CRAVATE-DUO", "Kit Double Micro Cravate Sans Fil 2.4GHz Type-C & Lightning", "6110048801126", 399.0, 332.50, 20.0, 220.0, 20.0, 0, "Photo & Vidéo", "Créateurs & Streaming", "assets/images/products/wireless_lavalier.jpg" },
    { 49, "ROUTEUR-AX3000", "Routeur TP-Link Archer AX3000 Wi-Fi 6 Gigabit Double Bande", "6110049880311", 1290.0, 1075.00, 20.0, 980.0, 10.0, 0, "Réseau & Smart Home", "Routeurs & Wi-Fi", "assets/images/products/tplink_ax3000.jpg" },
    { 50, "ROUTEUR-4G5G-SIM", "Routeur 4G/5G LTE Débloqué avec Emplacement Carte SIM", "6110050959501", 990.0, 825.00, 20.0, 720.0, 12.0, 0, "Réseau & Smart Home", "Routeurs & Wi-Fi", "assets/images/products/router_4g5g.jpg" },
    { 51, "CAM-SURV-360-2K", "Caméra de Surveillance Connectée 360° 2K Vision Nocturne", "6110051038694", 449.0, 374.17, 20.0, 290.0, 18.0, 0, "Réseau & Smart Home", "Caméras de Surveillance", "assets/images/products/security_camera_360.jpg" },
    { 52, "PRISE-WIFI-ENERGIE", "Prise Connectée Wi-Fi avec Compteur d Énergie et Minuterie", "6110052117886", 149.0, 124.17, 20.0, 80.0, 40.0, 0, "Réseau & Smart Home", "Domotique", "assets/images/products/smart_plug.jpg" },
    { 53, "AMPOULE-RGB-E27", "Ampoule Intelligente LED RGB 9W E27 Compatible Google Home", "6110053197078", 119.0, 99.17, 20.0, 60.0, 50.0, 0, "Réseau & Smart Home", "Domotique", "assets/images/products/smart_bulb_rgb.jpg" },
    { 54, "SSD-EXT-1TO-NVME", "Disque SSD Externe Portable 1To NVMe USB 3.2 1050Mo/s", "6110054276260", 1190.0, 991.67, 20.0, 880.0, 14.0, 0, "Stockage & Périphériques", "Disques & SSD", "assets/images/products/portable_ssd_1tb.jpg" },
    { 55, "HDD-EXT-2TO", "Disque Dur Externe 2.5\" 2To USB 3.0 Antichoc Noir", "6110055355452", 899.0, 749.17, 20.0, 680.0, 12.0, 0, "Stockage & Périphériques", "Disques & SSD", "assets/images/products/external_hdd_2tb.jpg" },
    { 56, "MICROSD-SANDISK-128", "Carte Mémoire MicroSDXC SanDisk Extreme Pro 128Go 4K", "6110056434644", 249.0, 207.50, 20.0, 160.0, 45.0, 0, "Stockage & Périphériques", "Clés & Cartes Mémoire", "assets/images/products/sandisk_extreme_pro_128.jpg" },
    { 57, "USB-OTG-128", "Clé USB 3.2 Dual OTG 128Go Connecteurs USB-A et USB-C", "6110057513836", 179.0, 149.17, 20.0, 100.0, 50.0, 0, "Stockage & Périphériques", "Clés & Cartes Mémoire", "assets/images/products/usb_dual_otg_128.jpg" },
    { 58, "CLAVIER-MECA-RGB", "Clavier Mécanique Gaming Sans Fil Switchs Rouges RGB", "6110058593028", 699.0, 582.50, 20.0, 480.0, 15.0, 0, "Stockage & Périphériques", "Claviers & Souris", "assets/images/products/mechanical_keyboard_rgb.jpg" },
    { 59, "SOURIS-ERGO-SILENT", "Souris Ergonomique Sans Fil Silencieuse 2.4GHz + BT", "6110059672210", 249.0, 207.50, 20.0, 150.0, 30.0, 0, "Stockage & Périphériques", "Claviers & Souris", "assets/images/products/ergonomic_mouse.jpg" },
    { 60, "SUPPORT-MAGSAFE-AUTO", "Support Téléphone Voiture Magnétique MagSafe Grille Aération", "6110060751409", 199.0, 165.83, 20.0, 90.0, 40.0, 0, "Supports & Auto", "Supports Voiture", "assets/images/products/car_mount_magsafe.jpg" },
    { 61, "CHG-AUTO-65W", "Chargeur Allume-Cigare Rapide 65W PD Type-C & QC 3.0 Métal", "6110061830592", 229.0, 190.83, 20.0, 120.0, 35.0, 0, "Supports & Auto", "Chargeurs Voiture", "assets/images/products/car_charger_65w.jpg" },
    { 62, "FM-BT53-MAINSLIBRES", "Transmetteur FM Bluetooth 5.3 avec Kit Mains Libres & Bass", "6110062909785", 179.0, 149.17, 20.0, 90.0, 30.0, 0, "Supports & Auto", "Multimédia Auto", "assets/images/products/fm_transmitter.jpg" },
    { 63, "PWR-STATION-500W", "Générateur Électrique Portable 512Wh LiFePO4 Sortie 220V 500W", "6110063176711", 4490.0, 3741.67, 20.0, 3100.0, 6.0, 0, "Énergie & Solaire", "Stations Électriques", "assets/images/products/power_station_portable.jpg" },
    { 64, "SOLAIRE-PLIABLE-100W", "Panneau Solaire Pliable 100W Portable Étanche IP67", "6110064068169", 1990.0, 1658.33, 20.0, 1450.0, 8.0, 0, "Énergie & Solaire", "Solaire Pliable", "assets/images/products/foldable_solar_panel.jpg" },
    { 65, "PIXEL8PRO-128", "Google Pixel 8 Pro 128Go Bleu Baie IA Intégrée", "6110065147351", 8990.0, 7491.67, 20.0, 6900.0, 5.0, 0, "Smartphones", "Autres Marques", "assets/images/products/pixel8_pro.jpg" },
    { 66, "SAM-ZFLIP5-256", "Samsung Galaxy Z Flip 5 5G 256Go Menthe Pliable", "8806095034980", 9990.0, 8325.00, 20.0, 7600.0, 5.0, 0, "Smartphones", "Samsung Galaxy", "assets/images/products/galaxy_z_flip5.jpg" },
    { 67, "NOTHING-PHONE2-512", "Nothing Phone (2) 512Go Glyph Interface Blanc Transparent", "6110067305735", 6490.0, 5408.33, 20.0, 5400.0, 6.0, 0, "Smartphones", "Autres Marques", "assets/images/products/nothing_phone2.jpg" },
    { 68, "IPHONE13-128", "Apple iPhone 13 128Go Lumière Stellaire", "0195949025167", 6490.0, 5408.33, 20.0, 5400.0, 10.0, 0, "Smartphones", "Apple iPhone", "assets/images/products/iphone13.jpg" },
    { 69, "XIA-PAD6-128", "Xiaomi Pad 6 11\" 144Hz WQHD+ 128Go Gravity Gray", "6931234048992", 3290.0, 2741.67, 20.0, 2650.0, 8.0, 0, "Tablettes & PC", "iPad & Tablettes", "assets/images/products/xiaomi_pad6.jpg" },
    { 70, "SURFACE-PRO9-I5", "Microsoft Surface Pro 9 Core i5 8Go/256Go Platine", "6110070543308", 11990.0, 9991.67, 20.0, 9100.0, 5.0, 0, "Tablettes & PC", "iPad & Tablettes", "assets/images/products/surface_pro9.jpg" },
    { 71, "ZENBOOK14-OLED-U7", "Asus ZenBook 14 OLED Intel Core Ultra 7 16Go/512Go SSD", "6110071622491", 12990.0, 10825.00, 20.0, 9900.0, 5.0, 0, "Tablettes & PC", "Ordinateurs Portables", "assets/images/products/zenbook14_oled.jpg" },
    { 72, "SONY-WH1000XM5", "Casque Bluetooth Sony WH-1000XM5 Réduction de Bruit Ultime", "6110072701683", 3990.0, 3325.00, 20.0, 3200.0, 8.0, 0, "Audio", "Casques & Audio", "assets/images/products/sony_wh1000xm5.jpg" },
    { 73, "MARSHALL-MAJOR4", "Casque Sans Fil Marshall Major IV 80h Autonomie Noir", "6110073780878", 1690.0, 1408.33, 20.0, 1300.0, 10.0, 0, "Audio", "Casques & Audio", "assets/images/products/marshall_major4.jpg" },
    { 74, "MARSHALL-EMBERTON2", "Enceinte Portable Bluetooth Marshall Emberton II Black & Brass", "6110074860067", 1890.0, 1575.00, 20.0, 1450.0, 9.0, 0, "Audio", "Enceintes Bluetooth", "assets/images/products/marshall_emberton2.jpg" },
    { 75, "BARRE-SON-120W", "Barre de Son TV Bluetooth 120W avec Caisson de Basses Intégré", "6110075939250", 1490.0, 1241.67, 20.0, 1100.0, 8.0, 0, "Audio", "Enceintes Bluetooth", "assets/images/products/soundbar_120w.jpg" },
    { 76, "APPLE-WATCH-ULTRA2", "Apple Watch Ultra 2 GPS + Cellular 49mm Boîtier Titane", "0195949028120", 9990.0, 8325.00, 20.0, 7600.0, 5.0, 0, "Montres & Objets", "Montres Connectées", "assets/images/products/apple_watch_ultra2.jpg" },
    { 77, "HUAWEI-WATCHGT4-46", "Huawei Watch GT 4 46mm Bracelet Acier Étanche 5ATM", "6936989000776", 2490.0, 2075.00, 20.0, 1950.0, 10.0, 0, "Montres & Objets", "Montres Connectées", "assets/images/products/huawei_watch_gt4.jpg" },
    { 78, "HUB-USBC-8EN1", "Hub USB-C 8-en-1 HDMI 4K PD 100W RJ45 Gigabit Lecteur SD", "6110078176829", 499.0, 415.83, 20.0, 290.0, 25.0, 0, "Accessoires", "Hubs & Docks", "assets/images/products/usbc_hub_8in1.jpg" },
    { 79, "CHG-SANSFIL-3EN1", "Station de Charge Sans Fil 3-en-1 Pliable iPhone/Watch/AirPods", "6110079256018", 549.0, 457.50, 20.0, 330.0, 20.0, 0, "Accessoires", "Batteries & Énergie", "assets/images/products/wireless_charging_station.jpg" },
    { 80, "CABLE-3EN1-12M", "Câble Multi-Connecteurs 3-en-1 Type-C / Lightning / Micro-USB 1.2m", "6110080335207", 99.0, 82.50, 20.0, 35.0, 80.0, 0, "Accessoires", "Chargeurs & Câbles", "assets/images/products/cable_3in1.jpg" },
    { 81, "ACC-PRIVACY-15", "Verre Trempé Anti-Espion Privacy Confidentiel iPhone 15", "6110081479450", 69.0, 57.50, 20.0, 18.0, 65.0, 0, "Accessoires", "Protections Écran", "assets/images/products/privacy_screen_protector.jpg" },
};

// Pairs of old name and new name. No new name is also an old name in this list, so the pairs can
// run in any order and a second run finds no product left to rename.
const char* const kCategoryRenames[][2] = {
    { "Outillage & Accessoires", "Accessoires, Outillage & Consommables" },
    { "Moteur & Alimentation", "Alimentation Moteur & Turbo" },
    { "Démarrage, Charge & Batterie", "Batteries, Démarrage & Allumage" },
    { "Carrosserie & Essuyage", "Carrosserie & Vitrage" },
    { "Huiles, Liquides & Entretien", "Huiles & Lubrifiants" },
    { "Refroidissement & Climatisation", "Refroidissement & Thermique" },
    { "Éclairage, Capteurs & Électricité", "Éclairage & Capteurs" },
};

// Subcategories the cleanup takes off demonstration articles. They are compared with the catalogue
// by exact text, accents included, so a subcategory that is not listed, such as 'Autres Marques',
// stays on its articles.
const char* const kRemovedSubcategories[] = { "Standard", "Accessoires Divers", "Chargeurs & Câbles", "Protections Écran",
    "Batteries & Énergie", "Apple iPhone", "Samsung Galaxy", "Xiaomi Redmi", "Écouteurs TWS" };

// Decodes the UTF-8 literals above. The accents depend on it: É takes two bytes in UTF-8, and a
// Latin-1 reading would turn it into two other characters, so comparisons with stored names would
// no longer match.
QString text(const char* value)
{
    return QString::fromUtf8(value);
}

// A stable, non-negative hash of a reference (FNV-1a over its UTF-8 bytes), the same in every
// process, so a product keeps its generated code from one run to the next.
qint64 referenceHash(const QString& reference)
{
    // The starting value of 32-bit FNV-1a. An empty reference runs no round of the loop and
    // returns this value unchanged.
    quint32 hash = 2166136261u;
    for (const char byte : reference.toUtf8()) {
        // The cast to quint8 matters for bytes above 0x7F. Where char is signed, 0xC3 would
        // otherwise widen to 0xFFFFFFC3 and flip the upper 24 bits too, giving accented references
        // another hash than on a platform with unsigned char.
        hash ^= quint8(byte);
        // Unsigned multiplication wraps modulo 2^32, which the algorithm relies on; with a signed
        // type the overflow would be undefined.
        hash *= 16777619u;
    }
    // Widened from the unsigned value, so a hash above 2147483647 stays positive.
    return qint64(hash);
}

// True as soon as one needle occurs in the text, false for an empty list. The comparison is
// case-sensitive, so callers fold the case first. The needles are read as Latin-1, so they have to
// stay plain ASCII.
bool contains(const QString& haystack, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles) {
        if (haystack.contains(QLatin1String(needle)))
            return true;
    }
    return false;
}

// Picks a subcategory from words in the category and then from marks in the reference; tests run
// from top to bottom and the first match decides. Category 'Accessoires' with reference 'chg-auto'
// is folded to 'accessoires' and 'CHG-AUTO', matches 'access', then 'CHG', and gives 'Chargeurs &
// Câbles'. The result is never empty, so a row filled from here does not count as missing on a
// later run.
QString deriveSubcategory(const QVariant& categoryValue, const QVariant& refValue)
{
    // A NULL category is read as 'Général', which matches none of the words tested below and so
    // ends at 'Standard'. An empty category ends there too.
    const QString category = (categoryValue.isNull() ? QStringLiteral("Général") : categoryValue.toString()).toLower();
    const QString ref = refValue.isNull() ? QString() : refValue.toString().toUpper();
    if (contains(category, { "smart", "phone" })) {
        // 'IPHONE15-128' stops at this first mark. A reference with none of the marks, such as
        // 'PIXEL8PRO-128', or a NULL one falls through to 'Autres Smartphones', so the category
        // alone is enough for an answer.
        if (contains(ref, { "IPH" }))
            return QStringLiteral("Apple iPhone");
        if (contains(ref, { "SAM", "A55" }))
            return QStringLiteral("Samsung Galaxy");
        if (contains(ref, { "XIA", "RN13" }))
            return QStringLiteral("Xiaomi Redmi");
        return QStringLiteral("Autres Smartphones");
    }
    if (contains(category, { "access" })) {
        if (contains(ref, { "CHG", "CABLE" }))
            return QStringLiteral("Chargeurs & Câbles");
        if (contains(ref, { "HYD", "FILM" }))
            return QStringLiteral("Protections Écran");
        if (contains(ref, { "PWR" }))
            return QStringLiteral("Batteries & Énergie");
        return QStringLiteral("Accessoires Divers");
    }
    // From here on the category decides alone and the reference is not looked at. 'Services & SAV'
    // is lower-cased before the test, so it matches through 'serv'.
    if (contains(category, { "audio" }))
        return QStringLiteral("Écouteurs TWS");
    if (contains(category, { "serv", "sav" }))
        return QStringLiteral("Réparations");
    return QStringLiteral("Standard");
}

// A row the demonstration wrote: it still sits under the article's id with the article's
// reference and barcode. Any other row is the store's own.
const QString kIsShowcaseRow = QStringLiteral("SELECT 1 FROM products WHERE id = ? AND ref = ? AND barcode = ?");

} // namespace

// The two steps depend on their order: the catalogue is written first, then the whole products
// table is read, new rows included, and gaps in barcode or subcategory are filled. A further run
// writes the demonstration rows again, but leaves a store row that has both values as it is.
void PosDatabase::_seedAndMigrateRealEanAndSubcategories(SqliteConnection& handle)
{
    {
        // One commit for the whole catalogue instead of one for each article. The enclosing braces
        // end the transaction object before the second step, so the updates there are not part of
        // it.
        Transaction transaction(handle);
        for (const ShowcaseArticle& a : kShowcase) {
            const QString ref = text(a.ref);
            const QString barcode = text(a.barcode);
            // The demonstration only takes an id and a reference that the store does not use.
            const bool idTaken = handle.scalar(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), { a.id }).isValid();
            // An id in use is accepted only when the row is the demonstration's own. Take article
            // 5: if its id is free, it is inserted; if the id holds 'SAM-A55-256' with the same
            // barcode, the row is written again with the catalogue values, price and stock
            // included; if it holds something else, the store's row stays and the article is left
            // out.
            if (idTaken && !handle.scalar(kIsShowcaseRow, { a.id, ref, barcode }).isValid())
                continue;
            // The id may be free while the reference is in use under another one: with 'JBL-FLIP6'
            // stored as product 500, article 30 is left out. The check has to come before the
            // REPLACE, which in SQLite deletes a row that conflicts on a unique column.
            if (handle.scalar(QStringLiteral("SELECT 1 FROM products WHERE ref = ? AND id != ?"), { ref, a.id }).isValid())
                continue;
            // REPLACE deletes the old row and inserts a new one rather than updating it, so
            // product columns not named here fall back to their defaults when a demonstration row
            // is renewed. The thirteen values must keep the order of the column list.
            handle.execute(QStringLiteral("INSERT OR REPLACE INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, "
                                          "cost_price_ht, stock_reel, is_service, category, subcategory, image_path) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { a.id, ref, text(a.label), barcode, a.priceTtc, a.priceHt, a.vatRate, a.costPriceHt, a.stockReel, a.isService,
                    text(a.category), text(a.subcategory), text(a.imagePath) });
        }
        // Reached only after the loop has gone through the whole catalogue; an exception on the
        // way leaves the block without this call.
        transaction.commit();
    }

    // Runs after the commit, so it sees the articles just written. The result is a complete list
    // before the first UPDATE, so changing rows inside the loop does not affect what the loop
    // reads.
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT id, ref, label, barcode, category, subcategory FROM products"));
    for (const QVariantMap& row : rows) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        const QVariant storedBarcode = row.value(QStringLiteral("barcode"));
        const QString trimmed = storedBarcode.toString().trimmed();
        bool changed = false;
        // An empty text becomes NULL and other values are carried over as stored, because the
        // UPDATE below writes both columns even when only the subcategory was missing. Product 150
        // with an empty barcode and no subcategory gets no generated code, yet its barcode ends up
        // as NULL.
        QVariant barcode = storedBarcode.isNull() || storedBarcode.toString().isEmpty() ? QVariant() : storedBarcode;
        // Codes are generated for ids up to 100 only, which takes in the whole catalogue and also
        // store products with low ids. Spaces alone and the word null stored as text count as
        // missing.
        if ((storedBarcode.isNull() || trimmed.isEmpty() || trimmed == QLatin1String("null")) && id <= 100) {
            const QString ref = row.value(QStringLiteral("ref")).toString();
            // The id shifts the hash, so products that share a reference, or have none, still pass
            // different numbers: with empty references, id 5 gives 2166636261 and id 6 gives
            // 2166736261. With id 100 and the largest hash the sum is 4304967295, more than 32
            // bits hold, hence the 64-bit arithmetic.
            barcode = EanBarcodeHelper::generateValidEan13(QStringLiteral("611"), id * 100000 + referenceHash(ref));
            changed = true;
        }
        const QVariant storedSub = row.value(QStringLiteral("subcategory"));
        QVariant subcategory = storedSub;
        // A subcategory that is present is kept, whatever the category and reference would
        // suggest. Derivation is for NULL, empty text and the word null.
        if (storedSub.isNull() || storedSub.toString().isEmpty() || storedSub.toString() == QLatin1String("null")) {
            subcategory = deriveSubcategory(row.value(QStringLiteral("category")), row.value(QStringLiteral("ref")));
            changed = true;
        }
        // Rows with nothing missing cause no write. When one value was missing, the other goes
        // back as it was read, which is why both variables start from the stored values.
        if (changed)
            handle.execute(QStringLiteral("UPDATE products SET barcode = ?, subcategory = ? WHERE id = ?"), { barcode, subcategory, id });
    }
}

// Can be repeated: the statements look for old names, catalogue values or catalogue paths, and
// find nothing more once those are gone. Calling the seeding method afterwards would bring part of
// it back, since that one writes the demonstration rows again with their subcategories and
// pictures.
void PosDatabase::_migrateExistingBarcodesAndSubcategoriesOnly(SqliteConnection& handle)
{
    try {
        for (const auto& rename : kCategoryRenames) {
            // Products take the new name before the old category row goes, so none of them is left
            // naming a category that has just been removed.
            handle.execute(QStringLiteral("UPDATE products SET category = ? WHERE category = ?"), { text(rename[1]), text(rename[0]) });
            // A row whose dolibarr_id is set to something other than 0 is kept, although its
            // products have been renamed. The new name is not added to categories here.
            handle.execute(QStringLiteral("DELETE FROM categories WHERE name = ? AND (dolibarr_id IS NULL OR dolibarr_id = 0)"), { text(rename[0]) });
        }
        // Only the demonstration's own rows lose the subcategories it filed them under.
        QStringList removed;
        for (const char* name : kRemovedSubcategories)
            removed << text(name);
        // Pairs of category and subcategory met in the catalogue. It is a set because articles
        // share pairs: the iPhone articles give {Smartphones, Apple iPhone} once, so the DELETE
        // below runs once for that pair.
        QSet<std::pair<QString, QString>> showcaseBranches;
        for (const ShowcaseArticle& a : kShowcase) {
            // Article 30, filed under 'Enceintes Bluetooth', is passed over here, and its branch
            // does not enter the set, so its category row is not considered for deletion either.
            if (!removed.contains(text(a.subcategory)))
                continue;
            // All four values must still match, so an article the shop has filed elsewhere keeps
            // its new place: article 15 under 'Promotions' no longer has 'Chargeurs & Câbles' and
            // is not touched. This has to run before the category DELETE, which spares a
            // subcategory that a product still names.
            handle.execute(QStringLiteral("UPDATE products SET subcategory = '' WHERE id = ? AND ref = ? AND barcode = ? AND subcategory = ?"),
                { a.id, text(a.ref), text(a.barcode), text(a.subcategory) });
            // Noted even when the UPDATE matched no row, so a category row left from an earlier
            // run is still examined after its articles were cleared or deleted.
            showcaseBranches.insert({ text(a.category), text(a.subcategory) });
        }
        // A category goes only when it is still the row the category seed derived from the
        // demonstration: that subcategory under that showcase parent, no colour and no image of
        // its own, no ERP id, and no article in it. A category the shop made under one of these
        // names (at the top, under a parent of its own, or given a colour) stays.
        for (const auto& [parent, name] : std::as_const(showcaseBranches)) {
            // ?1 is the subcategory, used three times, and ?2 its parent, so name is bound first
            // although the pair holds the parent first. For {Audio, Écouteurs TWS} the row must
            // sit under an 'Audio' that is itself at the top, where a parent_id of NULL or 0 both
            // count. A single product that names 'Écouteurs TWS' as its subcategory, in whatever
            // category, or as its category is enough to keep the row.
            handle.execute(QStringLiteral("DELETE FROM categories WHERE name = ?1 AND (dolibarr_id IS NULL OR dolibarr_id = 0) "
                                          "AND color_hex IS NULL AND (image_path IS NULL OR image_path LIKE 'assets/images/products/%') "
                                          "AND parent_id IN (SELECT id FROM categories WHERE name = ?2 AND COALESCE(parent_id, 0) = 0) "
                                          "AND NOT EXISTS (SELECT 1 FROM products WHERE subcategory = ?1 OR category = ?1)"),
                { name, parent });
        }
        // Runs on each call, unlike the products updates below. The DELETE above accepts an image
        // path that is NULL as well as one with the catalogue prefix, so it still finds its rows
        // on a later run, when this line has already cleared them.
        handle.execute(QStringLiteral("UPDATE categories SET image_path = NULL WHERE image_path LIKE 'assets/images/products/%'"));
        // The two products passes read the whole table: once per file, again only when a row
        // in one of these forms was written since.
        if (!SchemaUpkeep::isDone(handle, SchemaUpkeep::kProductStoredForms)) {
            // Goes by the folder prefix and not by the article, so it also clears such a path on a
            // store product. A picture taken from another place keeps its path.
            handle.execute(QStringLiteral("UPDATE products SET image_path = NULL WHERE image_path LIKE 'assets/images/products/%'"));
            // Turns blank texts and the word null, in any case and with spaces around it, into a
            // real NULL: ' NULL ' is trimmed and lowered to 'null' and matches. Barcodes with
            // other content are left as they are, their spaces included.
            handle.execute(QStringLiteral(
                "UPDATE products SET barcode = NULL WHERE barcode IS NOT NULL AND (TRIM(barcode) = '' OR LOWER(TRIM(barcode)) = 'null')"));
            // Set after both updates. If one of them throws, the mark is not written and the next
            // call goes through the two passes again.
            SchemaUpkeep::markDone(handle, SchemaUpkeep::kProductStoredForms);
        }
    } catch (const std::exception& error) {
        // The statements already run stay; the next open runs the cleanup again.
        kWarning("PosDatabase") << "catalogue cleanup stopped:" << error.what();
    }
}
