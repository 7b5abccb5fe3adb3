#pragma once

// The marketplaces' dialogs (cancellation reasons, the cancellation
// alternative and the dispute) in the dialog registry.
namespace ConnectionsDialogs {

void registerDialogs();

} // namespace ConnectionsDialogs
