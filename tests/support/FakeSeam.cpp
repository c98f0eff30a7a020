#include "FakeSeam.h"

#include <algorithm>

void FakeSeam::advance(sf::Time step)
{
    const long before = static_cast<long>(time.asMicroseconds() / 1000);
    time += step;
    processMillis += static_cast<long>(time.asMicroseconds() / 1000) - before;
}

void FakeSeam::sleepMillis(long milliseconds)
{
    millisSlept += milliseconds;
    advance(sf::milliseconds(static_cast<sf::Int32>(milliseconds)));
}

bool FakeSeam::pollEvent(sf::Window&, sf::Event& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

void FakeSeam::resize(unsigned width, unsigned height)
{
    sf::Event event;
    event.type = sf::Event::Resized;
    event.size.width = width;
    event.size.height = height;
    events.push_back(event);
}

void FakeSeam::closeRequest()
{
    sf::Event event;
    event.type = sf::Event::Closed;
    events.push_back(event);
}

long FakeSeam::cuesOf(const sf::SoundBuffer* buffer) const
{
    return std::count(cues.begin(), cues.end(), buffer);
}

void FakeSeam::beforeDisplay(const sf::RenderWindow& window)
{
    ++framesShown;
    advance(frameTime);
    if (onFrame)
        onFrame(window);
}
