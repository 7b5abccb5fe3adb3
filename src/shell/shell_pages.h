#pragma once

// Fills the page and dialog registries: each feature module's pages and
// dialogs, and the shell's own placeholders for the pages not built yet.
// Called once at start-up; calling it again changes nothing.
namespace ShellPages {

void registerAll();

} // namespace ShellPages
