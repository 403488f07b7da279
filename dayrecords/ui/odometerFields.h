#pragma once
// The day's odometer fields ("Početno", "Završno" km), shared by the entry windows.
class QLineEdit;

// Shows a reading as an amount; a blank one (unknown) stays blank, text that does not read stays as typed,
// for the save to name.
void TidyOdometer(QLineEdit *edit);
// Refuses (with the message, the cursor in the field) a reading that cannot be read or is out of range;
// true when one was refused and nothing may be saved.
bool RefuseOdometers(QLineEdit *start, QLineEdit *end);
