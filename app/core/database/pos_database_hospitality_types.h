#pragma once

// The types of the hospitality declarations of PosDatabase, gathered so that its header
// includes them in one line.

#include <QDateTime>
#include <QHash>

#include <functional>

#include "core/database/hospitality_settings.h"
#include "core/database/hospitality_void.h"
#include "core/database/open_tab_cas.h"
#include "core/database/table_status_change.h"
#include "models/billiard_session.h"
#include "models/floor.h"
#include "models/hospitality_promotions.h"
#include "models/kitchen_order.h"
#include "app/models/print_job.h"
#include "models/restaurant/modifier_group.h"
#include "models/restaurant_table.h"
