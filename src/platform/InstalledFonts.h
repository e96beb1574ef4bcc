#pragma once

// The fonts installed on the system, as the toolkit lists them. The toolkit
// reads that list once per run; refresh() has it read the folders again, so
// that fonts installed or removed since then are seen.
namespace InstalledFonts {

void refresh();

} // namespace InstalledFonts
