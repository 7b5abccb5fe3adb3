#pragma once

#include "core/base_controller.h"

#include <chrono>

// The orders page's controller.
class OrderController : public BaseController
{
    Q_OBJECT

public:
    using BaseController::BaseController;

    static OrderController &instance();

    // Merges the backend's orders into the queue (see
    // IntakeLoop::applyReload), trying again every 5 s until they arrive.
    QCoro::Task<> doGetOrders();

    // Opens the counter order entry: asks the backend for the page in the
    // desk's theme and opens it (window, browser or clipboard).
    QCoro::Task<> doAbrirBalcao();

    // The wait before trying again (tests shorten it).
    static void setRetryDelay(std::chrono::milliseconds delay);
};
