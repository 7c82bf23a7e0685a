#include "machine/face.h"

// Placeholder until the screen faces are in: no screen is ever taken.
void face_open() {}
bool face_is_open() { return false; }
void face_close() {}
void face_suspend() {}
void face_resume() {}
