#pragma once

// The sound device the unit tests play on: none that anyone hears, and a
// way to tell whether a test left a sound alive.

// Sends every sound of this process nowhere. With SFML 2 the test command
// does this for OpenAL (ALSOFT_DRIVERS=null); SFML 3 is told here.
void playSoundNowhere();

// Whether SFML's sound device is in use: with SFML 2 while any sound or
// sound buffer lives, with SFML 3 while any sound does.
bool soundDeviceInUse();
