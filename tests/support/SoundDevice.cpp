#include "SoundDevice.h"

#include <SFML/Config.hpp>

#if SFML_VERSION_MAJOR >= 3

#include <SFML/Audio/PlaybackDevice.hpp>

void playSoundNowhere()
{
    // Failing that, the tests play on the default device, and are heard.
    static_cast<void>(sf::PlaybackDevice::setDeviceToNull());
}

bool soundDeviceInUse()
{
    return sf::PlaybackDevice::getDevice().has_value();
}

#else

#include <alc.h>

void playSoundNowhere() {}

bool soundDeviceInUse()
{
    return alcGetCurrentContext() != nullptr;
}

#endif
