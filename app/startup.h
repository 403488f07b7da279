#pragma once
#include <functional>

class QString;

// Sets the application title and the process formats.
void PrepareApplication();

// Shows the splash, creates the long-lived objects in their order with the progress steps and
// timing lines, hides the splash before the fleet-record windows, pauses and frees the splash.
// afterCreation (tests) is told the number of each creation as it completes.
void CreateApplicationObjects(int pauseMs = 300, const std::function<void(int number)> &afterCreation = {});

// Destroys every long-lived object, the last created first.
void DestroyApplicationObjects();
