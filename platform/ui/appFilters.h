#pragma once
// What every window and field of the program does alike, installed once on the application:
// windows open inside the available screen (what does not fit scrolls), date fields take a date
// typed whole, and a full one-line field says so when it takes no more.
class QApplication;

namespace ui {

void installAppFilters(QApplication &app);

} // namespace ui
