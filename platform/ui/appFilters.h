#pragma once
// What every window and field of the program does alike, installed once on the application:
// windows open inside the available screen (what does not fit scrolls), date fields take a date
// typed whole, a full one-line field says so when it takes no more, and a closed window's opener gets the focus
// back.
class QApplication;

namespace ui {

void installAppFilters(QApplication &app);

} // namespace ui
