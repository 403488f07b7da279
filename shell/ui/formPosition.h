#pragma once
// A window's position in "postavke.dat", in the section named after the window.
#include <QString>

class QWidget;

// Stores the window's "Top", "Left", "Width" and "Height" (a maximised one's normal place; nothing for a
// window neither shown nor placed in this session). False when the file cannot be written;
// errorText gets the message.
bool SaveFormPosition(const QWidget *window, QString *errorText = nullptr);
// Restores the stored position (a missing key keeps the current value) and keeps the window on the
// primary screen's available area, its size cut to it.
void LoadFormPosition(QWidget *window);
