/*
 * Defines the viewer's shared window state; both values start as Normal.
 */
#include "AppWindowState.h"

int AppWindowState::currentState = AppWindowState::Normal;
int AppWindowState::preState = AppWindowState::Normal;
