#pragma once

#include "Seam.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A seam the test drives: it sets the keys, the focus and the time, hands
// the game window events, and records the cues, the warning boxes and the
// waits. Time passes only when the test moves it on, when the game waits,
// and by `frameTime` with every frame shown, as the frame-rate limit would.
class FakeSeam final : public Seam {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    sf::Time time = sf::seconds(10);
    long processMillis = 10000;
    bool focused = true;
    std::array<bool, sf::Keyboard::KeyCount> keys{};
    // The window events the game sees; the window's own are not read.
    std::deque<sf::Event> events;
    unsigned frameLimit = 0;
    sf::Time frameTime = sf::microseconds(16667);

    std::vector<const sf::SoundBuffer*> cues;
    std::vector<Box> boxes;
    long millisSlept = 0;
    int framesShown = 0;
    std::function<void(const sf::RenderWindow&)> onFrame;

    // Moves both the game clocks and the process clock on.
    void advance(sf::Time step);
    void press(sf::Keyboard::Key key) { keys[key] = true; }
    void release(sf::Keyboard::Key key) { keys[key] = false; }
    void releaseAll() { keys.fill(false); }
    void resize(unsigned width, unsigned height);
    void closeRequest();
    long cuesOf(const sf::SoundBuffer* buffer) const;

    sf::Time now() override { return time; }
    long processClock() override { return processMillis; }
    void sleepMillis(long milliseconds) override;
    bool pollEvent(sf::Window& window, sf::Event& event) override;
    bool hasFocus(const sf::Window&) override { return focused; }
    bool isKeyPressed(sf::Keyboard::Key key) override { return keys[key]; }
    void playCue(const sf::SoundBuffer& buffer) override { cues.push_back(&buffer); }
    void warningBox(const char* caption, const char* text) override { boxes.push_back({caption, text}); }
    unsigned frameRateLimit() override { return frameLimit; }
    void beforeDisplay(const sf::RenderWindow& window) override;
};
