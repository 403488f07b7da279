#pragma once
#include <QString>

// The product name: application title, main window caption, splash and about box.
QString AppTitle();
