#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/hardware/paper_size_width.h"
#include "core/hardware/printer_result.h"
#include "models/course_type.h"
#include "models/kitchen_order.h"
#include "providers/order_tab.h"

// What the cart's kitchen operations read of the station settings (keys in comments).
struct CartKitchenSettings {
    bool kitchenAutoPrint = true;                     // pos_kitchen_auto_print
    bool showDineInCounterOnTv = true;                // pos_show_dine_in_counter_on_tv
    PaperSizeWidth printerWidth = PaperSizeWidth::mm80; // printer_width
};

// The kitchen printers as the cart reaches them. Unset members print through PrinterService.
// The cart never waits for a print: a failed one is logged and queued when its future completes.
struct CartKitchenPrinting {
    std::function<QFuture<PrinterResult>(const KitchenOrder& order, const QString& stationName, PaperSizeWidth width)>
        printKitchenTicket;
    std::function<QFuture<PrinterResult>(CourseType course, qint64 guestCount, const std::vector<KitchenOrderItem>& items,
                                         const QString& tableLabel, const QString& serverName)>
        printKitchenCourseFireTicket;
    std::function<QFuture<PrinterResult>(const KitchenOrder& notice, const QString& reason)> printKitchenVoidTicket;
    // Keeps the tickets of a failed print (PrinterResult::unprinted). Unset: PrintQueueService.
    std::function<int(const PrinterResult& result, const QString& orderRef)> queueUnprinted;
    // Unset: the settings store.
    std::function<CartKitchenSettings()> settings;
};

// Named arguments of a kitchen dispatch.
struct KitchenDispatchOptions {
    // Send every line's full quantity again, sent or not.
    bool forceResendAll = false;
    // Only the lines of this course, held or not.
    std::optional<CourseType> onlyCourse;
    // Send this tab (found among the cart's tabs by id) instead of the active one.
    std::optional<OrderTab> targetTab;
    // False stores the orders without printing them.
    bool triggerPrint = true;
};
